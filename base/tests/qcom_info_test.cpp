// Module definition files: the record's path and hash, the format version, the project identifier and
// the name, and the lines that report every problem.
#include "base/qcom_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

class QGrpFileTest : public testing::Test {
protected:
    std::u16string Write(const std::string& name, const std::string& utf8) {
        std::ofstream(folder.OsFile(name), std::ios::binary) << utf8;
        return folder.File(name);
    }

    ScratchFolder folder;
};

}  // namespace

TEST_F(QGrpFileTest, ReadsAGoodModule) {
    const std::u16string path = Write("Mod.qgrp",
                                      "\xEF\xBB\xBF; a module\r\ndoc_format_version = 1\r\n"
                                      "project_identifier = \"tovik.qproject.pc.win.1\"\r\n"
                                      "name = 界面模块\r\nauthor = \"someone\"\r\nfile.name = a.tcq\r\n");
    CQComInfo record;
    CWString error(u"old");
    ASSERT_TRUE(LoadQGrpFile(record, path.c_str(), nullptr, &error)) << Text(error.GetText()).size();
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(Text(record.name.GetText()), u"界面模块");
    EXPECT_EQ(Text(record.projectTypeId.GetText()), u"tovik.qproject.pc.win.1");
    EXPECT_EQ(Text(record.filePath.GetText()), path);
    const std::uint32_t hash = record.pathHash;
    EXPECT_NE(hash, 0u);
    // The hash is h = 5h + unit with a to z counted as A to Z, then (h | 1) & 0x7FFFFFFF.
    const struct {
        const WCHAR* path;
        std::uint32_t hash;
    } cases[] = {{u"a", 65}, {u"A", 65}, {u"ab", 391}, {u"\\", 93}, {u"", 0}};
    for (const auto& c : cases) {
        record.SetPathWithHash(c.path);
        EXPECT_EQ(record.pathHash, c.hash) << testing::PrintToString(Text(c.path));
    }
    std::u16string upper = path;
    for (char16_t& unit : upper)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
    record.SetPathWithHash(upper.c_str());
    EXPECT_EQ(record.pathHash, hash);
}

TEST_F(QGrpFileTest, ReportsEveryProblem) {
    const struct {
        std::string content;
        std::u16string lines;  // {path} stands for the file's path
    } cases[] = {
        {"name = m\nproject_identifier = \"a.1\"",
         u"所指定Quarr模块文件\"{path}\"的格式版本号 0 无效或未提供\r\n"},
        {"doc_format_version = x\nname = m", u"所指定Quarr模块文件\"{path}\"的格式版本号 0 无效或未提供\r\n"},
        {"doc_format_version = -1", u"所指定Quarr模块文件\"{path}\"的格式版本号 -1 无效或未提供\r\n"},
        {"doc_format_version = 2\ndoc_format_version = 1",
         u"所指定Quarr模块文件\"{path}\"的格式版本号为2,而当前系统所能支持的最大格式版本号为1.\r\n"},
        {"doc_format_version = 1\nproject_identifier = \"a.1\"\nname = \"9名\"",
         u"无效的名称\"9名\"(必须以英文字母/汉字开头,后跟英文字母/汉字/数字/"
         u"'_'字符.\r\n未提供Quarr模块的名称\r\n"},
        {"doc_format_version = 1\nproject_identifier = single\nname = m\nproject_identifier = a.b1\nname = "
         "\"a b\"",
         u"无效的标识符\"single\"\r\n无效的标识符\"a.b1\"\r\n"
         u"无效的名称\"a b\"(必须以英文字母/汉字开头,后跟英文字母/汉字/数字/'_'字符.\r\n"
         u"未提供Quarr模块所支持的项目类型标识符\r\n"},
        {"doc_format_version = 1\nname = m", u"未提供Quarr模块所支持的项目类型标识符\r\n"},
        {"doc_format_version = 1", u"未提供Quarr模块所支持的项目类型标识符\r\n"},
        {"doc_format_version = 1\nproject_identifier = \"a.1\"", u"未提供Quarr模块的名称\r\n"},
        {"", u"所指定Quarr模块文件\"{path}\"的格式版本号 0 无效或未提供\r\n"},
        {"name = 'open", u"模块文件\"{path}\"不存在或载入失败\r\n"},
    };
    for (const auto& c : cases) {
        const std::u16string path = Write("bad.qgrp", c.content);
        std::u16string expected = c.lines;
        for (std::size_t at; (at = expected.find(u"{path}")) != std::u16string::npos;)
            expected.replace(at, 6, path);
        CQComInfo record;
        record.name.Assign(u"stale");
        CWString error;
        EXPECT_FALSE(LoadQGrpFile(record, path.c_str(), u"", &error)) << c.content;
        EXPECT_EQ(Text(error.GetText()), expected) << c.content;
        EXPECT_TRUE(record.name.IsEmpty());
        EXPECT_TRUE(record.projectTypeId.IsEmpty());
        EXPECT_TRUE(record.filePath.IsEmpty());
        EXPECT_EQ(record.pathHash, 0u);
    }
}

TEST_F(QGrpFileTest, UnreadableFiles) {
    CQComInfo record;
    CWString error;
    EXPECT_FALSE(LoadQGrpFile(record, u"", nullptr, &error));
    EXPECT_EQ(Text(error.GetText()), u"文件名称不能为空\r\n");
    const std::u16string missing = folder.File("missing.qgrp");
    EXPECT_FALSE(LoadQGrpFile(record, missing.c_str(), nullptr, &error));
    EXPECT_EQ(Text(error.GetText()), u"模块文件\"" + missing + u"\"不存在或载入失败\r\n");
    EXPECT_FALSE(LoadQGrpFile(record, nullptr, nullptr, nullptr));
}
