// CPrgElementMark: a reference-counted mark that a tool puts on a program element or a place of a
// solution (a bookmark, a breakpoint), and the mark list of an element with its stored form.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/input_stream.h"
#include "base/obj_array.h"
#include "base/output_stream.h"
#include "base/wstring.h"

class CPrgElementMark : public CCommonRefBase {
public:
    // Kind-flag bit 0: a temporary mark, never stored with a document. Bit 1: a debug session's object,
    // dropped when the session ends. Other bits are the creator's.
    static constexpr std::int32_t kFlagTemporary = 1;
    static constexpr std::int32_t kFlagSessionObject = 2;

    CPrgElementMark() = default;
    CPrgElementMark(std::int32_t kindFlags, const WCHAR* name, std::int32_t key, const WCHAR* firstText,
                    const WCHAR* secondText) {
        SetFields(kindFlags, name, key, firstText, secondText);
    }

    // Copies the texts (null or empty leaves a field empty), stores key and flags, clears the user data.
    void SetFields(std::int32_t kindFlags, const WCHAR* name, std::int32_t key, const WCHAR* firstText,
                   const WCHAR* secondText);

    const WCHAR* GetName() const { return m_name.GetText(); }
    std::int32_t GetKey() const { return m_key; }
    std::int32_t GetKindFlags() const { return m_kindFlags; }
    bool IsTemporary() const { return (m_kindFlags & kFlagTemporary) != 0; }
    bool IsSessionObject() const { return (m_kindFlags & kFlagSessionObject) != 0; }
    const WCHAR* GetFirstText() const { return m_firstText.GetText(); }
    const WCHAR* GetSecondText() const { return m_secondText.GetText(); }
    // The creator's data: never dereferenced, never stored.
    void* GetUserData(int which) const { return m_userData[which & 1]; }
    void SetUserData(int which, void* data) { m_userData[which & 1] = data; }

    // Name, key, first text, second text, kind flags. A text is an int32 byte count, then UTF-16LE units
    // with their terminator (nothing for an empty text). True when the stream has no error.
    bool Save(CBaseOutputStream& stream) const;
    // The same order; a malformed text sets stream error -6.
    bool Load(CBaseInputStream& stream);

private:
    CWString m_name;
    std::int32_t m_key = 0;
    std::int32_t m_kindFlags = 0;
    CWString m_firstText;
    CWString m_secondText;
    void* m_userData[2] = {nullptr, nullptr};
};

// The marks of an element, one reference to each.
class CPrgElementMarkArray : public CMRefArray {
public:
    CPrgElementMarkArray() { SetStep(256); }

    CPrgElementMark* GetMarkAt(std::int64_t index) const {
        return static_cast<CPrgElementMark*>(GetAt(index));
    }

    // Takes the mark at the index out of the list and releases it.
    void RemoveMarkAt(std::int64_t index);

    // An int32 count of the marks that are not temporary, then each such mark in order. True when the
    // stream has no error.
    bool Save(CBaseOutputStream& stream) const;
    // Releases the marks held, then reads a stored list, each mark made with one reference. A negative
    // count or any stream error leaves the array empty and gives false.
    bool Load(CBaseInputStream& stream);
};

// Appends a new mark with those fields and user data; returns its index.
std::int64_t AddPrgElementMark(CPrgElementMarkArray& marks, std::int32_t kindFlags, const WCHAR* name,
                               std::int32_t key, const WCHAR* firstText, const WCHAR* secondText,
                               void* firstUserData, void* secondUserData);
// The first mark whose name equals name exactly (null as empty) and whose key is key; key 0 names no
// mark. index (when given) receives its place, or -1.
CPrgElementMark* FindPrgElementMark(const CPrgElementMarkArray& marks, const WCHAR* name, std::int32_t key,
                                    std::int64_t* index);

// The breakpoint mark of the Windows platform plug-in: its owner identifier and mark identifier.
inline constexpr const WCHAR* kBreakpointMarkOwner = u"tovik.plugin.pc.win.1";
inline constexpr std::int32_t kBreakpointMarkKey = 0x0BB80001;
// That plug-in's first breakpoint mark in the list; index (when given) receives its place, or -1.
CPrgElementMark* FindOwnBreakpointMark(const CPrgElementMarkArray& marks, std::int64_t* index);
