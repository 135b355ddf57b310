// Attached files and folders copied next to a built program: into the output folder or a subfolder
// of it, unchanged targets left alone, and every failure reported at its entry while the rest goes on.
#include "platforms/server/go_attached_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Distinct element pointers for the entries; the copy only hands them to the sink.
CPrgElement* Tag(int index) {
    static char tags[8];
    return reinterpret_cast<CPrgElement*>(&tags[index]);
}

}  // namespace

TEST(GoAttachedFiles, CopiesEveryEntryAndReportsEachFailureAtItsElement) {
    ScratchFolder scratch;
    Write(scratch.OsFile("src/a.txt"), "a");
    Write(scratch.OsFile("src/dir/b.txt"), "b");
    Write(scratch.OsFile("src/dir/sub/c.txt"), "c");
    Write(scratch.OsFile("src/blocked.txt"), "x");
    Write(scratch.OsFile("out/app"), "program");
    Write(scratch.OsFile("out/plain"), "not a folder");
    fs::create_directories(scratch.OsFile("out/blocked.txt"));  // a folder where the copy would go
    const std::u16string out = scratch.File("out") + u"\\";
    const std::vector<AttachedFileEntry> entries = {
        {scratch.File("src/a.txt"), Tag(0)},
        {scratch.File("src/dir") + u">data\\more", Tag(1)},
        {scratch.File("src/missing.txt"), Tag(2)},
        {scratch.File("out/app"), Tag(3)},  // already where it would go
        {scratch.File("src/a.txt") + u">plain", Tag(4)},
        {scratch.File("src/blocked.txt"), Tag(5)},
        {scratch.File(""), Tag(6)},  // the folder that holds the output folder
    };
    CRecordingSink sink;
    EXPECT_FALSE(CopyAttachedFileEntries(entries, out.c_str(), &sink));

    EXPECT_EQ(Read(scratch.OsFile("out/a.txt")), "a");
    EXPECT_EQ(Read(scratch.OsFile("out/data/more/b.txt")), "b");
    EXPECT_EQ(Read(scratch.OsFile("out/data/more/sub/c.txt")), "c");
    EXPECT_EQ(Read(scratch.OsFile("out/app")), "program");
    EXPECT_FALSE(fs::exists(scratch.OsFile("out/out")));
    const auto os = [&](const std::string& name) { return scratch.OsFile(name).string(); };
    const struct {
        CPrgElement* element;
        std::string text;
    } expected[] = {
        {Tag(2), "未找到所指定目录或文件\"" + os("src/missing.txt") + "\""},
        {Tag(4), "创建目录\"" + os("out/plain") + "/\"失败"},
        {Tag(5), "将文件\"" + os("src/blocked.txt") + "\"复制到\"" + os("out/blocked.txt") + "\"失败"},
        {Tag(6),
         "将所指定目录\"" + os("") + "\"中的所有内容复制到对应的项目目录\"" + os("out") + "/\"时失败"},
    };
    ASSERT_EQ(sink.messages.size(), std::size(expected));
    for (std::size_t i = 0; i < sink.messages.size(); ++i) {
        EXPECT_EQ(sink.messages[i].element, expected[i].element) << i;
        EXPECT_EQ(sink.messages[i].kind, 3) << i;
        EXPECT_EQ(Utf16ToUtf8(sink.messages[i].text.data(), sink.messages[i].text.size()), expected[i].text)
            << i;
    }
}

TEST(GoAttachedFiles, UnchangedTargetsAreLeftAlone) {
    ScratchFolder scratch;
    Write(scratch.OsFile("src/a.txt"), "one");
    Write(scratch.OsFile("src/dir/b.txt"), "two");
    const std::u16string out = scratch.File("out") + u"\\";
    fs::create_directories(scratch.OsFile("out"));
    const std::vector<AttachedFileEntry> entries = {{scratch.File("src/a.txt"), Tag(0)},
                                                    {scratch.File("src/dir"), Tag(1)}};
    CRecordingSink sink;
    ASSERT_TRUE(CopyAttachedFileEntries(entries, out.c_str(), &sink));
    // Targets of the same size and time are not copied again; a changed source is.
    for (const char* target : {"out/a.txt", "out/b.txt"}) {
        const auto time = fs::last_write_time(scratch.OsFile(target));
        Write(scratch.OsFile(target), "ONE");
        fs::last_write_time(scratch.OsFile(target), time);
    }
    Write(scratch.OsFile("src/dir/b.txt"), "three");
    ASSERT_TRUE(CopyAttachedFileEntries(entries, out.c_str(), &sink));
    EXPECT_EQ(Read(scratch.OsFile("out/a.txt")), "ONE");
    EXPECT_EQ(Read(scratch.OsFile("out/b.txt")), "three");
    EXPECT_TRUE(sink.messages.empty());
}

// A destination subfolder that leads out of the output folder is refused with the copy-failed message
// naming the file, and nothing is written anywhere; only the plain subfolder is copied into.
TEST(AttachedFileEscape, OnlyDestinationsInsideTheOutputFolderAreWritten) {
    ScratchFolder scratch;
    Write(scratch.OsFile("src/a.txt"), "a");
    fs::create_directories(scratch.OsFile("out"));
    fs::create_directories(scratch.OsFile("elsewhere"));
    fs::create_symlink(scratch.OsFile("elsewhere"), scratch.OsFile("out/link"));
    const std::u16string out = scratch.File("out") + u"\\";
    const std::string absolute = scratch.OsFile("abs").string();
    const struct {
        std::u16string subfolder;
        std::string landing;  // where the copy would land
        bool copied;
    } cases[] = {
        {u"..\\x", "x/a.txt", false},
        {Utf8ToUtf16(absolute.data(), absolute.size()), "abs/a.txt", false},
        {u"link", "elsewhere/a.txt", false},
        {u"link\\deeper", "elsewhere/deeper/a.txt", false},
        {u"inner\\..\\..\\up", "up/a.txt", false},
        {u"plain", "out/plain/a.txt", true},
    };
    for (const auto& c : cases) {
        CRecordingSink sink;
        const std::vector<AttachedFileEntry> entries = {{scratch.File("src/a.txt") + u">" + c.subfolder, Tag(0)}};
        EXPECT_EQ(CopyAttachedFileEntries(entries, out.c_str(), &sink), c.copied) << c.landing;
        EXPECT_EQ(fs::exists(scratch.OsFile(c.landing)), c.copied) << c.landing;
        if (c.copied) {
            EXPECT_TRUE(sink.messages.empty());
            continue;
        }
        ASSERT_EQ(sink.messages.size(), 1u) << c.landing;
        const std::string text = Utf16ToUtf8(sink.messages[0].text.data(), sink.messages[0].text.size());
        EXPECT_EQ(text.find("将文件\"" + scratch.OsFile("src/a.txt").string() + "\"复制到"), 0u) << text;
        EXPECT_EQ(sink.messages[0].element, Tag(0));
    }
    EXPECT_FALSE(fs::exists(scratch.OsFile("x")));
    EXPECT_FALSE(fs::exists(scratch.OsFile("out/inner")));
    EXPECT_TRUE(fs::is_empty(scratch.OsFile("elsewhere")));
}

// A whole folder given a subfolder out of the output folder is refused the same way.
TEST(AttachedFileEscape, FolderEntriesAreHeldToTheOutputFolderToo) {
    ScratchFolder scratch;
    Write(scratch.OsFile("src/dir/b.txt"), "b");
    fs::create_directories(scratch.OsFile("out"));
    const std::u16string out = scratch.File("out") + u"\\";
    CRecordingSink sink;
    EXPECT_FALSE(CopyAttachedFileEntries({{scratch.File("src/dir") + u">..\\..\\x", Tag(1)}}, out.c_str(), &sink));
    ASSERT_EQ(sink.messages.size(), 1u);
    const std::string text = Utf16ToUtf8(sink.messages[0].text.data(), sink.messages[0].text.size());
    EXPECT_EQ(text.find("将所指定目录\"" + scratch.OsFile("src/dir").string() + "\""), 0u) << text;
    EXPECT_FALSE(fs::exists(scratch.OsFile("x")));
}
