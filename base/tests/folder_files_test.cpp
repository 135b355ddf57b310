// Folder trees by stored path: create, delete by mode, copy by mode, list, numbered names; symbolic
// links are never followed.
#include "base/folder_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, because opening an ofstream makes none. The stream is a
// temporary, so the file is flushed and closed when the statement ends, and its size and write
// time are settled before the next call looks at them. An existing file is replaced.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty text, so the tests compare with non-empty contents
// to prove that a file is there.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The functions under test take this stored form of a path, while the checks through
// std::filesystem use OsFile with the same name.
std::u16string Stored(const ScratchFolder& folder, const std::string& name) { return folder.File(name); }

// A tree with files at two depths and a link to a folder outside the tree.
void MakeTree(const ScratchFolder& folder) {
    WriteText(folder.OsFile("tree/a.txt"), "a");
    WriteText(folder.OsFile("tree/b.log"), "b");
    WriteText(folder.OsFile("tree/sub/c.TXT"), "c");
    WriteText(folder.OsFile("outside/keep.txt"), "keep");
    // The link needs the folder "tree" to exist, which the writes above have made. Anything that
    // follows it would reach keep.txt, so that file shows whether a function left the tree.
    fs::create_directory_symlink(folder.OsFile("outside"), folder.OsFile("tree/link"));
}

// Sorted, because a folder's entries come in no fixed order and the expected lists are compared
// whole.
std::vector<std::u16string> Items(const CMTextArray& array) {
    std::vector<std::u16string> items;
    for (std::int64_t i = 0; i < array.GetCount(); ++i) items.emplace_back(array.GetAt(i));
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace

TEST(FolderFiles, CreateFolderTreeMakesEveryMissingParent) {
    ScratchFolder folder;
    EXPECT_TRUE(CreateFolderTree(Stored(folder, "a/b/c/").c_str()));
    EXPECT_TRUE(fs::is_directory(folder.OsFile("a/b/c")));
    EXPECT_TRUE(CreateFolderTree(Stored(folder, "a/b").c_str()));  // already there
    // A bare root or drive has nothing to create and counts as already there, while an empty path
    // is refused.
    for (const char16_t* root : {u"\\", u"C:", u"C:\\"}) EXPECT_TRUE(CreateFolderTree(root));
    EXPECT_FALSE(CreateFolderTree(u""));
    // A plain file in the place of a parent folder makes the creation fail.
    WriteText(folder.OsFile("file"), "x");
    EXPECT_FALSE(CreateFolderTree(Stored(folder, "file/sub").c_str()));
}

TEST(FolderFiles, DeleteByModeNeverFollowsALink) {
    // The flags tell what must be left after each mode. The link has no flag because every mode
    // removes it, even kDeleteFilesOnly, which keeps real sub-folders.
    struct Case {
        int mode;
        bool folderStays, subStays, filesStay;
    } cases[] = {
        {kDeleteFolderAndContents, false, false, false},
        {kDeleteFilesOnly, true, true, false},
        {kDeleteContentsOnly, true, false, false},
    };
    for (const Case& c : cases) {
        // Each mode gets a fresh tree, since the deletion before it has consumed its own.
        ScratchFolder folder;
        MakeTree(folder);
        EXPECT_TRUE(DeleteFolderTree(Stored(folder, "tree/").c_str(), c.mode)) << c.mode;
        EXPECT_EQ(fs::exists(folder.OsFile("tree")), c.folderStays) << c.mode;
        EXPECT_EQ(fs::exists(folder.OsFile("tree/sub")), c.subStays) << c.mode;
        // Joined with "or", so an expected false demands that both files are gone, the one at the
        // top and the one in the sub-folder.
        EXPECT_EQ(fs::exists(folder.OsFile("tree/a.txt")) || fs::exists(folder.OsFile("tree/sub/c.TXT")),
                  c.filesStay);
        // symlink_status looks at the link itself. Plain exists(path) follows it, and would report
        // a leftover link as gone if its target had been deleted.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.OsFile("tree/link")))) << c.mode;
        EXPECT_EQ(ReadText(folder.OsFile("outside/keep.txt")), "keep") << c.mode;
    }
    // Roots, which CreateFolderTree accepts, are refused here together with the empty path.
    for (const char16_t* refused : {u"", u"\\", u"C:\\", u"C:"}) EXPECT_FALSE(DeleteFolderTree(refused, 0));
    // A folder that is not there counts as deleted, so the call succeeds.
    EXPECT_TRUE(DeleteFolderTree(u"\\no\\such\\folder\\quarr", 0));
}

TEST(FolderFiles, CopyFileByModeDecidesWhatToDoWithTheTarget) {
    ScratchFolder folder;
    WriteText(folder.OsFile("src.txt"), "new");
    // The result tells whether the call succeeded, not whether it copied: kCopyKeepExisting with a
    // target present returns true and leaves "old". Both texts are three bytes long, so in the
    // kCopyWhenChanged row the size agrees and the write time is what differs.
    struct Case {
        int mode;
        bool targetExists;
        bool result;
        const char* targetAfter;
    } cases[] = {
        {kCopyOverwrite, true, true, "new"},     {kCopyKeepExisting, true, true, "old"},
        {kCopyKeepExisting, false, true, "new"}, {kCopyFailIfExists, true, false, "old"},
        {kCopyFailIfExists, false, true, "new"}, {kCopyWhenChanged, true, true, "new"},
    };
    for (const Case& c : cases) {
        // Removes what the case before left, so that targetExists alone decides whether there is a
        // target. Removing a missing file is no error.
        fs::remove(folder.OsFile("dst.txt"));
        if (c.targetExists) WriteText(folder.OsFile("dst.txt"), "old");
        EXPECT_EQ(
            CopyFileByMode(Stored(folder, "src.txt").c_str(), Stored(folder, "dst.txt").c_str(), c.mode),
            c.result)
            << c.mode;
        EXPECT_EQ(ReadText(folder.OsFile("dst.txt")), c.targetAfter) << c.mode;
    }
    // Same size and time: mode 2 leaves the target alone.
    EXPECT_TRUE(
        HasSameSizeAndWriteTime(Stored(folder, "src.txt").c_str(), Stored(folder, "dst.txt").c_str()));
    // The last case left a copy that carries the source's write time, as the check above shows.
    // "NEW" has the length of "new" but other contents, so a copy made by mistake would be
    // visible.
    WriteText(folder.OsFile("dst.txt"), "NEW");
    // Writing gave the target a new time, so the source's time is put back to make both size and
    // time agree.
    fs::last_write_time(folder.OsFile("dst.txt"), fs::last_write_time(folder.OsFile("src.txt")));
    EXPECT_TRUE(CopyFileByMode(Stored(folder, "src.txt").c_str(), Stored(folder, "dst.txt").c_str(),
                               kCopyWhenChanged));
    EXPECT_EQ(ReadText(folder.OsFile("dst.txt")), "NEW");

    // One file under two names is not copied onto itself; a missing one fails with ENOENT.
    fs::create_symlink(folder.OsFile("src.txt"), folder.OsFile("alias.txt"));
    // The source is a link to the target. An ordinary overwrite would truncate the very file it is
    // about to read, so the call has to notice the shared file and succeed without writing.
    EXPECT_TRUE(CopyFileByMode(Stored(folder, "alias.txt").c_str(), Stored(folder, "src.txt").c_str(), 0));
    EXPECT_EQ(ReadText(folder.OsFile("src.txt")), "new");
    // Equal names alone must not count as "same file, nothing to do": the source has to exist.
    EXPECT_FALSE(CopyFileByMode(Stored(folder, "gone").c_str(), Stored(folder, "gone").c_str(), 0));
    // Checked straight after the call, before another call can change errno.
    EXPECT_EQ(errno, ENOENT);
    // Names that differ in letter case are two files here.
    EXPECT_TRUE(CopyFileByMode(Stored(folder, "src.txt").c_str(), Stored(folder, "SRC.txt").c_str(), 0));
    EXPECT_EQ(ReadText(folder.OsFile("SRC.txt")), "new");
    EXPECT_FALSE(CopyFileByMode(u"", Stored(folder, "x").c_str(), 0));
}

TEST(FolderFiles, CopyFolderCopiesMatchingEntriesAndLinksAsLinks) {
    ScratchFolder folder;
    MakeTree(folder);
    // The target folder has to exist beforehand: CopyFolder fails on a missing one and does not
    // create it, as the "missing" case shows.
    fs::create_directory(folder.OsFile("copy"));
    ASSERT_TRUE(CopyFolder(Stored(folder, "tree").c_str(), Stored(folder, "copy").c_str(), u"", 0));
    EXPECT_EQ(ReadText(folder.OsFile("copy/sub/c.TXT")), "c");
    EXPECT_TRUE(fs::is_symlink(folder.OsFile("copy/link")));
    // The copied link keeps its target text, so it still points to the original "outside" folder
    // and not to a copy.
    EXPECT_EQ(fs::read_symlink(folder.OsFile("copy/link")), folder.OsFile("outside"));
    EXPECT_FALSE(CopyFolder(Stored(folder, "tree").c_str(), Stored(folder, "missing").c_str(), u"", 0));
    EXPECT_FALSE(fs::exists(folder.OsFile("missing")));

    // A pattern selects files and sub-folders alike, without case.
    fs::create_directory(folder.OsFile("txt"));
    // A sub-folder whose own name matches the pattern, with a file in it that matches too.
    WriteText(folder.OsFile("tree/sub.txt/d.txt"), "d");
    ASSERT_TRUE(CopyFolder(Stored(folder, "tree").c_str(), Stored(folder, "txt").c_str(), u"*.TXT", 0));
    EXPECT_TRUE(fs::exists(folder.OsFile("txt/a.txt")));
    EXPECT_TRUE(fs::exists(folder.OsFile("txt/sub.txt/d.txt")));
    EXPECT_FALSE(fs::exists(folder.OsFile("txt/b.log")));
    // The folder "sub" is skipped although it holds c.TXT: a folder that does not match is not
    // searched for matching files.
    EXPECT_FALSE(fs::exists(folder.OsFile("txt/sub")));

    // Failures are listed, source first, and the walk goes on.
    CMTextArray failures;
    // a.txt and sub.txt/d.txt are in the target from the copy before, so kCopyFailIfExists fails
    // on them. b.log was filtered out then, so it can still be copied now.
    EXPECT_FALSE(CopyFolderFiles(Stored(folder, "tree/").c_str(), Stored(folder, "txt/").c_str(), u"*.*",
                                 kCopyFailIfExists, true, &failures));
    // An assertion, because GetAt(0) below needs an entry.
    ASSERT_GE(failures.GetCount(), 2);
    EXPECT_EQ(std::u16string(failures.GetAt(0)).substr(0, Stored(folder, "tree").size()),
              Stored(folder, "tree"));
    EXPECT_TRUE(fs::exists(folder.OsFile("txt/b.log")));
}

TEST(FolderFiles, ListsFilesByFilterWithoutEnteringLinks) {
    ScratchFolder folder;
    MakeTree(folder);
    CMTextArray all;
    // The four are a.txt, b.log, the link as one entry, and sub/c.TXT. The folder "sub" is not
    // listed itself, nor is keep.txt behind the link.
    EXPECT_EQ(ListFolderFiles(Stored(folder, "tree").c_str(), true, all, nullptr, nullptr), 4);
    EXPECT_EQ(Items(all),
              (std::vector<std::u16string>{Stored(folder, "tree/a.txt"), Stored(folder, "tree/b.log"),
                                           Stored(folder, "tree/link"), Stored(folder, "tree/sub/c.TXT")}));
    CMTextArray top;
    EXPECT_EQ(ListFolderFiles(Stored(folder, "tree/").c_str(), false, top, nullptr, nullptr), 3);
    CMTextArray texts;
    // The extension may be given with or without its dot and is matched without case, so "txt"
    // finds a.txt and sub/c.TXT.
    EXPECT_EQ(ListFolderFilesByExt(Stored(folder, "tree").c_str(), true, u"txt", texts), 2);
    // The result is the array's total, not the number added: two texts from before and one log
    // make 3.
    EXPECT_EQ(ListFolderFilesByExt(Stored(folder, "tree").c_str(), true, u".log", texts), 3);  // appends
    EXPECT_TRUE(TextEndsWithNoCase(nullptr, u"A.TXT", u".txt"));
    EXPECT_TRUE(TextEndsWithNoCase(nullptr, u"a", u""));
    // A text shorter than the ending cannot match, and must not be read before its start.
    EXPECT_FALSE(TextEndsWithNoCase(nullptr, u"t", u".txt"));
}

TEST(FolderFiles, NumberedFileNamesFollowTheHighestNumber) {
    ScratchFolder folder;
    // In the third case 7 is the highest number that counts, giving 8: x9.log has another
    // extension and xa5.txt has a letter before its digit. "report3.log" shows that a number
    // ending the asked name is replaced, giving 4 and not "report31". "a.tar.gz" is split at its
    // first dot, so the number goes before ".tar.gz".
    struct Case {
        std::vector<std::string> present;
        const char* asked;
        const char* expected;
    } cases[] = {
        {{}, "x.txt", "x.txt"},
        {{"x.txt"}, "x.txt", "x1.txt"},
        {{"x.txt", "x7.txt", "X3.txt", "x9.log", "xa5.txt"}, "x.txt", "x8.txt"},
        {{"report3.log"}, "report3.log", "report4.log"},
        {{"a.tar.gz", "a2.tar.gz"}, "a.tar.gz", "a3.tar.gz"},
        {{"n"}, "n", "n1"},
    };
    for (const Case& c : cases) {
        // Files of the case before would raise the number. In the first case nothing is written
        // afterwards, so the folder itself is missing and the name comes back unchanged.
        fs::remove_all(folder.OsFile("n"));
        for (const std::string& name : c.present) WriteText(folder.OsFile("n/" + name), "");
        CWString out;
        EXPECT_EQ(
            std::u16string(MakeNumberedFileName(Stored(folder, std::string("n/") + c.asked).c_str(), out)),
            Stored(folder, std::string("n/") + c.expected));
    }
    CWString out;
    EXPECT_EQ(std::u16string(MakeNumberedFileName(u"", out)), u"");
}

TEST(FolderFiles, SizeTimeExistenceAndModuleFolder) {
    ScratchFolder folder;
    WriteText(folder.OsFile("f"), "12345");
    FILE_SIZE_AND_TIME info{};
    ASSERT_TRUE(GetFileSizeAndTime(Stored(folder, "f").c_str(), info));
    EXPECT_EQ(info.size, 5);
    EXPECT_GT(info.lastWriteTime, 131437148780464467LL);  // after 2017
    EXPECT_FALSE(GetFileSizeAndTime(Stored(folder, "none").c_str(), info));
    EXPECT_TRUE(PathExists(Stored(folder, "f").c_str()));
    EXPECT_TRUE(PathExists((Stored(folder, "") + u"\\").c_str()));
    // The target "none" is never created, so a check that follows the link would answer false.
    fs::create_symlink(folder.OsFile("none"), folder.OsFile("dangling"));
    EXPECT_TRUE(PathExists(Stored(folder, "dangling").c_str()));  // the link itself exists
    EXPECT_FALSE(PathExists(Stored(folder, "none").c_str()));
    EXPECT_FALSE(PathExists(nullptr));

    CWString moduleFolder;
    // A null module stands for the running program, whose path the system gives through
    // /proc/self/exe. The folder is returned in stored form with a closing backslash.
    ASSERT_TRUE(GetModuleFolder(nullptr, moduleFolder));
    EXPECT_EQ(std::u16string(moduleFolder.GetText()),
              FromOsPath(fs::read_symlink("/proc/self/exe").parent_path().string()) + u"\\");
}
