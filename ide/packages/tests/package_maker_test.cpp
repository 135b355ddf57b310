// Making packages: parameters, folder walks, parameter files and the build's path through the
// compile-caller slot on another thread.
#include "ide/packages/package_maker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "base/text_property_table.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_folder.h"
#include "ide/packages/tests/package_test_folder.h"
#include "ide/shell/quarr_dev_host.h"
#include "tests/support/env_var.h"

namespace {

TEST(PackageMaker, SubFolderNamesAndIdentifiers) {
    // The names probe the limits: 64 characters pass and 65 do not; a hyphen, a blank or a leading
    // digit is refused, while Chinese characters and an underscore are accepted. An identifier
    // must end in a version number and may have no empty part between its dots.
    const struct {
        std::u16string identifier;
        std::u16string sub;
        bool ok;
    } cases[] = {
        {u"tovik.qproject.pc.win.1", std::u16string(64, u'a'), true},
        {u"tovik.qproject.pc.win.1", std::u16string(65, u'a'), false},
        {u"tovik.qproject.pc.win.1", u"my-module", false},
        {u"tovik.qproject.pc.win.1", u"a b", false},
        {u"tovik.qproject.pc.win.1", u"1abc", false},
        {u"tovik.qproject.pc.win.1", u"模块_1", true},
        {u"tovik.qproject.pc.win", u"lib", false},
        {u"tovik..qproject.1", u"lib", false},
        {u"tovik.qproject.", u"lib", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreValidPackageParams(c.identifier.c_str(), u"\\tmp\\x", c.sub.c_str()), c.ok)
            << ToOsPath(c.sub.c_str()) << " " << ToOsPath(c.identifier.c_str());
}

TEST(PackageMaker, FolderWalks) {
    ScratchFolder scratch;
    const fs::path folder = scratch.OsFile("pack");
    fs::create_directories(folder / "empty");
    // The three files have different lengths, 20, 6 and 19 bytes, so the total below shows that
    // each was counted once.
    WriteOsFile(folder / "NET.QGRP", "upper case extension");
    WriteOsFile(folder / "x.qgrp", "module");
    WriteOsFile(folder / ".qgrp", "five units: counted");
    PACK_FOLDER_COUNTS counts;
    CWString error;
    ASSERT_TRUE(CountPackFolder((scratch.File("pack") + u"\\").c_str(), counts, &error));
    EXPECT_EQ(counts.files, 3);
    // Only the sub-folder "empty" counts; the packed folder itself does not.
    EXPECT_EQ(counts.folders, 1);
    // x.qgrp and .qgrp. A name that is nothing but the extension still counts, while NET.QGRP does
    // not because the comparison is case-sensitive.
    EXPECT_EQ(counts.module_files, 2);
    EXPECT_EQ(counts.total_bytes, 20 + 6 + 19);

    // An empty sub-folder is kept; a missing folder packs as an empty root.
    CQComInstallPackage package;
    ASSERT_TRUE(PackFolderIntoPackage(package, u"a.1", scratch.File("pack").c_str(), u"lib", &error));
    // The three files and the empty sub-folder, as direct children of the root.
    EXPECT_EQ(package.root.children.size(), 4u);
    // The same package object is used again, so an empty root also shows that the children of the
    // previous walk are dropped.
    ASSERT_TRUE(PackFolderIntoPackage(package, u"a.1", scratch.File("missing").c_str(), u"lib", &error));
    EXPECT_TRUE(package.root.children.empty());

    // A link or a special file fails the make, named.
    fs::create_symlink("/etc/passwd", folder / "link");
    // The link's target exists and could be read, so the refusal is about the link itself, which
    // is not followed.
    EXPECT_FALSE(PackFolderIntoPackage(package, u"a.1", scratch.File("pack").c_str(), u"lib", &error));
    EXPECT_NE(std::u16string(error.GetText()).find(u"link"), std::u16string::npos);
    EXPECT_FALSE(CountPackFolder((scratch.File("pack") + u"\\").c_str(), counts, &error));
    // Each bad entry is removed before the next is added, so a failure can only come from the new
    // one.
    fs::remove(folder / "link");
    // Opening a FIFO for reading normally waits for a writer, so the walk has to recognise it by
    // its type before opening it, or the make would hang.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(PackFolderIntoPackage(package, u"a.1", scratch.File("pack").c_str(), u"lib", &error));
    EXPECT_NE(std::u16string(error.GetText()).find(u"fifo"), std::u16string::npos);
    fs::remove(folder / "fifo");
    // A name the installer would refuse is refused while counting.
    WriteOsFile(folder / "nul", "device");
    // "nul" is an ordinary file name here but a reserved device name on Windows, so such a package
    // could not be unpacked there.
    EXPECT_FALSE(CountPackFolder((scratch.File("pack") + u"\\").c_str(), counts, &error));
}

TEST(PackageMaker, ParameterFilesNeverHoldThePassword) {
    ScratchFolder scratch;
    PACKAGE_PARAMS params;
    params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    params.data_path.Assign(u"mods\\net_lib");
    params.cert_file.Assign(u"");
    params.install_package_file.Assign(u"out\\net.qcip");
    // Set so that the writer has something to leave out: the file may say that a password is
    // needed, but not which.
    params.password = "秘密";
    const std::u16string file = scratch.File("net.qcipp");
    ASSERT_TRUE(WritePackageParamFile(file.c_str(), params));
    const std::string text = ReadOsFile(scratch.OsFile("net.qcipp"));
    EXPECT_EQ(text.find("秘密"), std::string::npos);
    EXPECT_NE(text.find("password_required"), std::string::npos);
    PACKAGE_PARAMS read;
    ASSERT_TRUE(ReadPackageParamFile(file.c_str(), read));
    // The flag comes back without the password, which tells the caller to get it from somewhere
    // else.
    EXPECT_TRUE(read.password_required);
    EXPECT_TRUE(read.password.empty());
    // Empty values stay empty instead of being resolved to the parameter file's own folder. The
    // form and the builds give both of them a meaning.
    EXPECT_TRUE(read.install_sub_dir.IsEmpty());
    EXPECT_TRUE(read.cert_file.IsEmpty());
    // Relative paths resolve against the file's folder.
    EXPECT_EQ(std::u16string(read.data_path.GetText()), scratch.File("mods") + u"\\net_lib");
    EXPECT_EQ(std::u16string(read.install_package_file.GetText()), scratch.File("out") + u"\\net.qcip");
    // An older file with the password in it still reads.
    CNotSortedTextPropertyTable old;
    // The property table is filled by hand because WritePackageParamFile no longer puts a password
    // into a file.
    old.GetStore()->Set(u"project_identifier", u"a.1");
    old.GetStore()->Set(u"password", u"old");
    ASSERT_TRUE(old.SaveFile(scratch.File("old.qcipp").c_str()));
    ASSERT_TRUE(ReadPackageParamFile(scratch.File("old.qcipp").c_str(), read));
    EXPECT_EQ(read.password, "old");
}

class ParamFileWorld : public PackageWorld {
public:
    // A parameter file for the module folder; the path of the file.
    std::u16string ParamFile(const std::string& sub, bool password,
                             const std::string& certificate = "publisher.qcert") {
        // Created beside the parameter file, because the relative paths below are resolved against
        // that file's folder.
        ModuleFolder("mods");
        PACKAGE_PARAMS params;
        params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
        params.install_sub_dir.Assign(FromOsPath(sub).c_str());
        params.cert_file.Assign(FromOsPath(certificate).c_str());
        params.data_path.Assign(u"mods");
        // Every parameter file names the same output, so a test that makes a second package
        // removes the first one before checking whether the file exists.
        params.install_package_file.Assign(u"made.qcip");
        // The writer turns this into the password_required mark; the test must supply "pw" itself
        // when the package is made.
        if (password) params.password = "pw";
        const std::u16string file = scratch.File(sub + ".qcipp");
        // A failed write is recorded but the path is still returned, so the caller's own checks
        // fail too.
        EXPECT_TRUE(WritePackageParamFile(file.c_str(), params));
        return file;
    }
};

// The host's compile-caller slot, called as a platform plug-in's build thread calls it.
bool MakeOnWorkerThread(const std::u16string& file, CWString& error) {
    bool made = false;
    std::thread worker([&] { made = MakeQComPackageFromParamFile(file.c_str(), u"", &error); });
    // Waiting here makes it valid to read made and error afterwards, and keeps the captured
    // references alive for as long as the thread runs.
    worker.join();
    return made;
}

TEST(PackageMaker, BuildsMakeFromParameterFiles) {
    ParamFileWorld world;
    CWString error;
    EXPECT_TRUE(MakeOnWorkerThread(world.ParamFile("plain_lib", false), error)) << ToOsPath(error.GetText());
    EXPECT_TRUE(fs::exists(world.scratch.OsFile("made.qcip")));
    EXPECT_EQ(world.Install(world.scratch.File("made.qcip")), 1);
    // Removed so that the checks for made.qcip below speak about the locked package only.
    fs::remove(world.scratch.OsFile("made.qcip"));

    // With a password: only through the environment, and a missing one is named.
    const std::u16string locked = world.ParamFile("locked_lib", true);
    {
        // Limited to this block, so the setting is gone before the real password is given below.
        ScopedEnvVar none(kPackagePasswordVariable, "");
        EXPECT_FALSE(MakeOnWorkerThread(locked, error));
        EXPECT_NE(ToOsPath(error.GetText()).find(kPackagePasswordVariable), std::string::npos);
        EXPECT_FALSE(fs::exists(world.scratch.OsFile("made.qcip")));
    }
    // The parameter file is the same as in the failed make; only the environment has changed.
    ScopedEnvVar given(kPackagePasswordVariable, "pw");
    EXPECT_TRUE(MakeOnWorkerThread(locked, error)) << ToOsPath(error.GetText());
    // The installer asks for the password that came from the environment, which shows that it was
    // really used for the package.
    world.prompter.passwords = {u"pw"};
    EXPECT_EQ(world.Install(world.scratch.File("made.qcip")), 1);
}

// A certificate whose key is encrypted needs the passphrase from the environment: without it the make
// fails with the message that names the variable, and nothing is written.
TEST(PackageMaker, AnEncryptedCertificateWithoutPassphraseIsNamed) {
    ParamFileWorld world;
    CWString error;
    const std::u16string certificate = world.scratch.File("locked.qcert");
    // Used here to get a certificate with an encrypted key at a path of the test's choosing, which
    // the parameter file then names like any other.
    ASSERT_TRUE(CreateDefaultCertificate(certificate.c_str(), "phrase", u"tester", &error))
        << ToOsPath(error.GetText());
    // No package password, so the passphrase is the only secret that can be missing.
    const std::u16string file = world.ParamFile("signed_lib", false, "locked.qcert");
    {
        ScopedEnvVar none(kCertPassphraseVariable, "");
        EXPECT_FALSE(MakeOnWorkerThread(file, error));
        EXPECT_NE(ToOsPath(error.GetText()).find(kCertPassphraseVariable), std::string::npos)
            << ToOsPath(error.GetText());
        // The parameter file holds only "locked.qcert"; the message gives the full path it was
        // resolved to.
        EXPECT_NE(std::u16string(error.GetText()).find(certificate), std::u16string::npos);
        EXPECT_FALSE(fs::exists(world.scratch.OsFile("made.qcip")));
    }
    ScopedEnvVar given(kCertPassphraseVariable, "phrase");
    EXPECT_TRUE(MakeOnWorkerThread(file, error)) << ToOsPath(error.GetText());
    EXPECT_TRUE(fs::exists(world.scratch.OsFile("made.qcip")));
}

// The compile-caller slot of the running IDE, called through its interface from a build thread: the
// default certificate is the user root's, which a build cannot make.
TEST(PackageMaker, HostSlotMakesOnABuildThread) {
    ParamFileWorld world;
    CQuarrDevHost host;
    // The root is given with its closing separator, and must be set before the slot is called
    // because the default certificate's path is built from it.
    host.Folders().userRoot.Assign((world.scratch.File("user") + u"\\").c_str());
    ICompileCallerHelp& slot = host;
    const auto make = [&](const std::u16string& file, CWString& error) {
        BOOL made = 0;
        // The slot returns a BOOL and puts its reason into error instead of showing a box. Both
        // are read only after the join.
        std::thread worker([&] { made = slot.MakePackageFromParamFile(file.c_str(), &error); });
        worker.join();
        return made != 0;
    };
    CWString error;
    // With no certificate named, the slot looks for the default one under the user root. A build
    // has nobody to ask for a new passphrase, so it fails and reports the path it tried.
    EXPECT_FALSE(make(world.ParamFile("lib", false, ""), error));
    EXPECT_NE(std::u16string(error.GetText()).find(world.scratch.File("user") + u"\\certs\\default.qcert"),
              std::u16string::npos);
    // This file names publisher.qcert, which exists, so the password is all that is missing in the
    // next call.
    const std::u16string locked = world.ParamFile("locked_lib", true);
    {
        ScopedEnvVar none(kPackagePasswordVariable, "");
        EXPECT_FALSE(make(locked, error));
    }
    ScopedEnvVar given(kPackagePasswordVariable, "pw");
    ASSERT_TRUE(make(locked, error)) << ToOsPath(error.GetText());
    world.prompter.passwords = {u"pw"};
    EXPECT_EQ(world.Install(world.scratch.File("made.qcip")), 1);
    EXPECT_TRUE(fs::exists(world.Installed("locked_lib") / "net.qgrp"));
}

TEST(PackageMaker, RefusalsWriteNoFile) {
    ParamFileWorld world;
    CWString error;
    // An empty sub-folder name cannot be made from a parameter file.
    EXPECT_FALSE(MakeOnWorkerThread(world.ParamFile("", false), error));
    // A certificate whose private key is not the one it vouches for.
    TestCertificateSpec spec;
    // The certificate keeps its own public key but stores the private key of another pair.
    // Signatures made with it would not verify, so the make has to notice this beforehand.
    spec.storedKey = OtherKeys().privatePem;
    WriteOsFile(world.scratch.OsFile("mismatch.qcert"), PackageWorld::Bytes(MakeTestCertificate(spec)));
    EXPECT_FALSE(MakeOnWorkerThread(world.ParamFile("lib", false, "mismatch.qcert"), error));
    // The default certificate that does not exist cannot be made by a build.
    EXPECT_FALSE(MakeOnWorkerThread(world.ParamFile("lib2", false, ""), error));
    // One check is enough for all three refusals, because nothing in this test removes the file in
    // between.
    EXPECT_FALSE(fs::exists(world.scratch.OsFile("made.qcip")));
}

TEST(PackageMaker, DefaultCertificateIsSelfSignedPrivateAndNeverReplaced) {
    PackageWorld world;
    // The path is only composed here; nothing is created until the next call.
    const CWString path = DefaultCertificatePath((world.scratch.File("root") + u"\\").c_str());
    EXPECT_EQ(std::u16string(path.GetText()), world.scratch.File("root") + u"\\certs\\default.qcert");
    CWString error;
    ASSERT_TRUE(CreateDefaultCertificate(path.GetText(), "口令", u"我", &error)) << ToOsPath(error.GetText());
    const fs::path file = world.scratch.OsFile("root/certs/default.qcert");
    // Compared as a whole: the owner may read and write, group and others have no access, since
    // the file contains a private key.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string bytes = ReadOsFile(file);
    // The PEM label of a key encrypted with a passphrase; an unencrypted key has a different
    // label.
    EXPECT_NE(bytes.find("ENCRYPTED PRIVATE KEY"), std::string::npos);
    // Refused although the passphrase and name are the same: a new key pair would replace the one
    // that earlier packages were signed with.
    EXPECT_FALSE(CreateDefaultCertificate(path.GetText(), "口令", u"我", &error));
    EXPECT_EQ(ReadOsFile(file), bytes);

    // No certificate or output file is set, because MakeQComPackage takes the certificate as an
    // argument and returns the package in memory.
    PACKAGE_PARAMS params;
    params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    params.install_sub_dir.Assign(u"mine");
    params.data_path.Assign(FromOsPath(world.ModuleFolder("m").string()).c_str());
    CMMem package;
    // The passphrase is needed to decrypt the signing key, so a wrong one fails the make.
    EXPECT_FALSE(MakeQComPackage(params, path.GetText(), "wrong", package, &error));
    ASSERT_TRUE(MakeQComPackage(params, path.GetText(), "口令", package, &error))
        << ToOsPath(error.GetText());
    // Install reads from a file, so the package in memory is written out first.
    WriteOsFile(world.scratch.OsFile("mine.qcip"), PackageWorld::Bytes(package));
    EXPECT_EQ(world.Install(world.scratch.File("mine.qcip")), 1);
    // The user's own certificate is vouched for by nobody else, so installing asks with Cancel as
    // the default. at() throws if no question was recorded, where an index would read past the
    // end.
    EXPECT_TRUE(world.prompter.defaultCancel.at(0));  // unverified
}

}  // namespace
