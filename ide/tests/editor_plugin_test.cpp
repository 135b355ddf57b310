// The editor plug-in as the host meets it (the real library from plugins/): the export, the interfaces it
// answers, the host test, its library record, commands and bindings, and its document types bound by
// extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/doc_info_records.h"
#include "base/editing_prop_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/plugin_export_check.h"
#include "ide/tests/plugin_install.h"
#include "model/com_object.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_query.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/service_interfaces.h"
#include "port/library.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

namespace fs = std::filesystem;

namespace {

constexpr WCHAR kEditorLibraryId[] = u"tovik.plugin.ne.1";

// An installation whose plugins folder holds the editor plug-in, loaded by a host. The editor measures
// its font on the screen when its option groups are first asked for, as in the IDE with its windows.
class EditorPluginHostTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Without this check an installation would be made even after the base class had skipped
        // or failed the test.
        if (IsSkipped() || HasFatalFailure()) return;
        report = install.Install(QUARR_EDITOR_PLUGIN, false);  // with its data folder and resources
        component = host.FindPluginById(kEditorLibraryId);
        // The report of the installation is printed here, as it is the text at hand to explain why
        // the library was not found.
        ASSERT_NE(component, nullptr) << report;
    }

    CPluginInstall install;
    // This reference and the next lead into install, which therefore has to stay declared before
    // them.
    ScratchFolder& folder = install.folder;
    CQuarrDevHost& host = install.host;
    std::string report;
    CComObject* component = nullptr;
};

// Makes a null pointer a visible value: a string built straight from null would be undefined
// behaviour, and a comparison with u"" would not tell null from empty. The result is a copy, so it
// outlives the record it came from.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

}  // namespace

TEST(EditorPluginExport, SetsTheProtocolWordAndReturnsTheComponent) {
    ExpectPluginExport(QUARR_EDITOR_PLUGIN, "CNEComLibPlugin");
}

TEST_F(EditorPluginHostTest, AnswersItsSixInterfacesOnly) {
    // An interface is asked for by its name joined with a tag. The last two rows test both halves:
    // a name the editor does not offer with the right tag, and a name it does offer with another
    // tag. Both must be refused.
    ExpectAnswersOnly(component, {
                                     {"IComLibLoadAndUnLoad" + kInterfaceTag, true},
                                     {"IComVersion" + kInterfaceTag, true},
                                     {"IComLibInfo" + kInterfaceTag, true},
                                     {"IComQDocManager" + kInterfaceTag, true},
                                     {"IComFunctionProcessor" + kInterfaceTag, true},
                                     {"IComNEPluginPublic" + kInterfaceTag, true},
                                     {"IComInputMethod" + kInterfaceTag, false},
                                     {"IComNEPluginPublicquarr_dev_test_ver_zsoft.2", false},
                                 });

    IComQDocManager* manager = QueryComInterface<IComQDocManager>(component);
    ASSERT_NE(manager, nullptr);
    // Each interface has to lead back to the one component, whichever of them the caller holds.
    EXPECT_EQ(manager->GetPluginObject(), component);
    EXPECT_EQ(QueryComInterface<IComFunctionProcessor>(component)->GetPluginObject(), component);
}

TEST_F(EditorPluginHostTest, AcceptsOnlyCompatibleHosts) {
    // The first row holds the same numbers as the library's own record (26, 2052, 1), and each
    // other row changes one of them. A lower first number, 1, is still accepted while 27 is not;
    // the second and third must match exactly.
    ExpectCompatibleHosts(component, {{26, 2052, 1, true},
                                      {1, 2052, 1, true},
                                      {27, 2052, 1, false},
                                      {26, 1033, 1, false},
                                      {26, 2052, 2, false}});
}

TEST_F(EditorPluginHostTest, DescribesItselfAndItsOptionGroups) {
    IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
    const CComLibInfoRecord* record = info->GetLibInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Text(record->libraryId), kEditorLibraryId);
    EXPECT_EQ(Text(record->version), u"1.0");
    EXPECT_EQ(record->ideVersion, 26);
    EXPECT_EQ(record->language, 2052);
    EXPECT_EQ(record->edition, 1);
    EXPECT_EQ(record->platformKind, kPlatformNone);
    EXPECT_EQ(Text(record->name), u"Quarr程序管理器");
    EXPECT_EQ(Text(record->description), u"处理Quarr程序的编辑等工作");
    EXPECT_EQ(Text(record->requiredLibraries), u"");

    const CSettingGroupEntry* groups = info->GetSettingGroups();
    ASSERT_NE(groups, nullptr);
    const struct {
        std::uint32_t flags;
        const char16_t* name;
    } expected[] = {{0, u"global"}, {0, u"ne_doc"}, {3, u"history"}};
    // The three groups are compared in order, since their position is part of what is checked. The
    // entry after them has a null group, which ends the list.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(groups[i].group, nullptr);
        EXPECT_EQ(groups[i].flags, expected[i].flags);
        EXPECT_EQ(Text(groups[i].group->GetGroupName()), expected[i].name);
    }
    EXPECT_EQ(groups[3].group, nullptr);
    // The start-up report names the library.
    EXPECT_NE(report.find("Quarr程序管理器"), std::string::npos) << report;
}

TEST_F(EditorPluginHostTest, ExecuteCommandClaimsEditorCommandsOnly) {
    IComFunctionProcessor* processor = QueryComInterface<IComFunctionProcessor>(component);
    ASSERT_NE(processor, nullptr);
    const struct {
        std::int64_t id;
        BOOL claimed;
    } cases[] = {{0, 1}, {49, 1}, {-3, 0}};
    for (const auto& c : cases) {
        // A fresh state is made for each command, filled with values other than zero, so that even
        // a write of zeros by the plug-in would be noticed.
        CCommandState state{7, {u'x'}};
        EXPECT_EQ(processor->ExecuteCommand(c.id, &state), c.claimed) << c.id;
        EXPECT_EQ(state.flags, 7);  // the state is left as it was
        EXPECT_EQ(state.text[0], u'x');
    }
    const CCommandBinding* bindings = processor->GetCommandBindings();
    // The rows number themselves from 0 to 9 with kind 0 and an empty text, and the row after them
    // carries -1 as the end mark. A binding added to the editor has to move that end mark as well.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(bindings[i].standardIndex, i);
        EXPECT_EQ(bindings[i].kind, 0);
        EXPECT_EQ(Text(bindings[i].text), u"");
    }
    EXPECT_EQ(bindings[10].standardIndex, -1);
}

TEST_F(EditorPluginHostTest, CommandRecordsCarryTheirExactTexts) {
    const CComToolbarRecord* toolbar = QueryComInterface<IComFunctionProcessor>(component)->GetToolbarInfo();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->bitmapId, 0);
    EXPECT_EQ(Text(toolbar->name), u"");
    // A sample of the records, looked up by position in the tool bar, which is not the command
    // number: position 7 holds command 47, and position 47 holds command 37. Inserting a record
    // shifts each later position, while the numbers stay.
    const struct {
        int position;
        std::int64_t id, flags, menu, shortcut;
        const char16_t *caption, *submenu, *prompt;
    } cases[] = {
        {0, 1, 9, 1, 0xA043, u"复制图像(&P)", u"",
         u"将当前行或者当前选择区域的内容以图像方式复制进系统剪贴板."},
        {1, 42, 9, 1, 0xA056, u"粘贴文本程序内容(&X)", u"",
         u"将系统剪贴板中的当前Quarr文本程序内容粘贴到当前编辑位置,以此方式粘贴的文本程序内容可以省略首部的"
         u"\"Quarr程序\"标签."},
        {7, 47, 9, 1, 0, u"转换为十进制(&D)", u"转换(&T)",
         u"将当前被选中的以\"0x\"开头(不必需)的有效十六进制数值文本转换为十进制数值文本."},
        {13, 8, 13, 1, 0, u"展开(&E)", u"缩进/折叠(&C)",
         u"展开当前选择区域内所包含的所有行或者当前光标位置所处行"},
        {32, 33, 9, 1, 0x0079, u"删除当前行(&L)", u"", u"删除当前选择区域或者当前光标所处成员行/属性行"},
        {37, 19, 8, -1, 0xA0DC, u"选择到匹配括号处(&S)", u"跳转(&G)",
         u"如果当前光标位于左/右大中小括号处,则将光标选择移动到对应的回括号位置."},
        {44, 39, 8, 1, 0xC00D, u"属性(&R)", u"其它(&O)",
         u"如果当前成员不为语句成员,显示其属性表,否则显示/隐藏全部语句参数表"},
        {47, 37, 9, 1, 0, u"打开外部设计器(&D)", u"",
         u"如果当前类为可设计类的继承类且自身或其基础类提供有有效的外部设计器,则打开该外部设计器."},
    };
    for (const auto& c : cases) {
        // The record is read straight from the array without a bounds check, so a case may not
        // name a position beyond the end of the list.
        const CComCommandRecord& r = toolbar->commands[c.position];
        EXPECT_EQ(r.commandId, c.id) << c.position;
        EXPECT_EQ(r.flags, c.flags) << c.id;
        EXPECT_EQ(r.menuIndex, c.menu) << c.id;
        EXPECT_EQ(r.shortcut, c.shortcut) << c.id;
        EXPECT_EQ(Text(r.caption), c.caption) << c.id;
        EXPECT_EQ(Text(r.submenu), c.submenu) << c.id;
        EXPECT_EQ(Text(r.prompt), c.prompt) << c.id;
    }
    // Position 47 is still a command, so the empty caption right after it fixes the length of the
    // list at 48.
    EXPECT_EQ(Text(toolbar->commands[48].caption), u"");
}

TEST_F(EditorPluginHostTest, HostBindsTheThreeProgramDocumentTypes) {
    const struct {
        const char16_t* extension;
        const char16_t* typeId;
        INT_PTR flags;
        INT_PTR icon;
    } cases[] = {{u"q", u"tovik.doc.ne.1", 1, 1000},
                 {u"tcq", u"tovik.com.doc.ne.1", 3, 1027},
                 {u"tsq", u"tovik.txt.doc.ne.1", 1, 1040}};
    for (const auto& c : cases) {
        // The lookup answers twice: the manager as its result and the matching row through this
        // pointer. Both are checked before either is used.
        const CQDocTypeRow* row = nullptr;
        IComQDocManager* manager = host.FindDocTypeByExt(c.extension, &row);
        ASSERT_NE(manager, nullptr) << ToOsPath(c.extension);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(manager->GetPluginObject(), component);
        EXPECT_EQ(Text(row->typeId), c.typeId);
        // Just the two low bits are compared, so other bits of the flags may be set without
        // failing this test. The next test looks at the bit of value 4.
        EXPECT_EQ(row->flags & 3, c.flags);
        EXPECT_EQ(row->iconId, c.icon);
        EXPECT_EQ(row->kind, 2);
    }
}

TEST_F(EditorPluginHostTest, DocTypesKeepTheirBitmapWithoutAHostBitmap) {
    IComQDocManager* manager = QueryComInterface<IComQDocManager>(component);
    const CQDocTypeRow* rows = manager->GetDocTypes();
    const CQDocTypeRow* again = manager->GetDocTypes();
    // Equal addresses show that the second call hands out the same table again, so a row pointer
    // kept from an earlier call still points at the current rows.
    EXPECT_EQ(rows, again);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].bitmap, 320);
        EXPECT_EQ(rows[i].flags & 4, 0);
    }
    // The fourth row is the end of the table, with an empty type and an empty extension.
    EXPECT_EQ(Text(rows[3].typeId), u"");
    EXPECT_EQ(Text(rows[3].extension), u"");
    EXPECT_EQ(Text(rows[0].category), u"程序/Quarr程序");
    // The text is checked at both ends instead of in full. The opening is exactly ten characters
    // long, both slashes included, so the count has to change with it.
    EXPECT_EQ(Text(rows[2].description).substr(0, 10), u"结构化/适合本地化/");
    EXPECT_TRUE(Text(rows[2].description).ends_with(u"且无法保存书签/调试断点之类信息."));
}

// A program saved by the editor comes back through the host's document cache, loaded by the editor.
TEST_F(EditorPluginHostTest, TheDocumentCacheLoadsProgramsThroughTheEditor) {
    IComQDocManager* manager = QueryComInterface<IComQDocManager>(component);
    CComQDocument* written = nullptr;
    // Zero means success here, unlike the calls around it that return true.
    ASSERT_EQ(manager->CreateDocument(u"q", &written), 0);
    // The capital Q is deliberate: the file must still be matched to the type whose extension is
    // "q", while the document's path keeps the spelling it was opened with.
    const std::u16string path = folder.File("prg.Q");
    ASSERT_TRUE(written->SaveToFile(path.c_str()));
    // The written document is given up before the file is opened, so what is checked below comes
    // from the cache and not from this object.
    written->Release();

    CQuarrComDoc* entry = nullptr;
    CWString error;
    ASSERT_TRUE(host.DocCache().GetOrCreate(path.c_str(), &entry, &error)) << ToOsPath(error.GetText());
    CComQDocument* document = entry->GetDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Text(document->GetDocTypeRow()->extension), u"q");
    EXPECT_EQ(document->GetDocManager(), manager);
    EXPECT_EQ(Text(document->path.GetText()), path);
    // The host value carries the number of the cache entry, which is how one gets from a document
    // back to its entry.
    EXPECT_EQ(document->hostValue, entry->GetId());
    EXPECT_EQ(document->isSystem, 0);
    // Only the entry is released; the document was borrowed from it and may not be used after
    // this.
    entry->Release();
}

// The solution view's class list of a text-form program opened through the host's document cache: a
// record per class, followed by its members (sorted when asked), names pointing into the document.
TEST_F(EditorPluginHostTest, TheClassListOfATextProgramComesFromTheEditor) {
    const fs::path file = folder.OsFile("classes.tsq");
    std::ofstream(file, std::ios::binary) << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例\n\n"
                                             "类 窗口 <公开>\n{\n    方法 移动 <公开>\n    {\n    }\n"
                                             "    变量 标题 <公开 类型 = 文本型>\n}\n\n"
                                             "类 工具 <@全局类 = 真>\n{\n}\n";
    CQuarrComDoc* entry = nullptr;
    CWString error;
    ASSERT_TRUE(host.DocCache().GetOrCreate(Stored(file).GetText(), &entry, &error)) << ToOsPath(error.GetText());
    CComQDocument* document = entry->GetDocument();
    ASSERT_NE(document, nullptr);
    for (const bool sorted : {false, true}) {
        CMMem buffer;
        // Five bytes are put in first to show that the call replaces the buffer's content. Had it
        // appended, the size below would be five bytes more than four records.
        buffer.Append("stale", 5);
        document->GetClassList(buffer, sorted ? 1 : 0);
        // Two classes and two members make four records. This has to hold before the buffer is
        // read as an array of them.
        ASSERT_EQ(buffer.GetSize(), std::int64_t(4 * sizeof(CQDocClassListRecord)));
        const auto* records = reinterpret_cast<const CQDocClassListRecord*>(buffer.GetData());
        // Sorting works inside a class and leaves the classes in place. The source has the method
        // first, giving 10 then 8 for the members; sorted, the variable comes first, giving 8 then
        // 10. The second class is marked as global and takes 12 where the plain one has 0.
        const std::pair<int, std::u16string> expected[] = {
            {0, u"窗口"}, {sorted ? 8 : 10, sorted ? u"标题" : u"移动"}, {sorted ? 10 : 8, sorted ? u"移动" : u"标题"},
            {12, u"工具"}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(records[i].iconIndex, expected[i].first) << i;
            EXPECT_EQ(Text(records[i].name), expected[i].second) << i;
            EXPECT_GT(records[i].elementId, 0) << i;
        }
    }
    // The names in the records point into the document, so the entry is held until the last of
    // them has been compared.
    entry->Release();
}

// Slot 21 through the host: the outline of a document opened by the IDE's document cache names that
// cache entry (the document's host value) from every item, and a class library below the installation's
// plugins folder is outlined as a loaded library (its classes take the library's kind indexes).
TEST_F(EditorPluginHostTest, DocOutlineOfSlot21LeadsBackToTheCachedDocument) {
    // Both cases write this same text, so a difference in the outcome can only come from where the
    // file lies.
    const std::string program = "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例\n\n"
                                "类 窗口 <公开>\n{\n    方法 移动 <公开>\n    {\n    }\n"
                                "    变量 内部 <类型 = 整数>\n}\n";
    const struct {
        const char* file;
        bool library;
        int classKind;
    } cases[] = {{"own/a.tsq", false, 7}, {"root/plugins/lib/b.tsq", true, 6}};
    for (const auto& c : cases) {
        // Most checks below print no file name, so the trace tells which of the two cases failed.
        SCOPED_TRACE(c.file);
        const fs::path file = folder.OsFile(c.file);
        // Neither folder is made by this test beforehand, and opening the stream would not create
        // one.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << program;
        CQuarrComDoc* entry = nullptr;
        CWString error;
        ASSERT_TRUE(host.DocCache().GetOrCreate(Stored(file).GetText(), &entry, &error)) << ToOsPath(error.GetText());
        CComQDocument* document = entry->GetDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->hostValue, entry->GetId());
        // Only the lowest bit is compared. It is set for the file below the plugins folder, the
        // same file whose class gets kind 6 instead of 7.
        EXPECT_EQ(document->isSystem & 1, c.library ? 1 : 0);
        for (const std::int64_t publicOnly : {0, 1}) {
            CQDocStructInfo* outline = nullptr;
            ASSERT_TRUE(document->GetStructInfo(&outline, publicOnly));
            ASSERT_NE(outline, nullptr);
            EXPECT_EQ(outline->m_docKey, entry->GetId());
            const CQDocStructItem* root = outline->m_rootItem;
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(std::u16string(root->m_name), u"示例");
            EXPECT_EQ(root->GetOutlineDocument(), entry->GetId());
            // The root stands for the package, and the program has a single class in it. The check
            // comes before GetAt, which is then known to have an item 0.
            ASSERT_EQ(root->m_children.GetCount(), 1);
            const CQDocStructItem* cls = root->m_children.GetAt(0);
            EXPECT_EQ(cls->m_kindIndex, c.classKind);
            EXPECT_EQ(cls->GetOutlineDocument(), entry->GetId());
            // The private variable is left out of the public outline only.
            ASSERT_EQ(cls->m_children.GetCount(), publicOnly ? 1 : 2);
            // Members are checked one by one, because a missing document number on a single item
            // would otherwise go unseen.
            for (std::int64_t i = 0; i < cls->m_children.GetCount(); ++i)
                EXPECT_EQ(cls->m_children.GetAt(i)->GetOutlineDocument(), entry->GetId());
            // Each pass gets an outline of its own and releases it, before the entry whose number
            // it carries is released.
            outline->Release();
        }
        entry->Release();
    }
}
