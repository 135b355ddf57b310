// Saves with numbered backups: the refusals before anything is written, unchanged content that keeps the
// file's time, the numbering and the trimming of backups, backup names and folders under a root,
// symbolic-link targets, and saves killed at random moments.
#include "base/file_backup_save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Passes the size explicitly and supplies a throwaway list when the caller does not care about
// notices, since SaveFileWithBackups needs a list to write to.
BackupSaveResult Save(const std::u16string& path, const std::string& bytes, const CBackupSaveOptions& options,
                      std::vector<CBackupSaveNotice>* notices = nullptr) {
    std::vector<CBackupSaveNotice> ignored;
    return SaveFileWithBackups(path.c_str(), bytes.data(), static_cast<std::int64_t>(bytes.size()), true,
                               options, notices ? *notices : ignored);
}

}  // namespace

TEST(FileBackupSave, RefusesBeforeWritingAnything) {
    ScratchFolder folder;
    WriteOsFile(folder.OsFile("locked.q"), "old");
    fs::permissions(folder.OsFile("locked.q"), fs::perms::owner_read, fs::perm_options::replace);
    // The options are the number of backups to keep and the backup root; a null root keeps backups
    // beside the saved file.
    const CBackupSaveOptions options{3, nullptr};
    EXPECT_EQ(Save(u"", "x", options), BackupSaveResult::kEmptyPath);
    EXPECT_EQ(Save(folder.File("locked.q"), "new", options), BackupSaveResult::kReadOnly);
    // A backup name is built from title, number, mark and extension, as in a_1.~qbak.q, so a path
    // without an extension is refused.
    EXPECT_EQ(Save(folder.File("no_extension"), "new", options), BackupSaveResult::kNoExtension);
    EXPECT_EQ(ReadOsFile(folder.OsFile("locked.q")), "old");
    // The listing shows that the refused saves left no new target, backup or temporary file
    // behind.
    EXPECT_EQ(FileNames(folder.OsFile("")), std::set<std::string>{"locked.q"});
}

TEST(FileBackupSave, UnchangedBytesLeaveTheFileItsTimeAndItsBackupsAlone) {
    ScratchFolder folder;
    const CBackupSaveOptions options{3, nullptr};
    // The first save has no old content to keep, so it makes no backup and the folder holds a.q
    // alone.
    ASSERT_EQ(Save(folder.File("a.q"), "same", options), BackupSaveResult::kSaved);
    // Moves the file's time an hour back. Without that, a rewrite within the same clock step could
    // go unnoticed.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder.OsFile("a.q"), old);
    EXPECT_EQ(Save(folder.File("a.q"), "same", options), BackupSaveResult::kUnchanged);
    EXPECT_EQ(fs::last_write_time(folder.OsFile("a.q")), old);
    EXPECT_EQ(FileNames(folder.OsFile("")), std::set<std::string>{"a.q"});
}

TEST(FileBackupSave, KeepsTheNewestBackupsAndNumbersOnFromTheLargest) {
    // A new backup takes the largest number present plus one, then the lowest numbers go until
    // count are left: with 1, 2 and 5 and a count of 3, number 6 is made and 1 is removed. a_07
    // counts as 7, so the next is a_8. Mark and extension match in either case. A count of 0 makes
    // no backup and trims none. Names that do not fit the pattern neither raise the number nor get
    // removed.
    struct Case {
        const char* what;
        std::int32_t count;
        std::set<std::string> before;  // backups present beside a.q
        // Lists the backups only; a.q itself is added before the comparison.
        std::set<std::string> after;
    } cases[] = {
        {"first backup", 3, {}, {"a_1.~qbak.q"}},
        {"1, 2 and 5 with count 3",
         3,
         {"a_1.~qbak.q", "a_2.~qbak.q", "a_5.~qbak.q"},
         {"a_2.~qbak.q", "a_5.~qbak.q", "a_6.~qbak.q"}},
        {"leading zero", 3, {"a_07.~qbak.q"}, {"a_07.~qbak.q", "a_8.~qbak.q"}},
        {"no backups asked", 0, {"a_1.~qbak.q"}, {"a_1.~qbak.q"}},
        {"count 1 keeps only the new one", 1, {"a_3.~qbak.q", "a_4.~qbak.q"}, {"a_5.~qbak.q"}},
        {"case of mark and extension", 2, {"A_4.~QBAK.Q"}, {"A_4.~QBAK.Q", "a_5.~qbak.q"}},
        {"not backups of a.q",
         2,
         {"a_x.~qbak.q", "a_1.~qbak.qq", "a_.~qbak.q", "ab_9.~qbak.q"},
         {"a_x.~qbak.q", "a_1.~qbak.qq", "a_.~qbak.q", "ab_9.~qbak.q", "a_1.~qbak.q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, because leftover backups would shift the numbers of the
        // next one.
        ScratchFolder folder;
        WriteOsFile(folder.OsFile("a.q"), "old");
        // Each earlier backup holds its own name as content, so it cannot be mistaken for a copy
        // of a.q, which holds "old".
        for (const std::string& name : c.before) WriteOsFile(folder.OsFile(name), name);
        ASSERT_EQ(Save(folder.File("a.q"), "new", {c.count, nullptr}), BackupSaveResult::kSaved);
        std::set<std::string> expected = c.after;
        expected.insert("a.q");
        EXPECT_EQ(FileNames(folder.OsFile("")), expected);
        EXPECT_EQ(ReadOsFile(folder.OsFile("a.q")), "new");
        for (const std::string& name : c.after) {
            // A name that was not there before is the backup just made, and it must hold what a.q
            // contained before the save.
            if (!c.before.count(name)) {
                EXPECT_EQ(ReadOsFile(folder.OsFile(name)), "old") << name;
            }
        }
    }
}

TEST(FileBackupSave, BackupNamesRunToTheLastDotSoSeriesStayApart) {
    // The title normally ends at the last dot, so order.main.q keeps "order.main". The ending
    // .9.png is kept whole as an extension, which leaves "icon" as the title. Dots in folder names
    // do not count.
    struct Case {
        const char16_t* path;
        const char16_t* title;
        const char16_t* extension;
    } cases[] = {
        {u"\\d\\order.main.q", u"order.main", u".q"},
        {u"\\d\\icon.9.png", u"icon", u".9.png"},
        {u"\\d.x\\a.q", u"a", u".q"},
    };
    for (const Case& c : cases) {
        CWString title, extension;
        ASSERT_TRUE(GetBackupNameParts(c.path, title, extension));
        EXPECT_EQ(std::u16string(title.GetText()), c.title);
        EXPECT_EQ(std::u16string(extension.GetText()), c.extension);
    }
    CWString title, extension;
    // The only dot belongs to the folder d.x, so the file name has no extension and there are no
    // parts to return.
    EXPECT_FALSE(GetBackupNameParts(u"\\d.x\\plain", title, extension));
    EXPECT_EQ(GetBackupNumber(u"a.b_3.~qbak.q", u"a.b", u".q"), 3);
    // The whole title has to match; -1 means that the name is no backup of this file.
    EXPECT_EQ(GetBackupNumber(u"a.c_3.~qbak.q", u"a.b", u".q"), -1);

    ScratchFolder folder;
    WriteOsFile(folder.OsFile("a.b.q"), "b");
    WriteOsFile(folder.OsFile("a.c.q"), "c");
    // Both files must start their own series at 1. If titles were cut at the first dot, both would
    // share the series of "a", and one file's saves would number and trim the other's backups.
    ASSERT_EQ(Save(folder.File("a.b.q"), "b2", {2, nullptr}), BackupSaveResult::kSaved);
    ASSERT_EQ(Save(folder.File("a.c.q"), "c2", {2, nullptr}), BackupSaveResult::kSaved);
    EXPECT_EQ(ReadOsFile(folder.OsFile("a.b_1.~qbak.q")), "b");
    EXPECT_EQ(ReadOsFile(folder.OsFile("a.c_1.~qbak.q")), "c");
}

TEST(FileBackupSave, ABackupRootMirrorsTheTargetsFolder) {
    ScratchFolder folder;
    const std::u16string root = folder.File("bak");
    fs::create_directories(folder.OsFile("work/prj"));
    WriteOsFile(folder.OsFile("work/prj/a.q"), "old");
    std::vector<CBackupSaveNotice> notices;
    ASSERT_EQ(Save(folder.File("work/prj/a.q"), "new", {3, root.c_str()}, &notices),
              BackupSaveResult::kSaved);
    EXPECT_TRUE(notices.empty());
    // The mirror of /tmp/.../work/prj/ is <root>/tmp/.../work/prj/.
    const fs::path mirror = folder.OsFile("bak") / folder.OsFile("work/prj").relative_path();
    EXPECT_EQ(ReadOsFile(mirror / "a_1.~qbak.q"), "old");

    // A folder already under the root keeps its backups beside its files.
    fs::create_directories(folder.OsFile("bak/x"));
    WriteOsFile(folder.OsFile("bak/x/b.q"), "old");
    // This time the root ends in a backslash, unlike in the save above; both spellings must be
    // recognised as the same folder.
    ASSERT_EQ(Save(folder.File("bak/x/b.q"), "new", {3, (root + u"\\").c_str()}), BackupSaveResult::kSaved);
    EXPECT_EQ(ReadOsFile(folder.OsFile("bak/x/b_1.~qbak.q")), "old");

    // Roots that cannot be used. Each must give exactly one notice, while the save succeeds and
    // the backup goes beside the file instead.
    struct Case {
        const char16_t* root;
        CBackupSaveNotice::Kind kind;
    } fallbacks[] = {
        {u"relative\\bak", CBackupSaveNotice::kBackupRootNotAbsolute},
        {u"\\proc\\no-such-place", CBackupSaveNotice::kBackupFolderNotMade},
    };
    for (const Case& c : fallbacks) {
        notices.clear();
        // The content has to change on every turn, since equal bytes would return kUnchanged and
        // make no backup.
        const std::string content = c.kind == CBackupSaveNotice::kBackupRootNotAbsolute ? "v1" : "v2";
        ASSERT_EQ(Save(folder.File("work/prj/a.q"), content, {3, c.root}, &notices),
                  BackupSaveResult::kSaved);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, c.kind);
    }
    // The two backups come from the two fallback saves. The first save's backup went to the mirror
    // folder, so numbering beside the file starts at 1.
    EXPECT_EQ(FileNames(folder.OsFile("work/prj")),
              (std::set<std::string>{"a.q", "a_1.~qbak.q", "a_2.~qbak.q"}));
}

TEST(FileBackupSave, ALinkedTargetIsSavedIntoTheFileItNamesWithItsMode) {
    ScratchFolder folder;
    fs::create_directories(folder.OsFile("real"));
    WriteOsFile(folder.OsFile("real/a.q"), "old");
    // An uncommon mode, so that the check below notices if the saved file merely gets default
    // permissions.
    fs::permissions(folder.OsFile("real/a.q"), fs::perms(0640), fs::perm_options::replace);
    fs::create_symlink(folder.OsFile("real/a.q"), folder.OsFile("link.q"));
    ASSERT_EQ(Save(folder.File("link.q"), "new", {2, nullptr}), BackupSaveResult::kSaved);
    // Replacing the path that was passed in would turn the link into a plain file and leave
    // real/a.q with the old content. The save has to follow the link first, and the backup then
    // lands in the real folder, not beside the link.
    EXPECT_TRUE(fs::is_symlink(folder.OsFile("link.q")));
    EXPECT_EQ(ReadOsFile(folder.OsFile("real/a.q")), "new");
    EXPECT_EQ(ReadOsFile(folder.OsFile("real/a_1.~qbak.q")), "old");
    EXPECT_EQ(fs::status(folder.OsFile("real/a.q")).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(FileNames(folder.OsFile("real")), (std::set<std::string>{"a.q", "a_1.~qbak.q"}));
}

// A backup root on another file system cannot take a link: the backup is a copy with the old file's mode.
TEST(FileBackupSave, ABackupRootOnAnotherFileSystemGetsACopy) {
    ScratchFolder folder;
    struct stat here, shm;
    // Two paths lie on different file systems when their st_dev values differ. If they share one,
    // a hard link would work and the copy would go untested, so the test is skipped.
    if (stat(folder.OsFile("").c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // A folder of this test's own below /dev/shm, removed at the end.
    const fs::path root = fs::path("/dev/shm") / ("quarr_backup_test_" + std::to_string(getpid()));
    // The process id keeps parallel runs apart. The folder must not exist yet, because everything
    // under root is deleted at the end.
    ASSERT_FALSE(fs::exists(root));
    WriteOsFile(folder.OsFile("a.q"), "old");
    fs::permissions(folder.OsFile("a.q"), fs::perms(0640), fs::perm_options::replace);
    std::vector<CBackupSaveNotice> notices;
    // Kept in a variable because the options hold only a pointer to its text.
    const std::u16string stored = FromOsPath(root.string());
    // From here on the checks are EXPECT, not ASSERT, so a failure does not return early and skip
    // the removal of root.
    EXPECT_EQ(Save(folder.File("a.q"), "new", {3, stored.c_str()}, &notices), BackupSaveResult::kSaved);
    EXPECT_TRUE(notices.empty());
    // relative_path() drops the leading slash. Without it, joining an absolute path with / would
    // discard root and name the scratch folder itself.
    const fs::path backup = root / folder.OsFile("").relative_path() / "a_1.~qbak.q";
    EXPECT_EQ(ReadOsFile(backup), "old");
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::all, fs::perms(0640));
    fs::remove_all(root);  // root names the test's own folder: never /dev/shm itself
}

TEST(FileBackupSave, AFailedBackupIsANoticeAndTheSaveGoesOn) {
    ScratchFolder folder;
    WriteOsFile(folder.OsFile("a.q"), "old");
    // A folder holds the name the next backup would take.
    fs::create_directories(folder.OsFile("a_1.~qbak.q"));
    std::vector<CBackupSaveNotice> notices;
    // The folder does not count as backup number 1; if it did, the save would move on to number 2
    // and succeed without a notice.
    EXPECT_EQ(Save(folder.File("a.q"), "new", {3, nullptr}, &notices), BackupSaveResult::kSaved);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CBackupSaveNotice::kBackupNotMade);
    EXPECT_EQ(ReadOsFile(folder.OsFile("a.q")), "new");
}

// Saves with backups killed at random moments: after every kill the target holds all of the old or all
// of the new content. QUARR_BACKUP_SAVE_TRIALS sets the number of trials (1,000 by default).
TEST(FileBackupSave, SavesKilledAtRandomMomentsLeaveTheTargetWhole) {
    const char* setting = std::getenv("QUARR_BACKUP_SAVE_TRIALS");
    // A setting that atoi cannot read as a number gives 0, and then the loop does not run at all.
    const int trials = setting ? std::atoi(setting) : 1000;
    ScratchFolder folder;
    const std::u16string path = folder.File("doc.q");
    // The two contents differ in length (49,152 and 81,920 bytes) and in letters, so a cut or
    // mixed file equals neither.
    std::string documents[2] = {std::string(48 << 10, 'a'), std::string(80 << 10, 'b')};
    // Puts a 'c' at every 97th byte. As 97 does not divide the usual block sizes, a block written
    // at the wrong place would not match.
    for (std::size_t k = 0; k < documents[1].size(); k += 97) documents[1][k] = 'c';
    const CBackupSaveOptions options{3, nullptr};
    ASSERT_EQ(Save(path, documents[0], options), BackupSaveResult::kSaved);
    // Times the second save, because it replaces an existing file and makes a backup, as the saves
    // in the child do.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(Save(path, documents[1], options), BackupSaveResult::kSaved);
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before)
            .count();
    std::mt19937 random(std::random_device{}());
    // Spreads the kill over about two saves: with a measured 500 microseconds the delay is 0 to
    // 1,200. The extra 200 keeps the range useful when a save is very quick.
    std::uniform_int_distribution<long> moment(0, 2 * saveTime + 200);
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the test's own code or
            // delete the scratch folder. Starting at trial varies which content is written first,
            // and alternating keeps the saves from ending as unchanged.
            for (int turn = trial;; ++turn) Save(path, documents[turn % 2], options);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up.
        kill(child, SIGKILL);
        // Waits until the child is really gone; otherwise it could still be saving while the file
        // is read.
        waitpid(child, nullptr, 0);
        const std::string saved = ReadOsFile(folder.OsFile("doc.q"));
        // Compares inside ASSERT_TRUE and reports the size, so a failure does not print whole
        // documents.
        ASSERT_TRUE(saved == documents[0] || saved == documents[1])
            << "trial " << trial << ": " << saved.size();
    }
}
