// The settings grid's toolkit-free conversions.
#include "ide/settings/prop_grid_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/file_path.h"
#include "base/text_table_lex.h"
#include "port/wide_crt.h"

// Converts between what a settings record stores and what its grid cell shows, without touching
// the toolkit. A record's value kind picks the item class first and its editor kind refines it.
// Numbers are then formatted for display and parsed back, integer choices are mapped between list
// positions and stored numbers, and file texts are split into a path and a brace group. For a path
// the order is split, compute the dialog's start, then build the new text from the choice, with
// the same base folder and relative flag throughout. The functions keep no state; texts come back
// through buffers that the caller owns.
PropGridItemClass ChoosePropGridItemClass(const EDITING_PROP_ITEM& record) {
    const std::int32_t editor = record.editorKind;
    switch (record.valueKind) {
        case kPropItemInt:
            if (editor == kPropEditPickInt) return PropGridItemClass::kPickInt;
            return editor == kPropEditColour ? PropGridItemClass::kColour : PropGridItemClass::kInt;
        case kPropItemReal:
            return editor == 3 || editor == 4 ? PropGridItemClass::kIntensity : PropGridItemClass::kDouble;
        case kPropItemBool:
            return PropGridItemClass::kBool;
        case kPropItemText:
            if (editor == 5 || editor == 6) return PropGridItemClass::kPickText;
            if (editor >= 7 && editor <= 10) return PropGridItemClass::kFileName;
            if (editor == 11 || editor == 12) return PropGridItemClass::kPathName;
            return editor == kPropEditFont ? PropGridItemClass::kFont : PropGridItemClass::kText;
        default:
            return PropGridItemClass::kNone;
    }
}

const WCHAR* FormatRealItemText(double value, CWString& out) {
    // Rounding leftovers such as 1e-17, and negative zero, would otherwise show as "1E-17" or
    // "-0".
    if (std::fabs(value) < 1e-6)
        out.Assign(u"0");
    else
        out.Format(u"%.15G", value);
    return out.GetText();
}

namespace {

// The text trimmed of blanks as ASCII; false when it holds anything else.
bool AsciiNumberText(const WCHAR* text, std::string& out) {
    out.clear();
    for (const WCHAR* p = text; *p; ++p) {
        // Refusing wider characters here keeps the cast below from turning one into a different
        // ASCII character.
        if (*p > 0x7F) return false;
        out.push_back(static_cast<char>(*p));
    }
    const auto first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!out.empty() && out[0] == '+') out.erase(0, 1);
    return !out.empty();
}

}  // namespace

bool ParseRealItemText(const WCHAR* text, double& value) {
    std::string ascii;
    if (!AsciiNumberText(text, ascii)) return false;
    double read = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), read);
    // The end check refuses "12abc", and the finite check refuses "inf" and "nan", which
    // from_chars reads as numbers. The caller's value is written only on success.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ParseIntItemText(const WCHAR* text, std::int32_t& value) {
    std::string ascii;
    if (!AsciiNumberText(text, ascii)) return false;
    std::int32_t read = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), read);
    // "1.5" fails because reading stops at the point; 3000000000 fails as out of range for 32
    // bits.
    if (error != std::errc() || end != ascii.data() + ascii.size()) return false;
    value = read;
    return true;
}

double ClampIntensity(double value) { return std::clamp(value, 0.0, 1.0); }

std::vector<std::u16string> SplitChoiceList(const WCHAR* list) {
    std::vector<std::u16string> texts;
    // Each step skips a text and its terminator, so "A\0B\0\0" gives two texts. A null list gives
    // none.
    for (const WCHAR* p = list; p && *p; p += wcslen(p) + 1) texts.emplace_back(p);
    return texts;
}

std::vector<std::u16string> NumberIntChoices(const std::vector<std::u16string>& texts, bool fromMinusOne) {
    std::vector<std::u16string> shown;
    CWString line;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Three texts counted from -1 are numbered -1, 0 and 1.
        line.Format(u"%d. %s", static_cast<int>(i) - (fromMinusOne ? 1 : 0), texts[i].c_str());
        shown.emplace_back(line.GetText());
    }
    return shown;
}

int PickIntPosition(std::int64_t value, bool fromMinusOne, int count) {
    if (count <= 0) return -1;
    // The sum is 64-bit, so the largest 32-bit value plus one does not overflow. With 3 choices
    // from 0, a value of 7 shows position 2.
    const std::int64_t position = value + (fromMinusOne ? 1 : 0);
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, count - 1));
}

// Reverses PickIntPosition for positions in the list: from -1, position 0 gives -1 and position 2
// gives 1.
std::int32_t PickIntValue(int position, bool fromMinusOne) {
    return std::max(position, 0) - (fromMinusOne ? 1 : 0);
}

int NextChoicePosition(const std::vector<std::u16string>& choices, const WCHAR* text) {
    if (choices.empty()) return -1;
    const auto found = std::find(choices.begin(), choices.end(), std::u16string(text));
    if (found == choices.end()) return 0;
    // With three choices, the last one (index 2) gives 3 % 3 = 0, the first again.
    return static_cast<int>((found - choices.begin() + 1) % choices.size());
}

const WCHAR* BuildFileItemFilter(const WCHAR* choices, const WCHAR* lastEntry, CWString& out) {
    out.Free();
    const std::size_t length = choices ? wcslen(choices) : 0;
    const auto bars = std::count(choices, choices + length, u'|');
    // "Text|*.txt|" has two bars and ends in one, so the last entry can follow directly;
    // "Text|*.txt" would run into it and is left out.
    if (length > 0 && bars % 2 == 0 && choices[length - 1] == u'|') out.Assign(choices);
    out.Append(lastEntry);
    return out.GetText();
}

bool IsRelativePathItem(std::int32_t editorKind, const WCHAR* baseFolder) {
    return (editorKind == 9 || editorKind == 10 || editorKind == 12) && !IsEmptyText(baseFolder);
}

void SplitPathItemText(const WCHAR* text, CWString& path, CWString& extra) {
    const TextTableItemParts parts = SplitTextTableItem(text);
    extra.Free();
    if (!parts.bodyBegin) {
        path.Assign(text);
        return;
    }
    path.AssignN(parts.headBegin, parts.headEnd - parts.headBegin);
    extra.AssignN(parts.bodyBegin, parts.bodyEnd - parts.bodyBegin);
}

const WCHAR* PathItemStart(const WCHAR* path, const WCHAR* baseFolder, bool relative, CWString& out) {
    if (relative) return MakeAbsolutePath(baseFolder, path, out);
    out.Assign(path);
    return out.GetText();
}

bool PathItemTextAfterPick(const WCHAR* chosen, const WCHAR* start, const WCHAR* baseFolder, bool relative,
                           const WCHAR* extra, CWString& out) {
    // An empty choice also changes nothing. The comparison needs start exactly as PathItemStart
    // built it, since chosen is compared before it is made relative.
    if (IsEmptyText(chosen) || _wcsicmp(chosen, start) == 0) return false;
    if (relative)
        MakeRelativeFilePath(baseFolder, chosen, out);
    else
        out.Assign(chosen);
    if (!IsEmptyText(extra)) out.AppendFormat(u" {%s}", extra);
    return true;
}
