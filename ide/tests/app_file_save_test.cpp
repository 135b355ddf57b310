// The application's save with backups: the IDE's backup options, the error box of each refusal or
// failure and the output line of each backup given up, none of them when quiet.
#include "ide/shell/app_file_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "ide/shell/app_messages.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/host_tree.h"

using namespace host_tree;

namespace {

// Saves through SaveTableWithBackup and SaveBytesWithBackup and checks what lands on disk, in the
// boxes and in the output sink. Backup count and backup root reach the save through the
// process-wide settings, not through arguments, so each test sets them before saving. Messages go
// to two recorders, which the tests read back after each call.
class AppFileSaveTest : public HostTreeTest {
protected:
    void TearDown() override {
        // The settings outlive a test, so a count of 2 or the root "relative" would otherwise leak
        // into the next one.
        GetGlobalSetting().docSaveBackCount = 3;
        GetGlobalSetting().docBackRootPath.Free();
        HostTreeTest::TearDown();
    }
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
};

}  // namespace

TEST_F(AppFileSaveTest, TablesAreSavedWithTheConfiguredBackups) {
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(u"name", u"甲");
    const std::u16string path = folder.File("s.qsln");
    GetGlobalSetting().docSaveBackCount = 2;
    // With two backups kept, the second save moves 甲 to s_1, the third 乙 to s_2, the fourth 丙 to
    // s_3 and drops s_1. Numbers keep rising and are not reused.
    for (const char16_t* value : {u"甲", u"乙", u"丙", u"丁"}) {
        table.GetStore()->Set(u"name", value);
        ASSERT_TRUE(SaveTableWithBackup(messages, table, path.c_str(), false, false));
    }
    // A backup made here would be s_4 and push out s_2, which is checked below.
    EXPECT_TRUE(SaveTableWithBackup(messages, table, path.c_str(), false, false));  // unchanged
    EXPECT_NE(ReadOsFile(folder.OsFile("s.qsln")).find("丁"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.OsFile("s_1.~qbak.qsln")));
    EXPECT_NE(ReadOsFile(folder.OsFile("s_2.~qbak.qsln")).find("乙"), std::string::npos);
    EXPECT_NE(ReadOsFile(folder.OsFile("s_3.~qbak.qsln")).find("丙"), std::string::npos);
    // Without backups the file is replaced all the same.
    table.GetStore()->Set(u"name", u"戊");
    // The next free number is 4, so its absence shows that no backup was made.
    ASSERT_TRUE(SaveTableWithBackup(messages, table, path.c_str(), false, true));
    EXPECT_FALSE(fs::exists(folder.OsFile("s_4.~qbak.qsln")));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(AppFileSaveTest, RefusalsAndGivenUpBackupsAreShownUnlessQuiet) {
    fs::create_directories(folder.OsFile("locked"));
    std::ofstream(folder.OsFile("locked/r.q")) << "old";
    // Replaces all permission bits, so write access is gone while the folder stays writable.
    fs::permissions(folder.OsFile("locked/r.q"), fs::perms::owner_read, fs::perm_options::replace);
    struct Case {
        std::u16string path;
        const char16_t* root;
        bool saved;
        const char* box;   // part of the box text, or null
        const char* line;  // part of the output line, or null
    } cases[] = {
        {u"", u"", false, "没有给出保存文件的路径", nullptr},
        {folder.File("locked/r.q"), u"", false, "为只读", nullptr},
        {folder.File("plain"), u"", false, "没有后缀名", nullptr},
        {folder.File("no such folder/a.q"), u"", false, "写入文件", nullptr},
        {folder.File("a.q"), u"relative", true, nullptr, "不为绝对路径"},
    };
    for (const Case& c : cases) {
        for (bool quiet : {true, false}) {
            // The recorders are shared by all ten runs.
            boxes.texts.clear();
            sink.lines.clear();
            sink.beeps = 0;
            GetGlobalSetting().docBackRootPath.Assign(c.root);
            // Written afresh each time, so the second run does not find its own "new" as the old
            // content.
            std::ofstream(folder.OsFile("a.q")) << "old";
            EXPECT_EQ(SaveBytesWithBackup(messages, "new", 3, c.path.c_str(), quiet, false), c.saved);
            // Reads as (quiet || !c.box) ? 0 : 1, since || binds tighter than the conditional.
            ASSERT_EQ(boxes.texts.size(), quiet || !c.box ? 0u : 1u) << Utf8(c.path.c_str());
            if (!boxes.texts.empty()) {
                EXPECT_NE(boxes.texts[0].find(c.box), std::string::npos) << boxes.texts[0];
            }
            ASSERT_EQ(sink.lines.size(), quiet || !c.line ? 0u : 1u);
            if (!sink.lines.empty()) {
                EXPECT_NE(sink.lines[0].text.find(c.line), std::string::npos);
                EXPECT_EQ(sink.lines[0].kind, kOutputWarning);
                EXPECT_EQ(sink.lines[0].channel, kChannelBuild);
                EXPECT_EQ(sink.beeps, 1);  // the message begins with the bell
            }
        }
    }
}
