// The module definition maker's logic without its window: what a saved form reads back as, the list
// handling, the modified state and caption, and opening module files.
#include "ide/modules/module_definition_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text_property_table.h"
#include "ide/packages/tests/package_test_keys.h"
#include "port/os_path.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Two project types, the first with installed modules: an ordinary one, a basic one and an abandoned one.
class QGrpWorld {
public:
    // The installed modules name version 1 of the type while the type itself is at version 2, so
    // each test that lists them also relies on an older version being accepted.
    QGrpWorld() {
        types.push_back({CWString(u"tovik.qproject.pc.win.2"), Folder("plugins/win"), CWString(u"视窗")});
        types.push_back(
            {CWString(u"tovik.qproject.pc.server.1"), Folder("plugins/srv"), CWString(u"服务器")});
        const std::string head = "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\n";
        Module("plugins/win/classlib/user/net/net.qgrp", head + "name = net\nfile.name = net.tcq\n");
        Module("plugins/win/classlib/user/gui/gui.qgrp", head + "name = gui\nfile.name = gui.tcq\n");
        // The base and discard entries below are what keep core and old out of the dependency
        // list; net and gui carry neither.
        Module("plugins/win/classlib/sys/core.qgrp",
               head + "name = core\nbase = true\nfile.name = core.tcq\n");
        Module("plugins/win/classlib/user/old/old.qgrp",
               head + "name = old\ndiscard = true\nfile.name = o.tcq\n");
        // The second type gets an empty class library, so switching a form to it must leave the
        // dependency list empty.
        fs::create_directories(scratch.OsFile("plugins/srv/classlib"));
        // Saved modules go here, outside both class libraries, so they do not mix with the
        // installed ones.
        fs::create_directories(scratch.OsFile("work"));
    }

    CWString Folder(const std::string& name) const { return CWString((scratch.File(name) + u"\\").c_str()); }
    // Creates the parent folders first, so a test can name a new sub-folder freely. Tests that
    // want a module in the dependency list write it before they construct the form.
    void Module(const std::string& path, const std::string& text) {
        fs::create_directories(scratch.OsFile(path).parent_path());
        WriteOsFile(scratch.OsFile(path), text);
    }
    std::u16string Path(const std::string& name) const { return scratch.File(name); }
    std::u16string Installed(const std::string& rel) const {
        return scratch.File("plugins/win/classlib/" + rel);
    }
    // A form ready to save: a name and one document.
    void Fill(CQGrpForm& form) const {
        form.name.Assign(u"网络");
        // The path is relative because saving refuses absolute documents. The document itself is
        // never created: a save does not need it to exist. Adding it also marks the form modified,
        // which the tests of failed saves check afterwards.
        form.AddFiles({u"src\\net.tcq"});
    }
    // Answers as a cancelled file dialog. It goes with saves that already have a path, so a save
    // that asked anyway would fail.
    static std::function<bool(CWString&)> NoPicker() {
        return [](CWString&) { return false; };
    }

    ScratchFolder scratch;
    // Tests declare the world before the form, so the types and the prompter outlive the form they
    // are passed to.
    std::vector<PACKAGE_PROJECT_TYPE> types;
    ScriptedPrompter prompter;
};

// Sorts the names, so the comparison does not depend on the order in which the form lists the
// modules.
std::vector<std::u16string> Names(const std::vector<QGRP_DEPENDENCY>& dependencies) {
    std::vector<std::u16string> names;
    for (const QGRP_DEPENDENCY& d : dependencies) names.push_back(d.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ModuleDefinitionMaker, DependencyListHoldsOnlyOrdinaryInstalledModules) {
    QGrpWorld world;
    // Modules of a newer version of the type and of another type are not the type's.
    world.Module("plugins/win/classlib/user/later/later.qgrp",
                 "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.3\"\nname = later\n"
                 "file.name = later.tcq\n");
    world.Module("plugins/win/classlib/user/srv/srv.qgrp",
                 "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.server.1\"\nname = srv\n"
                 "file.name = srv.tcq\n");
    CQGrpForm form(world.types, world.prompter);
    // Four modules are left out: core as basic, old as discarded, later because version 3 is above
    // the type's 2, and srv because it belongs to the other type.
    EXPECT_EQ(Names(form.Dependencies()), (std::vector<std::u16string>{u"gui", u"net"}));
    // Filling the list during construction must not count as a change by the user.
    EXPECT_FALSE(form.IsModified());
    // A change of type rebuilds the list without ticks and marks the form modified.
    form.SetTicked(0, true);
    form.ChangeProjectType(1);
    EXPECT_TRUE(form.Dependencies().empty());
    EXPECT_TRUE(form.IsModified());
    form.ChangeProjectType(0);
    // The size is asserted first because the loop below would pass on an empty list without
    // checking anything.
    ASSERT_EQ(form.Dependencies().size(), 2u);
    for (const QGRP_DEPENDENCY& d : form.Dependencies()) EXPECT_FALSE(d.ticked);
}

TEST(ModuleDefinitionMaker, SavedFormReadsBackAsTheSameRecord) {
    QGrpWorld world;
    CQGrpForm form(world.types, world.prompter);
    // The blanks around the author and the name are deliberate: both must read back trimmed.
    form.author.Assign(u"  张三 ");
    form.name.Assign(u" 网络工具 ");
    form.version.Assign(u"7");
    form.uniqueMark.Assign(u"net_mark");
    form.comment.Assign(u"说明");
    form.AddFiles({u"b.tcq", u"sub\\A.tcq"});
    // Finds the module by name, since the tick is set by index and the test does not assume a list
    // order.
    for (std::size_t i = 0; i < form.Dependencies().size(); ++i)
        if (form.Dependencies()[i].name == u"net") form.SetTicked(i, true);
    const std::u16string file = world.Path("work/tools.qgrp");
    ASSERT_TRUE(form.SaveModuleFile(file.c_str(), QGrpWorld::NoPicker()));
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(form.CurrentFile(), file);
    ASSERT_EQ(world.prompter.infos.size(), 1u);

    CQComInfo record;
    CWString error;
    CWString classLib;
    // The loader needs the class library folder to turn the stored dependence back into a full
    // path.
    GetClassLibFolder(world.types[0].plugin_folder.GetText(), classLib);
    ASSERT_TRUE(LoadQGrpFile(record, file.c_str(), classLib.GetText(), &error)) << ToOsPath(error.GetText());
    // The saved identifier is the form's own type at version 2, not the version 1 that the
    // installed modules carry.
    EXPECT_EQ(std::u16string(record.projectTypeId.GetText()), u"tovik.qproject.pc.win.2");
    EXPECT_EQ(std::u16string(record.author.GetText()), u"张三");
    EXPECT_EQ(std::u16string(record.name.GetText()), u"网络工具");
    EXPECT_EQ(record.version, 7);
    EXPECT_EQ(std::u16string(record.uniqueMark.GetText()), u"net_mark");
    EXPECT_EQ(std::u16string(record.comment.GetText()), u"说明");
    ASSERT_EQ(record.dependences.GetCount(), 1);
    EXPECT_EQ(std::u16string(record.dependences.GetAt(0)), world.Installed("user/net/net.qgrp"));
    ASSERT_EQ(record.files.GetCount(), 2);
    // Documents are written relative and come back joined to the folder of the module file, so
    // b.tcq in work/tools.qgrp loads as work/b.tcq.
    EXPECT_EQ(std::u16string(record.files.GetAt(0)), world.Path("work/b.tcq"));
    EXPECT_EQ(std::u16string(record.files.GetAt(1)), world.Path("work/sub") + u"\\A.tcq");
    // The dependence is stored against the class library.
    EXPECT_NE(ReadOsFile(world.scratch.OsFile("work/tools.qgrp")).find("*user"), std::string::npos);

    // Opened again: the same form, documents relative to the module's folder, the tick restored.
    CQGrpForm opened(world.types, world.prompter);
    ASSERT_TRUE(opened.OpenModuleFile(file.c_str()));
    EXPECT_EQ(std::u16string(opened.name.GetText()), u"网络工具");
    EXPECT_EQ(std::u16string(opened.version.GetText()), u"7");
    EXPECT_EQ(opened.Documents(), (std::vector<std::u16string>{u"b.tcq", u"sub\\A.tcq"}));
    // Opening selects the first document, unlike AddFiles, which selects the last one added.
    EXPECT_EQ(opened.SelectedDocument(), 0);
    EXPECT_EQ(std::u16string(opened.baseFolder.GetText()), world.Path("work"));
    // Compares both ways: net must be ticked and the other module must not be.
    for (const QGRP_DEPENDENCY& d : opened.Dependencies()) EXPECT_EQ(d.ticked, d.name == u"net");
    // Filling the fields and restoring the tick while opening must not leave the form marked as
    // modified.
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(opened.Title(), u"Quarr模块定义文件制作 - " + file);
}

TEST(ModuleDefinitionMaker, VersionField) {
    const struct {
        const char16_t* typed;
        const char* stored;  // null: no entry
        // A blank version writes no entry and loads as 1. A typed 0 is raised to 1 before it is
        // stored, and 12 passes through unchanged.
        std::int64_t read;
    } cases[] = {{u"", nullptr, 1}, {u"  ", nullptr, 1}, {u"0", "1", 1}, {u"12", "12", 12}};
    for (const auto& c : cases) {
        QGrpWorld world;
        CQGrpForm form(world.types, world.prompter);
        world.Fill(form);
        form.version.Assign(c.typed);
        const std::u16string file = world.Path("work/v.qgrp");
        ASSERT_TRUE(form.SaveModuleFile(file.c_str(), QGrpWorld::NoPicker()));
        // Reads the raw table because the loaded record cannot tell the cases apart: it gives
        // version 1 both for a missing entry and for a stored 1.
        CNotSortedTextPropertyTable table;
        ASSERT_TRUE(table.LoadFile(file.c_str()));
        const std::int64_t at = table.GetStore()->FindFirst(u"version");
        // A missing entry has a negative index, which must not reach GetValueAt; the question mark
        // then makes the comparison fail with a readable value.
        if (c.stored)
            EXPECT_EQ(std::u16string(at >= 0 ? table.GetStore()->GetValueAt(at) : u"?"),
                      FromOsPath(c.stored));
        else
            EXPECT_LT(at, 0) << ToOsPath(c.typed);
        CQComInfo record;
        ASSERT_TRUE(LoadQGrpFile(record, file.c_str(), nullptr, nullptr));
        EXPECT_EQ(record.version, c.read);
    }
}

TEST(ModuleDefinitionMaker, SaveRefusals) {
    const struct {
        const char* what;
        // Each case starts from a form that would save and spoils one thing, so the reported field
        // can only come from that change.
        std::function<void(CQGrpForm&)> spoil;
        QGrpFormField field;
    } cases[] = {
        {"no name", [](CQGrpForm& f) { f.name.Assign(u"  "); }, QGrpFormField::Name},
        {"bad name", [](CQGrpForm& f) { f.name.Assign(u"1abc"); }, QGrpFormField::Name},
        {"no type", [](CQGrpForm& f) { f.ChangeProjectType(-1); }, QGrpFormField::ProjectType},
        {"no documents", [](CQGrpForm& f) { f.DeleteSelectedDocument(); }, QGrpFormField::Documents},
        {"blank documents only",
         [](CQGrpForm& f) {
             // The single document from Fill becomes blanks and an empty one joins it: two items
             // in the list, yet they count as no documents.
             f.EditSelectedDocument(u"   ");
             f.InsertEmptyDocument();
         },
         QGrpFormField::Documents},
        {"absolute document", [](CQGrpForm& f) { f.AddFiles({u"\\abs\\x.tcq"}); }, QGrpFormField::Documents},
        {"drive document", [](CQGrpForm& f) { f.AddFiles({u"C:\\x.tcq"}); }, QGrpFormField::Documents},
    };
    for (const auto& c : cases) {
        QGrpWorld world;
        CQGrpForm form(world.types, world.prompter);
        world.Fill(form);
        c.spoil(form);
        // Starts as None, so the comparison below proves that the refused save set it.
        QGrpFormField fault = QGrpFormField::None;
        const std::u16string file = world.Path("work/r.qgrp");
        EXPECT_FALSE(form.SaveModuleFile(file.c_str(), QGrpWorld::NoPicker(), &fault)) << c.what;
        EXPECT_EQ(fault, c.field) << c.what;
        EXPECT_EQ(world.prompter.errors.size(), 1u) << c.what;
        // A refusal has to come before the file is written, or a broken module would be left on
        // disk.
        EXPECT_FALSE(fs::exists(world.scratch.OsFile("work/r.qgrp"))) << c.what;
        EXPECT_TRUE(form.IsModified()) << c.what;
    }
    // The absolute item becomes the selection; a blank item between real ones is skipped.
    QGrpWorld world;
    CQGrpForm form(world.types, world.prompter);
    world.Fill(form);
    form.AddFiles({u"\\abs\\x.tcq"});
    // Sets the selection explicitly before the save, which must then leave it on the absolute item
    // whatever it was.
    form.SelectDocument(1);
    EXPECT_FALSE(form.SaveModuleFile(world.Path("work/r.qgrp").c_str(), QGrpWorld::NoPicker()));
    EXPECT_EQ(form.Documents()[static_cast<std::size_t>(form.SelectedDocument())], u"\\abs\\x.tcq");
    // Blanking the refused item is enough to make the form savable: two items are listed, but the
    // record below holds one file.
    form.EditSelectedDocument(u" ");
    ASSERT_TRUE(form.SaveModuleFile(world.Path("work/r.qgrp").c_str(), QGrpWorld::NoPicker()));
    CQComInfo record;
    ASSERT_TRUE(LoadQGrpFile(record, world.Path("work/r.qgrp").c_str(), nullptr, nullptr));
    EXPECT_EQ(record.files.GetCount(), 1);
}

TEST(ModuleDefinitionMaker, SaveWithoutCurrentFileAsksForOne) {
    QGrpWorld world;
    CQGrpForm form(world.types, world.prompter);
    world.Fill(form);
    int asked = 0;
    // The comma expression counts the call and then returns false, which stands for a cancelled
    // dialog. The save fails and the form stays modified.
    EXPECT_FALSE(form.SaveModuleFile(u"", [&](CWString&) { return ++asked, false; }));  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.IsModified());
    const std::u16string file = world.Path("work/chosen.qgrp");
    ASSERT_TRUE(form.SaveModuleFile(u"", [&](CWString& path) {
        ++asked;
        // An accepting picker writes the path into its argument and returns true; that path then
        // becomes the current file.
        path.Assign(file.c_str());
        return true;
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form.CurrentFile(), file);
    // With a current file, saving again writes there without asking.
    form.comment.Assign(u"x");
    // The field is written directly, so the test sets the flag itself to get the modified suffix
    // in the caption.
    form.SetModified();
    EXPECT_EQ(form.Title(), u"Quarr模块定义文件制作 - " + file + u" - 已修改");
    // This picker would cancel, so an unwanted question would fail the save as well as raise the
    // count.
    ASSERT_TRUE(form.SaveModuleFile(form.CurrentFile().c_str(), [&](CWString&) { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
}

TEST(ModuleDefinitionMaker, LastSavedAuthorIsOfferedAfterClearAndInLaterForms) {
    QGrpWorld world;
    {
        // The inner scope destroys this form before the later one is made, so the author must be
        // remembered outside the form object.
        CQGrpForm form(world.types, world.prompter);
        world.Fill(form);
        form.author.Assign(u"李四");
        ASSERT_TRUE(form.SaveModuleFile(world.Path("work/a.qgrp").c_str(), QGrpWorld::NoPicker()));
        // This name is typed after the save and never saved, so the reset must bring back the
        // earlier author instead.
        form.author.Assign(u"别人");
        form.ResetForm();
        EXPECT_EQ(std::u16string(form.author.GetText()), u"李四");
        EXPECT_TRUE(form.Documents().empty());
        EXPECT_EQ(std::u16string(form.version.GetText()), u"1");
        EXPECT_TRUE(form.CurrentFile().empty());
    }
    CQGrpForm later(world.types, world.prompter);
    EXPECT_EQ(std::u16string(later.author.GetText()), u"李四");
}

TEST(ModuleDefinitionMaker, OpeningAModuleOfNoKnownTypeLeavesTheForm) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"newer type",
         "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.3\"\nname = x\n"
         "file.name = x.tcq\n"},
        {"other type",
         "doc_format_version = 1\nproject_identifier = \"tovik.qproject.android.1\"\nname = x\n"
         "file.name = x.tcq\n"},
        {"unreadable",
         "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\nname = 1x\n"},
    };
    for (const auto& c : cases) {
        QGrpWorld world;
        CQGrpForm form(world.types, world.prompter);
        // Gives the form contents of its own, so the checks below can tell an untouched form from
        // one cleared or half filled by the failed opening.
        world.Fill(form);
        world.Module("work/m.qgrp", c.text);
        EXPECT_FALSE(form.OpenModuleFile(world.Path("work/m.qgrp").c_str())) << c.what;
        EXPECT_EQ(world.prompter.errors.size(), 1u) << c.what;
        EXPECT_EQ(std::u16string(form.name.GetText()), u"网络") << c.what;
        EXPECT_EQ(form.Documents().size(), 1u) << c.what;
        // With no current file set, a following save asks for a path instead of writing over the
        // module that was refused.
        EXPECT_TRUE(form.CurrentFile().empty()) << c.what;
    }
}

TEST(ModuleDefinitionMaker, DocumentListHandling) {
    QGrpWorld world;
    CQGrpForm form(world.types, world.prompter);
    // Added out of order on purpose: b, A, c is listed as A, b, c, and the selection follows c to
    // index 2.
    form.AddFiles({u"\\w\\b.tcq", u"\\w\\A.tcq", u"\\w\\c.tcq"});
    EXPECT_EQ(form.Documents(), (std::vector<std::u16string>{u"\\w\\A.tcq", u"\\w\\b.tcq", u"\\w\\c.tcq"}));
    EXPECT_EQ(form.SelectedDocument(), 2);  // the last one added
    EXPECT_TRUE(form.IsModified());
    // Editing keeps the item's place even when the text would sort elsewhere.
    form.SelectDocument(0);
    form.EditSelectedDocument(u"\\w\\z.tcq");
    EXPECT_EQ(form.Documents()[0], u"\\w\\z.tcq");
    // The empty item goes in at the selected place and pushes the rest down, giving empty, z, b,
    // c.
    form.InsertEmptyDocument();
    EXPECT_EQ(form.Documents()[0], u"");
    EXPECT_EQ(form.SelectedDocument(), 0);
    // Deleting c at index 3 leaves no item there, so the selection falls back to b at index 2.
    // Deleting that leaves the empty item and z.
    form.SelectDocument(3);
    form.DeleteSelectedDocument();
    EXPECT_EQ(form.SelectedDocument(), 2);  // the last item
    form.DeleteSelectedDocument();
    EXPECT_EQ(form.Documents().size(), 2u);

    // Conversion: the base folder must be absolute; absolute items become relative.
    form.baseFolder.Assign(u"w");
    EXPECT_FALSE(form.CheckBaseFolder());
    EXPECT_EQ(world.prompter.errors.size(), 1u);
    form.baseFolder.Assign(u"\\w\\sub");
    ASSERT_TRUE(form.CheckBaseFolder());
    // Seen from \w\sub, the document \w\z.tcq lies one level up and becomes ..\z.tcq, while the
    // empty item stays as it is. The result tells whether anything changed, so the second call
    // returns false.
    EXPECT_TRUE(form.ConvertToRelative());
    EXPECT_EQ(form.Documents(), (std::vector<std::u16string>{u"", u"..\\z.tcq"}));
    EXPECT_FALSE(form.ConvertToRelative());
}

}  // namespace
