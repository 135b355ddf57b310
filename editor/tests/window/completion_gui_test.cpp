// The completion list on real windows under Xvfb: typing opens the IDE's list popup below the caret,
// Down and Enter replace the typed word in one undo step with the typing, and a screenshot.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "editor/editing/ne_cell_text.h"
#include "editor/tests/window/project_view_fixture.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element_group.h"
#include "pinyin/icpy_com_lib_plugin.h"
#include "pinyin/sqp_comparator.h"

namespace {

// The class 中国人 and the local 中国 both begin with the pinyin initials z and g, so typing "zg" can
// offer exactly these two. The line 和 = 1 is the one typed into.
constexpr WCHAR kCompletionProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.补全\n\n"
    u"类 中国人 <公开>\n{\n}\n"
    u"类 长\n{\n    方法 m\n    {\n        变量 中国 为 整数\n        和 = 1\n    }\n}\n";

// The IDE's part: the list window and the pinyin comparator.
class CCompletionHost : public CPopupPluginHost {
public:
    // Makes a new comparator on each call and keeps no pointer to it; the same object goes out
    // through the parameter, when there is one, and as the result. It reads the plug-in's pinyin
    // table, so SetUp loads that table first.
    CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator** out) override {
        auto* made = new CSQPComparator(&PinyinPlugin().GetPinyinTable());
        if (out) *out = made;
        return made;
    }
};

class EditorCompletionGui : public EditorViewerGuiFixture {
protected:
    void SetUp() override {
        EditorViewerGuiFixture::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself, and the
        // steps below need the document and frame.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(PinyinPlugin().LoadPinyinTable(), 1);
        CNEPrgDocData& data = document->GetData();
        CWString report;
        data.Clear();
        ASSERT_TRUE(data.LoadFromSourceText(kCompletionProgram, &report));
        // The row of the edited line is read further down, so the freshly loaded elements need
        // their numbers first.
        data.RenumberLines();
        host.lendList = true;
        SetNEPluginOwner(&host);
        list = new CProjectInstanceInfoSimpleImpl(&type);
        list->AddDocument(document);
        owner.docList = list;
        CComQDocViewer* made = document->CreateViewer(frame, &owner);
        ASSERT_TRUE(made);
        viewer = static_cast<CComNEDocViewer*>(made);
        viewer->GetWindowHandle()->SetSize(0, 0, 600, 400);
        PumpEvents();
        window = viewer->GetContainer()->GetViewWindow();
        view = viewer->GetView();
        ASSERT_TRUE(window && view);
        // Child group 1 of the method is its body: index 0 holds the variable 中国, index 1 the
        // statement. The loop does not stop at a match, which is harmless because the program has
        // one method.
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            if (e->GetKind() == kPrgKindMethod) line = GetFirstDataRow(*e->GetChildGroup(1)->GetAt(1));  // 和 = 1
    }
    // The viewer and list are tested because SetUp can stop before making them. The owner drops
    // its pointer before the list is released, and the base fixture goes last because it holds the
    // document.
    void TearDown() override {
        if (viewer) viewer->DetachFromDocument();
        SetNEPluginOwner(nullptr);
        owner.docList = nullptr;
        if (list) list->Release();
        EditorViewerGuiFixture::TearDown();
    }
    // A character below 128 fills both fields, so 'z' gives 122 twice; any other is carried by
    // m_uniChar alone.
    void Char(WCHAR c) {
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_uniChar = c;
        typed.m_keyCode = c < 128 ? c : WXK_NONE;
        window->GetEventHandler()->ProcessEvent(typed);
    }
    // wxWidgets sends the char hook ahead of the ordinary key events, so this is the stage at
    // which Down and Enter are offered here.
    void Key(int code) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        window->GetEventHandler()->ProcessEvent(key);
    }
    // Looks the row up again by number, since an edit or undo may have replaced the element. The
    // text is copied into the result before scratch goes away.
    std::u16string LineText() {
        ElementRowPos pos;
        EXPECT_TRUE(document->GetData().FindRow(line, pos));
        CWString scratch;
        return GetCellText(*pos.element, kCellLine, 0, scratch);
    }

    CCompletionHost host;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    CProjectTypeRecord type{};
    CComNEDocViewer* viewer = nullptr;
    CNEViewerWindow* window = nullptr;
    CNEPrgViewerWnd* view = nullptr;
    std::int64_t line = 0;
};

}  // namespace

TEST_F(EditorCompletionGui, TypingShowsTheListAndEnterReplacesTheWord) {
    ASSERT_EQ(LineText(), u"和 = 1");
    window->SetFocus();
    // Character 5 is the end of "和 = 1": the two signs, the digit and two spaces.
    view->MoveCaretTo(line, 0, 5, false, false, 0, true, -1);
    // Taken before the first key, so that the last check can tell whether any step of the typing
    // is left.
    const std::int64_t mark = document->GetData().GetUndoLog().GetMark();
    for (WCHAR c : std::u16string(u" + zg")) Char(c);
    PumpEvents();
    ASSERT_TRUE(host.lastList);
    CTestTipList& shown = *host.lastList;
    ASSERT_TRUE(shown.GetWindowHandle()) << "no list popup";
    EXPECT_TRUE(shown.GetWindowHandle()->IsShown());
    EXPECT_EQ(shown.list.GetRowCount(), 2);  // 中国 and 中国人
    // The anchor: one pixel wide at the caret, the caret line's height plus four pixels each way.
    const NECaretPlacement& caret = view->GetCaret();
    // The caret is in client coordinates and the anchor in screen coordinates, hence the shift by
    // the window's origin.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    EXPECT_EQ(shown.shownAt.left, origin.x + caret.x);
    EXPECT_EQ(shown.shownAt.right, shown.shownAt.left + 1);
    EXPECT_LT(shown.shownAt.top, origin.y + caret.y);
    EXPECT_GT(shown.shownAt.bottom, origin.y + caret.y);
    // The popup mapped anew on top of the frame, then the frame's area of the screen with it.
    const wxImage popup = CaptureScreenArea(shown.GetWindowHandle());
    // Counts pixels whose red and green add up to less than 200: black gives 0 and counts, white
    // gives 510 and does not.
    int dark = 0;
    for (int y = 0; y < popup.GetHeight(); ++y)
        for (int x = 0; x < popup.GetWidth(); ++x) dark += popup.GetRed(x, y) + popup.GetGreen(x, y) < 200;
    EXPECT_GT(dark, 20) << "the popup shows no text";
    const wxRect area = frame->GetScreenRect();
    wxBitmap bitmap(area.width, area.height, 24);
    {
        // The memory DC has to be gone before the bitmap is converted, because the bitmap stays
        // selected in it until then; the inner block ends it.
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    const wxImage shot = bitmap.ConvertToImage();
    shot.SaveFile(QUARR_SCREENSHOT_DIR "/editor_completion.png", wxBITMAP_TYPE_PNG);
    Key(WXK_DOWN);
    Key(WXK_RETURN);
    PumpEvents();
    EXPECT_EQ(LineText(), u"和 = 1 + 中国人");
    EXPECT_FALSE(shown.GetWindowHandle());
    EXPECT_TRUE(viewer->ExecuteCommand(-3, nullptr, 0));  // one undo: the typing and the choice
    EXPECT_EQ(LineText(), u"和 = 1");
    EXPECT_EQ(document->GetData().GetUndoLog().GetMark(), mark);
}
