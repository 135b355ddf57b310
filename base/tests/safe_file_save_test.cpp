// Safe whole-file saves, for every writer that saves through the temporary file (with or without the
// push to the disk): the one temporary name per target, a leftover or a planted link replaced, the
// target's permission bits kept, nothing left after a failure, and saves killed at random moments that
// leave the target whole.
#include "base/safe_file_save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "base/object_serialize.h"
#include "base/output_stream.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// An object whose serialised form is its bytes as they are; fails to save when told to.
class CBytesObject : public IObjectSerialize {
public:
    explicit CBytesObject(const std::string& bytes, bool failing = false)
        : m_bytes(bytes), m_failing(failing) {}
    bool SaveTo(CBaseOutputStream& stream) override {
        return stream.Write(m_bytes.data(), static_cast<std::int64_t>(m_bytes.size())) && !m_failing;
    }

private:
    std::string m_bytes;
    bool m_failing;
};

struct Writer {
    const char* name;
    std::function<bool(const std::u16string& path, const std::string& bytes)> save;
};

const Writer kWriters[] = {
    {"SaveBytesToFileSafely",
     [](const std::u16string& path, const std::string& bytes) {
         return SaveBytesToFileSafely(path.c_str(), bytes.data(), static_cast<std::int64_t>(bytes.size()));
     }},
    {"SaveRemadeFileBytes",
     [](const std::u16string& path, const std::string& bytes) {
         return SaveRemadeFileBytes(path.c_str(), bytes.data(), static_cast<std::int64_t>(bytes.size()));
     }},
    {"IObjectSerialize::SaveToFile",
     [](const std::u16string& path, const std::string& bytes) {
         return CBytesObject(bytes).SaveToFile(path.c_str());
     }},
};

unsigned PermissionBits(const fs::path& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : ~0u;
}

std::string Sample(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(seed + k * 7 + k / 251);
    return bytes;
}

}  // namespace

TEST(SafeSave, TheTemporaryFileIsTheTargetsOneName) {
    EXPECT_EQ(std::u16string(SafeSaveTemporaryPath(u"C:\\文档\\a.qprg").GetText()),
              u"C:\\文档\\a.qprg.tmp.~qbak");
}

TEST(SafeSave, EveryWriterReplacesALeftoverTemporaryAndLeavesOnlyTheTarget) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        ScratchFolder folder;
        const std::u16string path = folder.File("doc.bin");
        // A save killed earlier left a larger temporary file behind.
        WriteOsFile(folder.OsFile("doc.bin.tmp.~qbak"), Sample(9000, 'x'));
        WriteOsFile(folder.OsFile("doc.bin"), "old");
        const std::string bytes = Sample(5000, 'a');
        ASSERT_TRUE(writer.save(path, bytes));
        EXPECT_EQ(ReadOsFile(folder.OsFile("doc.bin")), bytes);
        EXPECT_EQ(FileNames(folder.OsFile("")), std::set<std::string>{"doc.bin"});
    }
}

TEST(SafeSave, ALinkPlantedAtTheTemporaryNameIsReplacedNotFollowed) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        ScratchFolder folder;
        fs::create_directories(folder.OsFile("docs"));
        WriteOsFile(folder.OsFile("elsewhere"), "untouched");
        fs::create_symlink(folder.OsFile("elsewhere"), folder.OsFile("docs/doc.bin.tmp.~qbak"));
        ASSERT_TRUE(writer.save(folder.File("docs/doc.bin"), "new"));
        EXPECT_EQ(ReadOsFile(folder.OsFile("elsewhere")), "untouched");
        EXPECT_EQ(ReadOsFile(folder.OsFile("docs/doc.bin")), "new");
        EXPECT_EQ(FileNames(folder.OsFile("docs")), std::set<std::string>{"doc.bin"});
    }
}

TEST(SafeSave, TheSavedFileKeepsTheTargetsPermissionBits) {
    const mode_t mask = umask(022);
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        ScratchFolder folder;
        for (unsigned mode : {0600u, 0640u, 0664u}) {
            WriteOsFile(folder.OsFile("doc.bin"), "old");
            fs::permissions(folder.OsFile("doc.bin"), static_cast<fs::perms>(mode),
                            fs::perm_options::replace);
            // A leftover temporary file of other bits must not pass them on.
            WriteOsFile(folder.OsFile("doc.bin.tmp.~qbak"), "left");
            fs::permissions(folder.OsFile("doc.bin.tmp.~qbak"), fs::perms(0666), fs::perm_options::replace);
            ASSERT_TRUE(writer.save(folder.File("doc.bin"), "new"));
            EXPECT_EQ(PermissionBits(folder.OsFile("doc.bin")), mode) << std::oct << mode;
        }
        // A new target gets the default mode.
        ASSERT_TRUE(writer.save(folder.File("fresh.bin"), "new"));
        EXPECT_EQ(PermissionBits(folder.OsFile("fresh.bin")), 0644u);
    }
    umask(mask);
}

TEST(SafeSave, AFailedSaveKeepsTheOldTargetAndRemovesTheTemporaryFile) {
    ScratchFolder folder;
    const std::u16string path = folder.File("doc.bin");
    WriteOsFile(folder.OsFile("doc.bin"), "old");
    EXPECT_FALSE(CBytesObject(Sample(10000, 'b'), true).SaveToFile(path.c_str()));
    EXPECT_FALSE(SaveBytesToFileSafely(path.c_str(), "x", -1));
    EXPECT_FALSE(SaveRemadeFileBytes(path.c_str(), "x", -1));
    // The target's name is a folder: the rename fails after the temporary file was written.
    fs::create_directories(folder.OsFile("sub/taken"));
    WriteOsFile(folder.OsFile("sub/taken/inside"), "");
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        EXPECT_FALSE(writer.save(folder.File("sub/taken"), "new"));
        EXPECT_FALSE(writer.save(folder.File("no such folder/doc.bin"), "new"));
        EXPECT_FALSE(writer.save(u"", "new"));
    }
    EXPECT_EQ(ReadOsFile(folder.OsFile("doc.bin")), "old");
    EXPECT_EQ(FileNames(folder.OsFile("")), (std::set<std::string>{"doc.bin", "sub"}));
    EXPECT_EQ(FileNames(folder.OsFile("sub")), std::set<std::string>{"taken"});
}

// Saves killed at random moments: a child saves two documents by turns, with each writer, until it is
// killed; after every kill the target is one of the two documents, whole, and at most its temporary
// file lies beside it.
// QUARR_SAFE_SAVE_TRIALS sets the number of trials (30 by default; the full trial is 300).
TEST(SafeSave, SavesKilledAtRandomMomentsLeaveTheTargetWholeAndOneTemporaryFileAtMost) {
    const char* setting = std::getenv("QUARR_SAFE_SAVE_TRIALS");
    const int trials = setting ? std::atoi(setting) : 30;
    ScratchFolder folder;
    const std::u16string path = folder.File("doc.qprg");
    const std::string documents[] = {Sample(1 << 20, 'a'), Sample(3 << 19, 'q')};
    ASSERT_TRUE(SaveBytesToFileSafely(path.c_str(), documents[0].data(), 1 << 20));

    // The time of one save sets the range of the kill moments.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveBytesToFileSafely(path.c_str(), documents[1].data(), 3 << 19));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before)
            .count();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, 2 * saveTime + 1000);
    const std::set<std::string> whole{"doc.qprg"};
    const std::set<std::string> withTemporary{"doc.qprg", "doc.qprg.tmp.~qbak"};
    int killedMidSave = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int turn = trial;; ++turn)
                kWriters[turn % std::size(kWriters)].save(path, documents[turn % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string saved = ReadOsFile(folder.OsFile("doc.qprg"));
        ASSERT_TRUE(saved == documents[0] || saved == documents[1])
            << "trial " << trial << ": " << saved.size();
        const std::set<std::string> names = FileNames(folder.OsFile(""));
        ASSERT_TRUE(names == whole || names == withTemporary) << "trial " << trial << ": " << names.size();
        killedMidSave += names == withTemporary;
    }
    // Nearly every kill comes while a save runs: the trial must have caught some.
    if (trials >= 10) {
        EXPECT_GT(killedMidSave, 0);
    }
    RecordProperty("KilledMidSave", killedMidSave);
}
