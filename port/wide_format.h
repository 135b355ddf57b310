// The one wide formatter: printf formats with the meaning the Windows wide runtime gives them
// (%s a UTF-16 text, %hs a narrow one, %c a unit, %I64d, %.15G), but type-safe: every argument
// carries its kind, and a missing or mismatched argument prints a marker instead of crashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Real, WideText, NarrowText, Pointer };

    template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FormatArg(T value) {  // NOLINT(google-explicit-constructor): arguments convert implicitly
        if constexpr (std::is_enum_v<T>) {
            Set(static_cast<std::underlying_type_t<T>>(value));
        } else {
            Set(value);
        }
    }
    FormatArg(double value) : m_kind(Kind::Real) { m_value.real = value; }
    FormatArg(const char16_t* text) : m_kind(Kind::WideText) { m_value.wide = text; }
    FormatArg(const char* text) : m_kind(Kind::NarrowText) { m_value.narrow = text; }
    FormatArg(const void* pointer) : m_kind(Kind::Pointer) { m_value.pointer = pointer; }
    FormatArg(std::nullptr_t) : m_kind(Kind::Pointer) { m_value.pointer = nullptr; }

    Kind GetKind() const { return m_kind; }
    std::int64_t GetSigned() const { return m_value.integer; }
    std::uint64_t GetUnsigned() const { return static_cast<std::uint64_t>(m_value.integer); }
    double GetReal() const { return m_value.real; }
    const char16_t* GetWide() const { return m_value.wide; }
    const char* GetNarrow() const { return m_value.narrow; }
    const void* GetPointer() const { return m_value.pointer; }

private:
    template <typename T>
    void Set(T value) {
        m_kind = std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned;
        m_value.integer = static_cast<std::int64_t>(value);
    }

    Kind m_kind;
    union {
        std::int64_t integer;
        double real;
        const char16_t* wide;
        const char* narrow;
        const void* pointer;
    } m_value;
};

using FormatArgs = std::span<const FormatArg>;

// Markers written in place of an argument that is missing or of the wrong kind.
inline constexpr char16_t kFormatMissingArg[] = u"(missing)";
inline constexpr char16_t kFormatWrongArg[] = u"(wrong argument)";

// Appends the formatted text to out; returns the number of units appended. A null format appends
// nothing.
std::size_t FormatWideAppend(std::u16string& out, const char16_t* format, FormatArgs args);

// The length in units that FormatWideAppend would append.
std::size_t FormatWideCount(const char16_t* format, FormatArgs args);

template <typename... A>
std::u16string FormatWide(const char16_t* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    std::u16string out;
    FormatWideAppend(out, format, FormatArgs(list, sizeof...(A)));
    return out;
}
