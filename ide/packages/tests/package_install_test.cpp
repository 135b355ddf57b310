// Installing packages: made from a folder and installed with and without password, replacement,
// project type matching, the library manual hook, and an unpack that fails midway.
#include "ide/packages/package_install.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ide/packages/tests/package_test_folder.h"

namespace {

// Stands in for the library manual and records what an install does to it: the number of reloads
// and the path shown last, since a later ShowModuleFile overwrites the earlier one.
class RecordingManual : public ILibraryManualHook {
public:
    int reloads = 0;
    std::u16string shown;
    void ReloadLibraries() override { ++reloads; }
    void ShowModuleFile(const WCHAR* path, const WCHAR*) override { shown = path; }
};

TEST(PackageInstall, MadeAndInstalledWithAndWithoutPassword) {
    for (const std::string password : {"", "安装密码"}) {
        SCOPED_TRACE(password);
        // A new world on each pass, so the prompt, question and error counts below start from
        // nothing and one pass cannot satisfy the other's checks.
        PackageWorld world;
        const fs::path folder = world.ModuleFolder("net_lib");
        const std::u16string package = world.MakePackage(folder, "net_lib", password);
        // The prompter hands out queued answers. Nothing is queued on the pass without a password,
        // where the count of 0 below shows that no prompt came up.
        if (!password.empty()) world.prompter.passwords.push_back(FromOsPath(password));
        RecordingManual manual;
        world.context.manual = &manual;
        // Install returns 1 when installed, 0 when the user cancels and -1 on failure. The
        // assertion stops the test here because later lines index into the recorded questions.
        ASSERT_EQ(world.Install(package), 1)
            << (world.prompter.errors.empty() ? "" : ToOsPath(world.prompter.errors[0].c_str()));
        EXPECT_EQ(FolderFiles(world.Installed("net_lib")), FolderFiles(folder));
        EXPECT_EQ(world.prompter.passwordPrompts, password.empty() ? 0 : 1);
        ASSERT_EQ(world.prompter.asked.size(), 1u);  // the publisher, verified
        // A verified publisher's box has its default on accepting; the self-signed test below
        // expects the opposite.
        EXPECT_FALSE(world.prompter.defaultCancel[0]);
        EXPECT_NE(world.prompter.asked[0].find(u"测试发布者"), std::u16string::npos);
        EXPECT_NE(world.prompter.asked[0].find(u"第一行\n第二行"),
                  std::u16string::npos);  // contract unescaped
        EXPECT_EQ(manual.reloads, 1);
        EXPECT_FALSE(manual.shown.empty());
        // The whole set is compared, so a working folder left beside net_lib would fail the test
        // as well.
        EXPECT_EQ(world.UserFolderNames(), std::set<std::string>{"net_lib"});
        EXPECT_EQ(fs::status(world.Installed("net_lib/net.qgrp")).permissions() & fs::perms::owner_exec,
                  fs::perms::none);
    }
}

TEST(PackageInstall, ReinstallAsksTwiceAndDropsOldFiles) {
    PackageWorld world;
    const fs::path folder = world.ModuleFolder("net_lib");
    ASSERT_EQ(world.Install(world.MakePackage(folder, "net_lib")), 1);
    // Together with the removal of data.bin from the source, this makes the folders differ both
    // ways: one file exists only in the installation, one is gone only from the new package.
    WriteOsFile(world.Installed("net_lib/stale.txt"), "left from before");
    fs::remove(folder / "sub" / "data.bin");
    const std::u16string again = world.MakePackage(folder, "net_lib");
    // Drops the publisher question of the first install, so the size of 2 below counts this
    // install alone.
    world.prompter.asked.clear();
    // Cancelling the replacement leaves everything.
    world.prompter.details = {true, false};
    // The first answer, true, accepts the publisher and the second, false, refuses the
    // replacement, so the install ends as cancelled.
    EXPECT_EQ(world.Install(again), 0);
    EXPECT_TRUE(fs::exists(world.Installed("net_lib/stale.txt")));
    ASSERT_EQ(world.prompter.asked.size(), 2u);
    EXPECT_NE(world.prompter.asked[1].find(u"net_lib"), std::u16string::npos);
    EXPECT_NE(world.prompter.asked[1].find(u"1. ---"), std::u16string::npos);
    // With no answers queued the prompter accepts both questions, and the same package now
    // replaces the old folder.
    world.prompter.details.clear();
    EXPECT_EQ(world.Install(again), 1);
    // Equality covers both differences: stale.txt has to be gone and data.bin must not survive
    // from the first install.
    EXPECT_EQ(FolderFiles(world.Installed("net_lib")), FolderFiles(folder));
    EXPECT_EQ(world.UserFolderNames(), std::set<std::string>{"net_lib"});
    EXPECT_TRUE(world.prompter.errors.empty());
}

TEST(PackageInstall, ProjectTypeVersionsAndOrder) {
    PackageWorld world;
    fs::create_directories(world.scratch.OsFile("plugins/second"));
    // Appended behind the type that PackageWorld registers itself, so that one stays first in the
    // order. The plug-in folder has been created just before.
    world.context.project_types.push_back(
        {CWString(u"tovik.qproject.pc.win.3"), world.PluginFolder("second")});
    const fs::path folder = world.ModuleFolder("m");
    // Version 2: only the second type (version 3) takes it.
    EXPECT_EQ(world.Install(world.MakePackage(folder, "for_two", "", u"tovik.qproject.pc.win.2")), 1);
    // A type takes packages up to its own version: 2 is above the first type's 1 but not above
    // this one's 3, so the files go to the second folder.
    EXPECT_TRUE(fs::exists(world.Installed("for_two", "second")));
    // Version 1: both match, the first registered receives it.
    EXPECT_EQ(world.Install(world.MakePackage(folder, "for_one", "", u"tovik.qproject.pc.win.1")), 1);
    EXPECT_TRUE(fs::exists(world.Installed("for_one")));
    // One type receives the package even when several match; it is not copied to each.
    EXPECT_FALSE(fs::exists(world.Installed("for_one", "second")));
    // Version 4: nobody.
    EXPECT_EQ(world.Install(world.MakePackage(folder, "for_four", "", u"tovik.qproject.pc.win.4")), -1);
    ASSERT_EQ(world.prompter.errors.size(), 1u);
    EXPECT_NE(world.prompter.errors[0].find(u"tovik.qproject.pc.win.4"), std::u16string::npos);
}

TEST(PackageInstall, ManualUntouchedWithoutModules) {
    PackageWorld world;
    const fs::path folder = world.scratch.OsFile("plain");
    fs::create_directories(folder);
    WriteOsFile(folder / "readme.txt", "no modules here");
    // The hook is connected although no call is expected, since a count of 0 would prove nothing
    // without it.
    RecordingManual manual;
    world.context.manual = &manual;
    EXPECT_EQ(world.Install(world.MakePackage(folder, "plain")), 1);
    EXPECT_EQ(manual.reloads, 0);
}

TEST(PackageInstall, PasswordAnswersAndCancels) {
    PackageWorld world;
    const std::u16string package = world.MakePackage(world.ModuleFolder("m"), "pw_lib", "secret");
    // Cancelled prompt: 0 without a box. Empty answer: the check fails, no second prompt.
    EXPECT_EQ(world.Install(package), 0);
    EXPECT_TRUE(world.prompter.errors.empty());
    // A queued empty text is an answer, unlike the empty queue before, which acts as a cancelled
    // prompt. Hence -1 with an error box here and 0 without one there.
    world.prompter.passwords = {u""};
    EXPECT_EQ(world.Install(package), -1);
    // The count runs over both installs, one prompt each, so the failed check did not lead to
    // another try.
    EXPECT_EQ(world.prompter.passwordPrompts, 2);
    EXPECT_EQ(world.prompter.errors.size(), 1u);
    EXPECT_FALSE(fs::exists(world.Installed("pw_lib")));
    // Cancelling the publisher box writes nothing.
    world.prompter.passwords = {u"secret"};
    // The password is right this time, which leaves the refused publisher question as the reason
    // for the 0.
    world.prompter.details = {false};
    EXPECT_EQ(world.Install(package), 0);
    EXPECT_FALSE(fs::exists(world.Installed("pw_lib")));
}

TEST(PackageInstall, SelfSignedCertificateShowsClaimsDefaultingToCancel) {
    PackageWorld world;
    TestCertificateSpec spec;
    spec.signer = &TestPublisher();
    // Has to be in place before MakePackage runs, so that the package carries this certificate.
    WriteOsFile(world.scratch.OsFile("publisher.qcert"), PackageWorld::Bytes(MakeTestCertificate(spec)));
    EXPECT_EQ(world.Install(world.MakePackage(world.ModuleFolder("m"), "claimed")), 1);
    ASSERT_EQ(world.prompter.defaultCancel.size(), 1u);
    EXPECT_TRUE(world.prompter.defaultCancel[0]);
    CRsaKeyPair key;
    ASSERT_TRUE(key.Load(TestPublisher().publicPem.c_str(), false));
    // The expected fingerprint is computed from the publisher's public key, so the box must show
    // the value of the key itself and not just the claimed name.
    EXPECT_NE(world.prompter.asked[0].find(FromOsPath(RsaKeyFingerprint(key.Key()))), std::u16string::npos);
}

TEST(PackageInstall, UnpackFailingMidwayKeepsTheOldFiles) {
    PackageWorld world;
    const fs::path small = world.ModuleFolder("lib");
    ASSERT_EQ(world.Install(world.MakePackage(small, "lib")), 1);
    // Taken before the second install, as the state the failed unpack must leave behind.
    const auto before = FolderFiles(world.Installed("lib"));
    const fs::path big = world.ModuleFolder("lib_big", "v2");
    // 256 KiB is four times the 64 KiB limit set below, so writing this file must break off
    // partway.
    WriteOsFile(big / "large.bin", std::string(256 * 1024, 'L'));
    const std::u16string package = world.MakePackage(big, "lib");
    // The file size limit holds for a whole process, and a lowered hard limit cannot normally be
    // raised again. A child takes it, so the parent and later tests keep theirs.
    const pid_t child = fork();
    if (child == 0) {
        // Files past 64 KiB cannot be written: the unpack fails at large.bin.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
        // process, and the installer gets to run its own failure path.
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips destructors and exit handlers, so the child neither deletes the scratch
        // folder the parent still needs nor reports test results. The expected -1 becomes exit
        // code 0.
        _exit(world.Install(package) == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's objects are a copy, but the disk is shared, so the parent sees what the failed
    // install left there.
    EXPECT_EQ(FolderFiles(world.Installed("lib")), before);
    EXPECT_EQ(world.UserFolderNames(), std::set<std::string>{"lib"});
}

}  // namespace
