// What the module tests share: a project of the alpha type in a scratch folder, installed modules
// written below the alpha class library, and a recording host with a scripted prompter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ide/modules/module_changes.h"
#include "ide/packages/tests/package_test_keys.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"

namespace module_fixture {

using namespace fake_solution_host;


// Stands in for the IDE when module changes are applied: it records the calls and can be told to
// refuse the removal of a folder.
class RecordingModuleHost : public IModuleChangesHost {
public:
    IPackagePrompter& Prompter() override { return prompter; }
    bool RemoveSolutionNode(CQFilter& folder) override {
        // Recorded before the refusal check, so removed lists the attempted removals too, not just
        // those carried out. The name is read while the folder is still in the tree.
        removed.push_back(Utf8(folder.GetName()));
        // A refusal leaves the folder in the project and tells the caller so.
        if (keepOpen) return false;
        folder.GetParent()->DeleteChild(&folder);
        return true;
    }
    void OnSolutionChanged() override { ++changes; }
    void SetStatusText(const WCHAR* text) override { status = Utf8(text); }

    ScriptedPrompter prompter;
    std::vector<std::string> removed;
    bool keepOpen = false;
    int changes = 0;
    std::string status;
};

// A test first installs modules with Module, then puts some into the project with Hold, and then
// calls Apply with the wanted selection.
class ModuleFixture : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.OsFile("work/p"));
        project = CQProject::CreateWithType(&solution, host.Type(kAlphaType), u"p",
                                            folder.File("work/p/p.qprj").c_str(), &solution.Root());
        // The project is handed to the solution's tree; the fixture keeps a plain pointer and does
        // not delete it.
        solution.Root().AppendChild(project);
    }
    // A module below the alpha class library's sub-folder ("sys" holds the basic ones): name, then the
    // entries after it.
    const CQComInfo* Module(const std::string& name, const std::string& entries, const std::string& sub = "ui") {
        const std::u16string path = WriteFile(folder, "inst/plugins/alpha/classlib/" + sub + "/" + name + ".qgrp",
                                              "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                                              "name = " + name + "\nfile.name = " + name + ".q\n" + entries);
        auto* record = new CQComInfo;
        CWString error;
        // A non-fatal check, because the fatal googletest macros work only in functions that
        // return void. The record is therefore appended even when loading failed.
        EXPECT_TRUE(LoadQGrpFile(*record, path.c_str(), host.ClassLib(0).c_str(), &error)) << name << Utf8(error.GetText());
        installed.Append(record);
        return record;
    }
    // Adds the modules to the project and makes them the initial pairs.
    void Hold(const std::vector<const CQComInfo*>& records) {
        CQFilter* modules = project->FindOrCreatePath(kModuleFolderPath, nullptr);
        for (const CQComInfo* record : records) {
            CWString error;
            CQFilter* added = CQFilter::AddModule(modules, record->filePath.GetText(), nullptr, nullptr, &error);
            // On failure this leaves Hold only, and the calling test runs on.
            ASSERT_TRUE(added) << Utf8(error.GetText());
            // Pairs the folder in the project with its installed record; Apply passes these pairs
            // on as the starting state.
            initial.push_back({added, record});
        }
    }
    // Reads the names from the project tree itself and sorts them, so tests compare contents and
    // not tree order.
    std::vector<std::string> Held() {
        std::vector<CQFilter*> folders;
        project->CollectModuleFolders(folders);
        std::vector<std::string> names;
        for (const CQFilter* f : folders) names.push_back(Utf8(f->GetName()));
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Apply(const std::vector<const CQComInfo*>& ticked) {
        CModuleChanges changes(*project, &installed, host.ClassLib(0).c_str(), app);
        return changes.ApplySelection(ticked, initial);
    }
    std::string Summary() const {
        // Gives the latest question put to the user, or an empty text when none was asked, since
        // back() on an empty list is undefined.
        return app.prompter.asked.empty() ? "" : Utf8(app.prompter.asked.back().c_str());
    }

    // Must stay above the host, which takes the folder in its initializer: members are constructed
    // in the order of declaration.
    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CQProject* project = nullptr;
    CQComInfoArray installed;
    std::vector<MODULE_PAIR> initial;
    RecordingModuleHost app;
};

}  // namespace module_fixture
