// The document window's command table over fake documents and a fake host: the plug-ins' id range,
// Save and the read-only toggle, the refusals on the status bar, save as, and the solution commands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ide/documents/document_command_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "ide/tests/fake_doc_provider.h"

namespace {

// Sends command ids to DocumentCommandTable, which works in two ways: with a state pointer it
// reports whether the id is taken and fills in the state bits, and with null it carries the
// command out. State and Run in the fixture wrap these two. A command changes the flags in
// StateDocument, which the next state query reads back, while saves, opens, copies and status
// texts collect in FakeCommandHost. Each test gets fresh fakes, but the history setting used by
// save as is shared by the whole process.
constexpr CQDocTypeRow kTextRow = {u"test.t", u"1", 1, 0, 0, u"测试/文本", u"tsq", 1, 1, u"", u"", 0, 0};

// A plug-in document whose states the commands change.
class StateDocument : public FakeDocument {
public:
    StateDocument() : FakeDocument(&kProgramRow) {}
    BOOL IsModified() override { return modified; }
    void SetModifiedState(BOOL state) override { modified = state; }
    BOOL IsReadOnly() override { return readOnly; }
    void SetReadOnly(BOOL state) override { readOnly = state; }
    // A non-zero answer keeps a read-only document from being switched back to writable.
    INT_PTR ReservedOperation() override { return locked; }
    void SetUserData(std::int64_t value) override { userData = value; }
    const CQDocTypeRow* const* GetSaveAsDocTypes() override { return saveAs; }
    // The memory argument is ignored: the return value alone tells the table whether a component
    // program can be made.
    BOOL GenerateComponentData(CMMem*) override { return component; }

    BOOL modified = 0, readOnly = 0, component = 0;
    INT_PTR locked = 0;
    // Starts away from 0 so that the reset done by a save can be seen.
    std::int64_t userData = 7;
    // The list ends at the null. The document's own type, kProgramRow, is deliberately not first,
    // which lets the filter check show that it is moved to the front.
    const CQDocTypeRow* saveAs[3] = {&kTextRow, &kProgramRow, nullptr};
};

class FakeWindowDocument : public ICommandDocument {
public:
    explicit FakeWindowDocument(std::u16string path) : path(std::move(path)) {}
    CComQDocument* GetPluginDocument() override { return &object; }
    const WCHAR* GetPath() override { return path.c_str(); }
    // With no project, project commands must stop before they do anything.
    CQProject* GetProject() override { return nullptr; }
    // Counts the request even when it is refused, so a test can tell "asked and refused" from
    // "never asked".
    bool Close() override {
        ++closeAsked;
        return closes;
    }
    std::int64_t GetCurrentElement() override { return 42; }
    void SelectElement(std::int64_t id) override { selected = id; }

    StateDocument object;
    std::u16string path;
    bool closes = true;
    int closeAsked = 0;
    std::int64_t selected = 0;
};

class FakeCommandHost : public IDocumentCommandHost {
public:
    bool SaveFileWithBackup(CComQDocument&, const WCHAR* path) override {
        saved.push_back(path);
        return true;
    }
    // An empty chosen path plays the cancelled dialog: the result is false. The filter and the
    // proposed path are recorded either way.
    bool ChooseSaveAsPath(const WCHAR* filter, const WCHAR* proposed, const WCHAR*, CWString& path) override {
        shownFilter = filter;
        shownProposed = proposed;
        path.Assign(chosen.c_str());
        return !chosen.empty();
    }
    ICommandDocument* FindOpenDocument(const WCHAR* path) override {
        auto found = open.find(path);
        return found == open.end() ? nullptr : found->second;
    }
    // Hands back the same document for any path. It belongs to this host, so the caller must not
    // delete it.
    ICommandDocument* OpenDocumentPath(const WCHAR* path) override {
        opened.push_back(path);
        return &reopened;
    }
    void SetStatusText(const WCHAR* text) override { status = text; }
    bool IsEditingForbidden() override { return forbidden; }
    bool IsBusyBuildingOrDebugging() override { return busy; }
    CQSolution* GetOpenSolution() override { return nullptr; }
    CSolutionView* ShowSolutionPane() override { return nullptr; }
    bool CopyTextToClipboard(const WCHAR* text) override {
        copied.push_back(text);
        return true;
    }
    bool ShowFileInExplorer(const WCHAR* path) override {
        shown.push_back(path);
        return true;
    }
    bool MakeComponentProgram(CComQDocument&) override { return ++components, true; }

    std::vector<std::u16string> saved, opened, copied, shown;
    std::u16string chosen, shownFilter, shownProposed, status;
    // The pointers are not owned, and the look-up is by exact spelling, so a test must enter the
    // path just as the command will ask for it.
    std::map<std::u16string, ICommandDocument*> open;
    FakeWindowDocument reopened{u"\\w\\copy.q"};
    bool forbidden = false, busy = false;
    int components = 0;
};

class DocWindowCommands : public ::testing::Test {
protected:
    std::uint64_t State(int id) {
        // 99 is no expected state, so it shows up if the table takes an id but forgets to write
        // the state.
        std::uint64_t state = 99;
        EXPECT_TRUE(DocumentCommandTable(document, host, id, &state)) << id;
        return state;
    }
    bool Run(int id) { return DocumentCommandTable(document, host, id, nullptr); }

    FakeWindowDocument document{u"\\w\\a.q"};
    FakeCommandHost host;
};

TEST_F(DocWindowCommands, PluginRangeAndUnknownIdsAreNotTaken) {
    // The second id is 0x4000 + 108 = 0x406C, which has the same low 14 bits as command 32876. It
    // must not be mistaken for that command. For refused ids the state variable stays untouched.
    for (int id : {0x4000, 0x4000 + 32876 % 0x4000, 0x7FFF, 0, 57605}) {
        std::uint64_t state = 99;
        EXPECT_FALSE(DocumentCommandTable(document, host, id, &state)) << id;
        EXPECT_EQ(state, 99u);
    }
    EXPECT_EQ(State(57602), 0u);
    EXPECT_EQ(State(32876), 0u);
    EXPECT_TRUE(Run(32876));
    EXPECT_TRUE(Run(32877));
    EXPECT_EQ(host.copied, std::vector<std::u16string>{u"\\w\\a.q"});
    EXPECT_EQ(host.shown, std::vector<std::u16string>{u"\\w\\a.q"});
    EXPECT_TRUE(Run(57602));
    // Exactly one request: the state query for 57602 above must not have closed anything.
    EXPECT_EQ(document.closeAsked, 1);
}

TEST_F(DocWindowCommands, SaveFollowsTheModifiedStateThatTheReadOnlyToggleSets) {
    EXPECT_EQ(State(57603), kCommandDisabled);
    // A disabled command is still taken, so Run returns true, but nothing is saved.
    EXPECT_TRUE(Run(57603));
    EXPECT_TRUE(host.saved.empty());
    EXPECT_EQ(State(32887), kCommandUnchecked);
    Run(32887);
    EXPECT_TRUE(document.object.readOnly);
    EXPECT_EQ(State(32887), kCommandChecked);
    // Switching to read-only also marks the document modified, and that is what enables Save.
    // Being read-only does not block it.
    EXPECT_EQ(State(57603), 0u);
    Run(57603);
    EXPECT_EQ(host.saved, std::vector<std::u16string>{u"\\w\\a.q"});
    EXPECT_FALSE(document.object.modified);
    EXPECT_EQ(document.object.userData, 0);
    // A read-only document whose lock answers is not toggled.
    document.object.locked = 1;
    // The two bits are independent: checked because the document is still read-only, disabled
    // because of the lock.
    EXPECT_EQ(State(32887), kCommandChecked | kCommandDisabled);
    Run(32887);
    EXPECT_TRUE(document.object.readOnly);
    // Still clear from the save above, so the refused toggle did not mark the document modified
    // either.
    EXPECT_FALSE(document.object.modified);
}

TEST_F(DocWindowCommands, RefusalsGoToTheStatusBar) {
    host.forbidden = true;
    EXPECT_EQ(State(32887), kCommandUnchecked | kCommandDisabled);
    // The state is disabled, yet running the command is not silent: it leaves the flag alone and
    // puts the reason on the status bar.
    Run(32887);
    EXPECT_FALSE(document.object.readOnly);
    EXPECT_EQ(host.status, GetIdeMessageText(kMsgEditingForbidden));
    // Commands that need a project do nothing without one.
    host.status.clear();
    host.busy = true;
    // Enabled although the host is busy and there is no project. Running it gives no busy message,
    // so the missing project ends it quietly.
    EXPECT_EQ(State(32977), 0u);
    Run(32977);
    EXPECT_TRUE(host.status.empty());
}

TEST_F(DocWindowCommands, SaveAs) {
    // Clears the shared folder memory, so that a folder left by an earlier save as cannot get into
    // the proposed path.
    GetHistorySetting().lastDocFileSaveAsDir.Assign(u"");
    // Cancelled, or onto its own path (any case): nothing saved or opened.
    for (const char16_t* chosen : {u"", u"\\W\\A.q"}) {
        host.chosen = chosen;
        Run(57604);
        EXPECT_TRUE(host.saved.empty());
        EXPECT_TRUE(host.opened.empty());
    }
    // The document's own type comes first although saveAs lists it second. Only the part after the
    // slash is shown, so "测试/文本" becomes "文本", and the all-files filter ends the list.
    EXPECT_EQ(host.shownFilter,
              u"程序 (*.q)|*.q|文本 (*.tsq)|*.tsq|" + std::u16string(GetIdeMessageText(kMsgFilterAllFiles)));
    EXPECT_EQ(host.shownProposed, u"\\w\\a.q");
    // Another open document of that path is asked to close; its refusal cancels.
    FakeWindowDocument other(u"\\w\\b.q");
    other.closes = false;
    host.open[u"\\w\\b.q"] = &other;
    host.chosen = u"\\w\\b.q";
    // The other document is asked before anything is written, so its refusal leaves the file on
    // disk as it was.
    Run(57604);
    EXPECT_EQ(other.closeAsked, 1);
    EXPECT_TRUE(host.saved.empty());
    other.closes = true;
    Run(57604);
    EXPECT_EQ(host.saved, std::vector<std::u16string>{u"\\w\\b.q"});
    EXPECT_EQ(host.opened, std::vector<std::u16string>{u"\\w\\b.q"});
    // The element current in the old document, 42, is selected in the reopened one, so the user
    // stays at the same place.
    EXPECT_EQ(host.reopened.selected, 42);
    // The folder of the chosen path is remembered with its closing backslash.
    EXPECT_EQ(std::u16string(GetHistorySetting().lastDocFileSaveAsDir.GetText()), u"\\w\\");
}

TEST_F(DocWindowCommands, ComponentProgramOnlyWhenTheDocumentCanMakeOne) {
    EXPECT_EQ(State(33034), kCommandDisabled);
    Run(33034);
    EXPECT_EQ(host.components, 0);
    // The document is asked again at every call, so changing this flag is enough to enable the
    // command.
    document.object.component = 1;
    EXPECT_EQ(State(33034), 0u);
    Run(33034);
    EXPECT_EQ(host.components, 1);
}

}  // namespace
