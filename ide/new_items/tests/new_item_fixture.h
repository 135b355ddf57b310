// What the new-item tests share: a recording application (INewItemHost) over a scratch folder with a
// solution host of three project types, and small writers of the files a test needs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/new_items/new_item_host.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_solution_host.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/scratch_folder.h"

class RecordingNewItemHost : public INewItemHost {
public:
    CAppMessages& Messages() override { return messages; }
    CQSolution& Solution() override { return solution; }
    const WCHAR* GetProgramFolder() override { return programFolder.c_str(); }
    const WCHAR* GetPluginsFolder() override { return pluginsFolder.c_str(); }
    bool CloseSolution() override {
        ++closes;
        if (keepSolution) return false;
        solution.Reset();
        return true;
    }
    void RequestSolutionRefresh(int level) override { refreshes.push_back(level); }
    bool OpenDocument(CQProject*, const WCHAR* path) override {
        opened.push_back(fake_solution_host::Utf8(path));
        return true;
    }
    bool IsDocumentOpen(const WCHAR* path) override {
        return std::find(openPaths.begin(), openPaths.end(), std::u16string(path)) != openPaths.end();
    }
    CQProject* GetActiveDocumentProject() override { return activeDocumentProject; }
    void AddRecentSolution(const WCHAR* path) override { recent.push_back(fake_solution_host::Utf8(path)); }
    wxWindow* GetDialogOwner() override { return nullptr; }
    void NotifyWizardFilesOpened() override { ++wizardNotices; }

    // The box texts shown so far, joined by new lines.
    std::string Boxes() const {
        std::string all;
        for (const std::string& text : boxes.texts) all += text + "\n";
        return all;
    }

    CFakePluginOwner owner;
    CBoxRecorder boxes;
    CAppMessages messages{owner, boxes};
    CQSolution solution;
    std::u16string programFolder;
    std::u16string pluginsFolder;
    bool keepSolution = false;
    int closes = 0;
    int wizardNotices = 0;
    std::vector<int> refreshes;
    std::vector<std::string> opened;
    std::vector<std::string> recent;
    std::vector<std::u16string> openPaths;
    CQProject* activeDocumentProject = nullptr;
};

// The fake solution host whose class library of every project type is the first type's.
class NewItemSolutionHost : public fake_solution_host::CFakeSolutionHost {
public:
    using CFakeSolutionHost::CFakeSolutionHost;
    bool GetTypePluginFolder(const CProjectTypeEntry&, CWString& out) const override {
        out.Assign(ClassLibOwner(0).c_str());
        return true;
    }
};

// A scratch folder with the fake solution host, the recording application and an open solution
// "sln\s.qsln" when asked.
class NewItemFixture : public ::testing::Test {
protected:
    NewItemFixture() {
        app.programFolder = folder.File("inst/bin") + u"\\";
        app.pluginsFolder = solutionHost.pluginsFolder;
        solutionHost.openSolution = &app.solution;
    }
    void OpenSolution() {
        std::filesystem::create_directories(folder.OsFile("sln"));
        std::filesystem::create_directories(folder.OsFile("work"));
        ASSERT_TRUE(app.solution.Create(u"s", folder.File("sln/s.qsln").c_str(), nullptr));
    }
    std::u16string Stored(const std::string& name) const { return folder.File(name); }
    // The buttons the next boxes answer, in turn.
    void Answer(std::vector<int> buttons) {
        app.boxes.answers = std::move(buttons);
        app.boxes.next = 0;
    }

    ScratchFolder folder;
    NewItemSolutionHost solutionHost{folder};
    RecordingNewItemHost app;
};
