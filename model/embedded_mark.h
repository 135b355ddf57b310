// Embedded target code: the record that describes how an embedded method's body is emitted inline,
// filled from the key = value table of its "@嵌入式方法" attribute.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"

// Flag bits of the boolean sub-properties.
inline constexpr std::uint32_t EMBED_MARK_HAS_BODY = 0x1;
inline constexpr std::uint32_t EMBED_MARK_HAS_LOOP_BODY = 0x2;
inline constexpr std::uint32_t EMBED_MARK_LINEAL_PARENT = 0x4;
inline constexpr std::uint32_t EMBED_MARK_REQ_OBJ_PARAM_POINTER = 0x8;
inline constexpr std::uint32_t EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER = 0x10;
inline constexpr std::uint32_t EMBED_MARK_NO_END_SEM = 0x20;
inline constexpr std::uint32_t EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER_U8 = 0x40;
inline constexpr std::uint32_t EMBED_MARK_REQ_CPP_BOOL = 0x80;

class CPrgEmbeddedMark {
public:
    std::uint32_t flags = 0;
    CWString name;            // "name"
    CMTextArray prevNames;    // "prev"
    CMTextArray nextNames;    // "next"
    CMTextArray parentNames;  // "parent"
    CMTextArray childNames;   // "child"
    CWString bodyHeader;      // "body_header"
    CWString bodyTail;        // "body_tail"

    // No flags, empty texts and lists.
    void Reset();
    // The flag bit of a boolean sub-property key, 0 for any other key.
    static std::uint32_t FlagOfKey(const WCHAR* key);
    // "name": the value must be an ASCII identifier of at most 64 units; else false with the error text.
    bool SetNameSubProperty(const WCHAR* value, CWString& error);
    // "prev", "next", "parent", "child": the comma-separated items (trimmed, empty ones dropped) fill the
    // key's list; each must be "@none" or an ASCII identifier, else false with the error text naming the
    // item. False without an error for any other key.
    bool SetListSubProperty(const WCHAR* key, const WCHAR* value, CWString& error);
    // A boolean sub-property: a boolean word (an empty value is true) sets or clears the bit; anything
    // else gives false with the error text naming the key and the value.
    bool SetBoolSubProperty(const WCHAR* key, const WCHAR* value, std::uint32_t bit, CWString& error);
};

// Results of ParseEmbeddedMethodMark.
inline constexpr int kEmbeddedMarkParsed = 0;
inline constexpr int kEmbeddedMarkNone = 1;  // not a method, or no "@嵌入式方法" record
inline constexpr int kEmbeddedMarkInvalid = 2;

class CPrgElement;

// Fills the mark from the key = value table of the method's first "@嵌入式方法" record, key by key in
// table order. The error text (when given) is emptied first and says what was invalid; an invalid key
// leaves the keys before it applied.
int ParseEmbeddedMethodMark(const CPrgElement* method, CPrgEmbeddedMark& mark, CWString* error);
