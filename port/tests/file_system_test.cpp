// Files and folders by system path: links are never followed, copies keep the write time, moves never
// replace.
#include "port/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Gives empty text when the file cannot be opened, so a missing file fails the comparison with its
// expected content.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A pipe is neither file, folder nor link; nothing opens it to tell.
TEST(FileSystem, ListsAPipeAsAnotherKind) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo(folder.OsFile("pipe").c_str(), 0600), 0);
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.OsFile("").string(), entries));
    ASSERT_EQ(entries.size(), 1u);
    // Opening a pipe for reading blocks until a writer comes, so the kind has to be found without
    // opening the entry.
    EXPECT_EQ(entries[0].kind, FileKind::Other);
}

TEST(FileSystem, ListsEntriesWithTheKindOfEachEntryItself) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("f.txt")) << "abc";
    fs::create_directory(folder.OsFile("sub"));
    fs::create_directory_symlink(folder.OsFile("sub"), folder.OsFile("link"));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.OsFile("").string(), entries));
    // A folder's entries come in no fixed order; sorted by name they are f.txt, link, sub.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "f.txt");
    EXPECT_EQ(entries[0].kind, FileKind::File);
    // The link points to a folder but is listed as a link, so code that walks a tree by kind does
    // not leave it through links.
    EXPECT_EQ(entries[1].kind, FileKind::Link);
    EXPECT_EQ(entries[2].kind, FileKind::Folder);
    EXPECT_FALSE(ListFolder(folder.OsFile("missing").string(), entries));

    FileStatus status;
    ASSERT_TRUE(GetTargetStatus(folder.OsFile("f.txt").string(), status));
    EXPECT_EQ(status.size, 3);
    // GetLinkStatus describes the link itself and GetTargetStatus what it leads to, so the same
    // path gives Link here and Folder below.
    ASSERT_TRUE(GetLinkStatus(folder.OsFile("link").string(), status));
    EXPECT_EQ(status.kind, FileKind::Link);
    ASSERT_TRUE(GetTargetStatus(folder.OsFile("link").string(), status));
    EXPECT_EQ(status.kind, FileKind::Folder);
}

TEST(FileSystem, CopyKeepsTheWriteTimeAndCopiesALinkAsALink) {
    ScratchFolder folder;
    fs::path source = folder.OsFile("a.txt");
    std::ofstream(source) << "data";
    // Set 30 hours back so that a copy stamped with the current time could not match by chance.
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(30));
    ASSERT_TRUE(CopyFileEntry(source.string(), folder.OsFile("b.txt").string(), true));
    EXPECT_EQ(ReadAll(folder.OsFile("b.txt")), "data");
    FileStatus a, b;
    ASSERT_TRUE(GetLinkStatus(source.string(), a));
    ASSERT_TRUE(GetLinkStatus(folder.OsFile("b.txt").string(), b));
    EXPECT_EQ(a.writeTime, b.writeTime);

    std::ofstream(folder.OsFile("c.txt")) << "old";
    // With true as the last argument an existing target makes the copy fail and stays as it was;
    // with false it is replaced.
    EXPECT_FALSE(CopyFileEntry(source.string(), folder.OsFile("c.txt").string(), true));
    EXPECT_EQ(ReadAll(folder.OsFile("c.txt")), "old");
    EXPECT_TRUE(CopyFileEntry(source.string(), folder.OsFile("c.txt").string(), false));
    EXPECT_EQ(ReadAll(folder.OsFile("c.txt")), "data");

    // A link is copied as a link; a target that is a link is replaced, its file left alone.
    fs::create_symlink("a.txt", folder.OsFile("l"));
    ASSERT_TRUE(CopyFileEntry(folder.OsFile("l").string(), folder.OsFile("l2").string(), true));
    EXPECT_TRUE(fs::is_symlink(folder.OsFile("l2")));
    // The link's text is carried over as written: the relative "a.txt" is not resolved to a full
    // path.
    EXPECT_EQ(fs::read_symlink(folder.OsFile("l2")), "a.txt");
    std::ofstream(folder.OsFile("victim")) << "keep";
    fs::create_symlink(folder.OsFile("victim"), folder.OsFile("trap"));
    // Writing straight to the target's path would go through the link and overwrite victim. The
    // link's own entry has to be replaced, which leaves a plain file under the name trap.
    ASSERT_TRUE(CopyFileEntry(source.string(), folder.OsFile("trap").string(), false));
    EXPECT_EQ(ReadAll(folder.OsFile("victim")), "keep");
    EXPECT_FALSE(fs::is_symlink(folder.OsFile("trap")));

    EXPECT_FALSE(CopyFileEntry(folder.OsFile("missing").string(), folder.OsFile("x").string(), false));
    fs::path leftovers = folder.OsFile("");
    // By now copies have both succeeded and failed in this folder, and neither outcome may leave
    // behind a file with ".copy" in its name.
    for (auto& entry : fs::directory_iterator(leftovers))
        EXPECT_EQ(entry.path().filename().string().find(".copy"), std::string::npos);
}

TEST(FileSystem, MoveNeverReplacesAndRemovalTakesTheLinkOnly) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("a")) << "a";
    std::ofstream(folder.OsFile("b")) << "b";
    EXPECT_FALSE(MoveWithoutReplacing(folder.OsFile("a").string(), folder.OsFile("b").string()));
    // Checked directly after the failed move, before a later call can change errno. A plain rename
    // would have replaced b without an error.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadAll(folder.OsFile("b")), "b");
    EXPECT_TRUE(MoveWithoutReplacing(folder.OsFile("a").string(), folder.OsFile("c").string()));
    EXPECT_EQ(ReadAll(folder.OsFile("c")), "a");

    fs::create_symlink(folder.OsFile("c"), folder.OsFile("l"));
    EXPECT_TRUE(RemoveFileEntry(folder.OsFile("l").string()));
    // exists follows links, but c is the real file here, so this shows that removing the link left
    // its target in place.
    EXPECT_TRUE(fs::exists(folder.OsFile("c")));
    EXPECT_EQ(GetRealPath(folder.OsFile("c").string()), fs::canonical(folder.OsFile("c")).string());
    // An empty string stands for a path that cannot be resolved.
    EXPECT_EQ(GetRealPath(folder.OsFile("missing").string()), "");

    EXPECT_EQ(CreateOneFolder(folder.OsFile("d").string()), CreateFolderResult::Created);
    EXPECT_EQ(CreateOneFolder(folder.OsFile("d").string()), CreateFolderResult::AlreadyExists);
    // Neither x nor x/y exists. One call makes one level, so the missing parent is reported and
    // not created.
    EXPECT_EQ(CreateOneFolder(folder.OsFile("x/y").string()), CreateFolderResult::ParentMissing);
    EXPECT_TRUE(RemoveEmptyFolder(folder.OsFile("d").string()));
}
