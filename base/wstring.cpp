// CWString: queries, assignment, terminated and raw appends.
#include "base/wstring.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "base/hashed_text.h"
#include "base/number_text.h"
#include "base/text_length.h"
#include "port/wide_crt.h"
#include "port/wide_format_sink.h"

const WCHAR kEmptyText[1] = {0};

namespace {
bool IsBlankUnit(WCHAR c) { return c <= 32; }

// Gathers the formatter's pieces on the stack and appends them to a text in runs, so a short result
// costs one append and no allocation besides the text's own growth.
class CAppendSink final : public CWideFormatSink {
public:
    explicit CAppendSink(CWString& text) : m_text(text) {}
    void Put(const char16_t* units, std::size_t n) override {
        while (n > 0) {
            // The run is flushed only when more units arrive, so the last ones wait for the
            // caller's Flush: a piece of 600 units appends 512 and leaves 88 gathered.
            if (m_used == kRun) Flush();
            const std::size_t take = std::min(n, kRun - m_used);
            std::memcpy(m_run + m_used, units, take * sizeof(char16_t));
            m_used += take;
            units += take;
            n -= take;
        }
    }

    // Appends the gathered units to the text.
    void Flush() {
        m_text.AppendText(m_run, static_cast<std::int64_t>(m_used));
        m_used = 0;
    }

private:
    static constexpr std::size_t kRun = 512;

    CWString& m_text;
    char16_t m_run[kRun];
    std::size_t m_used = 0;
};

// True when a text argument lies in the block: writing into the block could move or overwrite it
// before it is read.
bool ArgsReadFrom(FormatArgs args, const BYTE* block, std::int64_t bytes) {
    if (!block) return false;
    const auto inside = [&](const void* p) {
        return static_cast<const BYTE*>(p) >= block && static_cast<const BYTE*>(p) < block + bytes;
    };
    for (const FormatArg& arg : args)
        if ((arg.GetKind() == FormatArg::Kind::WideText && inside(arg.GetWide())) ||
            (arg.GetKind() == FormatArg::Kind::NarrowText && inside(arg.GetNarrow())))
            return true;
    return false;
}
}  // namespace

bool StartsWithNoCase(const WCHAR* text, const WCHAR* prefix) {
    std::int64_t n = TextLength(prefix);
    // An empty prefix is accepted before text is looked at, so it matches even a null text.
    return n == 0 || (text && _wcsnicmp(text, prefix, static_cast<std::size_t>(n)) == 0);
}

// The size is in bytes and counts the terminator: "ab" has size 6, so its last character is unit 6
// / 2 - 2 = 1. Below 4 bytes no unit stands before the terminator.
WCHAR CWString::LastChar() const { return GetSize() >= 4 ? Units()[GetSize() / 2 - 2] : 0; }

bool CWString::EndsWithChar(WCHAR ch) const { return GetSize() >= 4 && Units()[GetSize() / 2 - 2] == ch; }

bool CWString::EndsWith(const WCHAR* suffix) const {
    std::int64_t n = TextLength(suffix), length = GetLength();
    if (n == 0) return true;
    if (n > length) return false;
    return std::memcmp(GetText() + length - n, suffix, static_cast<std::size_t>(n) * 2) == 0;
}

std::int64_t CWString::GetLastLineIndent() const {
    const WCHAR* text = GetText();
    const WCHAR* line = wcsrchr(text, u'\n');
    line = line ? line + 1 : text;
    std::int64_t n = 0;
    while (line[n] == u' ' || line[n] == u'\t') ++n;
    return n;
}

std::uint32_t CWString::ComputeHash() const { return HashWideText(GetText()); }

// ---- terminator rule ----

WCHAR* CWString::ExtendBy(std::int64_t n) {
    const std::int64_t size = GetSize();
    // The new units start over a closing zero if there is one, else right after the last unit, as
    // raw appends may leave the text without a terminator. For "ab" (size 6) and n = 3, end is 4,
    // the size becomes 12 and the new zero is unit 5.
    const std::int64_t end = size >= 2 && Units()[size / 2 - 1] == 0 ? size - 2 : size;
    // The address is built from what SetSize returns, because growing may move the block.
    WCHAR* dst = reinterpret_cast<WCHAR*>(SetSize(end + n * 2 + 2) + end);
    dst[n] = 0;
    return dst;
}

// Most appends are a few units into spare room: a single unit is stored without a copy call.
void CWString::AppendTerminated(const WCHAR* units, std::int64_t n) {
    const WCHAR first = n > 0 ? units[0] : 0;  // read before the block may move
    WCHAR* dst = ExtendBy(n);
    if (n == 1)
        dst[0] = first;
    else if (n > 1)
        std::memcpy(dst, units, static_cast<std::size_t>(n) * 2);
}

// ---- construction and assignment ----

void CWString::InitFromText(const WCHAR* text) {
    Free();
    SetStep(kDefaultStep);
    Append(text);
}

// Neither a nor b may be this text, which is freed before they are read.
void CWString::InitConcat(const CWString& a, const CWString& b) {
    Free();
    SetStep(kDefaultStep);
    if (a.GetSize() <= 2) return CMMem::Append(b.GetData(), b.GetSize());
    if (b.GetSize() <= 2) return CMMem::Append(a.GetData(), a.GetSize());
    // Only b brings its terminator, so the result has exactly one: "ab" and "c" give 4 + 4 = 8
    // bytes.
    CMMem::Append(a.GetData(), a.GetSize() - 2);
    CMMem::Append(b.GetData(), b.GetSize());
}

void CWString::InitConcatText(const CWString& a, const WCHAR* text) {
    Free();
    SetStep(kDefaultStep);
    // The terminator copied with a is overwritten by the following Append through ExtendBy.
    CMMem::Append(a.GetData(), a.GetSize());
    Append(text);
}

void CWString::InitTextConcat(const WCHAR* text, const CWString& b) {
    Free();
    SetStep(kDefaultStep);
    if (IsEmptyText(text)) return CMMem::Append(b.GetData(), b.GetSize());
    Append(text);
    if (b.GetSize() > 2) AppendBuffer(b);
}

void CWString::Assign(const WCHAR* text) {
    EmptyKeepingBlock();
    Append(text);
}

void CWString::AssignN(const WCHAR* text, std::int64_t n) {
    EmptyKeepingBlock();
    if (n > 0) AppendTerminated(text, n);
}

void CWString::AssignChar(WCHAR ch) {
    EmptyKeepingBlock();
    AddChar(ch);
}

void CWString::AssignInt(int v) {
    Free();
    AppendInt(v);
}

void CWString::AssignInt64(std::int64_t v) {
    Free();
    AppendInt64(v);
}

void CWString::AssignDouble(double x) {
    Free();
    AppendDouble(x);
}

const WCHAR* CWString::FormatV(const WCHAR* format, FormatArgs args) {
    EmptyKeepingBlock();  // an argument inside the block is still read from it: see AppendFormatV
    AppendFormatV(format, args);
    // An empty result gives null, not the shared empty text, and the block is given up.
    if (IsEmpty()) {
        Free();
        return nullptr;
    }
    return GetText();
}

void CWString::SetTextWithCrLf(const WCHAR* text, std::int64_t n) {
    EmptyKeepingBlock();
    if (n <= 0) return;
    // In the worst case each unit is a bare line feed that becomes two units, 4 bytes, and the
    // terminator takes 2 more.
    WCHAR* out = reinterpret_cast<WCHAR*>(Alloc(n * 4 + 2));
    std::int64_t k = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        // A line feed that already follows a carriage return gets no second one: "a\nb\r\n", 5
        // units, becomes "a\r\nb\r\n", 6 units, with a final size of 14.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out[k++] = u'\r';
        out[k++] = text[i];
    }
    out[k] = 0;
    SetSize(k * 2 + 2);
}

void CWString::SetLengthPadded(std::int64_t n) {
    if (n <= 0) return Free();
    std::int64_t length = GetLength();
    if (n == length) return;
    if (n < length) {
        // Cutting "abcdef" to 3 sets the size to 8 and puts the terminator at unit 3; lengthening
        // pads with spaces instead.
        SetSize(n * 2 + 2);
        Units()[n] = 0;
        return;
    }
    AppendSpaces(n - length);
}

bool CWString::LoadUtf16File(const WCHAR* path, bool append) {
    // Without append the old text is gone even when loading fails; with append a failure leaves it
    // as it was.
    if (!append) Free();
    if (IsEmptyText(path)) return false;
    CMMem file;
    if (file.LoadFile(path) < 0) return false;
    file.Append(nullptr, 4);  // an odd byte count still ends in a zero unit
    const WCHAR* units = reinterpret_cast<const WCHAR*>(file.GetData());
    // A leading byte order mark must not become part of the text. Append then reads up to the
    // first zero unit.
    if (*units == 0xFEFF) ++units;
    Append(units);
    return true;
}

// ---- terminated appends ----

void CWString::Append(const WCHAR* text) {
    std::int64_t n = TextLength(text);
    if (n > 0) AppendTerminated(text, n);
}

// Unlike AppendText, a count of zero or less still goes through ExtendBy, so a text of size 0 gets
// its terminator and size 2.
void CWString::AppendN(const WCHAR* text, std::int64_t n) { AppendTerminated(text, n > 0 ? n : 0); }

void CWString::AppendText(const WCHAR* text, std::int64_t n) {
    if (n > 0) AppendTerminated(text, n);
}

void CWString::AppendBuffer(const CWString& other) { Append(other.GetText()); }

void CWString::AddChar(WCHAR ch) {
    // A zero unit is ignored, as it would end the text early for readers that stop at the first
    // zero.
    if (ch) AppendTerminated(&ch, 1);
}

void CWString::PrependChar(WCHAR ch) {
    if (!ch) return;
    // An empty text may lack a terminator, so it is assigned anew; otherwise the insertion shifts
    // the text together with its terminator.
    if (GetSize() <= 2) return AssignChar(ch);
    CMMem::Insert(0, &ch, 2);
}

void CWString::AppendNewLine() { Append(u"\r\n"); }

// Copied a run at a time: a generated line is filled with spaces before its text is written over them.
void CWString::AppendSpaces(std::int64_t n) {
    static constexpr WCHAR kSpaces[] = u"                                                                ";
    constexpr std::int64_t kRun = std::size(kSpaces) - 1;
    if (n <= 0) return;
    WCHAR* dst = ExtendBy(n);
    for (std::int64_t done = 0; done < n; done += kRun)
        std::memcpy(dst + done, kSpaces, static_cast<std::size_t>(std::min(kRun, n - done)) * sizeof(WCHAR));
}

void CWString::AppendBackslash() { AddChar(u'\\'); }

void CWString::AppendInt(int v) { AppendFormat(u"%d", v); }

void CWString::AppendUInt64(std::uint64_t v) { AppendFormat(u"%I64u", v); }

void CWString::AppendInt64(std::int64_t v) {
    // The longest value, -9223372036854775808, has 20 characters, and the terminator makes 21.
    WCHAR buf[21];
    Append(Int64ToText(v, buf));
}

void CWString::AppendDouble(double x) {
    // So 5e-7 is written as "0". A NaN fails both comparisons and goes on to the formatter.
    if (x >= -1e-6 && x <= 1e-6) return Append(u"0");
    AppendFormat(u"%.15G", x);
}

// Values within 1e-6 of zero are written as "0", as AppendDouble does.
void CWString::AppendFloat(float x) {
    if (x >= -1e-6f && x <= 1e-6f) return Append(u"0");
    AppendFormat(u"%.8G", static_cast<double>(x));
}

void CWString::AppendFormatV(const WCHAR* format, FormatArgs args) {
    // Appending could move or overwrite an argument that lies in this block, so the result is
    // first formatted into a separate text, whose own block cannot hold an argument. The capacity
    // is tested, not the size, because FormatV has already emptied the text.
    if (ArgsReadFrom(args, GetBlock(), GetCapacity())) {
        CWString formatted;
        formatted.AppendFormatV(format, args);
        if (!formatted.IsEmpty()) AppendTerminated(formatted.Units(), formatted.GetLength());
        return;
    }
    CAppendSink sink(*this);
    FormatWideTo(sink, format, args);
    // Without this last call the units still gathered in the sink would be lost.
    sink.Flush();
}

// ---- raw appends ----

void CWString::AppendZ(const WCHAR* text) { CMMem::Append(IsEmptyText(text) ? kEmptyText : text, TextLength(text) * 2 + 2); }

// An existing terminator stays in front of the new unit, and none is added after it; a later
// terminated append continues after this unit unless it is zero.
void CWString::AppendChar(WCHAR ch) { CMMem::Append(&ch, 2); }

// ---- edits ----

bool CWString::TrimLeft() {
    if (GetSize() <= 2) return false;
    // Zero counts as a blank unit too, so the loop must test for the terminator itself or it would
    // run past the end.
    const WCHAR* text = Units();
    std::int64_t skip = 0;
    while (text[skip] && IsBlankUnit(text[skip])) ++skip;
    if (!skip) return false;
    CMMem::Remove(0, skip * 2);  // an all-blank text keeps its terminator: size 2
    return true;
}

bool CWString::TrimRight() {
    if (GetSize() <= 2) return false;
    // The length is measured up to the first zero, and nothing is written when no blank precedes
    // it. "ab" with two blanks after it goes from length 4 to 2, size 6.
    std::int64_t length = wcslen(Units());
    std::int64_t keep = length;
    while (keep > 0 && IsBlankUnit(Units()[keep - 1])) --keep;
    if (keep == length) return false;
    SetSize(keep * 2 + 2);
    Units()[keep] = 0;
    return true;
}

bool CWString::Trim() {
    // Both sides are trimmed in separate statements, since a direct || would skip the right side
    // once the left had changed.
    bool left = TrimLeft();
    bool right = TrimRight();
    return left || right;
}

bool CWString::ReplaceAll(const WCHAR* pattern, const WCHAR* replacement) {
    std::int64_t n = TextLength(pattern), r = TextLength(replacement);
    // An empty pattern would be found at every position, and with an empty replacement the loop
    // would never advance.
    if (GetSize() <= 2 || n == 0) return false;
    bool found = false;
    for (std::int64_t pos = 0;;) {
        const WCHAR* hit = wcsstr(Units() + pos, pattern);
        if (!hit) break;
        // The place is kept as an offset because replacing may move the block and leave hit
        // dangling.
        std::int64_t at = hit - Units();
        CMMem::Replace(at * 2, n * 2, replacement, r * 2);
        // The search goes on behind the replacement, so inserted text is not replaced again: "a"
        // to "aa" turns "aba" into "aabaa" and ends.
        pos = at + r;
        found = true;
    }
    return found;
}
