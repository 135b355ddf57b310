// Clipboard text: round trips of Chinese text and characters outside the basic plane, emptying, and
// what other programs see.
#include "ui/clipboard_text.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"

namespace {

// What any program reading the clipboard gets, as the toolkit's 32-bit characters.
wxString ReadClipboardDirectly() {
    wxClipboardLocker locker;
    wxTextDataObject data;
    return wxTheClipboard->IsOpened() && wxTheClipboard->GetData(data) ? data.GetText() : wxString();
}

void PutOnClipboardDirectly(const wxString& text) {
    wxClipboardLocker locker;
    ASSERT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

}  // namespace

class ClipboardText : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (!IsSkipped() && ClipboardIsShared()) GTEST_SKIP() << "the clipboard is another program's too";
    }
};

TEST_F(ClipboardText, RoundTrips) {
    // U+20BB7 lies outside the basic plane: a surrogate pair here, one character for other programs.
    const struct {
        const char16_t* text;
        const wchar_t* seen;
    } cases[] = {{u"汉字 and ASCII", L"汉字 and ASCII"}, {u"𠮷野家\r\n第二行", L"\U00020BB7野家\r\n第二行"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SetClipboardText(c.text));
        CWString buffer;
        EXPECT_EQ(std::u16string(GetClipboardText(buffer)), c.text);
        EXPECT_EQ(ReadClipboardDirectly(), wxString(c.seen));
    }
    // Text that another program put there comes back in units.
    PutOnClipboardDirectly(wxString(L"\U0001F600 笑"));
    CWString buffer;
    EXPECT_EQ(std::u16string(GetClipboardText(buffer)), u"\U0001F600 笑");
}

TEST_F(ClipboardText, EmptyTextEmptiesTheClipboard) {
    ASSERT_TRUE(SetClipboardText(u"前"));
    ASSERT_TRUE(SetClipboardText(u""));
    CWString buffer;
    EXPECT_EQ(std::u16string(GetClipboardText(buffer)), u"");
    EXPECT_EQ(ReadClipboardDirectly(), wxString());
    ASSERT_TRUE(SetClipboardText(nullptr));
    EXPECT_EQ(std::u16string(GetClipboardText(buffer)), u"");
}

TEST_F(ClipboardText, ReadingClosesTheClipboard) {
    PutOnClipboardDirectly(wxString(L"前后"));
    CWString buffer;
    ASSERT_TRUE(wxTheClipboard->Open());  // a caller that opened the clipboard itself
    EXPECT_EQ(std::u16string(GetClipboardText(buffer)), u"前后");
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    // The clipboard is free again for the next writer.
    EXPECT_TRUE(SetClipboardText(u"下一个"));
    EXPECT_EQ(std::u16string(GetClipboardText(buffer)), u"下一个");
}
