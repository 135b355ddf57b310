// A recording application around the solution pane: it answers the pane's questions as scripted and
// keeps what it was asked (documents closed, builds, settings, the status text, the boxes).
#pragma once

#include <string>
#include <vector>

#include "ide/shell/app_messages.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "ide/solution_view/solution_pane_host.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_solution_host.h"
#include "tests/support/fake_plugin_owner.h"

// Keeps the latest status text as UTF-8; a new text replaces the one before.
class StateOwner : public CFakePluginOwner {
public:
    void SetStateText(const WCHAR* text) override { stateText = fake_solution_host::Utf8(text); }
    std::string stateText;
};

// The application around the pane: answers as scripted and records what it was asked.
class RecordingPaneHost : public ISolutionPaneHost {
public:
    CAppMessages& Messages() override { return messages; }
    bool IsEditingForbidden() override { return false; }
    int GetBuildState() override { return buildState; }
    // The request is recorded even when keepOpen makes the answer false, which plays a document
    // that refuses to close.
    bool CloseDocumentOf(CQDocFile& entry) override {
        closed.push_back(&entry);
        return !keepOpen;
    }
    bool ShowFileInFileManager(const WCHAR* path) override {
        shown = fake_solution_host::Utf8(path);
        return true;
    }
    void UpdateTitle() override { ++titleUpdates; }
    // The three settings calls share one list, so a test can check their order as well: the
    // solution leaves a fixed word, a document its path and a project its name.
    bool ShowSolutionSettings() override { return Record("solution"); }
    bool ShowDocFileSettings(CQDocFile& entry) override { return Record(fake_solution_host::Utf8(entry.GetPath())); }
    bool ShowProjectSettings(CQProject& project) override { return Record(fake_solution_host::Utf8(project.GetName())); }
    bool BuildProject(CQProject& project, bool release) override {
        // A single build is kept as a list of one, so tests read built in the same way for both
        // build calls; the next build replaces it.
        built = {&project};
        builtRelease = release;
        return buildStarts;
    }
    bool BuildProjects(const std::vector<CQProject*>& projects, bool release) override {
        built = projects;
        builtRelease = release;
        return buildStarts;
    }
    // Changes the state that GetBuildState answers from then on, so the pane meets it at its next
    // question.
    void SetBuildThenDebug(CQProject&) override { buildState = 5; }
    void RunProject(CQProject& project) override { run = &project; }
    // Really takes the node out of the tree, through its parent, so the filter must have one. The
    // reference must not be used after the call.
    bool RemoveTreeItem(CQFilter& filter) override {
        filter.GetParent()->DeleteChild(&filter);
        return true;
    }
    // Reloading fails on purpose, with a non-ASCII message that the tests can look for.
    bool ReloadModuleNode(CQFilter&, CWString& error) override {
        error.Assign(u"模块定义无法读入");
        return false;
    }
    bool ShowProgramStructure(CQDocFile*, CQProject*, bool) override { return false; }
    void ShowProjectStatistics(const std::vector<CQDocFile*>& documents) override { statistics = documents; }
    // One switch answers for every service; a test cannot offer one service without the others.
    bool HasService(Service) override { return services; }
    bool RunFilterService(Service, CQFilter&) override { return false; }
    void RunDocumentService(Service, const std::vector<CQDocFile*>& documents, CQProject*) override {
        serviced = documents;
    }
    bool RenameProject(CQProject&) override { return false; }
    bool ChooseProjectFile(const WCHAR*, CWString& path) override {
        // An empty chosenProject plays a cancelled dialog: path is then assigned an empty text and
        // the answer is false.
        path.Assign(chosenProject.c_str());
        return !chosenProject.empty();
    }
    bool ChooseExistingFiles(CQFilter&, const WCHAR* folder, std::vector<std::u16string>& paths) override {
        // The folder is copied as text and must not be null. As with the project file, an empty
        // choice counts as cancelled.
        existingFilesFolder = folder;
        paths = chosenFiles;
        return !chosenFiles.empty();
    }

    StateOwner owner;
    CBoxRecorder boxes;
    // Built from owner and boxes, so it has to stay declared after them: members are constructed
    // in the order of their declaration.
    CAppMessages messages{owner, boxes};
    int buildState = 0;
    bool buildStarts = true;
    bool keepOpen = false;
    bool services = false;
    std::vector<std::u16string> chosenFiles;  // the existing documents and modules "chosen"
    std::u16string existingFilesFolder;       // where their dialog opened
    std::vector<CQDocFile*> closed, statistics, serviced;
    std::vector<CQProject*> built;
    bool builtRelease = false;
    CQProject* run = nullptr;
    std::vector<std::string> settings;
    std::string shown;
    std::u16string chosenProject;
    int titleUpdates = 0;

private:
    bool Record(const std::string& what) {
        settings.push_back(what);
        return true;
    }
};
