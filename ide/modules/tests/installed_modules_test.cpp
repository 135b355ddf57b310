// The installed-module list of a class-library folder: every readable module file below it, held until
// the lists are read again.
#include <algorithm>

#include "ide/modules/installed_modules.h"
#include "ide/modules/tests/module_fixture.h"

using namespace module_fixture;

namespace {

class InstalledModules : public ModuleFixture {
protected:
    void TearDown() override { CInstalledModules::ReloadLibraries(); }
    void WriteModule(const std::string& relative, const std::string& name) {
        WriteFile(folder, "inst/plugins/alpha/classlib/" + relative,
                  "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nname = " + name +
                      "\nfile.name = " + name + ".q\n");
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        const CQComInfoArray& list = CInstalledModules::ForFolder(host.ClassLib(0).c_str());
        for (std::int64_t i = 0; i < list.GetCount(); ++i) names.push_back(Utf8(list.GetAt(i)->name.GetText()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(InstalledModules, EveryReadableModuleBelowTheFolderUntilReadAgain) {
    WriteModule("sys/base.qgrp", "base");
    WriteModule("user/pack/deep/deep.qgrp", "deep");
    WriteModule("ui/notes.txt", "notes");
    WriteFile(folder, "inst/plugins/alpha/classlib/ui/broken.qgrp", "not a module definition");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep"}));

    WriteModule("ui/late.qgrp", "late");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep"})) << "a held list is not read on every use";
    CInstalledModules::ReloadLibraries();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep", "late"}));
}

TEST_F(InstalledModules, ATypeWithoutAPluginFolderHasNoList) {
    CWString classLib(u"stale");
    EXPECT_EQ(CInstalledModules::ForType(nullptr, classLib), nullptr);
    EXPECT_TRUE(classLib.IsEmpty());
}

}  // namespace
