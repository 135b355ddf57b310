// The cell buttons of the editor window: which editor a value gets, the colour popup with the swapped
// byte order, choice lists, the file-name menu and dialog, fonts, and library editors with the trust
// rule for the libraries a document names.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/library_trust.h"
#include "editor/tests/window/project_view_fixture.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_value_editor_kinds.h"
#include "base/hashed_text.h"
#include "model/name_lookup_result.h"
#include "model/prg_attribute.h"
#include "model/literal_text.h"
#include "model/prg_element_group.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/tip_windows.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/scratch_folder.h"
#include "ui/list_dialog.h"
#include "ui/tests/gui_test.h"

namespace {

// The result is copied into the returned string before out goes out of scope.
std::u16string Quoted(const WCHAR* text) {
    CWString out;
    return QuoteTextLiteral(text, out);
}

// The editor is chosen by the class of a variable: three classes name it in their 值细节类型 attribute,
// and 选项类 gets its choice list in SetUp. 普通 has a plain type as the contrast, and 开关 carries an
// attribute to be edited.
constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.值\n\n"
    u"类 颜色类 <公开 @值细节类型 = 颜色>\n{\n}\n\n"
    u"类 整数类 <公开 @值细节类型 = 自定义整数>\n{\n}\n\n"
    u"类 文件类 <公开 @值细节类型 = 文件名>\n{\n}\n\n"
    u"类 选项类 <公开>\n{\n}\n\n"
    u"类 窗口 <公开>\n{\n"
    u"    变量 背景 <公开 类型 = 颜色类>\n"
    u"    变量 大小 <公开 类型 = 整数类>\n"
    u"    变量 图片 <公开 类型 = 文件类>\n"
    u"    变量 选项 <公开 类型 = 选项类>\n"
    u"    变量 开关 <公开 类型 = 整数 @属性变量 = 真>\n"
    u"    变量 普通 <公开 类型 = 整数>\n"
    u"}\n";

// The value editors' program in a project of its own, with the test library in a plug-in folder and
// in a folder elsewhere.
class EditorValueEditors : public ProjectViewFixture {
protected:
    // The trust answers outlive a test, so they are forgotten here and again in TearDown. The same
    // library is copied to two folders and only one lies under the plug-in folder, so a difference
    // in treatment comes from the place and not from the content.
    void SetUp() override {
        ProjectViewFixture::SetUp();
        ForgetLibraryTrustAnswers();
        OpenProgram(kProgram, scratch.File("project") + u"\\示例.q");
        // The choices are one text with a line break between entries, so this makes two.
        Element(u"选项类", kPrgKindClass)->AddAttribute(u"@列表选择项", Quoted(u"甲\n乙").c_str());
        // File names are stored relative to this folder, which the file dialog tests rely on.
        document->GetData().SetFileFolder((scratch.File("project") + u"\\").c_str());
        std::filesystem::create_directories(scratch.OsFile("plugins/lib"));
        std::filesystem::create_directories(scratch.OsFile("elsewhere"));
        std::filesystem::copy_file(QUARR_VALUE_EDITOR_LIBRARY, scratch.OsFile("plugins/lib/editor.so"));
        std::filesystem::copy_file(QUARR_VALUE_EDITOR_LIBRARY, scratch.OsFile("elsewhere/editor.so"));
        plugin.plugins = scratch.File("plugins") + u"\\";
    }
    // The view goes first, then the libraries it called into. The scratch folder is a member and
    // is removed after TearDown, so no library is still loaded when its file goes.
    void TearDown() override {
        view.reset();
        NEPlugin().GetLoadedLibraries().UnloadAll();
        ForgetLibraryTrustAnswers();
        ProjectViewFixture::TearDown();
    }
    CPrgElement* Variable(const WCHAR* name) { return Element(name, kPrgKindVariable); }
    std::u16string Value(const WCHAR* name) { return Variable(name)->GetValueText(); }
    // The library editor of the class 整数类: the library path and the parameter.
    void UseLibrary(const std::u16string& path, int parameter, const WCHAR* exportName = u"EditValue") {
        CPrgElement* cls = Element(u"整数类", kPrgKindClass);
        std::int64_t old = -1;
        // An earlier setting is removed first, so a test can switch library or parameter and the
        // class never carries two.
        if (cls->FindAttribute(u"@附加文本", HashWideText(u"@附加文本"), &old)) cls->RemoveAttributes(old, 1);
        // Four lines: the path, an empty one, the export's name and the parameter. The parameter
        // is written as a single character, so it must be 0 to 9.
        const std::u16string spec = path + u"\n\n" + exportName + u"\n" + std::u16string(1, u'0' + parameter);
        cls->AddAttribute(u"@附加文本", Quoted(spec.c_str()).c_str());
    }
    void PressValueButton(const WCHAR* name) {
        int detail = 0;
        CWString choices, extra;
        CPrgElement* v = Variable(name);
        const int kind = view->GetValueEditorKind(*v, detail, choices, extra);
        // A button's hit code is the base code plus the editor kind, so the kind is asked for
        // first, as the window would need it. Index -1 means the initial value and not an
        // attribute. The list test counts on 300 as the left edge and 56 as the bottom.
        view->OnCellButton(kHitInitialValueButton + kind, *v, -1, UiRect{300, 40, 320, 56});
    }

    ScratchFolder scratch;
};

TEST_F(EditorValueEditors, EditorKindsOfValuesFollowTheirClasses) {
    const struct {
        const WCHAR* variable;
        int kind;
        int detail;
    } cases[] = {
        {u"背景", kValueEditorDropDown, kDetailColour},   {u"大小", kValueEditorDialog, kDetailCustomInteger},
        {u"图片", kValueEditorDropDown, kDetailFileName}, {u"选项", kValueEditorChoices, kDetailNone},
        {u"普通", kValueEditorText, kDetailNone},
    };
    for (const auto& c : cases) {
        int detail = -1;
        CWString choices, extra;
        EXPECT_EQ(view->GetValueEditorKind(*Variable(c.variable), detail, choices, extra), c.kind) << c.kind;
        EXPECT_EQ(detail, c.detail);
    }
    NameLookupResult found;
    // Index 0 is the attribute 属性变量, whose value 真 is logical and so gets a list of choices.
    EXPECT_EQ(view->GetAttributeEditorKind(*Variable(u"开关"), 0, found), kValueEditorChoices);  // a logical attribute
    Variable(u"开关")->GetAttributeAt(0)->SetFlags(1);                                           // hidden
    EXPECT_EQ(view->GetAttributeEditorKind(*Variable(u"开关"), 0, found), kValueEditorNone);
    // The lookup result is the caller's to free, once, after both calls have used it.
    NameLookupResult::Free(&found);
}

TEST_F(EditorValueEditors, AColourChoiceStoresFormattedAndTheSameColourMakesNoUndoStep) {
    Variable(u"背景")->SetValueText(u"0x000123");
    PressValueButton(u"背景");
    ASSERT_EQ(host.colourPopups.size(), 1u);
    EXPECT_EQ(host.colourPopups[0].colour, 0x123u);
    EXPECT_EQ(host.colourPopups[0].elementId, Variable(u"背景")->GetId());
    EXPECT_EQ(host.colourPopups[0].attributeIndex, -1);
    // Zero is stored as a bare 0. Other colours are hexadecimal with at least six digits, so 0x123
    // becomes 0x000123, while 0xFF000000 needs all eight.
    const struct {
        std::uint32_t chosen;
        const WCHAR* stored;
    } cases[] = {{0, u"0"}, {0x123, u"0x000123"}, {0xFF000000u, u"0xFF000000"}, {0xABCDEF, u"0xABCDEF"}};
    for (const auto& c : cases) {
        view->OnColourChosen(c.chosen, Variable(u"背景")->GetId(), -1);
        EXPECT_EQ(Value(u"背景"), c.stored);
    }
    // The loop's last case left 0xABCDEF in the value, so choosing it again changes nothing and
    // the undo mark must stay.
    const std::int64_t mark = Mark();
    view->OnColourChosen(0xABCDEF, Variable(u"背景")->GetId(), -1);
    EXPECT_EQ(Mark(), mark);
    // The popup answers with an element's id and not a pointer, so a choice for a deleted element
    // can be recognised and dropped.
    view->OnColourChosen(0x1, 987654321, -1);  // an element that is gone
    EXPECT_EQ(Mark(), mark);
}

TEST_F(EditorValueEditors, ProjectTypesWithFlagBitThreeKeepColoursInTheOtherByteOrder) {
    type.targetTraits = 0x8;
    Variable(u"背景")->SetValueText(u"0x000123");
    PressValueButton(u"背景");
    ASSERT_EQ(host.colourPopups.size(), 1u);
    // The low three bytes are reversed and the top byte becomes FF: 00 01 23 turns into 23 01 00,
    // giving 0xFF230100.
    EXPECT_EQ(host.colourPopups[0].colour, 0xFF230100u);
    view->OnColourChosen(0x00FF0000, Variable(u"背景")->GetId(), -1);  // blue in the popup's order
    // The same exchange on the way back: FF 00 00 turns into 00 00 FF, again with FF on top.
    EXPECT_EQ(Value(u"背景"), u"0xFF0000FF");
}

TEST_F(EditorValueEditors, AnEmptyFileValueGreysTheFolderCommandsAndBrowsingStoresARelativePath) {
    PressValueButton(u"图片");
    Variable(u"图片")->SetValueText(Quoted(u"图\\a.png").c_str());
    PressValueButton(u"图片");
    // One entry for each press: the folder commands are off for the empty value and on once a file
    // name is set.
    EXPECT_EQ(host.menus, (std::vector<bool>{false, true}));
    // This menu answer leads to the file dialog, which takes its folder and name from the present
    // value.
    host.menuAnswer = 32792;
    host.fileAnswer = {scratch.File("project") + u"\\sub\\b.png"};
    PressValueButton(u"图片");
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].folder, scratch.File("project") + u"\\图\\");
    EXPECT_EQ(host.fileDialogs[0].name, u"a.png");
    EXPECT_EQ(host.fileDialogs[0].filter, u"所有文件 (*.*)|*.*||");
    EXPECT_FALSE(host.fileDialogs[0].save);
    // The chosen file lies under the document's folder, so that part of the path is cut off before
    // quoting.
    EXPECT_EQ(Value(u"图片"), Quoted(u"sub\\b.png"));
    host.menuAnswer = 32793;  // the file is missing
    PressValueButton(u"图片");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), u"所指定的文件\"" + ToOsPathText((scratch.File("project") + u"\\sub\\b.png").c_str()) + u"\"不存在");
}

TEST_F(EditorValueEditors, FiltersFromDescriptionsAreUsedOnlyWhenWellFormed) {
    // A usable filter has an even number of '|' and ends with one; the entry for all files is then
    // put behind it. Otherwise the given text is dropped whole and the entry for all files stands
    // alone.
    const struct {
        const WCHAR* given;
        const WCHAR* used;
    } cases[] = {
        {u"图片 (*.png)|*.png|", u"图片 (*.png)|*.png|所有文件 (*.*)|*.*||"},
        {u"图片 (*.png)|*.png", u"所有文件 (*.*)|*.*||"},    // odd number of '|'
        {u"甲|*.a|乙|*.b", u"所有文件 (*.*)|*.*||"},         // even, but no '|' at the end
        {u"", u"所有文件 (*.*)|*.*||"},
        {nullptr, u"所有文件 (*.*)|*.*||"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeFileDialogFilter(c.given), c.used);
}

TEST_F(EditorValueEditors, ATrustedLibraryEditorRunsAndTypeNineKeepsOnlyIntegerTexts) {
    UseLibrary(scratch.File("plugins/lib/editor.so"), 0);
    PressValueButton(u"大小");
    // The answer 0x1F counts as an integer and is stored as written, not converted to 31.
    EXPECT_EQ(Value(u"大小"), u"0x1F");  // hexadecimal kept unchanged, unquoted
    UseLibrary(scratch.File("plugins/lib/editor.so"), 1);
    const std::int64_t mark = Mark();
    PressValueButton(u"大小");  // no integer: nothing stored
    EXPECT_EQ(Value(u"大小"), u"0x1F");
    EXPECT_EQ(Mark(), mark);
    // Neither the library in the plug-in folder nor the rejected text brings up a message.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorValueEditors, AnUntrustedLibraryIsAskedAboutOnceAndNoRefusesIt) {
    UseLibrary(scratch.File("elsewhere/editor.so"), 2);
    answer = wxID_NO;
    PressValueButton(u"大小");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(ToOsPathText(scratch.File("elsewhere/editor.so").c_str())), std::u16string::npos);
    // The question comes before loading, so a refusal leaves no library in the process.
    EXPECT_EQ(NEPlugin().GetLoadedLibraries().GetCount(), 0);
    PressValueButton(u"大小");  // the answer stands while the IDE runs
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(NEPlugin().GetLoadedLibraries().GetCount(), 0);
    ForgetLibraryTrustAnswers();
    answer = wxID_YES;
    // Parameter 2 appends to the current text, so a known starting value is needed.
    Variable(u"大小")->SetValueText(u"7");
    PressValueButton(u"大小");
    // The count shows that the library was loaded this time, which the unchanged value below could
    // not.
    EXPECT_EQ(NEPlugin().GetLoadedLibraries().GetCount(), 1);
    EXPECT_EQ(Value(u"大小"), u"7");  // "7!" is no integer
}

TEST_F(EditorValueEditors, ARelativeLibraryPathIsTheDeclaringModulesAndATypedSpaceNeverLoadsOne) {
    // A relative library path is resolved against the folder of the module declaring the class, so
    // moving the document's path into plugins/lib makes editor.so resolve to the copy there.
    document->path.Assign((scratch.File("plugins/lib") + u"\\模块.q").c_str());
    UseLibrary(u"editor.so", 0);
    // A typed space on the value cell opens no library editor.
    CPrgElement* v = Variable(u"大小");
    ElementRowPos pos;
    ASSERT_TRUE(document->GetData().FindRow(GetFirstDataRow(*v), pos));
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    // The cell is the column's index in the row's list. If the column is missing, the search ends
    // at count, which the next check catches.
    const std::int64_t cell = std::find(columns, columns + count, int(kColumnInitialValue)) - columns;
    ASSERT_LT(cell, count);
    view->MoveCaretTo(GetFirstDataRow(*v), cell, 0, false, false, 0, false, -1);
    EXPECT_FALSE(view->OpenCaretCellEditor());
    EXPECT_EQ(NEPlugin().GetLoadedLibraries().GetCount(), 0);
    // Nor does it swallow the space where no list window is lent for a choice list.
    view->MoveCaretTo(GetFirstDataRow(*Variable(u"选项")), cell, 0, false, false, 0, false, -1);
    // The cell index found for 大小 is used here too, since both rows are variables of the same
    // class.
    EXPECT_FALSE(view->OpenCaretCellEditor());
    PressValueButton(u"大小");
    EXPECT_EQ(Value(u"大小"), u"0x1F");
    // The resolved path lies under the plug-in folder, so there was no question to answer.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorValueEditors, MissingLibrariesAndExportsSayWhich) {
    const std::u16string missing = scratch.File("plugins/lib/missing.so");
    UseLibrary(missing, 0);
    PressValueButton(u"大小");
    ASSERT_EQ(boxes.size(), 1u);
    // Both paths in this test are under the plug-in folder, so each box is the error itself and
    // not the trust question.
    EXPECT_EQ(boxes[0], u"载入所指定的DLL文件\"" + ToOsPathText(missing.c_str()) + u"\"失败");
    UseLibrary(scratch.File("plugins/lib/editor.so"), 0, u"NoSuchExport");
    PressValueButton(u"大小");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], u"在所指定DLL文件\"" + ToOsPathText(scratch.File("plugins/lib/editor.so").c_str()) +
                            u"\"中未找到名称为\"NoSuchExport\"的输出函数");
    // Neither failure touches the value, which was empty from the start.
    EXPECT_EQ(Value(u"大小"), u"");
}

TEST_F(EditorValueEditors, TheChoiceListOpensAtTheButtonAndAChoiceStores) {
    if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "choices", wxPoint(50, 50), wxSize(400, 300));
    frame->Show();
    PumpEvents();
    // The window and the lent list have to be in place before RecreateView, because the view from
    // SetUp was built without them.
    host.toolkitWindow = frame;
    plugin.lendList = true;
    RecreateView();
    PressValueButton(u"选项");
    ASSERT_NE(plugin.lastList, nullptr);
    CTestTipList& shown = *plugin.lastList;
    // The list is placed in screen coordinates: the button's left edge 300 and bottom 56, each
    // shifted by the host's origin.
    EXPECT_EQ(shown.shownAt.left, host.origin.x + 300);
    EXPECT_EQ(shown.shownAt.bottom, host.origin.y + 56);
    ASSERT_NE(shown.GetWindowHandle(), nullptr);
    PumpEvents();
    EXPECT_EQ(shown.list.GetRowCount(), 2);
    shown.list.Choose();  // the first entry
    // The choice reaches the view through the event loop, so the value is read after the events
    // have run.
    PumpEvents();
    EXPECT_EQ(Value(u"选项"), u"甲");
    const std::int64_t mark = Mark();
    view->OnValueChoice(u"甲", 0, Variable(u"选项")->GetId(), 0);  // the value already set
    EXPECT_EQ(Mark(), mark);
    // The view still refers to the frame, so it goes first. Destroy defers the deletion of a
    // top-level window, and the last PumpEvents lets it finish.
    view.reset();
    frame->Destroy();
    PumpEvents();
}

}  // namespace
