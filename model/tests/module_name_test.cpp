// The module name of a module definition file.
#include "model/module_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

// The first two rows differ just in the file.name line, which shows that a name alone is not
// enough. The project identifier is needed as well, and a file that can't be parsed counts as a
// failure.
TEST(ModuleName, ReadsTheNameOfAUsableModule) {
    ScratchFolder folder;
    const struct {
        const char* content;
        bool ok;
        std::u16string name;
    } cases[] = {
        {"doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\nname = 网络\nfile.name = "
         "a.tcq",
         true, u"网络"},
        {"doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\nname = 网络", false, u""},
        {"doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\nexplain = x", false, u""},
        {"doc_format_version = 1\nname = 网络", false, u""},
        {"name = 'unclosed", false, u""},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the load reads it. Each row replaces the file of the row before.
        std::ofstream(folder.OsFile("m.qgrp"), std::ios::binary) << c.content;
        CWString name(u"old");
        EXPECT_EQ(LoadQGrpModuleName(folder.File("m.qgrp").c_str(), name), c.ok) << c.content;
        EXPECT_EQ(std::u16string(name.GetText()), c.name) << c.content;
    }
    CWString name(u"old");
    // A missing file fails the same way and also clears the old name.
    EXPECT_FALSE(LoadQGrpModuleName(folder.File("none.qgrp").c_str(), name));
    EXPECT_TRUE(name.IsEmpty());
}
