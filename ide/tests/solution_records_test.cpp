// What the shell keeps of solutions and settings: the remembered confirmations of projects' custom
// command lines, the project type identifier of a project file, and the IDE's own option groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/editing_prop_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/project_cmd_info.h"
#include "ide/solution/project_file_identifier.h"
#include "tests/support/scratch_folder.h"

namespace {

// Writes the byte order mark FF FE, then the string's code units as they lie in memory, so the
// result is UTF-16LE on a little-endian machine. The length is doubled because each unit takes two
// bytes, and binary mode keeps line ends from being translated.
void WriteUtf16(const std::filesystem::path& path, const std::u16string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write("\xff\xfe", 2);
    out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
}

// A file that can't be opened gives an empty string, not an error, so a check that some text is
// absent would pass for a missing file too.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(CProjectCmdInfo, KeepsPairsOfExistingProjectsAndWritesThemBack) {
    ScratchFolder folder;
    // The unnamed streams close at the end of their statements, so both empty projects exist on
    // disk before Load looks for them; gone.qprj is never created.
    std::ofstream(folder.OsFile("a.qprj")) << "";
    std::ofstream(folder.OsFile("b.qprj")) << "";
    const std::u16string a = folder.File("a.qprj"), b = folder.File("b.qprj"),
                         gone = folder.File("gone.qprj");
    const auto file = folder.OsFile("project_cmd_inf.cfg_w");
    const std::u16string info = folder.File("project_cmd_inf.cfg_w");

    // Four pairs go in and two stay: the one for gone.qprj is dropped, the second one for a.qprj
    // doesn't replace the first, and the blank line counts for nothing. Five "#" separate six
    // fields, so "#####e5" fills just the last.
    WriteUtf16(file, a + u"|d0#d1####\r\n  " + gone + u" | x#####\r\n" + a + u"|again#####\r\n\r\n" + b +
                         u"|#####e5\r\n");
    CProjectCmdInfo records;
    ASSERT_TRUE(records.Load(info.c_str()));
    EXPECT_EQ(records.GetCount(), 2);
    EXPECT_EQ(std::u16string(records.Get(a.c_str())), u"d0#d1####");
    EXPECT_EQ(std::u16string(records.Get(b.c_str())), u"#####e5");
    EXPECT_EQ(std::u16string(records.Get(gone.c_str())), u"");

    records.Set(b.c_str(), u"#####");  // every field empty: removed
    records.Set(a.c_str(), u"n0#####");
    ASSERT_TRUE(records.Save(info.c_str()));
    const std::u16string line = a + u"|n0#####\r\n";
    // One line is left, as b's pair was removed by Set and gone's was never taken at loading.
    EXPECT_EQ(Bytes(file), std::string("\xff\xfe") +
                               std::string(reinterpret_cast<const char*>(line.data()), line.size() * 2));

    WriteUtf16(file, a + u"|x|" + b);  // an odd number of items: nothing is taken
    // The records still hold a's pair here, so a count of 0 also shows that Load discards what was
    // held before. It still returns true; false is the answer for the missing file below.
    ASSERT_TRUE(records.Load(info.c_str()));
    EXPECT_EQ(records.GetCount(), 0);
    EXPECT_FALSE(records.Load(folder.File("missing").c_str()));
}

TEST(ReadProjectFileIdentifier, TakesOnlyAVersionOneFileWithADottedIdentifier) {
    ScratchFolder folder;
    // The first case is the valid one. Each other case departs from it in one respect: version 2,
    // no version, an identifier of only two parts, no identifier.
    const struct {
        const char* content;
        const char16_t* identifier;
    } cases[] = {
        {"doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\n",
         u"tovik.qproject.pc.win.1"},
        {"doc_format_version = 2\nproject_identifier = \"tovik.qproject.pc.win.1\"\n", u""},
        {"project_identifier = \"tovik.qproject.pc.win.1\"\n", u""},
        {"doc_format_version = 1\nproject_identifier = \"tovik.qproject\"\n", u""},
        {"doc_format_version = 1\n", u""},
    };
    for (const auto& c : cases) {
        std::ofstream(folder.OsFile("p.qprj")) << c.content;
        // The old text would show up in the result if a rejected file left the buffer as it was.
        CWString out(u"stale");
        EXPECT_EQ(std::u16string(ReadProjectFileIdentifier(folder.File("p.qprj").c_str(), out)), c.identifier)
            << c.content;
    }
    CWString out;
    EXPECT_EQ(std::u16string(ReadProjectFileIdentifier(folder.File("none.qprj").c_str(), out)), u"");
}

// The IDE's global options go to its option file, the hidden history to the companion.
TEST(IdeSettingGroups, GlobalOptionsInTheMainFileHistoryInTheCompanion) {
    ScratchFolder folder;
    const std::u16string path = folder.File("quarrdev.cfg_w");
    const CSettingGroupEntry* groups = GetIdeSettingGroups();
    ASSERT_EQ(groups[0].group, &GetGlobalSetting());
    EXPECT_EQ(groups[1].flags, kSettingGroupHidden | kSettingGroupInCache);
    CQDGlobalSetting& global = GetGlobalSetting();
    CQDHistorySetting& history = GetHistorySetting();
    // These defaults are read from objects shared by the whole process, so a test that changed
    // them earlier in the same run would break these checks.
    EXPECT_EQ(global.newInsOpenBrowsedDoc, 0);
    EXPECT_EQ(global.autoCompileCmdLineSln, 1);
    EXPECT_EQ(global.maxNumStatLines, 5000);

    global.maxNumStatLines = 800;
    global.inputMethod.Assign(u"拼音");
    history.mainWindowWidth = 1024;
    // False as the first argument saves and true loads. The companion's name is the main path with
    // ".cache" added.
    LoadSaveSettingGroups(false, path.c_str(), groups, false);
    const std::string main = Bytes(folder.OsFile("quarrdev.cfg_w"));
    const std::string cache = Bytes(folder.OsFile("quarrdev.cfg_w.cache"));
    EXPECT_NE(main.find("max_num_stat_lines = 800"), std::string::npos) << main;
    EXPECT_NE(main.find("拼音"), std::string::npos) << main;
    EXPECT_EQ(main.find("main_window"), std::string::npos) << main;
    EXPECT_NE(cache.find("width = 1024"), std::string::npos) << cache;

    // The values in memory must differ from the saved ones before loading, or the checks below
    // would pass even if nothing were read.
    global.maxNumStatLines = 5000;
    global.inputMethod.Free();
    history.mainWindowWidth = 0;
    LoadSaveSettingGroups(true, path.c_str(), groups, false);
    EXPECT_EQ(global.maxNumStatLines, 800);
    EXPECT_EQ(std::u16string(global.inputMethod.GetText()), u"拼音");
    EXPECT_EQ(history.mainWindowWidth, 1024);

    // With every option back at its default, saving deletes both files instead of leaving the old
    // values in them. The reset also hands the shared objects on to later tests unchanged.
    global.maxNumStatLines = 5000;
    global.inputMethod.Free();
    history.mainWindowWidth = 0;
    LoadSaveSettingGroups(false, path.c_str(), groups, false);
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("quarrdev.cfg_w")));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("quarrdev.cfg_w.cache")));
}
