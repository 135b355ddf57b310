// What the plug-ins add to the shared controls: a double-clicked output line at the end of the text or
// beyond the line records, the tree state keeper's walks around a refill, the colour item of layout
// attributes, and finding image list entries by their object.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/advanced_tree_ctrl.h"
#include "ui/colour_property.h"
#include "ui/image_list_entries.h"
#include "ui/output_edit.h"
#include "ui/tests/gui_test.h"
#include "ui/tree_state_keeper.h"
#include "ui/wx_convert.h"

namespace {

// Keeps the texts it is given and asks for the line to be selected.
class TextListener : public COutputLineListener {
public:
    explicit TextListener(std::vector<std::u16string>& texts) : m_texts(texts) {}
    void Destroy() override { delete this; }
    void Invoke(const CEditLogRecord*, const WCHAR* text, void** out, bool, std::int64_t* result) override {
        m_texts.emplace_back(text);
        *out = this;
        *result = 5;
    }

protected:
    bool IsBoundToRaw(const void*, const void*, std::size_t) const override { return false; }

private:
    std::vector<std::u16string>& m_texts;
};

void* Word(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

class WinControlAdditions : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "additions", wxPoint(30, 30), wxSize(400, 300));
        m_panel = new wxPanel(m_frame);
        m_frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        if (wxTheApp) PumpEvents();
    }
    wxTreeItemId Add(CMAdvancedTreeCtrl& tree, const wxTreeItemId& parent, std::uintptr_t word) {
        return tree.AppendItem(parent, std::to_string(word), -1, -1, new CTreeDataWord(Word(word)));
    }
    // The item with the word below parent, searched depth first.
    static wxTreeItemId Find(CMAdvancedTreeCtrl& tree, const wxTreeItemId& parent, std::uintptr_t word) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
             child = tree.GetNextSibling(child)) {
            if (tree.GetItemWord(child) == Word(word)) return child;
            if (const wxTreeItemId found = Find(tree, child, word); found.IsOk()) return found;
        }
        return {};
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(WinControlAdditions, OutputLineAtTheEndAndBeyondTheRecords) {
    auto* edit = new CMOuputEdit(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    std::vector<std::u16string> texts;
    edit->SetLineListener(new TextListener(texts));
    const CEditLogRecord records[2] = {};
    edit->GetLog().AddLine(&records[0], false, u"alpha");
    edit->GetLog().AddLine(&records[1], false, u"beta");
    // The control's text as an owner may leave it: the last line without its line feed.
    edit->ChangeValue("alpha\nbeta");
    edit->SetSelection(8, 8);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], u"beta");  // the whole last line
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 10);

    // A third line has no record: no call, nothing selected.
    edit->ChangeValue("alpha\nbeta\ngamma");
    edit->SetSelection(13, 13);
    EXPECT_EQ(edit->ActivateLine(13, false), 0);
    EXPECT_EQ(texts.size(), 1u);
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
}

TEST_F(WinControlAdditions, TreeStatesComeBackByItemDataAfterARefill) {
    auto* tree = new CMAdvancedTreeCtrl(m_panel, wxID_ANY, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("root");
    const auto fill = [&](bool withNewItem) {
        tree->DeleteChildren(root);
        const wxTreeItemId open = Add(*tree, root, 1);
        Add(*tree, open, 11);
        const wxTreeItemId shut = Add(*tree, root, 2);
        // Moved: once a child of 1, now of 2.
        const wxTreeItemId moved = Add(*tree, withNewItem ? shut : open, 3);
        Add(*tree, moved, 31);
        if (withNewItem) Add(*tree, Add(*tree, root, 4), 41);
    };
    fill(false);
    tree->Expand(Find(*tree, root, 1));
    tree->Expand(Find(*tree, root, 3));
    CTreeStateKeeper keeper(*tree);
    keeper.CollectExpanded(root);
    EXPECT_EQ(keeper.expandedItems.GetCount(), 2);
    EXPECT_EQ(keeper.collapsedItems.GetCount(), 3);  // 11, 2 and 31

    for (const bool expandNew : {false, true}) {
        fill(true);
        keeper.expandNewItems = expandNew;
        keeper.RestoreExpanded(root);
        EXPECT_TRUE(tree->IsExpanded(Find(*tree, root, 1)));
        EXPECT_FALSE(tree->IsExpanded(Find(*tree, root, 2)));
        EXPECT_TRUE(tree->IsExpanded(Find(*tree, root, 3))) << "found by its data in its new place";
        EXPECT_EQ(tree->IsExpanded(Find(*tree, root, 4)), expandNew) << "added after the state was noted";
    }
}

TEST_F(WinControlAdditions, LayoutColourItemStartsUnsetInHexadecimal) {
    auto* grid = new wxPropertyGrid(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    auto* item = new CMyPropertyGridColorProperty("背景颜色", u"默认", 0x00FF00, u"其它颜色...",
                                                  wxString::FromUTF8("窗口的背景颜色"), 0x1234);
    grid->Append(item);
    EXPECT_EQ(item->GetColour(), 0xFEFFFFFFu);
    EXPECT_EQ(FromWxString(item->GetValueAsString()), u"FEFFFFFF");
    item->SetColour(0x123456);
    EXPECT_EQ(FromWxString(item->GetValueAsString()), u"123456");  // the value, not red-green-blue
    item->SetColour(0x00FF00);
    EXPECT_EQ(FromWxString(item->GetValueAsString()), u"默认");
    EXPECT_EQ(FromWxString(item->GetHelpString()), u"窗口的背景颜色");
    EXPECT_EQ(item->GetClientData(), Word(0x1234));
}

TEST(WinControlAdditionsEntries, ObjectsAreStoredAndFoundByKey) {
    CImageListEntries entries;
    for (const char16_t* text : {u"a", u"b", u"c"}) entries.AddItem(text, -1, 0);
    EXPECT_EQ(entries.SetItemObject(3, 9), kListBoxError);
    EXPECT_EQ(entries.SetItemObject(-1, 9), kListBoxError);
    EXPECT_EQ(entries.SetItemObject(0, 42), 1);
    EXPECT_EQ(entries.SetItemObject(2, 42), 1);
    EXPECT_EQ(entries.FindItemByKey(42), 0);
    EXPECT_EQ(entries.FindItemByKey(0), 1);  // the first entry without an object
    EXPECT_EQ(entries.FindItemByKey(7), -1);
    EXPECT_EQ(entries.GetItemObject(2), 42u);
    EXPECT_EQ(entries.GetItemValue(0), 0u);  // the value is apart from the object
    entries.DeleteItem(0);
    EXPECT_EQ(entries.FindItemByKey(42), 1);
    EXPECT_EQ(entries.GetBlocksInUse(), 2u);
}

}  // namespace
