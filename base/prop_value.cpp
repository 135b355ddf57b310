// CPropValue: ownership of texts and blocks, conversions between kinds, and the boolean words.
#include "base/prop_value.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/number_text.h"
#include "base/text_array.h"
#include "base/wstring.h"
#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

// Stores one value of a chosen kind in a union and converts it on request. Each setter clears the
// old value and then records the kind; the kind decides which union member is valid, so readers
// test it first. Texts and blocks are owned pool allocations that copying duplicates and moving
// hands over, while the other kinds are plain numbers. The boolean words stand apart and take no
// part in the class's own conversions.
bool ParseBoolWord(const WCHAR* text, bool& truth) {
    if (IsEmptyText(text) || wcscmp(text, u"1") == 0 || wcscmp(text, u"true") == 0 ||
        wcscmp(text, u"真") == 0) {
        truth = true;
        return true;
    }
    // The comparison is case-sensitive, so "TRUE" and "yes" both give truth false and return
    // false, while "0" gives truth false and returns true.
    truth = false;
    return wcscmp(text, u"0") == 0 || wcscmp(text, u"false") == 0 || wcscmp(text, u"假") == 0;
}

namespace {
// The ASCII beginning of a narrow text as UTF-16, for the runtime's number readers; a number ends at
// the first byte outside ASCII anyway.
std::u16string WidenAscii(const char* text) {
    std::u16string wide;
    for (; *text > 0; ++text) wide += static_cast<char16_t>(*text);
    return wide;
}

std::int64_t SaturatedInt64(double x) {
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(x)) return 0;
    // The constant rounds to 2^63 as a double, one above INT64_MAX, so the test must be >= to keep
    // 2^63 itself out of the cast.
    if (x >= 9223372036854775807.0) return INT64_MAX;
    if (x <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}
}  // namespace

CPropValue::CPropValue(const CPropValue& other) { CopyFrom(other); }

CPropValue& CPropValue::operator=(const CPropValue& other) {
    // Clearing first on self-assignment would free the very text or block about to be copied.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

CPropValue::CPropValue(CPropValue&& other) noexcept { TakeFrom(other); }

CPropValue& CPropValue::operator=(CPropValue&& other) noexcept {
    if (this != &other) {
        Clear();
        TakeFrom(other);
    }
    return *this;
}

// Called on a value that owns nothing. Owned kinds go through the setters, which allocate afresh;
// copying the union for them would leave two values freeing one block.
void CPropValue::CopyFrom(const CPropValue& other) {
    switch (other.m_kind) {
        case kWideText:
            SetText(other.GetText());
            break;
        case kNarrowText:
            SetNarrowText(other.GetNarrowText());
            break;
        case kBlock:
            SetBlock(other.GetBlockBytes(), other.GetBlockSize());
            break;
        default:
            m_kind = other.m_kind;
            m_value = other.m_value;
    }
}

// Overwrites the target without freeing, so it must own nothing: the callers are a constructor and
// an assignment that has just called Clear. Emptying the source keeps its destructor from freeing
// what has moved.
void CPropValue::TakeFrom(CPropValue& other) {
    m_kind = other.m_kind;
    m_value = other.m_value;
    other.m_kind = kEmpty;
    other.m_value.int64 = 0;
}

void CPropValue::Clear() {
    if (m_kind == kWideText && m_value.text) MFreeMemory(const_cast<WCHAR*>(m_value.text));
    if (m_kind == kNarrowText && m_value.narrow) MFreeMemory(const_cast<char*>(m_value.narrow));
    if (m_kind == kBlock && m_value.block) MFreeMemory(m_value.block);
    m_kind = kEmpty;
    m_value.int64 = 0;
}

void CPropValue::SetInt(std::int32_t value) {
    Clear();
    m_kind = kInt;
    m_value.int32 = value;
}

void CPropValue::SetInt64(std::int64_t value) {
    Clear();
    m_kind = kInt64;
    m_value.int64 = value;
}

void CPropValue::SetReal(double value) {
    Clear();
    m_kind = kReal;
    m_value.real = value;
}

void CPropValue::SetBool(bool value) {
    Clear();
    m_kind = kBool;
    m_value.int32 = value ? 1 : 0;
}

void CPropValue::SetText(const WCHAR* text) {
    Clear();
    m_kind = kWideText;
    // An empty text is kept as null, never as the shared empty text: every library has its own, so a
    // value filled in a plug-in and cleared in the program must not tell them apart by address.
    m_value.text = DupText(text);
}

// The text must not be this value's own, because Clear frees that before the copy is made.
void CPropValue::SetNarrowText(const char* text) {
    Clear();
    m_kind = kNarrowText;
    m_value.narrow = nullptr;
    if (text && *text) {
        std::size_t n = std::strlen(text) + 1;
        char* copy = static_cast<char*>(_MAllocMemory(n));
        std::memcpy(copy, text, n);
        m_value.narrow = copy;
    }
}

void CPropValue::SetBlock(const void* bytes, std::int32_t n) {
    Clear();
    m_kind = kBlock;
    m_value.block = nullptr;
    // The kind stays kBlock without storage, so the value reads as size 0 yet does not equal an
    // empty value.
    if (n <= 0) return;
    // One allocation holds count and bytes: for n = 3 it is 7 bytes, the count in the first 4 and
    // the data from offset 4.
    BYTE* block = static_cast<BYTE*>(_MAllocMemory(sizeof(std::int32_t) + static_cast<std::size_t>(n)));
    std::memcpy(block, &n, sizeof n);
    if (bytes)
        std::memcpy(block + sizeof n, bytes, static_cast<std::size_t>(n));
    else
        std::memset(block + sizeof n, 0, static_cast<std::size_t>(n));
    m_value.block = block;
}

const WCHAR* CPropValue::GetText() const {
    // The kind is tested before the pointer, since for a number the same storage holds no address.
    return m_kind == kWideText && m_value.text ? m_value.text : kEmptyText;
}

const char* CPropValue::GetNarrowText() const {
    return m_kind == kNarrowText && m_value.narrow ? m_value.narrow : "";
}

std::int32_t CPropValue::GetBlockSize() const {
    std::int32_t n = 0;
    if (m_kind == kBlock && m_value.block) std::memcpy(&n, m_value.block, sizeof n);
    return n;
}

const BYTE* CPropValue::GetBlockBytes() const {
    return m_kind == kBlock && m_value.block ? m_value.block + sizeof(std::int32_t) : nullptr;
}

std::int64_t CPropValue::ToInt64() const {
    switch (m_kind) {
        case kInt:
        case kBool:
            return m_value.int32;
        case kInt64:
            return m_value.int64;
        case kReal:
            return SaturatedInt64(m_value.real);
        case kWideText:
            return _wtoi(GetText());
        case kNarrowText:
            return _wtoi(WidenAscii(GetNarrowText()).c_str());
        default:
            return 0;
    }
}

double CPropValue::ToDouble() const {
    switch (m_kind) {
        case kInt:
        case kBool:
            return m_value.int32;
        case kInt64:
            return static_cast<double>(m_value.int64);
        case kReal:
            return m_value.real;
        case kWideText:
            return _wtof(GetText());
        case kNarrowText:
            return _wtof(WidenAscii(GetNarrowText()).c_str());
        default:
            return 0;
    }
}

bool CPropValue::ToBool() const {
    switch (m_kind) {
        case kInt:
        case kBool:
            return m_value.int32 != 0;
        case kInt64:
            return m_value.int64 != 0;
        case kReal:
            return std::fabs(m_value.real) > 1e-6;
        case kWideText:
            // Narrower than ParseBoolWord: "true" and an empty text are both false here.
            return wcscmp(GetText(), u"1") == 0;
        case kNarrowText:
            return std::strcmp(GetNarrowText(), "1") == 0;
        default:
            return false;
    }
}

// The result may point into buffer, at the value's own text or at a constant, so use it before
// buffer or the value changes.
const WCHAR* CPropValue::ToText(WCHAR (&buffer)[kTextBufferUnits]) const {
    switch (m_kind) {
        case kInt:
            return Int64ToText(m_value.int32, buffer);
        case kInt64:
            return Int64ToText(m_value.int64, buffer);
        case kReal:
            // Uses the same tolerance as ToBool, and gives "0" for 1e-7 instead of "1E-07".
            if (std::fabs(m_value.real) <= 1e-6) return u"0";
            FormatTextTo(buffer, kTextBufferUnits, u"%.8G", m_value.real);
            return buffer;
        case kBool:
            return m_value.int32 ? u"1" : u"0";
        case kWideText:
            return GetText();
        default:
            return kEmptyText;
    }
}

// Values of different kinds are never equal: an empty value equals only an empty value.
bool CPropValue::Equals(const CPropValue& other) const {
    if (m_kind != other.m_kind) return false;
    switch (m_kind) {
        case kInt:
        case kBool:
            return m_value.int32 == other.m_value.int32;
        case kInt64:
            return m_value.int64 == other.m_value.int64;
        case kReal:
            // 1.0 and 1.0000005 are equal. Not-a-number equals nothing, itself included, because
            // the difference fails the comparison.
            return std::fabs(m_value.real - other.m_value.real) <= 1e-6;
        case kWideText:
            return wcscmp(GetText(), other.GetText()) == 0;
        case kNarrowText:
            return std::strcmp(GetNarrowText(), other.GetNarrowText()) == 0;
        case kBlock: {
            std::int32_t n = GetBlockSize();
            // Sizes are compared first, and a size of 0 ends the test before memcmp would get null
            // pointers.
            return n == other.GetBlockSize() && (n == 0 || std::memcmp(GetBlockBytes(), other.GetBlockBytes(),
                                                                       static_cast<std::size_t>(n)) == 0);
        }
        default:
            return true;
    }
}
