// The installed-module list of a class-library folder: every readable module file below it, held until
// the lists are read again.
#include "ide/modules/installed_modules.h"

#include <algorithm>

#include "ide/modules/tests/module_fixture.h"

using namespace module_fixture;

namespace {

// Writes module files into a temporary class-library folder and compares the names
// CInstalledModules lists for it. The lists are held across calls, so a file added later shows up
// only after ReloadLibraries, and TearDown makes the same call to keep one test's lists from
// reaching the next. Names are sorted before they are compared, so the tests do not depend on the
// order in which files are found.
class InstalledModules : public ModuleFixture {
protected:
    void TearDown() override { CInstalledModules::ReloadLibraries(); }
    void WriteModule(const std::string& relative, const std::string& name,
                     const std::string& typeId = "test.qproject.alpha.1") {
        WriteFile(folder, "inst/plugins/alpha/classlib/" + relative,
                  "doc_format_version = 1\nproject_identifier = \"" + typeId + "\"\nname = " + name +
                      "\nfile.name = " + name + ".q\n");
    }
    static std::vector<std::string> Names(const CQComInfoArray& list) {
        std::vector<std::string> names;
        for (std::int64_t i = 0; i < list.GetCount(); ++i)
            names.push_back(Utf8(list.GetAt(i)->name.GetText()));
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Listed(const WCHAR* typeId = kAlphaType) {
        return Names(CInstalledModules::ForFolder(host.ClassLib(0).c_str(), typeId));
    }
};

TEST_F(InstalledModules, EveryReadableModuleBelowTheFolderUntilReadAgain) {
    WriteModule("sys/base.qgrp", "base");
    WriteModule("user/pack/deep/deep.qgrp", "deep");
    // The content is a valid definition, so only the file extension can keep it out. The next file
    // is the reverse: the right extension with unreadable content.
    WriteModule("ui/notes.txt", "notes");
    WriteFile(folder, "inst/plugins/alpha/classlib/ui/broken.qgrp", "not a module definition");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep"}));

    WriteModule("ui/late.qgrp", "late");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep"})) << "a held list is not read on every use";
    CInstalledModules::ReloadLibraries();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"base", "deep", "late"}));
}

// A type lists the modules of its own identifier up to its version: a module made for a newer version
// or for another type is installed in the folder but not the type's.
TEST_F(InstalledModules, ATypeListsTheModulesItAccepts) {
    // The same three files serve all the cases, so a different result can come only from the type
    // identifier asked for.
    WriteModule("ui/one.qgrp", "one", "test.qproject.alpha.1");
    WriteModule("ui/three.qgrp", "three", "test.qproject.alpha.3");
    WriteModule("ui/beta.qgrp", "beta", "test.qproject.beta.1");
    const struct {
        const WCHAR* typeId;
        std::vector<std::string> names;
    } cases[] = {
        {kAlphaType, {"one"}},
        {kAlpha3Type, {"one", "three"}},
        {kBetaType, {"beta"}},
        {u"test.qproject.gamma.1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Listed(c.typeId), c.names) << Utf8(c.typeId);

    // ForType starts from the type entry and also has to return the class-library folder, which is
    // checked against the fixture's.
    CWString classLib;
    const CQComInfoArray* list = CInstalledModules::ForType(host.Type(kAlphaType), classLib);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(classLib.GetText()), host.ClassLib(0));
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"one"}));
}

TEST_F(InstalledModules, ATypeWithoutAPluginFolderHasNoList) {
    // The text set beforehand shows that the folder is emptied even when no list is returned.
    CWString classLib(u"stale");
    EXPECT_EQ(CInstalledModules::ForType(nullptr, classLib), nullptr);
    EXPECT_TRUE(classLib.IsEmpty());
}

}  // namespace
