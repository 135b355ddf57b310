/*
 * Decides from type numbers and texts alone which editor a cell button opens, and converts the
 * texts those editors take and give. No state is kept between calls. Both list parsers start from
 * SplitLines, which keeps empty lines: SplitChoiceLines then drops them, while
 * ParseLibraryEditorSpec needs them because it finds its parts by line position.
 */
#include "editor/view/ne_value_editor_kinds.h"

#include <string_view>

#include "model/name_lookup_result.h"
#include "model/number_parse.h"

namespace {

std::u16string_view TrimLine(std::u16string_view line) {
    const auto blank = [](WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0x3000; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

// The lines of a text, trimmed; empty lines kept.
std::vector<std::u16string> SplitLines(const WCHAR* text) {
    // The piece after the last line feed is added too, so a null or empty text gives one empty
    // line.
    std::vector<std::u16string> lines;
    std::u16string_view rest(text ? text : u"");
    while (true) {
        const std::size_t end = rest.find(u'\n');
        lines.emplace_back(TrimLine(rest.substr(0, end)));
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

int GetAttributeEditorKindOf(const CAttrValueDescription& d) {
    const int v = d.valueType, t = d.detailType;
    const bool choices = !d.choices.IsEmpty();
    // Value type 4 gets the list even without choices; otherwise there must be choices, no detail
    // type and either value type 5 or 1 or a type text.
    if (v == 4 || (t == 0 && choices && (v == 5 || v == 1 || !d.typeText.IsEmpty()))) return kValueEditorChoices;
    if (t >= kDetailColour && t <= kDetailSaveFileName) return kValueEditorDropDown;
    // Details 6 to 8 refuse value type 1 and detail 9 requires it; a mismatch falls through to the
    // text editor.
    if ((t >= kDetailFont && t <= kDetailCustom && v != 1) || (t == kDetailCustomInteger && v == 1))
        return kValueEditorDialog;
    return kValueEditorText;
}

int GetValueEditorKindOf(int detailType, bool hasChoices) {
    if (detailType >= kDetailColour && detailType <= kDetailSaveFileName) return kValueEditorDropDown;
    if (detailType == kDetailNone) return hasChoices ? kValueEditorChoices : kValueEditorText;
    return kValueEditorDialog;
}

std::uint32_t SwapColourByteOrder(std::uint32_t colour) {
    // 0x00112233 becomes 0xFF332211.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF) | (~colour & 0xFF000000u);
}

const WCHAR* FormatColourValue(std::uint32_t colour, CWString& out) {
    if (colour == 0) {
        out.Assign(u"0");
        return out.GetText();
    }
    WCHAR digits[17];
    out.Assign(u"0x");
    // 0xFF is written as 0x0000FF, 0x1000000 as 0x01000000.
    out.Append(FormatHex32Digits(colour, colour >= 0x1000000 ? 8 : 6, digits, 17));
    return out.GetText();
}

std::u16string MakeFileDialogFilter(const WCHAR* filter) {
    std::u16string_view given(filter ? filter : u"");
    std::size_t bars = 0;
    for (WCHAR c : given) bars += c == u'|';
    std::u16string out;
    // Entries are pairs of description and pattern, so an odd count or a missing last bar would
    // shift the entry appended below; such a filter is dropped whole.
    if (!given.empty() && bars % 2 == 0 && given.back() == u'|') out.assign(given);
    return out + u"所有文件 (*.*)|*.*||";
}

std::vector<std::u16string> SplitChoiceLines(const WCHAR* choices) {
    std::vector<std::u16string> lines = SplitLines(choices);
    std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
    return lines;
}

bool ParseLibraryEditorSpec(const WCHAR* editorLines, LibraryEditorSpec& out) {
    const std::vector<std::u16string> lines = SplitLines(editorLines);
    // On failure out is left untouched.
    if (lines.size() < 3 || lines[0].empty() || lines[2].empty()) return false;
    out.library = lines[0];
    out.exportName = lines[2];
    out.parameter = 0;
    // A fourth line that is no number counts as 0 and does not fail the description.
    if (lines.size() > 3 && !ParseInt64Text(lines[3].c_str(), out.parameter, nullptr)) out.parameter = 0;
    return true;
}
