// The IDE's working folders from the program's folder, the user's data folder and the base
// configuration beside the program.
#include "ide/shell/ide_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

// Each case writes another base configuration, runs Init on a fresh CIdeFolders and compares all
// the folders. Only the user root and the two icon files depend on the configuration; the others
// follow from the program's folder.
TEST(CIdeFolders, FollowTheInstallationAndTheBaseConfiguration) {
    ScratchFolder folder;
    const std::u16string root = folder.File("root") + u"\\";
    const std::u16string user = u"\\home\\u\\.local\\share";
    std::filesystem::create_directories(folder.OsFile("root/bin"));
    // Relative values start at the installation root and not at bin, so "..\data" lands beside
    // root. An empty value counts as none, and a closing slash makes no difference. Absolute and
    // drive paths are taken as they are, and the user subfolder is appended in each case.
    const struct {
        const char* config;  // null: no base configuration
        std::u16string userRoot;
        std::u16string slnIcons = u"";
        std::u16string prgItemIcons = u"";
    } cases[] = {
        {nullptr, user + u"\\" + kUserRootSubfolder},
        {"sln_icons_file = \"x.bmp\"\n", user + u"\\" + kUserRootSubfolder, root + u"x.bmp"},
        {"prg_item_icons_file = \"../art/i.bmp\"\nsln_icons_file = \"\"\n", user + u"\\" + kUserRootSubfolder,
         u"", folder.File("art") + u"\\i.bmp"},
        {"dynamic_data_path = \"\"\n", user + u"\\" + kUserRootSubfolder},
        {"dynamic_data_path = \"..\\\\data\"\n", folder.File("data") + u"\\" + kUserRootSubfolder},
        {"dynamic_data_path = \"../data2/\"\n", folder.File("data2") + u"\\" + kUserRootSubfolder},
        {"dynamic_data_path = \"/srv/quarr\"\n", u"\\srv\\quarr\\" + std::u16string(kUserRootSubfolder)},
        {"dynamic_data_path = \"D:\\\\q\\\\\"\n", u"D:\\q\\" + std::u16string(kUserRootSubfolder)},
    };
    for (const auto& c : cases) {
        // Removing the file first keeps the settings of one case out of the next, above all for a
        // case without a configuration.
        std::filesystem::remove(folder.OsFile("root/quarrdev_base.cfg_w"));
        // The stream is a temporary, so it is closed and its text is on disk before Init reads the
        // file.
        if (c.config) std::ofstream(folder.OsFile("root/quarrdev_base.cfg_w")) << c.config;
        CIdeFolders folders;
        // The program folder is passed without a closing backslash; Init has to add it, since the
        // results are all compared with one.
        folders.Init((root + u"bin").c_str(), user.c_str());
        SCOPED_TRACE(c.config ? c.config : "(none)");
        EXPECT_EQ(std::u16string(folders.programFolder.GetText()), root + u"bin\\");
        EXPECT_EQ(std::u16string(folders.installRoot.GetText()), root);
        EXPECT_EQ(std::u16string(folders.dataFolder.GetText()), root + u"data\\");
        EXPECT_EQ(std::u16string(folders.pluginsFolder.GetText()), root + u"plugins\\");
        EXPECT_EQ(std::u16string(folders.docFolder.GetText()), root + u"doc\\");
        EXPECT_EQ(std::u16string(folders.userRoot.GetText()), c.userRoot);
        // Plug-ins of the user move with the configured user root, while the installed ones above
        // stay below the installation.
        EXPECT_EQ(std::u16string(folders.userPluginsFolder.GetText()), c.userRoot + u"plugins\\");
        EXPECT_EQ(std::u16string(folders.slnIconsFile.GetText()), c.slnIcons);
        EXPECT_EQ(std::u16string(folders.prgItemIconsFile.GetText()), c.prgItemIcons);
    }
}
