// Whole files read in one go: what is refused, and reading into the caller's own block.
#include "port/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// Each file both ways: into a text, and into a block the caller places (a vector here, or null).
TEST(WholeFile, ReadsRegularFilesAndRefusesTheRestWithoutWaiting) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("f.txt"), std::ios::binary) << "abc";
    std::ofstream(folder.OsFile("empty"), std::ios::binary);
    fs::create_directory(folder.OsFile("sub"));
    fs::create_symlink(folder.OsFile("f.txt"), folder.OsFile("link"));
    ASSERT_EQ(mkfifo(folder.OsFile("pipe").c_str(), 0600), 0);  // opened blocking, it would wait for a writer
    const struct {
        const char* name;
        std::size_t limit;
        bool nullBlock;  // the caller gives no block
        bool read;
        const char* bytes;
    } cases[] = {
        {"f.txt", 100, false, true, "abc"}, {"f.txt", 3, false, true, "abc"},
        {"f.txt", 2, false, false, ""},     {"f.txt", 100, true, false, ""},
        {"link", 100, false, true, "abc"},  {"empty", 100, false, true, ""},
        {"empty", 100, true, true, ""},     {"sub", 100, false, false, ""},
        {"pipe", 100, false, false, ""},    {"missing", 100, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        const std::string path = folder.OsFile(c.name).string();
        std::vector<char> block;
        const bool read = ReadWholeFile(path, c.limit, [&](std::size_t size) -> void* {
            block.resize(size);
            return c.nullBlock ? nullptr : block.data();
        });
        EXPECT_EQ(read, c.read);
        if (read) {
            EXPECT_EQ(std::string(block.begin(), block.end()), c.bytes);
        }
        if (c.nullBlock) continue;
        std::string text = "old";
        EXPECT_EQ(ReadWholeFile(path, text, c.limit), c.read);
        if (c.read) {
            EXPECT_EQ(text, c.bytes);
        }
    }
}
