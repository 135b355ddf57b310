// The settings grid over a test catalogue, on the display: groups, dependent options, buttons and
// double-clicks stored once, the column share, the empty flag and records that are never stored.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include <vector>

#include "base/event_listener.h"
#include "ide/settings/prop_grid.h"
#include "ide/settings/prop_grid_items.h"
#include "ide/settings/tests/scripted_prompter.h"
#include "ide/settings/tests/test_catalogue.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// Drives a CPropGrid over a test catalogue in a real window and checks what it shows, stores and
// reports. An edit, a button or a double-click should end in one call of the record's set
// operation, which the catalogue counts. A store is then reported twice, to the data source in
// told and to the listener in recorder.args. File choices are answered by a scripted prompter, so
// no dialog waits for a person. The fixture fills the grid before each test, and Item finds a
// property through the arg of its record.
class CTestGridData : public CPropGridData {
public:
    explicit CTestGridData(CEditingPropTable* table) : m_table(table) {}
    CEditingPropTable* GetTable() override { return m_table; }
    void OnItemStored(std::int32_t arg) override { told.push_back(arg); }

    std::vector<std::int32_t> told;

private:
    CEditingPropTable* m_table;
};

// The grid's listener; it keeps the arg of each stored record, in order, and ignores the second
// value.
struct CStoreRecorder {
    void OnStored(std::int32_t arg, std::uint64_t) { args.push_back(arg); }
    std::vector<std::int32_t> args;
};

class PropGrid : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Without a display nothing is built, and the null pointers tell TearDown so.
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(640, 480));
        // The base folder makes file items relative, and 0.4 lies inside the allowed column range.
        grid = new CPropGrid(frame, wxID_ANY, u"\\home\\proj\\", 0.4);
        grid->SetPrompter(&prompter);
        grid->SetupLook();
        data = new CTestGridData(&catalogue);
        // The source and the prompter are in place before Fill, which makes the items from the
        // source's table.
        grid->SetDataSource(data);
        grid->SetListener(CMethodEventListener1<CStoreRecorder, std::int32_t>::Create(&recorder,
                                                                                     &CStoreRecorder::OnStored, 0));
        grid->Fill();
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        // The frame takes the grid with it, and the events let that happen while the catalogue,
        // prompter and recorder still exist.
        if (frame) frame->Destroy();
        PumpEvents();
        // Gives back the reference held since new, after the grid has gone.
        if (data) data->Release();
    }

    wxPGProperty* Item(CTestCatalogue::Arg arg) {
        CPropItemTables tables;
        catalogue.GetItemTables(tables);
        // The table ends at a record with a null key. The result is null both for an unknown arg
        // and for a record without an item.
        for (const EDITING_PROP_ITEM* r = tables.GetAt(0); r->key; ++r)
            if (r->arg == arg) return grid->FindItemByRecord(r);
        return nullptr;
    }
    std::vector<std::u16string> GroupCaptions() {
        std::vector<std::u16string> captions;
        // The root's direct children are the groups; the items lie below them.
        wxPGProperty* root = grid->GetGrid()->GetRoot();
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
            captions.push_back(FromWxString(root->Item(i)->GetLabel()));
        return captions;
    }

    CTestCatalogue catalogue;
    CScriptedSettingPrompter prompter;
    CStoreRecorder recorder;
    wxFrame* frame = nullptr;
    CPropGrid* grid = nullptr;
    CTestGridData* data = nullptr;
};

TEST_F(PropGrid, GroupsItemsAndTheirMarks) {
    // Items before the first category go to the default group; the category of hidden items leaves none.
    EXPECT_EQ(GroupCaptions(), (std::vector<std::u16string>{u"通常", u"文件", u"外观"}));
    // Hidden records get no item at all, not merely an invisible one.
    EXPECT_EQ(Item(CTestCatalogue::kHidden), nullptr);
    EXPECT_EQ(Item(CTestCatalogue::kSecret), nullptr);
    // A read-only item is disabled without asking its is_enabled operation, also when values are re-read.
    ASSERT_NE(Item(CTestCatalogue::kLocked), nullptr);
    EXPECT_FALSE(Item(CTestCatalogue::kLocked)->IsEnabled());
    grid->RefreshValues();
    // Counts the calls over both the fill and the refresh.
    EXPECT_EQ(catalogue.enabledAsks, 0);
    // A scheme option is starred and its description carries the scheme note.
    wxPGProperty* theme = Item(CTestCatalogue::kTheme);
    EXPECT_EQ(FromWxString(theme->GetLabel()), u"*主题");
    EXPECT_NE(theme->GetHelpString().Find(wxString::FromUTF8("界面配置")), wxNOT_FOUND);
    // Values as the items show them.
    EXPECT_EQ(FromWxString(Item(CTestCatalogue::kSide)->GetValueAsString()), u"1. 右");
    EXPECT_EQ(FromWxString(Item(CTestCatalogue::kColour)->GetValueAsString()), u"123456");
    EXPECT_EQ(FromWxString(Item(CTestCatalogue::kIcon)->GetValueAsString()), u"res\\a.ico {16}");
    EXPECT_EQ(FromWxString(Item(CTestCatalogue::kEnableExtra)->GetValueAsString()), u"假");
    // This option starts out marked empty, which a later test relies on.
    EXPECT_TRUE(GetPropGridBinding(Item(CTestCatalogue::kNoSetter))->IsEmpty());
}

TEST_F(PropGrid, DependentOptionFollowsAtOnce) {
    wxPGProperty* extra = Item(CTestCatalogue::kExtra);
    EXPECT_FALSE(extra->IsEnabled());
    // Sends the change event as a user's edit does, so storing and updating the dependent item
    // happen inside this call.
    grid->GetGrid()->ChangePropertyValue(Item(CTestCatalogue::kEnableExtra), true);
    EXPECT_TRUE(catalogue.enableExtra);
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kEnableExtra), 1);
    EXPECT_TRUE(extra->IsEnabled());
    EXPECT_EQ(extra->GetValue().GetLong(), 10);
    EXPECT_TRUE(grid->IsModified());
    // Only the edited option is reported, although the dependent item was updated too.
    EXPECT_EQ(recorder.args, std::vector<std::int32_t>{CTestCatalogue::kEnableExtra});
    EXPECT_EQ(data->told, std::vector<std::int32_t>{CTestCatalogue::kEnableExtra});
}

TEST_F(PropGrid, FileChosenWithTheButtonIsStoredOnce) {
    wxPGProperty* icon = Item(CTestCatalogue::kIcon);
    // Selecting with focus creates the editor controls; the button is the secondary one and does
    // not exist before.
    ASSERT_TRUE(grid->GetGrid()->SelectProperty(icon, true));
    PumpEvents();
    wxWindow* button = grid->GetGrid()->GetEditorControlSecondary();
    ASSERT_NE(button, nullptr);
    // The answer has to be queued before the click, which asks the prompter at once.
    prompter.files.push_back(u"\\home\\proj\\img\\b.ico");
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    PumpEvents();
    // The dialog starts at the full path: the base folder joined with "res\a.ico", without the
    // brace group.
    ASSERT_EQ(prompter.fileStarts, std::vector<std::u16string>{u"\\home\\proj\\res\\a.ico"});
    EXPECT_EQ(prompter.saves, std::vector<bool>{false});
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // filter begins.
    EXPECT_EQ(prompter.fileFilters.at(0).rfind(u"图标 (*.ico)|*.ico|", 0), 0u);
    // The chosen file is stored relative to the base folder and keeps its "{16}".
    EXPECT_EQ(catalogue.icon, u"img\\b.ico {16}");
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kIcon), 1);
    EXPECT_EQ(recorder.args.size(), 1u);
    // Leaving the item commits nothing more.
    grid->GetGrid()->SelectProperty(Item(CTestCatalogue::kLevel), true);
    PumpEvents();
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kIcon), 1);
}

TEST_F(PropGrid, DoubleClickStepsAreStored) {
    // Sends the grid's own event with the property set, which does not depend on where the item is
    // on screen.
    const auto doubleClick = [&](wxPGProperty* item) {
        wxPropertyGridEvent event(wxEVT_PG_DOUBLE_CLICK, grid->GetGrid()->GetId());
        event.SetProperty(item);
        event.SetEventObject(grid->GetGrid());
        grid->GetGrid()->GetEventHandler()->ProcessEvent(event);
    };
    doubleClick(Item(CTestCatalogue::kEnableExtra));
    EXPECT_TRUE(catalogue.enableExtra);
    // The step goes through the same store as an edit, and only once.
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kEnableExtra), 1);
    doubleClick(Item(CTestCatalogue::kSide));  // "1. 右" wraps to "-1. 自动"
    EXPECT_EQ(catalogue.side, -1);
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kSide), 1);
    doubleClick(Item(CTestCatalogue::kLocked));  // disabled: nothing
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kLocked), 0);
}

TEST_F(PropGrid, ColumnRatioIsClamped) {
    // Ratios are held within 0.2 and 0.8, and one inside the range is used as given.
    const struct {
        double given, used;
    } cases[] = {{0.9, 0.8}, {0.1, 0.2}, {0.5, 0.5}};
    for (const auto& c : cases) {
        auto* other = new CPropGrid(frame, wxID_ANY, nullptr, c.given);
        EXPECT_DOUBLE_EQ(other->GetColumnRatio(), c.used);
        other->SetSize(500, 300);
        PumpEvents();
        const int width = other->GetGrid()->GetClientSize().x;
        // Makes sure the new size has reached the inner grid before the splitter is compared with
        // it.
        EXPECT_GT(width, 400);
        // For a width of 490 and a given 0.9 the splitter belongs at 392, give or take 3 pixels
        // for rounding and borders.
        EXPECT_NEAR(other->GetGrid()->GetSplitterPosition(), width * c.used, 3) << c.given;
        other->Destroy();
    }
}

TEST_F(PropGrid, TypedValueThatCannotBeStoredClearsTheEmptyFlag) {
    wxPGProperty* item = Item(CTestCatalogue::kNoSetter);
    // Checked first, so that the change of the flag below can only come from the typed text.
    ASSERT_TRUE(GetPropGridBinding(item)->IsEmpty());
    grid->GetGrid()->ChangePropertyValue(item, wxString("typed"));
    EXPECT_FALSE(GetPropGridBinding(item)->IsEmpty());
    // Nothing was stored, so the grid is not modified and the listener hears nothing, even though
    // the item now has a text.
    EXPECT_FALSE(grid->IsModified());
    EXPECT_TRUE(recorder.args.empty());
}

TEST_F(PropGrid, ReadOnlyAndHiddenRecordsAreNeverStored) {
    wxPGProperty* locked = Item(CTestCatalogue::kLocked);
    // SetValue sends no event, so the handler is called directly; this gets past the disabled item
    // and tests the store step itself.
    locked->SetValue(42L);
    grid->OnPropertyChanged(locked);
    // A hidden record's item can only be made while the record is not hidden yet.
    CPropItemTables tables;
    catalogue.GetItemTables(tables);
    // A copy, because its flags are changed below. The index depends on the order of the test
    // catalogue, and the next line stops the test if that changes.
    EDITING_PROP_ITEM secret = tables.GetAt(0)[8];
    ASSERT_EQ(secret.arg, CTestCatalogue::kSecret);
    // With the flag cleared an item is made; it is set again before the value changes, so the
    // handler meets a hidden record.
    secret.flags = 0;
    wxPGProperty* item = CreatePropGridItem(catalogue, secret);
    // The grid owns the item from here on.
    grid->GetGrid()->Append(item);
    secret.flags = kPropItemHidden;
    item->SetValue(7L);
    grid->OnPropertyChanged(item);
    // Neither record may reach its set operation, and neither of the two reports may be sent.
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kLocked), 0);
    EXPECT_EQ(catalogue.SetCount(CTestCatalogue::kSecret), 0);
    EXPECT_TRUE(recorder.args.empty());
    EXPECT_TRUE(data->told.empty());
}

}  // namespace
