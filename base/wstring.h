// CWString: the UTF-16 text of the whole system, kept in a CMMem with one terminating zero counted
// in its size. Terminated operations keep exactly one terminator; raw ones add units as they are.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "port/wide_format.h"

// The shared empty text: one zero unit that lives for the whole run.
extern const WCHAR kEmptyText[1];

inline bool IsEmptyText(const WCHAR* text) { return !text || !*text; }
// True when text begins with the whole prefix, A to Z and a to z taken as equal.
bool StartsWithNoCase(const WCHAR* text, const WCHAR* prefix);

class CWString : public CMMem {
public:
    CWString() = default;
    explicit CWString(const WCHAR* text) { InitFromText(text); }
    CWString(CWString&&) noexcept = default;
    CWString& operator=(CWString&&) noexcept = default;

    // Access and queries.
    const WCHAR* GetText() const {
        return GetSize() ? reinterpret_cast<const WCHAR*>(GetBlock()) : kEmptyText;
    }
    WCHAR* GetBuffer() { return reinterpret_cast<WCHAR*>(GetData()); }
    std::int64_t GetLength() const { return GetSize() ? GetSize() / 2 - 1 : 0; }
    bool IsEmpty() const { return GetSize() <= 2; }
    WCHAR LastChar() const;
    bool EndsWithChar(WCHAR ch) const;
    bool EndsWith(const WCHAR* suffix) const;
    std::int64_t GetLastLineIndent() const;
    std::uint32_t ComputeHash() const;

    // Construction and assignment.
    void InitFromText(const WCHAR* text);
    void InitConcat(const CWString& a, const CWString& b);
    void InitConcatText(const CWString& a, const WCHAR* text);
    void InitTextConcat(const WCHAR* text, const CWString& b);
    void Assign(const WCHAR* text);
    void AssignN(const WCHAR* text, std::int64_t n);
    void AssignChar(WCHAR ch);
    void AssignInt(int v);
    void AssignInt64(std::int64_t v);
    void AssignDouble(double x);
    template <typename... A>
    CWString& Format(const WCHAR* format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        FormatV(format, FormatArgs(list, sizeof...(A)));
        return *this;
    }
    const WCHAR* FormatV(const WCHAR* format, FormatArgs args);
    void SetTextWithCrLf(const WCHAR* text, std::int64_t n);
    void SetLengthPadded(std::int64_t n);
    bool LoadUtf16File(const WCHAR* path, bool append);
    // Sets the text from zero-terminated UTF-8; an empty result frees the storage and gives null.
    const WCHAR* AssignFromUtf8(const char* bytes);

    // Terminated appends.
    void Append(const WCHAR* text);
    CWString& Concat(const WCHAR* text) {
        Append(text);
        return *this;
    }
    void AppendN(const WCHAR* text, std::int64_t n);
    void AppendText(const WCHAR* text, std::int64_t n);
    void AppendBuffer(const CWString& other);
    void AddChar(WCHAR ch);
    void PrependChar(WCHAR ch);
    void AppendNewLine();
    void AppendSpaces(std::int64_t n);
    void AppendBackslash();
    void AppendInt(int v);
    void AppendUInt64(std::uint64_t v);
    void AppendInt64(std::int64_t v);
    void AppendDouble(double x);
    void AppendFloat(float x);
    template <typename... A>
    void AppendFormat(const WCHAR* format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        AppendFormatV(format, FormatArgs(list, sizeof...(A)));
    }
    template <typename... A>
    const WCHAR* AppendFormatGetText(const WCHAR* format, const A&... args) {
        AppendFormat(format, args...);
        AppendNewLine();
        return GetText();
    }
    template <typename... A>
    void AppendFormatIndented(std::int64_t n, const WCHAR* format, const A&... args) {
        CWString piece;
        piece.Format(format, args...);
        if (n > 0) piece.IndentLines(n);
        AppendBuffer(piece);
    }
    void AppendFormatV(const WCHAR* format, FormatArgs args);
    void AppendIndentedText(const WCHAR* text);

    // Raw appends.
    void AppendZ(const WCHAR* text);
    void AppendChar(WCHAR ch);

    // Edits.
    bool TrimLeft();
    bool TrimRight();
    bool Trim();
    bool ReplaceAll(const WCHAR* pattern, const WCHAR* replacement);
    void IndentLines(std::int64_t n);
    // Drops every line that holds no character above a blank (empty lines, blanks, tabs, carriage
    // returns); the other lines stay with their line feeds, in order.
    void RemoveBlankLines();
    // Keeps, each with its line end, only the lines (ended by LF, a CR before it belonging to the end; the
    // last line may have none) that contain none of the patterns, compared with case. patterns: texts
    // each ended by a zero, the list by an empty text.
    void RemoveLinesContaining(const WCHAR* patterns);
    // "A" to "Z" become "a" to "z" in place; other characters stay.
    void LowerAscii();

    // Path edits.
    CWString& RemoveTrailingBackslash();
    static const WCHAR* SetToParentFolder(const WCHAR* path, CWString& out);

private:
    WCHAR* Units() const { return reinterpret_cast<WCHAR*>(GetBlock()); }
    // Makes room for n more units at the end of the text (over its terminator, in one size change) and
    // puts the terminator after them; where the units go.
    WCHAR* ExtendBy(std::int64_t n);
    void AppendTerminated(const WCHAR* units, std::int64_t n);
};
