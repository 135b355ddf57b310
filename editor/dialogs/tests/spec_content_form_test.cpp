// The insert-special-content dialog's form: the entries the project's classes declare, their tabs,
// images and descriptions, new names, values asked through the host, and content-inserter libraries
// that load only when trusted.
#include "editor/dialogs/spec_content_form.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <filesystem>

#include "base/prg_element_kind.h"
#include "editor/dialogs/tests/dialog_fixture.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/library_trust.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/library.h"
#include "port/os_path.h"
#include "tests/support/fake_plugin_owner.h"
#include "model/literal_text.h"
#include "ui/message_box.h"

struct RecordedInserterCall {
    std::u16string className;
    std::u16string newName;
    void* window = nullptr;
    std::int64_t userParam = 0;
    int calls = 0;
};

namespace {

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例\n"
    u"\n"
    u"类 窗 <公开> {\n"
    u"    变量 成员变量4 为 整数\n"
    u"    方法 做 {\n"
    u"        参数 局部常量2 为 整数\n"
    u"        变量 局部变量9 为 整数\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 P1 <公开> {\n"
    u"}\n"
    u"\n"
    u"类 P7 {\n"
    u"}\n"
    u"\n"
    u"类 Px <公开> {\n"
    u"}\n"
    u"\n"
    u"类 插 <公开> {\n"
    u"    变量 值 为 整数\n"
    u"}\n"
    u"\n"
    u"类 空 <公开> {\n"
    u"}\n";

// A plug-in owner whose plug-in folder is the test libraries' folder.
class TrustingOwner : public CFakePluginOwner {
public:
    std::u16string pluginFolder;
    const WCHAR* GetIdePath(int kind, WCHAR* buffer, CComObject* object) override {
        if (kind != kPathPlugins) return CFakePluginOwner::GetIdePath(kind, buffer, object);
        std::copy(pluginFolder.begin(), pluginFolder.end(), buffer);
        buffer[pluginFolder.size()] = 0;
        return buffer;
    }
};

class SpecContentDialog : public DialogFormTest {
protected:
    void SetUp() override {
        Load(kProgram);
        Class(u"插")->SetLineText(u"插入用的类");
        CPrgDocDataGroupEntry entry;
        entry.data = &data;
        entry.path = u"\\work\\proj\\main.q";
        docs.AddEntry(entry, false);
        ForgetLibraryTrustAnswers();
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            questions.emplace_back(text);
            return answer;
        });
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        SetNEPluginOwner(nullptr);
        ForgetLibraryTrustAnswers();
    }
    CPrgElement* Class(const WCHAR* name) { return Find(name, kPrgKindClass); }
    void Declare(const WCHAR* cls, const WCHAR* table) { Class(cls)->AddAttribute(u"@可插入程序类", table); }
    CSpecContentForm Form(bool inClass, bool inMethod = false, CSpecContentForm::ImageLoader loader = {}) {
        return CSpecContentForm(host, u"\\work\\proj\\", &docs, inClass ? Class(u"窗") : nullptr,
                                inMethod ? Find(u"做", kPrgKindMethod) : nullptr, history, std::move(loader));
    }
    static std::u16string Texts(const CSpecContentForm& form, int tab) {
        std::u16string out;
        for (int i : form.TabEntries(tab)) out += form.Items()[i].text + u";";
        return out;
    }

    CPrgDocDataGroup docs;
    std::vector<std::u16string> questions;
    int answer = wxID_NO;
};

TEST_F(SpecContentDialog, EntriesByCaretAndDeclaration) {
    Declare(u"插", u"\"type = \\\"class, embeddable_class, const, var\\\"\"");
    Declare(u"空", u"\"type = \\\" embeddable_class ,, class\\\" shown_name = 空的\"");
    Declare(u"P1", u"\"type = method\"");
    Declare(u"Px", u"\"\"");
    Declare(u"P7", u"\"\"");  // not public
    struct Case {
        bool inClass;
        const char16_t* tabs[5];
    };
    const Case cases[] = {
        {false, {u"Px;插;空的;", u"", u"", u"", u""}},
        {true, {u"Px;插;空的;", u"插;", u"类_初始化;类_清理;_调试入口方法;", u"成员常量;", u"成员变量;"}},
    };
    for (const Case& c : cases) {
        CSpecContentForm form = Form(c.inClass);
        for (int tab = 0; tab < 5; ++tab) EXPECT_EQ(Texts(form, tab), c.tabs[tab]) << tab;
    }
    CSpecContentForm form = Form(true, true);
    EXPECT_EQ(Texts(form, 3), u"局部常量;");
    EXPECT_EQ(Texts(form, 4), u"局部变量;");
    EXPECT_EQ(form.TabLabel(0), u"类 (3)");
    EXPECT_EQ(form.TabLabel(1), u"代码片段 (1)");
    EXPECT_EQ(form.TabLabel(2), u"方法 (3)");
    const SpecContentItem& fixed = form.Items()[form.TabEntries(2)[1]];
    EXPECT_EQ(fixed.image, 2);
    EXPECT_EQ(fixed.kind, 1);
    EXPECT_EQ(CSpecContentForm::TabImage(2), 10);
}

TEST_F(SpecContentDialog, MalformedDeclarationsGiveNoEntries) {
    const char16_t* tables[] = {
        u"\"prefix = AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"",  // 65
        u"\"prefix = 1P\"",
        u"\"dll_file_name.x64 = a.so func_name = 1bad\"",
        u"\"type = \\\"method\\\"\"",
        u"\"type = \\\"unclosed\"",
    };
    for (const char16_t* table : tables) {
        Class(u"插")->RemoveAttributes(0, Class(u"插")->GetAttributeCount());
        Declare(u"插", table);
        CSpecContentForm form = Form(true);
        EXPECT_EQ(Texts(form, 0), u"") << (&table - tables);
    }
    Class(u"插")->RemoveAttributes(0, Class(u"插")->GetAttributeCount());
    Declare(u"插", u"\"prefix = AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"");  // 64
    EXPECT_EQ(Form(true).TabEntries(0).size(), 1u);
}

TEST_F(SpecContentDialog, FragmentsAreNotOfferedInsideThemselvesOrWithoutMembers) {
    Declare(u"窗", u"\"type = embeddable_class\"");
    Declare(u"空", u"\"type = embeddable_class\"");
    Declare(u"插", u"\"type = embeddable_class\"");
    EXPECT_EQ(Texts(Form(true), 1), u"插;");
}

TEST_F(SpecContentDialog, ImagesFromIndexesAndFiles) {
    Declare(u"插", u"\"icon = \\\"@99\\\" type = \\\"class, const\\\"\"");
    Declare(u"空", u"\"icon = \\\"@5\\\"\"");
    Declare(u"Px", u"\"icon = \\\"pic\\\\\\\\px.png\\\"\"");
    Declare(u"P1", u"\"icon = missing.png\"");
    std::vector<std::u16string> loaded;
    CSpecContentForm form = Form(true, false, [&loaded](const std::u16string& path) {
        loaded.push_back(path);
        return path.find(u"px.png") != std::u16string::npos;
    });
    EXPECT_EQ(loaded, (std::vector<std::u16string>{u"\\work\\proj\\missing.png", u"\\work\\proj\\pic\\px.png"}));
    std::vector<int> images;
    for (int i : form.TabEntries(0)) images.push_back(form.Items()[i].image);
    EXPECT_EQ(images, (std::vector<int>{0, 17, 0, 5}));  // P1, Px, 插 and 空 in document order
}

TEST_F(SpecContentDialog, TabSelectionIsRemembered) {
    Declare(u"插", u"\"\"");
    for (const auto& [stored, shown] : {std::pair{7, 0}, std::pair{-1, 0}, std::pair{3, 3}}) {
        history.last_sel_spec_content = stored;
        CSpecContentForm form = Form(false);
        EXPECT_EQ(form.SelectedTab(), shown);
        EXPECT_EQ(history.last_sel_spec_content, shown);
        EXPECT_EQ(form.IsAddEnabled(), shown == 0);
    }
    CSpecContentForm form = Form(false);
    form.ShowSelectedTab(-1);
    EXPECT_FALSE(form.IsAddEnabled());
    EXPECT_EQ(form.Description(), u"");
}

TEST_F(SpecContentDialog, DescriptionsStartWithTheirFirstLines) {
    Declare(u"插", u"\"type = \\\"class, const\\\"\"");
    Declare(u"空", u"\"explain = 说明\"");
    CSpecContentForm form = Form(true);
    form.ShowSelectedTab(2);
    EXPECT_EQ(form.Description(), u"跳转到或插入当前类\"窗\"的初始化方法.\r\n该方法在类对象实例被创建时自动调用,用作进行一些用户自定义的初始化工作.");
    form.SelectEntry(2, 2);
    EXPECT_EQ(form.Description(), u"跳转到或插入当前类\"窗\"的调试入口方法.\r\n当使用Quarr DLL 默认调试启动程序直接调试 DLL 时,此方法将在 DLL 加载后被自动调用. 注意本方法只能插入到\"启动类\"中.");
    form.ShowSelectedTab(0);
    EXPECT_EQ(form.Description(), u"插入新的程序类.\r\n插入用的类");
    form.SelectEntry(0, 1);
    EXPECT_EQ(form.Description(), u"插入新的程序类.\r\n说明");
    form.ShowSelectedTab(3);
    EXPECT_EQ(form.Description(), u"插入新的常量.\r\n");
    form.SelectEntry(3, -1);
    EXPECT_EQ(form.Description(), u"");
    EditorFormError error;
    EXPECT_EQ(form.Add(error, nullptr), 0);
    EXPECT_EQ(error.text, u"请选中所需要加入的内容项目");
}

TEST_F(SpecContentDialog, NewNamesContinueTheLargestNumber) {
    Declare(u"插", u"\"prefix = P\"");
    Declare(u"空", u"\"prefix = Q\"");
    Class(u"Px")->SetName(u"P123456789012345678901234567890");  // a rest of 30 digits is no number
    CSpecContentForm form = Form(true, true);
    EXPECT_EQ(form.MakeNewClassName(u"P"), u"P8");
    EXPECT_EQ(form.MakeNewClassName(u"Q"), u"Q1");
    EXPECT_EQ(form.MakeNewMemberName(u"局部常量"), u"局部常量3");
    EXPECT_EQ(form.MakeNewMemberName(u"成员变量"), u"成员变量5");
    EXPECT_EQ(Form(true).MakeNewMemberName(u"局部变量"), u"局部变量1");  // no method: its locals do not count
    EXPECT_EQ(NameNumberAfterPrefix(u"P9223372036854775806", u"P"), 9223372036854775806);
    EXPECT_EQ(NameNumberAfterPrefix(u"P9223372036854775807", u"P"), -1);
    EXPECT_EQ(NameNumberAfterPrefix(u"P", u"P"), 0);
    EXPECT_EQ(NameNumberAfterPrefix(u"Q1", u"P"), -1);
    EditorFormError error;
    form.ShowSelectedTab(0);
    ASSERT_EQ(form.Items()[form.TabEntries(0)[0]].declaringClass, Class(u"插"));
    EXPECT_EQ(form.Add(error, nullptr), 1);
    EXPECT_EQ(form.ResultKind(), 3);
    EXPECT_EQ(form.ResultClass(), Class(u"插"));
    EXPECT_EQ(form.NewName(), u"P8");
}

TEST_F(SpecContentDialog, ConstantValuesByDetailType) {
    Declare(u"插", u"\"type = \\\"const, var\\\"\"");
    struct Case {
        const char16_t* detail;
        const std::u16string* answer;  // null: cancelled
        int end;
        const char16_t* value;
    };
    const std::u16string file = u"res\\a.txt", number = u"42", word = u"abc";
    const Case cases[] = {
        {u"文件名", &file, 1, u"\"res\\\\a.txt\""}, {u"保存用文件名", nullptr, 0, u""},
        {u"8", &word, 1, u"\"abc\""},             {u"9", &word, 1, u""},
        {u"9", &number, 1, u"42"},                {u"9", nullptr, 0, u""},
        {u"颜色", nullptr, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CPrgElement* cls = Class(u"插");
        cls->RemoveAttributes(1, cls->GetAttributeCount() - 1);
        cls->AddAttribute(u"@值细节类型", c.detail);
        cls->AddAttribute(u"@附加文本", u"文本|*.txt|");
        host.fileAnswer = host.customAnswer = c.answer;
        host.fileRequests.clear();
        CSpecContentForm form = Form(true);
        form.ShowSelectedTab(4);
        EditorFormError error;
        EXPECT_EQ(form.Add(error, nullptr), c.end);
        EXPECT_TRUE(error.text.empty());
        if (c.end == 1) {
            EXPECT_EQ(form.ResultKind(), 6);
            EXPECT_EQ(form.NewName(), u"成员变量5");
            EXPECT_EQ(form.Value(), c.value);
        }
        if (!host.fileRequests.empty()) {
            EXPECT_EQ(host.fileRequests[0].filter, u"文本|*.txt|");
            EXPECT_EQ(host.fileRequests[0].baseFolder, u"\\work\\proj\\");
            EXPECT_FALSE(host.fileRequests[0].multiple);
        }
    }
}

class SpecContentLibrary : public SpecContentDialog {
protected:
    void SetUp() override {
        SpecContentDialog::SetUp();
        library = FromOsPath(QUARR_TEST_INSERTER);
        module = LoadModule(QUARR_TEST_INSERTER);
        ASSERT_TRUE(module);
        call = reinterpret_cast<RecordedInserterCall* (*)()>(GetModuleSymbol(module, "recorded_call"))();
        *call = RecordedInserterCall();
    }
    void TearDown() override {
        FreeModule(module);
        SpecContentDialog::TearDown();
    }
    int AddClassEntry(const std::u16string& table, EditorFormError& error) {
        CWString quoted;
        Declare(u"插", QuoteTextLiteral(table.c_str(), quoted));
        CSpecContentForm form = Form(true);
        return form.Add(error, reinterpret_cast<wxWindow*>(&answer));
    }

    // A text value of the table, quoted.
    static std::u16string Q(const std::u16string& text) {
        CWString quoted;
        return QuoteTextLiteral(text.c_str(), quoted);
    }

    std::u16string library;
    HMODULE module = nullptr;
    RecordedInserterCall* call = nullptr;
};

TEST_F(SpecContentLibrary, TrustedLibraryIsCalledAndTheDialogCloses) {
    TrustingOwner owner;
    owner.pluginFolder = FromOsPath(std::filesystem::path(QUARR_TEST_INSERTER).parent_path().string());
    SetNEPluginOwner(&owner);
    EditorFormError error;
    const std::u16string table = u"prefix = P user_param = 77 dll_file_name.x64 = " + Q(library);
    EXPECT_EQ(AddClassEntry(table, error), 2);
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(call->calls, 1);
    EXPECT_EQ(call->className, u"插");
    EXPECT_EQ(call->newName, u"P8");
    EXPECT_EQ(call->userParam, 77);
    EXPECT_EQ(call->window, &answer);
}

TEST_F(SpecContentLibrary, UntrustedLibraryAsksAndNoRefuses) {
    EditorFormError error;
    const std::u16string table = u"dll_file_name.x64 = " + Q(library);
    EXPECT_EQ(AddClassEntry(table, error), 0);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(error.text.empty());
    EXPECT_EQ(call->calls, 0);
}

TEST_F(SpecContentLibrary, MissingExportOrLibraryShowsItsError) {
    answer = wxID_YES;
    EditorFormError error;
    EXPECT_EQ(AddClassEntry(u"func_name = other_name dll_file_name.x64 = " + Q(library), error), 0);
    EXPECT_EQ(error.text, u"在所指定DLL文件\"" + library + u"\"中未找到名称为\"other_name\"的输出函数");
    EXPECT_EQ(call->calls, 0);
    Class(u"插")->RemoveAttributes(0, Class(u"插")->GetAttributeCount());
    const std::u16string missing = FromOsPath(std::filesystem::path(QUARR_TEST_INSERTER).parent_path().string()) + u"\\none.so";
    EXPECT_EQ(AddClassEntry(u"dll_file_name.x64 = " + Q(missing), error), 0);
    EXPECT_EQ(error.text, u"载入所指定的DLL文件\"" + missing + u"\"失败");
}

}  // namespace
