#include <gtest/gtest.h>

#include <algorithm>

#include <wx/frame.h>
#include <wx/tokenzr.h>

#include "ui/tests/gui_test.h"
#include "ui/wrap_label.h"

namespace {

class WrapLabel : public GuiTest {};

int WidestLine(const wxString& text, const wxWindow& window) {
    int widest = 0;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) widest = std::max(widest, window.GetTextExtent(lines.GetNextToken()).x);
    return widest;
}

wxString Unbroken(wxString text) {
    text.Replace("\n", "");
    return text;
}

// Chinese text breaks between any characters, Latin words only at their edges; nothing is lost.
TEST_F(WrapLabel, LinesFitTheWidthAndKeepEveryCharacter) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wrap");
    const int width = frame->GetTextExtent(wxString::FromUTF8("所有具有相同标记")).x;
    const wxString chinese = wxString::FromUTF8("所有具有相同标记的模块在同一程序中只能使用一个,注意基准目录的相对路径");
    const wxString wrapped = WrapTextToWidth(chinese, *frame, width);
    EXPECT_GT(wrapped.Freq('\n'), 2u);
    EXPECT_LE(WidestLine(wrapped, *frame), width);
    EXPECT_EQ(Unbroken(wrapped), chinese);

    // A Latin word moves to the next line whole; a break already in the text stays.
    const wxString mixed = wxString::FromUTF8("所有具有相同 QuarrModule\n标记");
    const wxString mixedWrapped = WrapTextToWidth(mixed, *frame, width);
    EXPECT_NE(mixedWrapped.Find("QuarrModule"), wxNOT_FOUND) << mixedWrapped;
    EXPECT_NE(mixedWrapped.Find(wxString::FromUTF8("相同\n")), wxNOT_FOUND) << mixedWrapped;
    EXPECT_TRUE(mixedWrapped.EndsWith(wxString::FromUTF8("\n标记")));

    // A word wider than the line, and a width smaller than one character, still give every character.
    EXPECT_EQ(Unbroken(WrapTextToWidth("abcdefghijklmnopqrstuvwxyz", *frame, 20)), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(WrapTextToWidth(wxString::FromUTF8("字字"), *frame, 1), wxString::FromUTF8("字\n字"));
    EXPECT_EQ(WrapTextToWidth("", *frame, 100), "");
    frame->Destroy();
}

}  // namespace
