// Module definition files: the record's path and hash, every entry the reader knows, the lines that
// report every problem, the basic modules of a class library and the description text.
#include "base/qcom_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

// Building a std::u16string from null is undefined, so null becomes a visible text instead.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// gtest builds a new fixture for each test, so each has its own ScratchFolder and does not see the
// files of another.
class QgrpFile : public testing::Test {
protected:
    std::u16string Write(const std::string& name, const std::string& utf8) {
        std::filesystem::create_directories(folder.OsFile(name).parent_path());
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before it is loaded.
        std::ofstream(folder.OsFile(name), std::ios::binary) << utf8;
        return folder.File(name);
    }
    // A module of project type "a.1" named m with one document file and the given further entries.
    std::u16string WriteModule(const std::string& name, const std::string& entries) {
        // The entries must include a file.name when the load should succeed, because a module with
        // no document file is refused. They come last and may lack a final line break.
        return Write(name, "doc_format_version = 1\nproject_identifier = \"a.1\"\nname = m\n" + entries);
    }
    std::u16string ClassLib() const { return folder.File("plug/classlib") + u"\\"; }
    static std::vector<std::u16string> Items(const CMStringSortArray& array) {
        std::vector<std::u16string> items;
        for (std::int64_t i = 0; i < array.GetCount(); ++i) items.emplace_back(array.GetAt(i));
        return items;
    }

    ScratchFolder folder;
};

}  // namespace

TEST_F(QgrpFile, ReadsAGoodModule) {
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
    // For "ab" the sum is 5 * 65 + 66 = 391, which is odd already; a backslash is 92 and becomes
    // 93. The set low bit keeps the hash of a non-empty path from being 0, the value of the empty
    // one.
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

TEST_F(QgrpFile, ReportsEveryProblem) {
    // A bad format version is reported alone, and the first such entry decides, so 2 followed by 1
    // is refused. Otherwise bad entries are reported in the order of their lines, then the first
    // thing missing among project identifier, name and document file. A version line alone
    // therefore gives just the identifier message, and the name "9名" gives two lines, one for the
    // bad value and one because no name was accepted. A bad dependence or filter fails the load
    // even when nothing is missing. An unclosed quote is reported like a file that cannot be
    // loaded.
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
        {"doc_format_version = 1\nproject_identifier = \"a.1\"\nname = \"a-b\"\nfile.name = a.tcq",
         u"无效的名称\"a-b\"(必须以英文字母/汉字开头,后跟英文字母/汉字/数字/'_'字符.\r\n"
         u"未提供Quarr模块的名称\r\n"},
        {"doc_format_version = 1\nproject_identifier = \"a.1\"\nname = m",
         u"在Quarr模块文件\"{path}\"中未指定任何文档文件\r\n"},
        {"doc_format_version = 1\nproject_identifier = \"a.1\"\nname = m\nfile.name = \"\"",
         u"在Quarr模块文件\"{path}\"中未指定任何文档文件\r\n"},
        {"doc_format_version = 1\nproject_identifier = \"a.1\"\nname = m\nfile.name = a.tcq\n"
         "dependence = \"x.qgrp, y.txt\"\nfile.filter = \"/\"\nfile.filter = \"a/9b\"",
         u"Quarr模块文件\"{path}\"的依赖文件\"y.txt\"不为模块\r\n"
         u"无效的过滤器路径名\"/\",必须为以'/'字符分隔的有效名称.\r\n"
         u"无效的过滤器路径名\"a/9b\",必须为以'/'字符分隔的有效名称.\r\n"},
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
        // The placeholder has six units, and the search starts anew after each replacement, so the
        // loop ends only if the path itself holds no "{path}".
        for (std::size_t at; (at = expected.find(u"{path}")) != std::u16string::npos;)
            expected.replace(at, 6, path);
        CQComInfo record;
        record.name.Assign(u"stale");
        CWString error;
        EXPECT_FALSE(LoadQGrpFile(record, path.c_str(), u"", &error)) << c.content;
        EXPECT_EQ(Text(error.GetText()), expected) << c.content;
        // Several cases contain a valid identifier before they fail; the record must still come
        // back empty, with the stale name gone.
        EXPECT_TRUE(record.name.IsEmpty());
        EXPECT_TRUE(record.projectTypeId.IsEmpty());
        EXPECT_TRUE(record.filePath.IsEmpty());
        EXPECT_EQ(record.pathHash, 0u);
    }
}

TEST_F(QgrpFile, UnreadableFiles) {
    CQComInfo record;
    CWString error;
    EXPECT_FALSE(LoadQGrpFile(record, u"", nullptr, &error));
    EXPECT_EQ(Text(error.GetText()), u"文件名称不能为空\r\n");
    const std::u16string missing = folder.File("missing.qgrp");
    EXPECT_FALSE(LoadQGrpFile(record, missing.c_str(), nullptr, &error));
    EXPECT_EQ(Text(error.GetText()), u"模块文件\"" + missing + u"\"不存在或载入失败\r\n");
    EXPECT_FALSE(LoadQGrpFile(record, nullptr, nullptr, nullptr));
}

TEST_F(QgrpFile, VersionsBelowOneReadAsOne) {
    // Missing, zero, negative and unreadable versions read as 1, unlike doc_format_version, where
    // such values refuse the file.
    const struct {
        std::string entry;
        std::int64_t version;
    } cases[] = {{"", 1}, {"version = 0", 1}, {"version = -4", 1}, {"version = 7", 7}, {"version = x", 1}};
    for (const auto& c : cases) {
        CQComInfo record;
        ASSERT_TRUE(LoadQGrpFile(record, WriteModule("v.qgrp", "file.name = a.tcq\n" + c.entry).c_str(),
                                 nullptr, nullptr));
        EXPECT_EQ(record.version, c.version) << c.entry;
    }
}

TEST_F(QgrpFile, ProjectIdentifiers) {
    // An identifier needs at least two parts between dots. The last is made of digits, so "a.b1"
    // fails; the ones before may start with a letter or an underscore but not a digit, so "_x.2"
    // passes and "1a.2" fails. Empty parts fail, as in "a..1" and "a.1.".
    const struct {
        const char* value;
        bool valid;
    } cases[] = {{"single", false}, {"tovik.1", true}, {"a.b.c.12", true}, {"a.b1", false},
                 {"_x.2", true},    {"1a.2", false},   {"a..1", false},    {"a.1.", false}};
    for (const auto& c : cases) {
        CQComInfo record;
        const std::u16string path =
            Write("p.qgrp", std::string("doc_format_version = 1\nname = m\n") +
                                "file.name = a.tcq\nproject_identifier = \"" + c.value + "\"");
        EXPECT_EQ(LoadQGrpFile(record, path.c_str(), nullptr, nullptr), c.valid) << c.value;
    }
}

TEST_F(QgrpFile, BaseAndDiscardFlags) {
    // An empty base counts as true, "yes" is no boolean word and leaves the flag clear, and a
    // later 假 takes back an earlier true. With a class library given, base counts below its sys
    // folder, matched without case, but not below other; with none given the folder does not
    // matter. The discard flag does not depend on sys.
    const struct {
        std::string file;  // below the scratch folder; the class library is plug/classlib/
        std::string entries;
        bool withClassLib;
        std::uint64_t flags;
    } cases[] = {
        {"plug/classlib/sys/b.qgrp", "base = \"\"", true, CQComInfo::kFlagBasic},
        {"plug/classlib/sys/b.qgrp", "base = 真", true, CQComInfo::kFlagBasic},
        {"plug/classlib/sys/b.qgrp", "base = yes", true, 0},
        {"plug/classlib/sys/b.qgrp", "base = true\nbase = 假", true, 0},
        {"plug/classlib/SYS/b.qgrp", "base = true", true, CQComInfo::kFlagBasic},
        {"plug/classlib/other/b.qgrp", "base = true", true, 0},
        {"plug/classlib/other/b.qgrp", "base = true", false, CQComInfo::kFlagBasic},
        {"plug/classlib/other/b.qgrp", "discard = 1", true, CQComInfo::kFlagAbandoned},
        {"plug/classlib/other/b.qgrp", "discard = 1\ndiscard = 0", true, 0},
    };
    for (const auto& c : cases) {
        const std::u16string path = WriteModule(c.file, "file.name = a.tcq\n" + c.entries);
        const std::u16string classLib = c.withClassLib ? ClassLib() : u"";
        CQComInfo record;
        ASSERT_TRUE(LoadQGrpFile(record, path.c_str(), classLib.c_str(), nullptr)) << c.entries;
        EXPECT_EQ(record.flags, c.flags) << c.file << " " << c.entries << " " << c.withClassLib;
        // The folder is removed after each case; otherwise, on a file system that ignores case,
        // the SYS case would land in the sys folder left by the one before.
        std::filesystem::remove_all(folder.OsFile("plug"));
    }
}

TEST_F(QgrpFile, DependencesBesideTheModuleAndBelowTheClassLibrary) {
    // Four backslashes in the source are two in the file and one in the value. Lists split at
    // commas, blanks are trimmed and the empty part is dropped. A leading * stands for the class
    // library folder, with or without a separator after it. The path through ..\Ui leads back to
    // this module when case is ignored, so it is left out, and z.qgrp is kept once.
    const std::u16string path = WriteModule("plug/classlib/ui/Mod.qgrp",
                                            "file.name = a.tcq\n"
                                            "dependence = \"z.qgrp, ,*\\\\sys\\\\core.qgrp\"\n"
                                            "dependence = \"..\\\\Ui\\\\mod.QGRP,  Y.qgrp ,z.qgrp\"\n"
                                            "dependence = \"*sys\\\\io.qgrp\"");
    const std::u16string classLib = ClassLib();
    const std::u16string moduleFolder = classLib + u"ui\\";
    CQComInfo record;
    CWString error;
    ASSERT_TRUE(LoadQGrpFile(record, path.c_str(), classLib.c_str(), &error)) << error.GetLength();
    EXPECT_EQ(Items(record.dependences),
              (std::vector<std::u16string>{classLib + u"sys\\core.qgrp", classLib + u"sys\\io.qgrp",
                                           moduleFolder + u"Y.qgrp", moduleFolder + u"z.qgrp"}));

    // The same record is loaded again, and the new list replaces the old one. Without a class
    // library the starred paths stay as written; the one with a backslash (0x5C) sorts before the
    // one with s (0x73).
    ASSERT_TRUE(LoadQGrpFile(record, path.c_str(), nullptr, nullptr));
    EXPECT_EQ(Items(record.dependences),
              (std::vector<std::u16string>{u"*\\sys\\core.qgrp", u"*sys\\io.qgrp", moduleFolder + u"Y.qgrp",
                                           moduleFolder + u"z.qgrp"}));
}

TEST_F(QgrpFile, FilesComeSortedAndUniqueWithTheFilterOfTheirFirstEntry) {
    // A filter waits for the next file.name and is used up by it, even by an empty one. So 工具 goes
    // with B.TCQ, which repeats b.tcq and is dropped together with its filter; 丢失 is replaced by
    // 留下 before c.tcq comes; 无用 is lost to the empty name, and d.tcq has none.
    const std::u16string path = WriteModule("mods/m.qgrp",
                                            "file.filter = \"/界面//窗口 \"\nfile.name = b.tcq\n"
                                            "file.name = A.tcq\n"
                                            "file.filter = 工具\nfile.name = B.TCQ\n"
                                            "file.filter = 丢失\nfile.filter = 留下\nfile.name = c.tcq\n"
                                            "file.filter = 无用\nfile.name = \"\"\nfile.name = d.tcq\n"
                                            "file.name = \"..\\\\up.tcq\"\n");
    CQComInfo record;
    CWString error;
    ASSERT_TRUE(LoadQGrpFile(record, path.c_str(), nullptr, &error))
        << testing::PrintToString(Text(error.GetText()));
    const std::u16string mods = folder.File("mods") + u"\\";
    EXPECT_EQ(Items(record.files),
              (std::vector<std::u16string>{mods + u"A.tcq", mods + u"b.tcq", mods + u"c.tcq", mods + u"d.tcq",
                                           folder.File("up.tcq")}));
    std::vector<std::u16string> filters;
    for (std::int64_t i = 0; i < record.filterPaths.GetCount(); ++i)
        filters.emplace_back(record.filterPaths.GetAt(i));
    // filterPaths runs parallel to files, with an empty text where a file has no filter, so the
    // two must keep the same order and count. The text stays as written, double slash and final
    // blank included.
    EXPECT_EQ(filters, (std::vector<std::u16string>{u"", u"/界面//窗口 ", u"留下", u"", u""}));
}

TEST_F(QgrpFile, FilterPaths) {
    // Parts between slashes are trimmed and empty ones skipped, but one name must remain, so
    // "/a//b  " passes and "//" fails. A part has to be a valid name: "9" starts with a digit and
    // "b c" has a blank inside.
    const struct {
        const WCHAR* text;
        bool valid;
    } cases[] = {{u"界面", true}, {u"/a//b  ", true}, {u"a / b", true}, {u"/", false},    {u"", false},
                 {u"//", false},  {u"a/9", false},    {u"a\\b", false}, {u"a/b c", false}};
    for (const auto& c : cases) EXPECT_EQ(IsValidFilterPath(c.text), c.valid) << Text(c.text).size();
}

TEST_F(QgrpFile, BasicModulesOfAClassLibrary) {
    // Of the six files a.qgrp and c.qgrp are expected. The search also goes into folders below
    // sys. It passes over b.QGRP, where 假 comes before true, d.qgrp without a base entry, e.qgrp
    // with its unclosed quote, and f.qgrp outside sys.
    WriteModule("plug/classlib/sys/a.qgrp", "base = true\nfile.name = a.tcq");
    WriteModule("plug/classlib/sys/deep/b.QGRP", "base = 假\nbase = true\nfile.name = a.tcq");
    WriteModule("plug/classlib/sys/deep/c.qgrp", "base = \"\"");  // not a usable module, still basic
    WriteModule("plug/classlib/sys/d.qgrp", "file.name = a.tcq");
    Write("plug/classlib/sys/e.qgrp", "base = 'open");
    WriteModule("plug/classlib/other/f.qgrp", "base = true\nfile.name = a.tcq");
    CMTextArray found;
    found.Add(u"stale");
    std::u16string classLib = ClassLib();
    classLib.pop_back();  // the folder may come without its final separator
    ASSERT_EQ(FindBasicModuleFiles(classLib.c_str(), found), 2);
    std::vector<std::u16string> paths = {found.GetAt(0), found.GetAt(1)};
    // The order in which a folder lists its files is not fixed, so the paths are sorted before the
    // comparison.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::u16string>{folder.File("plug/classlib/sys/a.qgrp"),
                                                  folder.File("plug/classlib/sys/deep/c.qgrp")}));
    EXPECT_EQ(FindBasicModuleFiles(u"", found), 0);
    EXPECT_EQ(found.GetCount(), 0);

    CWString folderText;
    EXPECT_EQ(Text(GetClassLibFolder(u"\\opt\\plugins\\qprj_win\\", folderText)),
              u"\\opt\\plugins\\qprj_win\\classlib\\");
}

TEST_F(QgrpFile, Description) {
    const std::u16string path = WriteModule("plug/classlib/sys/m.qgrp",
                                            "version = 3\nbase = true\ndiscard = true\nunique_mark = ui\n"
                                            "author = 某人\nexplain = 说明\ndependence = x.qgrp\n"
                                            "file.filter = 组\nfile.name = b.tcq\nfile.name = a.tcq");
    const std::u16string dir = folder.File("plug/classlib/sys") + u"\\";
    CWString text;
    ASSERT_TRUE(GetModuleFileDescription(path.c_str(), ClassLib().c_str(), text));
    // Documents are listed in the sorted order of the record, so a.tcq comes before b.tcq though
    // its entry came last, and [组] stays with b.tcq.
    EXPECT_EQ(Text(text.GetText()),
              u"模块名: m;  版本号: 3;  基本模块;  已被废弃;  唯一性标记: ui;  作者: 某人\r\n"
              u"所支持项目类型: a.1\r\n注释: 说明\r\n文件路径: " +
                  path +
                  u"\r\n"
                  u"\r\n所依赖外部模块文件数目: 1\r\n  1. " +
                  dir +
                  u"x.qgrp\r\n\r\n"
                  u"\r\n所包含文档文件数目: 2\r\n  1. " +
                  dir + u"a.tcq\r\n  2. [组] " + dir + u"b.tcq\r\n");

    const std::u16string plain = WriteModule("p.qgrp", "file.name = a.tcq");
    ASSERT_TRUE(GetModuleFileDescription(plain.c_str(), nullptr, text));
    // Without flags, mark, author and dependences those parts are left out, while the 注释 line
    // stays even when empty.
    EXPECT_EQ(Text(text.GetText()), u"模块名: m;  版本号: 1\r\n所支持项目类型: a.1\r\n注释: \r\n文件路径: " +
                                        plain + u"\r\n\r\n所包含文档文件数目: 1\r\n  1. " +
                                        folder.File("a.tcq") + u"\r\n");
    // On failure text receives the error line in place of the earlier description.
    EXPECT_FALSE(GetModuleFileDescription(folder.File("none.qgrp").c_str(), nullptr, text));
    EXPECT_EQ(Text(text.GetText()), u"模块文件\"" + folder.File("none.qgrp") + u"\"不存在或载入失败\r\n");
}

TEST_F(QgrpFile, RecordsAreFoundByPathWithoutCase) {
    CQComInfoArray records;
    for (const WCHAR* path : {u"\\m\\One.qgrp", u"\\m\\two.qgrp"}) {
        auto* record = new CQComInfo;
        // Path and hash are set together. As a to z hash like A to Z, the upper-case spelling
        // looked up below has the same hash as the stored path.
        record->SetPathWithHash(path);
        records.Append(record);
    }
    EXPECT_EQ(records.FindByPath(u"\\M\\TWO.QGRP"), records.GetAt(1));
    EXPECT_EQ(records.FindByPath(u"\\m\\three.qgrp"), nullptr);
}
