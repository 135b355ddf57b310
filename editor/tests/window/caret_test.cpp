// The editor window's caret, selection and mouse on a recording window: what a caret move repaints,
// revealing hidden elements, focus, zoom, links, the left button, hover tips, the tip windows the IDE
// lends and hit-testing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <wx/defs.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/tests/window/recording_tip_windows.h"
#include "editor/tests/window/view_fixture.h"
#include "editor/view/ne_hit_test.h"
#include "model/prg_element_group.h"
#include "port/os_path.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/document_link.h"
#include "ui/link_opener.h"

namespace {

// A plug-in owner that keeps the status texts, answers bookmark searches and lends tip windows.
class CStatusOwner : public CTipLendingOwner {
public:
    void SetStateText(const WCHAR* text) override { states.emplace_back(text); }
    BOOL SearchSolutionAndGoto(const WCHAR* name) override { return std::u16string(name) == u"有" ? 1 : 0; }
    std::vector<std::u16string> states;
};

class EditorCaret : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 1000;
        SetNEPluginOwner(&plugin);
        OpenText(kSmallClassProgram);
        klass = Find(u"样本", kPrgKindClass);
        first = Find(u"甲", kPrgKindVariable);
        second = Find(u"乙", kPrgKindVariable);
        method = Find(u"计算", kPrgKindMethod);
        body = method->GetChildGroup(1);
        assignment = body->GetAt(0);
        condition = body->GetAt(1);
    }
    void TearDown() override {
        SetLinkOpener(nullptr);
        SetDocumentFileOpener(nullptr);
        EditorViewFixture::TearDown();
        SetNEPluginOwner(nullptr);
    }
    std::int64_t Row(const CPrgElement& e) { return GetFirstDataRow(e); }
    void Put(std::int64_t row, std::int64_t cell, std::int64_t character) {
        view->MoveCaretTo(row, cell, character, false, false, 0, false, -1);
    }
    // The client point where the caret stands at the position.
    UiPoint PointOf(std::int64_t row, std::int64_t cell, std::int64_t character) {
        NECaretPlacement p;
        EXPECT_TRUE(view->ComputeCaretPosition(row, cell, character, 0, 0, p));
        EXPECT_TRUE(p.valid);
        return UiPoint{p.x, p.y};
    }
    // The client rows [top, bottom) the recorded repaints cover, whole-window repaints as the client.
    std::pair<std::int32_t, std::int32_t> Repainted() {
        std::int32_t top = INT32_MAX, bottom = INT32_MIN;
        for (const auto& r : host.invalidated) {
            top = std::min(top, r ? r->top : 0);
            bottom = std::max(bottom, r ? r->bottom : host.size.cy);
        }
        return {top, bottom};
    }

    CStatusOwner plugin;
    CPrgElement* klass = nullptr;
    CPrgElement* first = nullptr;
    CPrgElement* second = nullptr;
    CPrgElement* method = nullptr;
    CPrgElementGroup* body = nullptr;
    CPrgElement* assignment = nullptr;
    CPrgElement* condition = nullptr;
};

using EditorHitTest = EditorCaret;

}  // namespace

TEST_F(EditorCaret, SelectionChangesRepaintTheRowsBetween) {
    Open(20);
    const std::int64_t s = firstStatement;
    const std::int32_t h = std::int32_t(view->GetRowTop(s + 1) - view->GetRowTop(s));
    const auto rows = [&](std::int64_t a, std::int64_t b) {
        return std::pair<std::int32_t, std::int32_t>(std::int32_t(view->GetRowTop(a)), std::int32_t(view->GetRowTop(b)) + h);
    };
    Put(s + 2, 0, 0);
    host.Clear();
    // Empty to a selection: the rows from the anchor to the caret.
    view->SetCaretAndAnchor(RowPos{s + 5, 0, 1}, true, false, true);
    EXPECT_EQ(Repainted(), rows(s + 2, s + 5));
    // Both non-empty: from the old caret to the new one.
    host.Clear();
    view->SetCaretAndAnchor(RowPos{s + 7, 0, 1}, true, false, true);
    EXPECT_EQ(Repainted(), rows(s + 5, s + 7));
    // Unchanged: nothing.
    host.Clear();
    view->SetCaretAndAnchor(RowPos{s + 7, 0, 1}, true, false, true);
    EXPECT_TRUE(host.invalidated.empty());
    // Back to empty: from the old anchor to the old caret.
    host.Clear();
    view->SetCaretAndAnchor(RowPos{s + 4, 0, 0}, false, false, true);
    EXPECT_EQ(Repainted(), rows(s + 2, s + 7));
}

TEST_F(EditorCaret, CaretPlacementRepaintsWhatChanged) {
    const std::int64_t a = Row(*assignment), c = Row(*condition);
    const std::int32_t n = std::int32_t(setting.GetTextMetrics().lineNumberColWidth);
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineNone;
    const struct {
        const char* what;
        int lineBack, bracket;
        std::int64_t fromRow, fromChar, toRow, toChar;
        bool all, foldStrip, oldBand, newBand;
    } cases[] = {
        {"caret line on: both bands", 1, 0, Row(*first), 0, Row(*second), 0, false, false, true, true},
        {"caret line off, brackets on: the old band", 0, 1, Row(*first), 0, Row(*second), 0, false, false, true, false},
        {"both off: nothing", 0, 0, Row(*first), 0, Row(*first), 1, false, false, false, false},
        {"within a statement: no fold strip", 0, 0, a, 0, a, 2, false, false, false, false},
        {"to another statement: the fold strip", 0, 0, a, 0, c, 2, false, true, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        setting.caret_line_back_enabled = k.lineBack;
        setting.highlight_enclose_bracket = k.bracket;
        Put(k.fromRow, 0, k.fromChar);
        const NECaretPlacement before = view->GetCaret();
        host.Clear();
        view->MoveCaretTo(k.toRow, 0, k.toChar, false, false, 0, true, -1);
        const NECaretPlacement after = view->GetCaret();
        EXPECT_EQ(host.RepaintedAll(), k.all);
        bool strip = false, oldBand = false, newBand = false;
        for (const auto& r : host.invalidated) {
            if (!r) continue;
            if (r->left == n + 26 && r->right == n + 42) {
                strip = true;
                EXPECT_LT(r->Height(), host.size.cy) << "only the rows of the statements left and entered";
            }
            // A band from the row's top past its text line (a table row's band reaches its cell gap).
            const auto band = [&](const NECaretPlacement& p) {
                return r->left == 0 && r->top == p.rowTop && r->bottom > p.lineBottom && r->bottom <= p.lineBottom + 1 + setting.cell_gap_height * 2;
            };
            oldBand = oldBand || band(before);
            newBand = newBand || band(after);
        }
        EXPECT_EQ(strip, k.foldStrip);
        EXPECT_EQ(oldBand, k.oldBand);
        EXPECT_EQ(newBand, k.newBand);
    }
    // The current block changes colour: entering character 0 of a statement with a block repaints the
    // rows its block line crosses, from its own row to the block's last, and no more.
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineNormal;
    ASSERT_TRUE(setting.GetColour(DRC_SL_CURRENT_FLOW_LINE) != setting.GetColour(DRC_SL_ODD_FLOW_LINE) ||
                setting.GetColour(DRC_SL_CURRENT_FLOW_LINE) != setting.GetColour(DRC_SL_EVEN_FLOW_LINE));
    Put(a, 0, 1);
    host.Clear();
    view->MoveCaretTo(c, 0, 0, false, false, 0, true, -1);
    EXPECT_FALSE(host.RepaintedAll());
    const std::int64_t blockEnd = Row(*condition->GetChildGroup(1)->GetAt(0));
    const std::pair<std::int32_t, std::int32_t> painted = Repainted();
    EXPECT_LE(painted.first, view->GetRowTop(c));
    EXPECT_GE(painted.second, view->GetRowTop(blockEnd + 1)) << "down to the block's last row";
    EXPECT_LT(painted.second - painted.first, host.size.cy);
    // Below the statement's own row only the column of its block's line.
    for (const auto& r : host.invalidated)
        if (r && r->top >= view->GetRowTop(c + 1)) EXPECT_LT(r->Width(), host.size.cx / 4) << "at y " << r->top;
    // Leaving it repaints those rows again.
    host.Clear();
    view->MoveCaretTo(c, 0, 1, false, false, 0, true, -1);
    EXPECT_FALSE(host.RepaintedAll());
    EXPECT_GE(Repainted().second, view->GetRowTop(blockEnd + 1));
    // A move sets the move flags and the tick.
    EXPECT_EQ(view->GetMoveFlags() & 3u, 3u);
}

TEST_F(EditorCaret, MoveCaretToItsOwnPlaceDoesNothing) {
    Put(Row(*first), 0, 1);
    host.Clear();
    const std::uint32_t flags = view->GetMoveFlags();
    view->SetMoveFlags(0);
    view->MoveCaretTo(Row(*first), 0, 1, false, false, 0, true, -1);  // no selection, not extending
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_EQ(view->GetMoveFlags(), 0u);
    view->SetMoveFlags(flags);
    // Extending with the same row mode: nothing either.
    view->MoveCaretTo(Row(*first), 0, 1, true, false, 0, true, -1);
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_FALSE(view->HasSelection());
    // A row mode that differs makes a whole-row selection.
    view->MoveCaretTo(Row(*first), 0, 1, true, true, 0, true, -1);
    EXPECT_TRUE(view->HasSelection());
}

TEST_F(EditorCaret, RevealUnfoldsWhatHidesAnElement) {
    // A folded method, a folded run of variables, a folded block and a folded class.
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    const struct {
        const char* what;
        CPrgElement* folded;
        std::uint32_t bit;
        CPrgElement* target;
    } cases[] = {
        {"block", condition, PRG_EDIT_BLOCK_COLLAPSED, inner},
        {"method", method, PRG_EDIT_FOLDED, assignment},
        {"run", first, PRG_EDIT_RUN_COLLAPSED, second},
        {"class", klass, PRG_EDIT_FOLDED, inner},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.folded->SetEditFlags(k.folded->GetEditFlags() | k.bit);
        data.RenumberLines();
        view->RefreshView(0, false);
        ASSERT_LT(Row(*k.target), 0);  // hidden
        EXPECT_TRUE(view->RevealElement(k.target, 0, 0, 0, 1, true, true, -1));
        EXPECT_FALSE(k.folded->GetEditFlags() & k.bit);
        ASSERT_GE(Row(*k.target), 0);
        EXPECT_EQ(Sel().caretRow, Row(*k.target));
    }
    // Without unfolding, the nearest shown ancestor takes the caret.
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    data.RenumberLines();
    EXPECT_TRUE(view->RevealElement(inner, 0, 0, 0, 1, false, true, -1));
    EXPECT_EQ(Sel().caretRow, Row(*condition));
    EXPECT_FALSE(view->RevealElement(nullptr, 0, 0, 0, 1, true, true, -1));
    EXPECT_FALSE(view->RevealElementById(0, 0, 2, true, -1));
    EXPECT_FALSE(view->RevealElementById(0x7FFFFFFF, 0, 2, true, -1));
}

TEST_F(EditorCaret, FocusAndTheCaretLeftOfTheText) {
    host.focus = true;
    view->ResetCaret();
    ASSERT_TRUE(host.caretSize);
    EXPECT_EQ(host.caretSize->cy, std::int32_t(setting.GetTextMetrics().charHeight) + 4);
    EXPECT_EQ(host.caretSize->cx, 2);
    Put(Row(*assignment), 0, 0);
    EXPECT_TRUE(host.caretShown);
    // Scrolled sideways until the caret lies left of the text area: hidden, not destroyed.
    owner.hi[kViewerBarHorizontal] = 1000;
    view->Scroll(kScrollThumbPosition, 20, true, -1);
    EXPECT_FALSE(host.caretShown);
    EXPECT_TRUE(host.caretSize);
    view->Scroll(kScrollThumbPosition, 0, true, -1);
    EXPECT_TRUE(host.caretShown);
    // Focus to the completion list keeps the due tip; to another window the tip goes.
    ASSERT_NE(view->GetTipDueTick(), 0u);
    view->OnFocusLost(true);
    EXPECT_FALSE(host.caretSize);
    EXPECT_NE(view->GetTipDueTick(), 0u);
    view->ResetCaret();
    view->OnFocusLost(false);
    EXPECT_EQ(view->GetTipDueTick(), 0u);
}

// The create handler borrows one list popup and one tip label from the IDE; the destroy handler closes,
// hides and releases them, and a window without the IDE's windows works on.
TEST_F(EditorCaret, TipWindowsLiveFromCreateToDestroy) {
    ASSERT_TRUE(plugin.list && plugin.label);
    EXPECT_EQ(plugin.list->GetRefCount(), 2);  // the window's and the lender's
    EXPECT_EQ(plugin.label->GetRefCount(), 2);
    CRecordingTipList* list = plugin.list;
    CRecordingTipLabel* label = plugin.label;
    // Created again: new ones, the earlier ones closed, hidden and released.
    label->visible = true;
    ASSERT_TRUE(view->Create(&host));
    EXPECT_NE(plugin.list, list);
    EXPECT_NE(plugin.label, label);
    EXPECT_EQ(list->GetRefCount(), 1);
    EXPECT_EQ(label->GetRefCount(), 1);
    EXPECT_EQ(list->closes, 1);
    EXPECT_FALSE(label->visible);
    plugin.label->visible = true;
    view->OnDestroy();
    EXPECT_EQ(plugin.list->GetRefCount(), 1);
    EXPECT_EQ(plugin.label->GetRefCount(), 1);
    EXPECT_EQ(plugin.list->closes, 1);
    EXPECT_FALSE(plugin.label->visible);
    // The IDE lends nothing: the window is made all the same and a click dismisses nothing.
    SetNEPluginOwner(nullptr);
    view = std::make_unique<CNEPrgViewerWnd>(nullptr, data, &owner, setting);
    ASSERT_TRUE(view->Create(&host));
    const UiPoint at = PointOf(Row(*assignment), 0, 1);
    view->OnLButtonDown(at.x, at.y, false, false);
    EXPECT_EQ(Caret(), (RowPos{Row(*assignment), 0, 1}));
    view->HideTipOnKey(0x25);
    view->OnIdleTick(1000);
}

// Clicks, scrolls, focus leaving and a move to another row or cell close the list popup and hide the tip
// label; a move inside the cell and a forwarded scroll code leave them; the idle tick lets a stale label
// hide itself.
TEST_F(EditorCaret, TipsAreDismissedByClicksScrollsFocusAndCellChanges) {
    ASSERT_TRUE(plugin.list && plugin.label);
    Open(100);
    Put(firstStatement, 0, 0);
    owner.hi[kViewerBarHorizontal] = 1000;
    const UiPoint at = PointOf(firstStatement + 1, 0, 1);
    const struct {
        const char* name;
        std::function<void()> action;
        bool dismissed;
    } cases[] = {
        {"a move inside the cell", [&] { Put(firstStatement, 0, 2); }, false},
        {"a move to another row", [&] { Put(firstStatement + 1, 0, 0); }, true},
        {"a forwarded scroll code", [&] { view->Scroll(kScrollLineDown, 0, false, -1); }, false},
        {"a line right", [&] { view->Scroll(kScrollLineDown, 0, true, -1); }, true},
        {"a line down", [&] { view->Scroll(kVerticalScroll + kScrollLineDown, 0, true, -1); }, true},
        {"the left button", [&] { view->OnLButtonDown(at.x, at.y, false, false); }, true},
        {"the right button", [&] { view->OnRButtonDown(at.x, at.y, false); }, true},
        {"focus to another window", [&] { view->OnFocusLost(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.label->visible = true;
        const int closes = plugin.list->closes;
        c.action();
        EXPECT_EQ(!plugin.label->visible, c.dismissed);
        EXPECT_EQ(plugin.list->closes > closes, c.dismissed);
    }
    // Focus to the window's own list hides the label and keeps the list.
    plugin.label->visible = true;
    const int closes = plugin.list->closes;
    view->OnFocusLost(true);
    EXPECT_FALSE(plugin.label->visible);
    EXPECT_EQ(plugin.list->closes, closes);
    view->OnIdleTick(31000);
    EXPECT_EQ(plugin.label->staleChecks, (std::vector<std::uint64_t>{31000}));
}

TEST_F(EditorCaret, ZoomStopsAtFortyAndFivePoints) {
    const auto points = [&] { return (std::abs(setting.GetNormalFont()->lfHeight) * 72 + 48) / 96; };
    setting.SetFontHeight(40 * 96 / 72);
    ASSERT_EQ(points(), 40);
    EXPECT_TRUE(view->OnMouseWheel(120, 3, false, true));
    EXPECT_EQ(points(), 40);
    view->ZoomFont(-1);
    EXPECT_EQ(points(), 39);
    setting.SetFontHeight(5 * 96 / 72 + 1);
    const std::int32_t small = std::abs(setting.GetNormalFont()->lfHeight);
    view->ZoomFont(-1);
    EXPECT_EQ(std::abs(setting.GetNormalFont()->lfHeight), small);
    EXPECT_FALSE(view->OnMouseWheel(120, 3, true, true));  // Shift: left alone
    view->ResetFontSize();
    EXPECT_NE(std::abs(setting.GetNormalFont()->lfHeight), small);
}

TEST_F(EditorCaret, LinksOpenOnlyWhatIsSafe) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "editor_caret_links";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "子");
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return FromOsPath((folder / name).string());
    };
    const std::u16string text = write("说明.txt", "text");
    const std::u16string script = write("run.sh", "#!/bin/sh\n");
    const std::u16string elf = write("prog", std::string("\x7F" "ELF", 4));
    const std::u16string desktop = write("a.desktop", "[Desktop Entry]\n");
    const std::u16string executable = write("tool", "plain");
    std::filesystem::permissions(folder / "tool", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    static std::vector<std::u16string> opened;
    opened.clear();
    SetLinkOpener([](const WCHAR* link) {
        opened.emplace_back(link);
        return std::u16string(link).rfind(u"http", 0) == 0 || std::u16string(link).rfind(u"browse://", 0) == 0;
    });
    SetDocumentFileOpener([](const WCHAR* path) {
        opened.emplace_back(path);
        return true;
    });
    const std::u16string dir = FromOsPath(folder.string());
    const struct {
        std::u16string link;
        int answer;  // the yes/no answer, 0 when no question may come
        bool result;
        std::u16string opened;
    } cases[] = {
        {u"http://example.org/a", 0, true, u"http://example.org/a"},
        {u"https://example.org", 0, true, u"https://example.org"},
        {u"file://" + text, wxID_YES, true, text},
        {u"file://" + text, wxID_NO, false, u""},
        {u"file://" + dir + u"/子", 0, true, u"browse://" + FromOsPath((folder / "子").string())},
        {u"file://" + script, wxID_YES, false, u""},
        {u"file://" + elf, wxID_YES, false, u""},
        {u"file://" + desktop, wxID_YES, false, u""},
        {u"file://" + executable, wxID_YES, false, u""},
        {u"file://" + dir + u"/缺少.txt", 0, false, u""},
        {u"file://", 0, false, u""},
        {u"mark://有", 0, true, u""},
        {u"mark://无", 0, false, u""},
        {u"ftp://example.org", 0, false, u"ftp://example.org"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.link.begin(), k.link.end()));
        opened.clear();
        boxes.clear();
        answer = k.answer;
        EXPECT_EQ(view->OpenLink(k.link.c_str()), k.result);
        EXPECT_EQ(boxes.size(), k.answer ? 1u : 0u);
        if (k.answer) EXPECT_NE(boxes[0].find(k.link.substr(7)), std::u16string::npos);  // names the path
        EXPECT_EQ(opened.empty() ? std::u16string() : opened[0], k.opened);
    }
    // A relative link of an unsaved document is taken as it is: here it names nothing.
    boxes.clear();
    EXPECT_FALSE(view->OpenLink(u"file://说明.txt"));
    EXPECT_TRUE(boxes.empty());
    // Against the document's folder it is found.
    data.SetFileFolder(dir.c_str());
    answer = wxID_YES;
    EXPECT_TRUE(view->OpenLink(u"file://说明.txt"));
    std::filesystem::remove_all(folder);
}

TEST_F(EditorCaret, TheThreeStatusTexts) {
    plugin.states.clear();
    EXPECT_FALSE(view->OpenLink(u"file://缺少.txt"));
    EXPECT_FALSE(view->OpenLink(u"mark://无"));
    EXPECT_FALSE(view->OpenLink(u"ftp://x"));
    ASSERT_EQ(plugin.states.size(), 3u);
    EXPECT_EQ(plugin.states[0], u"\a打开外部文件\"缺少.txt\"失败,注意外部文件链接需要使用基于本文档所处位置的相对路径.");
    EXPECT_EQ(plugin.states[1], u"\a跳转到书签\"无\"失败或未找到具有该名称的书签");
    EXPECT_EQ(plugin.states[2], u"\a跳转到所指定链接地址\"ftp://x\"失败");
}

TEST_F(EditorCaret, LeftButtonByHitKind) {
    const std::int64_t a = Row(*assignment);
    const UiPoint p = PointOf(a, 0, 2);
    view->OnLButtonDown(p.x, p.y, false, false);
    EXPECT_EQ(Caret(), (RowPos{a, 0, 2}));
    // Shift+click extends.
    const UiPoint q = PointOf(Row(*condition), 0, 4);
    view->OnLButtonDown(q.x, q.y, true, false);
    EXPECT_EQ(Caret(), (RowPos{Row(*condition), 0, 4}));
    EXPECT_EQ(Sel().anchorRow, a);
    // A click in the mark margin keeps the selection; a plain click drops it.
    view->OnLButtonDown(5, q.y, false, false);
    EXPECT_TRUE(view->HasSelection());
    view->OnLButtonDown(p.x, p.y, false, false);
    EXPECT_FALSE(view->HasSelection());
    // The line-number column selects the row's group by rows.
    view->OnLButtonDown(25, q.y, true, false);
    EXPECT_EQ(Sel().caretRow, Row(*condition));
    EXPECT_TRUE(Sel().rowMode);
    // Ctrl+click on a name that cannot be resolved says so in the status bar.
    plugin.states.clear();
    RowPos at;
    CWString name;
    bool isLink = true;
    const UiPoint onName = PointOf(a, 0, 1);
    ASSERT_TRUE(view->GetLinkOrNameAt(onName.x - 3, onName.y, at, name, isLink));
    EXPECT_FALSE(isLink);
    EXPECT_EQ(std::u16string(name.GetText()), u"和");
    view->OnLButtonDown(onName.x - 3, onName.y, false, true);
    ASSERT_EQ(plugin.states.size(), 1u);
    EXPECT_EQ(plugin.states[0], u"\a不能跳转到指定位置所处名称\"和\"的定义位置");
}

TEST_F(EditorCaret, HoverTips) {
    CWString text;
    std::int32_t offset = 0;
    // The fold glyph of the class header: message 84.
    const std::int32_t n = std::int32_t(setting.GetTextMetrics().lineNumberColWidth);
    const std::int32_t classY = PointOf(Row(*klass) - 1, 0, 0).y;
    EXPECT_EQ(view->OnTipQuery(n + 30, classY, text, offset), 1);
    EXPECT_EQ(std::u16string(text.GetText()).substr(0, 10), u"左键单击可开关当前行");
    // The right edge of the initial-value column: message 88 with offset 10.
    NEHitResult hit;
    const UiPoint value = PointOf(Row(*first), CellOf(*first, kColumnInitialValue), 0);
    ASSERT_EQ(view->HitTest(kHitModePlain, value.x, value.y, hit), kHitText);
    EXPECT_EQ(view->OnTipQuery(hit.cellRight, value.y, text, offset), 1);
    EXPECT_EQ(std::u16string(text.GetText()), u"拖动可以改变当前列的宽度,拖动到当前列左侧可以改变为根据内容自动调节列宽方式.");
    EXPECT_EQ(offset, 10);
    // The value button of the caret's initial-value cell: message 80 (value-editor kind 1).
    Put(Row(*first), CellOf(*first, kColumnInitialValue), 0);
    const std::int32_t button = hit.cellRight - setting.cell_gap_width - 13;
    EXPECT_EQ(view->OnTipQuery(button, value.y, text, offset), 1);
    EXPECT_EQ(std::u16string(text.GetText()), u"单击可打开值编辑器");
    // Plain text: no tip until the expression tips come; nothing at all with the mouse tip off.
    const UiPoint p = PointOf(Row(*assignment), 0, 1);
    EXPECT_EQ(view->OnTipQuery(p.x, p.y, text, offset), 0);
    setting.enable_mouse_tip = 0;
    EXPECT_EQ(view->OnTipQuery(n + 30, classY, text, offset), 0);
}

// --- hit-testing ---------------------------------------------------------------------------------------

TEST_F(EditorHitTest, MarginZonesWithoutLineNumbers) {
    setting.draw_line_number = 0;
    setting.ApplyLook();
    setting.SetFontHeight(16);
    ASSERT_EQ(setting.GetTextMetrics().lineNumberColWidth, 0u);
    view->RefreshView(0, false);
    const std::int32_t classY = PointOf(Row(*klass) - 1, 0, 0).y;  // the class header: foldable
    const std::int32_t statementY = PointOf(Row(*assignment), 0, 0).y;  // cannot fold
    const struct {
        std::int32_t x, y;
        int kind;
    } cases[] = {
        {19, classY, kHitMarkMargin},   {19, statementY, kHitMarkMargin}, {20, classY, kHitFoldGlyph},
        {20, statementY, kHitMarkMargin}, {21, statementY, kHitNothing},  {21, classY, kHitFoldGlyph},
    };
    for (const auto& k : cases) {
        NEHitResult hit;
        EXPECT_EQ(view->HitTest(kHitModePress, k.x, k.y, hit), k.kind) << k.x << ", " << k.y;
    }
}

TEST_F(EditorHitTest, DragAboveTheWindowAndPastTheEnds) {
    SetTop(3);
    NEHitResult hit;
    EXPECT_EQ(view->HitTest(kHitModeDrag, 200, -20, hit), kHitText);
    EXPECT_EQ(hit.row, 3);
    EXPECT_FALSE(hit.insideVertically);
    EXPECT_FALSE(hit.onText);
    NEHitResult none;
    EXPECT_EQ(view->HitTest(kHitModePlain, 200, -20, none), kHitNothing);
    // Below the last row: the last row for a click right of the margins, nothing left of them.
    NEHitResult below;
    EXPECT_EQ(view->HitTest(kHitModePlain, 300, 990, below), kHitText);
    EXPECT_EQ(below.row, data.GetTotalRows() - 1);
    NEHitResult margin;
    EXPECT_EQ(view->HitTest(kHitModePlain, 5, 990, margin), kHitNothing);
}

TEST_F(EditorHitTest, ClicksLandWhereTheCaretIsDrawn) {
    const struct {
        CPrgElement* element;
        int column;  // -1: a line row
        std::int64_t character;
    } cases[] = {
        {assignment, -1, 0}, {assignment, -1, 3}, {condition, -1, 5}, {first, kColumnName, 1},
        {first, kColumnDataType, 2}, {second, kColumnName, 0},
    };
    for (const auto& k : cases) {
        const std::int64_t cell = k.column < 0 ? 0 : CellOf(*k.element, k.column);
        const UiPoint p = PointOf(Row(*k.element), cell, k.character);
        NEHitResult hit;
        EXPECT_EQ(view->HitTest(kHitModePlain, p.x + 1, p.y, hit), kHitText);
        EXPECT_EQ((RowPos{hit.row, hit.cell, hit.character}), (RowPos{Row(*k.element), cell, k.character}));
    }
}

TEST_F(EditorHitTest, RemarkEndsAndTheValueButton) {
    first->SetLineText(u"备注");
    data.RenumberLines();
    view->RefreshView(0, false);
    const std::int64_t remark = CellOf(*first, kColumnRemark);
    const UiPoint end = PointOf(Row(*first), remark, 2);
    NEHitResult hover, click;
    EXPECT_EQ(view->HitTest(kHitModeHover, end.x + 3, end.y, hover), kHitNothing);
    EXPECT_EQ(view->HitTest(kHitModePlain, end.x + 3, end.y, click), kHitText);
    EXPECT_EQ((RowPos{click.row, click.cell, click.character}), (RowPos{Row(*first), remark, 2}));
    EXPECT_FALSE(click.onText);
    // The initial value's button answers only while the caret stands in that cell.
    const std::int64_t valueCell = CellOf(*first, kColumnInitialValue);
    const UiPoint value = PointOf(Row(*first), valueCell, 0);
    NEHitResult cell;
    ASSERT_EQ(view->HitTest(kHitModePlain, value.x, value.y, cell), kHitText);
    const std::int32_t button = cell.cellRight - setting.cell_gap_width - 13;
    NEHitResult off, on;
    EXPECT_EQ(view->HitTest(kHitModePlain, button, value.y, off), kHitText);
    Put(Row(*first), valueCell, 0);
    EXPECT_EQ(view->HitTest(kHitModePlain, button, value.y, on), kHitInitialValueButton + 1);
    // The column's right edge resizes it.
    NEHitResult edge;
    EXPECT_EQ(view->HitTest(kHitModePress, cell.cellRight, value.y, edge), kHitColumnEdge);
    EXPECT_EQ(edge.edgeColumnKind, kColumnInitialValue);
}

TEST_F(EditorHitTest, UpFromTheSecondVisualLineOfAWrappedStatement) {
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.折行\n\n类 长 {\n    方法 m {\n        和 = 1";
    for (int i = 0; i < 60; ++i) text += u" + 1";
    text += u"\n    }\n}\n";
    host.size.cx = 500;
    OpenText(text, 1);
    const std::int64_t row = firstStatement;
    NECaretPlacement start;
    ASSERT_TRUE(view->ComputeCaretPosition(row, 0, 0, 0, 0, start));
    // Find where the second visual line starts: the first character whose caret y is lower.
    std::int64_t second = 0;
    for (std::int64_t c = 1; c < 200 && !second; ++c) {
        NECaretPlacement p;
        view->ComputeCaretPosition(row, 0, c, 0, 0, p);
        if (p.y > start.y) second = c;
    }
    ASSERT_GT(second, 0);
    view->MoveCaretTo(row, 0, second + 2, false, false, 0, false, -1);
    EXPECT_TRUE(view->DispatchKey(0x26));  // Up: two narrow characters' x is past the wide "和"
    EXPECT_EQ(Caret(), (RowPos{row, 0, 1}));
    EXPECT_TRUE(view->DispatchKey(0x28));  // Down comes back to the kept x
    EXPECT_EQ(Caret(), (RowPos{row, 0, second + 2}));
}

TEST_F(EditorHitTest, PointerShapeOfEveryResult) {
    EXPECT_EQ(PointerShapeOfHit(kHitNothing, false), kNEPointerDefault);
    EXPECT_EQ(PointerShapeOfHit(kHitText, false), kNEPointerIBeam);
    EXPECT_EQ(PointerShapeOfHit(kHitLineNumber, false), kNEPointerRowSelect);
    EXPECT_EQ(PointerShapeOfHit(kHitMarkMargin, false), kNEPointerDefault);
    EXPECT_EQ(PointerShapeOfHit(kHitMarkMargin, true), kNEPointerHand);
    EXPECT_EQ(PointerShapeOfHit(kHitColumnEdge, false), kNEPointerSizeWE);
    for (int kind : {3, 5, 6, 8, 9, 12, 13, 17}) EXPECT_EQ(PointerShapeOfHit(kind, false), kNEPointerHand) << kind;
    EXPECT_EQ(PointerShapeOfHit(18, false), kNEPointerDefault);
    // Through the window: the I-beam over text, the hand with Ctrl over a name.
    const UiPoint p = PointOf(Row(*assignment), 0, 1);
    EXPECT_EQ(view->GetPointerShape(p.x, p.y, false), kNEPointerIBeam);
    EXPECT_EQ(view->GetPointerShape(p.x - 4, p.y, true), kNEPointerHand);
    EXPECT_EQ(view->GetPointerShape(25, p.y, false), kNEPointerRowSelect);
}

TEST_F(EditorCaret, ParameterTipsFollowScrollingAndTheOwner) {
    Open(100);
    SetTop(std::int32_t(firstStatement));
    CTipWindowList& tips = view->GetParamTips();
    tips.Add(std::make_unique<CTipPopup>());
    auto second = std::make_unique<CTipPopup>();
    second->ShowNearRect(UiRect{300, 200, 360, 220});
    tips.Add(std::move(second));
    // A line down moves every popup up by the row's height.
    view->Scroll(kVerticalScroll + kScrollLineDown, 0, true, -1);
    ASSERT_EQ(host.scrolled.size(), 1u);
    const std::int32_t dy = host.scrolled[0].y;
    EXPECT_LT(dy, 0);
    EXPECT_EQ(tips.GetAt(1).GetRect(), (UiRect{300, 200 + dy, 360, 220 + dy}));
    // The owner moved on the screen: the popups follow by as much, once.
    host.origin = UiPoint{130, 40};
    tips.FollowOwner();
    EXPECT_EQ(tips.GetAt(1).GetRect(), (UiRect{330, 190 + dy, 390, 210 + dy}));
    tips.FollowOwner();
    EXPECT_EQ(tips.GetAt(1).GetRect().left, 330);
    // Focus going to another window destroys them; to the window's own list keeps them.
    view->OnFocusLost(true);
    EXPECT_EQ(tips.GetCount(), 2u);
    view->OnFocusLost(false);
    EXPECT_EQ(tips.GetCount(), 0u);
}

TEST_F(EditorCaret, StartsOnTheFirstRowBelowATableHeader) {
    EXPECT_EQ(Caret(), (RowPos{1, 0, 0}));  // row 0 is the package's table header
    CNEPrgDocData single{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    single.GetTopGroup().RemoveElements(0, single.GetTopGroup().GetCount());
    single.GetTopGroup().InsertNewElement(kPrgKindTextLine, 0)->SetLineText(u"一行");
    single.RenumberLines();
    ASSERT_EQ(single.GetTotalRows(), 1);
    EXPECT_EQ(CNEPrgViewerWnd(nullptr, single, &owner, setting).GetSelection().caretRow, 0);
}
