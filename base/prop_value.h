// CPropValue: the typed value through which option catalogues hand item values to their readers and
// writers, and ParseBoolWord, the boolean reading of a text shared by text tables and their functions.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// True when text is one of the boolean words; truth is written in every case. A null or empty text,
// "1", "true" and "真" are true; "0", "false" and "假" false; anything else is false and not a word.
bool ParseBoolWord(const WCHAR* text, bool& truth);

class CPropValue {
public:
    enum Kind : std::int32_t {
        kEmpty = 0,
        kInt = 1,
        kInt64 = 2,
        kReal = 3,
        kBool = 4,
        kWideText = 5,
        kNarrowText = 6,
        kBlock = 7,
    };
    // Units a buffer for ToText must hold.
    static constexpr int kTextBufferUnits = 32;

    CPropValue() { m_value.int64 = 0; }
    ~CPropValue() { Clear(); }
    CPropValue(const CPropValue& other);
    CPropValue& operator=(const CPropValue& other);
    CPropValue(CPropValue&& other) noexcept;
    CPropValue& operator=(CPropValue&& other) noexcept;

    std::int32_t GetKind() const { return m_kind; }
    // Frees an owned text or block and makes the value empty.
    void Clear();

    // Each frees what the value owned before and sets the kind.
    void SetInt(std::int32_t value);
    void SetInt64(std::int64_t value);
    void SetReal(double value);
    void SetBool(bool value);
    // An owned copy of the text; nothing is owned for an empty one (GetText gives the empty text).
    void SetText(const WCHAR* text);
    void SetNarrowText(const char* text);
    // An owned block of the bytes; no block for n <= 0.
    void SetBlock(const void* bytes, std::int32_t n);

    // The stored text of kind 5 (never null), the narrow text of kind 6 (never null).
    const WCHAR* GetText() const;
    const char* GetNarrowText() const;
    // The byte count and bytes of kind 7 (0 and null without a block).
    std::int32_t GetBlockSize() const;
    const BYTE* GetBlockBytes() const;

    // Conversions by kind; texts are read as numbers without regard to the user's locale. A real
    // outside the 64-bit range saturates, and not-a-number reads as 0.
    std::int64_t ToInt64() const;
    double ToDouble() const;
    // Kinds 1 and 2 non-zero, 3 |x| > 1e-6, 4 the stored word, texts only the one text "1".
    bool ToBool() const;
    // The text of kinds 1 to 6 (kind 6 gives the empty text), written into buffer when it has to be
    // formatted; the empty text for other kinds.
    const WCHAR* ToText(WCHAR (&buffer)[kTextBufferUnits]) const;
    // Compared by this value's kind: reals within 1e-6, texts and blocks by content; kind 0 always equal.
    bool Equals(const CPropValue& other) const;

private:
    void CopyFrom(const CPropValue& other);
    void TakeFrom(CPropValue& other);

    std::int32_t m_kind = kEmpty;
    union {
        std::int32_t int32;
        std::int64_t int64;
        double real;
        const WCHAR* text;
        const char* narrow;
        BYTE* block;  // a 32-bit byte count, then the bytes
    } m_value;
};
