// The dependency table of incremental Windows builds: its file read as hostile input, the scan's
// lookups and comment handling, headers shared by several sources, and unchanged files left unread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/string_sort_array.h"
#include "platforms/windows/build/win_dep_cache.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

namespace {

// A table file spelled out byte by byte in the stored format: little-endian int32 values, text arrays
// (count, then per text its byte length with the final zero and the UTF-16LE units), uint64 times.
class CacheBytes {
public:
    CacheBytes& Int32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
        return *this;
    }
    CacheBytes& Time(std::uint64_t value) { return Int32(static_cast<std::uint32_t>(value)).Int32(static_cast<std::uint32_t>(value >> 32)); }
    CacheBytes& Texts(const std::vector<std::u16string>& texts) {
        Int32(static_cast<std::uint32_t>(texts.size()));
        for (const std::u16string& text : texts) {
            Int32(static_cast<std::uint32_t>((text.size() + 1) * 2));
            for (char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            bytes += std::string(2, '\0');
        }
        return *this;
    }
    // The header of a table of the paths, with the times.
    CacheBytes& Table(const std::vector<std::u16string>& paths, const std::vector<std::uint64_t>& times) {
        Int32(CDepCacheTable::kMagic).Int32(CDepCacheTable::kVersion).Int32(static_cast<std::uint32_t>(paths.size()));
        Texts(paths).Int32(static_cast<std::uint32_t>(8 * times.size()));
        for (std::uint64_t time : times) Time(time);
        return *this;
    }
    std::string bytes;
};

class DepCacheTest : public ::testing::Test {
protected:
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(m_folder.OsFile(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadBack(const std::string& name) const {
        std::ifstream in(m_folder.OsFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& text, int ageSeconds = 100) {
        const std::filesystem::path path = m_folder.OsFile(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
    std::u16string File(const std::string& name) const { return m_folder.File(name); }
    std::uint64_t Time(const std::string& name) const {
        std::uint64_t time = 0;
        EXPECT_TRUE(ReadFileTime(File(name), time)) << name;
        return time;
    }
    // Scans the sources into a new table, with the old one when given.
    CDepCacheTable Scan(const std::vector<std::string>& sources, const CDepCacheTable* old = nullptr) {
        CDepCacheTable table;
        DepScanRun run;
        run.includeFolders = &m_includes;
        run.libraryFolders = &m_libraries;
        run.oldTable = old;
        run.newTable = &table;
        for (const std::string& source : sources) ScanDependencies(run, File(source));
        m_filesRead = run.filesRead;
        return table;
    }
    std::vector<std::u16string> Dependencies(const CDepCacheTable& table, const std::string& source) const {
        std::vector<std::u16string> out;
        const CDepCacheTable::Entry* entry = table.Find(File(source));
        EXPECT_NE(entry, nullptr) << source;
        for (std::size_t i = 0; entry && entry->list && i < entry->list->GetCount(); ++i) out.push_back(entry->list->GetPath(i));
        return out;
    }

    ScratchFolder m_folder;
    CIUniqueStringArray m_includes, m_libraries;
    std::int64_t m_filesRead = 0;
};

TEST_F(DepCacheTest, SavedTableLoadsBackWithZeroDependencyTimes) {
    Write("src/a.cpp", "#include \"a.h\"\n#pragma comment(lib, \"x.lib\")\n");
    Write("src/a.h", "// nothing\n");
    Write("src/x.lib", "");
    const CDepCacheTable table = Scan({"src/a.cpp"});
    ASSERT_TRUE(table.Save(File("dep_cache.dat").c_str()));
    CDepCacheTable loaded;
    ASSERT_TRUE(loaded.Load(File("dep_cache.dat").c_str()));
    ASSERT_EQ(loaded.GetCount(), table.GetCount());
    EXPECT_EQ(Dependencies(loaded, "src/a.cpp"), (std::vector<std::u16string>{File("src/a.h"), File("src/x.lib")}));
    EXPECT_EQ(loaded.Find(File("src/a.cpp"))->time, Time("src/a.cpp"));
    EXPECT_EQ(loaded.Find(File("src/a.cpp"))->list->GetTime(0), 0u);
    // A header without dependencies is stored without a list.
    EXPECT_EQ(loaded.Find(File("src/a.h"))->list, nullptr);
}

// Files this table did not write, or that were cut or tampered with, load as an empty table.
TEST_F(DepCacheTest, ForeignTruncatedAndHostileFilesLoadEmpty) {
    Write("src/a.cpp", "#include \"a.h\"\n");
    Write("src/a.h", "\n");
    ASSERT_TRUE(Scan({"src/a.cpp"}).Save(File("good.dat").c_str()));
    const std::string good = ReadBack("good.dat");
    auto withInt = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"foreign magic", withInt(0, 0x01346614)},
        {"version 2", withInt(4, 2)},
        {"negative count", withInt(8, 0xFFFFFFFF)},
        {"count beyond the bytes", withInt(8, 0x7FFFFFFF)},
        {"path array count beyond the bytes", withInt(12, 0x40000000)},
        {"odd text length", withInt(16, 7)},
        {"text length beyond the bytes", withInt(16, 0x7FFFFFF0)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"empty", ""},
        {"one path twice in another case", CacheBytes().Table({u"C:\\p\\a.h", u"C:\\P\\A.H"}, {1, 2}).Int32(0).Int32(0).bytes},
    };
    for (const auto& c : cases) {
        WriteBytes("bad.dat", c.bytes);
        CDepCacheTable table;
        EXPECT_FALSE(table.Load(File("bad.dat").c_str())) << c.name;
        EXPECT_TRUE(table.IsEmpty()) << c.name;
    }
    CDepCacheTable table;
    EXPECT_TRUE(table.Load(File("good.dat").c_str()));
    EXPECT_FALSE(table.Load(File("missing.dat").c_str()));
}

// A file an earlier build wrote loads and saves back to the same bytes: entries in the order of their
// paths compared without case ("_" before the letters, "a" before "B"), lists as stored, and a path
// found under any case keeps its stored spelling.
TEST_F(DepCacheTest, StoredFileSavesBackToTheSameBytes) {
    const std::string stored = CacheBytes()
                                   .Table({u"C:\\p\\_x.h", u"C:\\p\\a.cpp", u"C:\\p\\B.h", u"c:\\P\\lib\\z.lib"},
                                          {11, 0x01DB2F0012345678u, 13, 14})
                                   .Int32(0)
                                   .Int32(1)
                                   .Texts({u"C:\\p\\B.h", u"C:\\p\\_x.h", u"c:\\P\\lib\\z.lib"})
                                   .Int32(1)
                                   .Texts({u"C:\\p\\_x.h"})
                                   .Int32(0)
                                   .bytes;
    WriteBytes("stored.dat", stored);
    CDepCacheTable table;
    ASSERT_TRUE(table.Load(File("stored.dat").c_str()));
    ASSERT_TRUE(table.Save(File("saved.dat").c_str()));
    EXPECT_EQ(ReadBack("saved.dat"), stored);
    const CDepCacheTable::Entry* source = table.Find(u"c:\\P\\A.CPP");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->path, u"C:\\p\\a.cpp");
    EXPECT_EQ(source->time, 0x01DB2F0012345678u);
    ASSERT_NE(source->list, nullptr);
    EXPECT_EQ(source->list->GetPath(1), u"C:\\p\\_x.h");
}

// Paths that differ only in case are one file: scanned once, kept under the first spelling.
TEST_F(DepCacheTest, PathsDifferingInCaseAreOneFile) {
    Write("src/a.cpp", "#include \"a.h\"\n");
    Write("src/a.h", "");
    // "A.CPP" exists on no case-sensitive disk: the scan answers it from the file scanned as "a.cpp".
    const CDepCacheTable table = Scan({"src/a.cpp", "src/A.CPP"});
    EXPECT_EQ(m_filesRead, 2);
    EXPECT_EQ(table.GetCount(), 2u);
    ASSERT_NE(table.Find(File("src/A.H")), nullptr);
    EXPECT_EQ(table.Find(File("src/A.H"))->path, File("src/a.h"));
}

// Quoted names look in the including file's folder first, angle names only in the include folders; a
// library pragma is recorded only when the library exists.
TEST_F(DepCacheTest, LookupsFollowTheIncludeForm) {
    Write("src/a.cpp",
          "#include \"near.h\"\n#include <far.h>\n#  include   < sub/deep.h >\n#include \"missing.h\"\n"
          "#pragma comment(lib, \"found.lib\")\n#pragma  comment ( lib , \"absent.lib\" )\n");
    Write("src/near.h", "");
    Write("src/far.h", "");
    Write("inc/near.h", "");
    Write("inc/far.h", "");
    Write("inc/sub/deep.h", "");
    Write("libs/found.lib", "");
    m_includes.Add(File("inc").c_str());
    m_libraries.Add(File("libs").c_str());
    const CDepCacheTable table = Scan({"src/a.cpp"});
    EXPECT_EQ(Dependencies(table, "src/a.cpp"),
              (std::vector<std::u16string>{File("src/near.h"), File("inc/far.h"), File("inc/sub/deep.h"), File("libs/found.lib")}));
}

// A header shared by two sources is read once and listed for both, so a change to it makes both
// objects stale.
TEST_F(DepCacheTest, SharedHeaderMakesEveryIncluderStale) {
    Write("src/a.cpp", "#include \"shared.h\"\n", 300);
    Write("src/b.cpp", "#include \"shared.h\"\n", 300);
    Write("src/shared.h", "#include \"a.cpp\"\n", 50);  // a cycle back to a source
    const CDepCacheTable table = Scan({"src/a.cpp", "src/b.cpp"});
    EXPECT_EQ(m_filesRead, 3);
    EXPECT_EQ(Dependencies(table, "src/b.cpp"), std::vector<std::u16string>{File("src/shared.h")});
    const std::uint64_t objectTime = Time("src/a.cpp") + 10000000;  // a second after the sources
    EXPECT_EQ(table.IsOutOfDate(File("src/a.cpp").c_str(), objectTime), 1);
    EXPECT_EQ(table.IsOutOfDate(File("src/b.cpp").c_str(), objectTime), 1);
    EXPECT_EQ(table.IsOutOfDate(File("src/b.cpp").c_str(), Time("src/shared.h")), 0);
}

// Apostrophes and quotes in comments do not end a scan; an unterminated literal does, and the file
// then stays listed and makes its includer stale.
TEST_F(DepCacheTest, CommentsAreSkippedAndFailedScansStayStale) {
    Write("src/a.cpp", "// don't stop here\n/* it's \"open\n */\n#include \"good.h\"\n#include \"broken.h\"\n", 300);
    Write("src/good.h", "", 300);
    Write("src/broken.h", "char c = 'x;\n#include \"late.h\"\n", 300);
    Write("src/late.h", "", 300);
    const CDepCacheTable table = Scan({"src/a.cpp"});
    EXPECT_EQ(Dependencies(table, "src/a.cpp"), (std::vector<std::u16string>{File("src/good.h"), File("src/broken.h")}));
    const std::uint64_t objectTime = Time("src/a.cpp") + 10000000;
    EXPECT_EQ(table.IsOutOfDate(File("src/a.cpp").c_str(), objectTime), 1);
    // Without the broken header the source is up to date.
    Write("src/broken.h", "char c = 'x';\n", 300);
    EXPECT_EQ(Scan({"src/a.cpp"}).IsOutOfDate(File("src/a.cpp").c_str(), objectTime), 0);
}

// A folder named like a header is no file to read: its scan fails and its includer stays out of date.
TEST_F(DepCacheTest, FolderNamedLikeAHeaderFailsItsScan) {
    Write("src/a.cpp", "#include \"dir.h\"\n", 300);
    std::filesystem::create_directories(m_folder.OsFile("src/dir.h"));
    const CDepCacheTable table = Scan({"src/a.cpp"});
    EXPECT_EQ(Dependencies(table, "src/a.cpp"), std::vector<std::u16string>{File("src/dir.h")});
    EXPECT_EQ(table.IsOutOfDate(File("src/a.cpp").c_str(), Time("src/a.cpp") + 10000000), 1);
}

// A second scan with the saved table reads no file that did not change, yet sees a changed header.
TEST_F(DepCacheTest, UnchangedFilesAreNotReadAgain) {
    Write("src/a.cpp", "#include \"a.h\"\n", 300);
    Write("src/a.h", "#include \"b.h\"\n", 300);
    Write("src/b.h", "", 300);
    ASSERT_TRUE(Scan({"src/a.cpp"}).Save(File("dep_cache.dat").c_str()));
    CDepCacheTable old;
    ASSERT_TRUE(old.Load(File("dep_cache.dat").c_str()));
    const CDepCacheTable again = Scan({"src/a.cpp"}, &old);
    EXPECT_EQ(m_filesRead, 0);
    const std::uint64_t objectTime = Time("src/a.cpp") + 10000000;
    EXPECT_EQ(again.IsOutOfDate(File("src/a.cpp").c_str(), objectTime), 0);
    Write("src/b.h", "", 0);
    const CDepCacheTable changed = Scan({"src/a.cpp"}, &old);
    EXPECT_EQ(m_filesRead, 1);
    EXPECT_EQ(changed.IsOutOfDate(File("src/a.cpp").c_str(), objectTime), 1);
}

}  // namespace
