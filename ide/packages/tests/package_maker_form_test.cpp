// The package maker dialog's logic without its window: the checks of Generate and of saving
// parameters, the summary, the default certificate made on first use, and parameter files loaded back.
#include "ide/packages/package_maker_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "ide/packages/tests/package_test_folder.h"
#include "ide/shell/ide_messages.h"

namespace {

// A form filled with valid input on top of the package world. Tests spoil or change single fields,
// so a refusal can be traced to that one change. The form is a member and the prompter belongs to
// the base class, which is built first and destroyed last.
class MakerWorld : public PackageWorld {
public:
    MakerWorld() : form(Types(), prompter, DefaultCertificate().c_str()) {
        // ModuleFolder creates the folder on disk and returns its path, so the form's folder
        // checks pass from the start.
        fields().data_path.Assign(FromOsPath(ModuleFolder("mods/net_lib").string()).c_str());
        fields().cert_file.Assign(scratch.File("publisher.qcert").c_str());
        fields().install_package_file.Assign(scratch.File("net.qcip").c_str());
    }

    // The position in this list is what the form's project_type field holds: 0 for the first, 1
    // for the second. Both are version 1, which the tests of loaded types rely on.
    std::vector<PACKAGE_PROJECT_TYPE> Types() const {
        std::vector<PACKAGE_PROJECT_TYPE> types;
        types.push_back({CWString(u"tovik.qproject.pc.win.1"), PluginFolder("qprj_win"), CWString(u"视窗")});
        types.push_back(
            {CWString(u"tovik.qproject.pc.server.1"), PluginFolder("qprj_srv"), CWString(u"服务器")});
        return types;
    }
    // The form gets this path without the file being there; the first Generate with an empty
    // certificate field makes it.
    std::u16string DefaultCertificate() const { return scratch.File("root") + u"\\certs\\default.qcert"; }
    PACKAGE_MAKER_FIELDS& fields() { return form.fields; }
    // Generate returns None for a cancelled or failed make too, so tests look for the file to
    // learn whether a package came out.
    bool PackageWritten() const { return fs::exists(scratch.OsFile("net.qcip")); }
    // The newest box, or an empty text when none was shown, so a failure message can print it
    // without a check.
    std::u16string LastError() const { return prompter.errors.empty() ? u"" : prompter.errors.back(); }

    CPackageMakerForm form;
};

TEST(PackageMaker, DefaultSubFolderIsTheFolderName) {
    // Trailing separators are dropped, also when there are several: the third case ends in two and
    // still gives "my lib". The blank stays, because this function only proposes a name; Generate
    // checks it later.
    const struct {
        const char16_t* folder;
        const char16_t* name;
    } cases[] = {
        {u"D:\\mods\\net_lib\\", u"net_lib"},
        {u"D:\\mods\\net_lib", u"net_lib"},
        {u"\\home\\u\\my lib\\\\", u"my lib"},
        {u"net_lib", u"net_lib"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(DefaultInstallSubDir(c.folder).GetText()), c.name) << ToOsPath(c.folder);
}

// Each refusal names its field and writes nothing; the order follows the dialog's checks.
TEST(PackageMaker, GenerateRefusals) {
    // Each case spoils one valid form and lists the field Generate must return and the message its
    // box must use. Index 2 is the first one past the two types of MakerWorld.
    const struct {
        const char* what;
        std::function<void(MakerWorld&)> spoil;
        PackageMakerField field;
        int message;
    } cases[] = {
        {"no type", [](MakerWorld& w) { w.fields().project_type = -1; }, PackageMakerField::ProjectType,
         kMsgPkgChooseType},
        {"type past the list", [](MakerWorld& w) { w.fields().project_type = 2; },
         PackageMakerField::ProjectType, kMsgPkgChooseType},
        {"no folder", [](MakerWorld& w) { w.fields().data_path.Free(); }, PackageMakerField::Folder,
         kMsgPkgNoFolder},
        {"missing folder",
         [](MakerWorld& w) { w.fields().data_path.Assign(w.scratch.File("absent").c_str()); },
         PackageMakerField::Folder, kMsgPkgNoFolder},
        {"no package file", [](MakerWorld& w) { w.fields().install_package_file.Free(); },
         PackageMakerField::PackageFile, kMsgPkgNoPackageFile},
        {"passwords differ",
         [](MakerWorld& w) {
             // Two things are wrong in this case, the passwords and a folder without modules.
             // Expecting the password message pins down that this check comes before the modules
             // are counted.
             w.fields().password.Assign(u"a");
             w.fields().password_again.Assign(u"b");
             // A folder without modules: counting it would be refused for another reason.
             fs::create_directories(w.scratch.OsFile("empty"));
             w.fields().data_path.Assign(w.scratch.File("empty").c_str());
         },
         PackageMakerField::Password, kMsgPkgPasswordsDiffer},
        {"bad sub-folder", [](MakerWorld& w) { w.fields().install_sub_dir.Assign(u"a b"); },
         PackageMakerField::SubDir, kMsgPkgBadSubDir},
        {"missing certificate",
         [](MakerWorld& w) { w.fields().cert_file.Assign(w.scratch.File("none.qcert").c_str()); },
         PackageMakerField::Certificate, kMsgPkgNoCertificate},
    };
    for (const auto& c : cases) {
        // A new world per case, since the spoiled fields and the recorded errors would carry over
        // into the next.
        MakerWorld world;
        c.spoil(world);
        EXPECT_EQ(world.form.Generate(), c.field) << c.what;
        // Exactly one box: the checks stop at the first refusal and do not list everything that is
        // wrong.
        ASSERT_EQ(world.prompter.errors.size(), 1u) << c.what;
        // The message's text after its last placeholder ends the box's text.
        const std::u16string text = GetIdeMessageText(c.message);
        // The box has its placeholders filled in, so only the text behind the last one can be
        // compared as it stands. A message "A %s b" leaves " b"; the 2 skips the placeholder
        // itself, and a message without one is compared whole.
        const std::size_t placeholder = text.rfind(u"%s");
        const std::u16string tail = placeholder == std::u16string::npos ? text : text.substr(placeholder + 2);
        EXPECT_TRUE(world.LastError().ends_with(tail)) << c.what;
        // The summary is the first question Generate asks, so an empty list shows that the refusal
        // came before it.
        EXPECT_TRUE(world.prompter.asked.empty()) << c.what;  // no summary
        EXPECT_FALSE(world.PackageWritten()) << c.what;
    }
}

TEST(PackageMaker, FolderWithoutModuleFileOrWithABlankInItsName) {
    MakerWorld world;
    // Only NET.QGRP: an upper-case extension is no module definition file.
    const fs::path upper = world.scratch.OsFile("upper");
    fs::create_directories(upper);
    WriteOsFile(upper / "NET.QGRP", "name = net\n");
    world.fields().data_path.Assign(world.scratch.File("upper").c_str());
    // The folder exists and holds a file, so the refusal is about the missing module definition
    // and the box names the folder.
    EXPECT_EQ(world.form.Generate(), PackageMakerField::Folder);
    EXPECT_NE(world.LastError().find(u"upper"), std::u16string::npos);

    // The folder's own name, taken for an empty sub-folder name, must be a name.
    world.ModuleFolder("mods/my lib");
    // This folder has modules and passes the earlier check. The sub-folder field is empty, so "my
    // lib" is taken from the path and its blank is refused; the returned field is still SubDir,
    // where the user can type another name.
    world.fields().data_path.Assign(world.scratch.File("mods/my lib").c_str());
    EXPECT_EQ(world.form.Generate(), PackageMakerField::SubDir);
    EXPECT_NE(world.LastError().find(u"my lib"), std::u16string::npos);
    EXPECT_FALSE(world.PackageWritten());
}

TEST(PackageMaker, GenerateShowsTheSummaryAndMakesAnInstallablePackage) {
    MakerWorld world;
    // The summary's second button stops before anything is written.
    world.prompter.details = {false};
    // None means that no field needs correcting. It is returned after a cancelled summary as well,
    // so it does not say that a package was made.
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    EXPECT_FALSE(world.PackageWritten());
    ASSERT_EQ(world.prompter.asked.size(), 1u);
    // A reference into the prompter's list: read it before the next Generate, which adds another
    // question and may move the strings.
    const std::u16string& summary = world.prompter.asked[0];
    // The summary gives the type by its display name, not its identifier, and the totals of the
    // folder walk: 4 files, 2 folders, 2 module definition files.
    const std::vector<std::u16string> parts = {u"视窗",      u"net_lib",   u"publisher.qcert",  u"net.qcip",
                                               u"文件数: 4", u"目录数: 2", u"模块定义文件数: 2"};
    for (const std::u16string& part : parts)
        EXPECT_NE(summary.find(part), std::u16string::npos) << ToOsPath(part.c_str());
    EXPECT_NE(summary.find(GetIdeMessageText(kMsgPkgNoPassword)), std::u16string::npos);

    // Confirmed: made under the folder's name, and the dialog's form stays for the next package.
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    // The one queued refusal is used up, so this second summary was accepted.
    ASSERT_TRUE(world.PackageWritten()) << ToOsPath(world.LastError().c_str());
    EXPECT_EQ(world.Install(world.scratch.File("net.qcip")), 1);
    EXPECT_EQ(world.prompter.passwordPrompts, 0);
    // The sub-folder field was left empty, so the package installs under net_lib, the last part of
    // the folder's path.
    EXPECT_EQ(FolderFiles(world.Installed("net_lib")), FolderFiles(world.scratch.OsFile("mods/net_lib")));
    EXPECT_FALSE(world.fields().data_path.IsEmpty());
}

TEST(PackageMaker, GenerateWithAPassword) {
    MakerWorld world;
    world.fields().password.Assign(u"密码");
    world.fields().password_again.Assign(u"密码");
    // A typed name takes precedence over the folder's: the source is still net_lib, but the files
    // are installed under "locked".
    world.fields().install_sub_dir.Assign(u"locked");
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    ASSERT_TRUE(world.PackageWritten());
    // The summary is question 0 because Install, which asks about the publisher, runs later.
    EXPECT_NE(world.prompter.asked[0].find(GetIdeMessageText(kMsgPkgHasPassword)), std::u16string::npos);
    // The same text as typed into the form must open the package.
    world.prompter.passwords = {u"密码"};
    EXPECT_EQ(world.Install(world.scratch.File("net.qcip")), 1);
    EXPECT_TRUE(fs::exists(world.Installed("locked") / "net.qgrp"));
}

TEST(PackageMaker, DefaultCertificateIsMadeOnFirstUse) {
    MakerWorld world;
    // An empty certificate field selects the default certificate, while a named file that does not
    // exist is refused.
    world.fields().cert_file.Free();
    const fs::path certificate = world.scratch.OsFile("root/certs/default.qcert");
    // Two different passphrases: refused, no certificate and no package.
    world.prompter.passwords = {u"one", u"two"};
    // Making the certificate asks for the passphrase twice. The pair differs, so Generate stops
    // before writing and points at the certificate field.
    EXPECT_EQ(world.form.Generate(), PackageMakerField::Certificate);
    EXPECT_EQ(world.LastError(), GetIdeMessageText(kMsgPkgPassphrasesDiffer));
    EXPECT_FALSE(fs::exists(certificate));
    // Cancelling the second prompt makes nothing either.
    world.prompter.passwords = {u"one"};
    // The second prompt finds the queue empty, which counts as cancelling. The returned field is
    // left unchecked; what matters here is that no file appears.
    world.form.Generate();
    EXPECT_FALSE(fs::exists(certificate));
    EXPECT_FALSE(world.PackageWritten());

    // Two answers are enough for the whole call: the passphrase just chosen also opens the new key
    // for signing, without a third prompt.
    world.prompter.passwords = {u"口令", u"口令"};
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    ASSERT_TRUE(fs::exists(certificate));
    ASSERT_TRUE(world.PackageWritten()) << ToOsPath(world.LastError().c_str());
    // Kept to compare with the file after the later makes.
    const std::string made = ReadOsFile(certificate);

    // Later makes ask the key's passphrase once; a wrong one fails and names the package.
    fs::remove(world.scratch.OsFile("net.qcip"));
    // The prompter counts over the whole test, so the number is noted here and only the difference
    // is checked.
    const int prompts = world.prompter.passwordPrompts;
    world.prompter.passwords = {u"wrong"};
    // A wrong passphrase shows up while the package is being made, after the field checks. It is
    // reported in a box, and None is returned as no field is at fault.
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    EXPECT_EQ(world.prompter.passwordPrompts, prompts + 1);
    EXPECT_NE(world.LastError().find(u"net.qcip"), std::u16string::npos);
    EXPECT_FALSE(world.PackageWritten());
    world.prompter.passwords = {u"口令"};
    EXPECT_EQ(world.form.Generate(), PackageMakerField::None);
    EXPECT_TRUE(world.PackageWritten());
    // Neither the failed make nor the successful one may rewrite the file, as a new key would
    // change the user's identity as a publisher.
    EXPECT_EQ(ReadOsFile(certificate), made);  // never replaced
}

TEST(PackageMaker, SavedParametersLoadBack) {
    MakerWorld world;
    // The save checks come in their own order; the folder need not exist.
    world.fields().data_path.Assign(world.scratch.File("later").c_str());
    world.fields().password.Assign(u"x");
    // The repetition is still empty and so differs from "x". The missing folder is not reported,
    // here or in the checks that follow.
    EXPECT_EQ(world.form.CheckSaveParams(), PackageMakerField::Password);
    world.fields().password_again.Assign(u"x");
    world.fields().install_package_file.Free();
    EXPECT_EQ(world.form.CheckSaveParams(), PackageMakerField::PackageFile);
    world.fields().install_package_file.Assign(world.scratch.File("net.qcip").c_str());
    EXPECT_EQ(world.form.CheckSaveParams(), PackageMakerField::None);
    // Without a file name there is nowhere to save, and the call reports that by returning false.
    EXPECT_FALSE(world.form.SaveParams(u""));

    // Back to a folder that exists, since the second form generates from the saved file below.
    world.fields().data_path.Assign(world.scratch.File("mods/net_lib").c_str());
    const std::u16string file = world.scratch.File("p.qcipp");
    ASSERT_TRUE(world.form.SaveParams(file.c_str()));
    const std::string saved = ReadOsFile(world.scratch.OsFile("p.qcipp"));
    // The blank and equals sign matter: "password" alone would also be found inside
    // password_required, which the file must contain.
    EXPECT_EQ(saved.find("password ="), std::string::npos);
    EXPECT_NE(saved.find("password_required"), std::string::npos);

    // A fresh form: absolute paths come back as written, the empty sub-folder stays empty, the first
    // type at least as new is selected, and the password must be typed again.
    MakerWorld other;
    // Cleared so that the 0 expected below can only come from loading and not from the form's
    // initial value.
    other.fields().project_type = -1;
    ASSERT_TRUE(other.form.LoadParams(file.c_str()));
    EXPECT_EQ(other.fields().project_type, 0);
    EXPECT_TRUE(other.fields().install_sub_dir.IsEmpty());
    // The saved paths lie in the first world's scratch folder and must replace the ones the second
    // form was built with.
    EXPECT_EQ(std::u16string(other.fields().data_path.GetText()), world.scratch.File("mods/net_lib"));
    EXPECT_EQ(std::u16string(other.fields().cert_file.GetText()), world.scratch.File("publisher.qcert"));
    EXPECT_TRUE(other.fields().password.IsEmpty());
    ASSERT_EQ(other.prompter.infos.size(), 1u);
    // Generate needs both password fields again, because the file only recorded that a password is
    // required.
    other.fields().password.Assign(u"x");
    other.fields().password_again.Assign(u"x");
    EXPECT_EQ(other.form.Generate(), PackageMakerField::None);
    // The loaded package path points into the first world, so that is where the second form's
    // package appears.
    EXPECT_TRUE(world.PackageWritten()) << ToOsPath(other.LastError().c_str());
    EXPECT_NE(other.prompter.asked[0].find(u"net_lib"), std::u16string::npos);
}

TEST(PackageMaker, LoadedTypeMustBeAtLeastAsNew) {
    // The rest of the identifier must match and the listed version must not be lower than the
    // file's. The form lists version 1: a file with 0 selects it, a file with 2 gets -1. The
    // server case gives 1, its place in the list.
    const struct {
        const char16_t* identifier;
        int selected;
    } cases[] = {
        {u"tovik.qproject.pc.win.1", 0},   {u"tovik.qproject.pc.win.0", 0},
        {u"tovik.qproject.pc.win.2", -1},  {u"tovik.qproject.pc.server.1", 1},
        {u"tovik.qproject.android.1", -1},
    };
    for (const auto& c : cases) {
        MakerWorld world;
        // Written through the property table because the form could save only types from its own
        // list, and some cases need identifiers that are not in it.
        CNotSortedTextPropertyTable table;
        table.GetStore()->Set(u"project_identifier", c.identifier);
        table.GetStore()->Set(u"data_path", u"mods");
        ASSERT_TRUE(table.SaveFile(world.scratch.File("t.qcipp").c_str()));
        // An unknown type does not fail the load. It leaves nothing selected, which Generate then
        // refuses until the user chooses a type.
        ASSERT_TRUE(world.form.LoadParams(world.scratch.File("t.qcipp").c_str()));
        EXPECT_EQ(world.fields().project_type, c.selected) << ToOsPath(c.identifier);
    }
    MakerWorld world;
    EXPECT_FALSE(world.form.LoadParams(world.scratch.File("none.qcipp").c_str()));
    EXPECT_EQ(world.prompter.errors.size(), 1u);
    // A file that cannot be read leaves the form's selection as it was.
    EXPECT_EQ(world.fields().project_type, 0);
}

}  // namespace
