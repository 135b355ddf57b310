// A project of three text-form program documents for the document-information tests: a class library
// (package 基础库, loaded as a library source) and two documents of the package 示例. Elements are found
// by name; the project list and the group of its documents are made for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/document/project_doc_data.h"
#include "editor/info/doc_info_context.h"
#include "editor/tests/editor_options_fixture.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"

// Builds a small project in memory for each test: SetUp loads the three program texts below
// through the plugin's document manager, adds each document to a project list and then fills the
// group from that list. Tests look elements up by name with Find or IdOf, change them in place
// where needed, and pass ContextOf to the code under test. The two packages refer to each other's
// classes, so base names have to be resolved across documents. TearDown empties the group before
// it releases the project and the documents.
inline constexpr const WCHAR* kLibraryDoc = uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 基础库 <注释 = "基础类库">

类 对象 <公开 注释 = "所有类的基础类" @默认基础类 = 真>
{
    方法 取哈希 <公开 类型 = 整数>
    {
    }
    方法 到文本 <公开 类型 = 文本型>
    {
    }
}

类 容器 <公开 注释 = "可存放数据的容器" @模板基础类 = 真>
{
    变量 数目 <公开 类型 = 整数 注释 = "元素数目">
    常量 最大 <公开 类型 = 整数 值 = 100>
    变量 内部 <类型 = 整数>
    方法 加入 <公开 类型 = 逻辑型 返回值注释 = "成功时为真">
    参数 数据 <类型 = 模板类型1>
    {
    }
    方法 比较 <公开 静态 类型 = 逻辑型>
    参数 甲 <类型 = 容器>
    参数 乙 <类型 = 容器>
    {
    }
    方法 置容量 <公开 属性写>
    参数 容量 <类型 = 整数>
    {
    }
    方法 取容量 <公开 属性读 类型 = 整数>
    {
    }
}

类 文本容器 <公开 基础类 = 容器 @模板实现类 = "文本型">
{
}

类 整数容器 <公开 基础类 = 容器 @模板实现类 = "整数">
{
}

类 长文本容器 <公开 基础类 = 文本容器>
{
}

类 外来 <公开 基础类 = 示例.窗口>
{
}

类 未定容器 <公开 基础类 = 模板类型1>
{
}
)";

// The class derives from the library's 文本容器, while the library's 外来 derives from this class by its
// qualified name. The text is a raw literal, so the \r\n in the comment of 标题 reaches the loader
// as backslashes and letters, not as a line break.
inline constexpr const WCHAR* kWindowDoc = uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例 <注释 = "示例程序">

类 窗口 <公开 基础类 = 基础库.文本容器 注释 = "程序的主窗口" @文档 = "category = 界面">
{
    变量 标题 <公开 类型 = 文本型 值 = "无题" 注释 = "窗口的标题\r\n第二行" @属性变量 = 真>
    变量 计数 <公开 静态 类型 = 整数>
    方法 到整数 <公开 静态 类型 = 整数 @类型转换 = 真>
    参数 窗 <类型 = 窗口>
    {
    }
    方法 从文本 <公开 静态 类型 = 窗口 @类型转换 = 真>
    参数 文 <类型 = 文本型>
    {
    }
    方法 到数组 <公开 静态 类型 = "整数[]" @类型转换 = 真>
    参数 窗 <类型 = 窗口>
    {
    }
    方法 关闭时 <公开 接收事件>
    {
    }
    方法 取值 <公开 静态 @嵌入式方法 = "name = get">
    参数 源 <类型 = 整数 @返回值类型 = 0>
    {
    }
    方法 移动 <公开 类型 = 逻辑型 返回值注释 = "移动成功时为真">
    参数 横 <类型 = 整数 注释 = "横坐标" @默认值 = 0>
    参数 纵 <类型 = 整数 @默认值 = "<b>">
    参数 目标 <类型 = 窗口>
    {
    }
}
)";

// Both bases are bare names: 窗口 is found in another document of the same package, 对话框 in this one.
inline constexpr const WCHAR* kDialogDoc = uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例

类 对话框 <公开 基础类 = 窗口 注释 = "模态对话框">
{
}

类 消息框 <基础类 = 对话框>
{
}
)";

// UTF-8 of a UTF-16 text, for golden files and messages.
inline std::string Utf8Of(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

class DocInfoProjectTest : public EditorOptionsLookTest {
protected:
    // Distinct keys, stored as each document's hostValue, let a test tell which document a result
    // names.
    static constexpr std::int64_t kLibraryKey = 0x1, kWindowKey = 0x1B, kDialogKey = 0x2C;

    void SetUp() override {
        EditorOptionsLookTest::SetUp();
        project = new CProjectInstanceInfoSimpleImpl(nullptr);
        library = AddDocument(kLibraryDoc, u"/p/基础库.q", kLibraryKey, true);
        window = AddDocument(kWindowDoc, u"/p/窗口.q", kWindowKey, false);
        dialog = AddDocument(kDialogDoc, u"/p/对话框.q", kDialogKey, false);
        // Runs last, when all three documents are loaded and listed in the order library, window,
        // dialog.
        CollectProjectDocData(*project, nullptr, group);
    }
    void TearDown() override {
        // The group's entries point at program data, so they go before the documents do.
        group.Clear();
        project->Release();
        // Gives back the reference that CreateDocument handed out for each document.
        for (CComQDocument* document : made) document->Release();
        EditorOptionsLookTest::TearDown();
    }

    CComNEDocument* AddDocument(const WCHAR* text, const WCHAR* path, std::int64_t key, bool isLibrary) {
        CComQDocument* document = nullptr;
        EXPECT_EQ(plugin.GetDocManager().CreateDocument(u"q", &document), 0);
        made.push_back(document);
        auto* program = static_cast<CComNEDocument*>(document);
        CWString report;
        program->GetData().Clear();
        EXPECT_TRUE(program->GetData().LoadFromSourceText(text, &report)) << Utf8Of(path) << " " << Utf8Of(report.GetText());
        program->GetData().RenumberLines();
        document->path.Assign(path);
        document->hostValue = key;
        // Bit 0 marks a library source; ContextOf reads the same bit back.
        document->isSystem = isLibrary ? 1 : 0;
        project->AddDocument(document);
        return program;
    }

    // The first element of the kind with the name in the document, in tree order.
    static CPrgElement* Find(CComNEDocument* document, const WCHAR* name, int kind) {
        const CPrgElementGroup& top = document->GetData().GetTopGroup();
        // An empty document gives a null start, so the loop is skipped and the failure below is
        // recorded.
        for (CPrgElement* e = top.GetCount() ? top.GetAt(0) : nullptr; e; e = e->NextInTreeOrder())
            if (e->GetKind() == kind && std::u16string(e->GetName()) == name) return e;
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller still receives
        // null.
        ADD_FAILURE() << "no element of kind " << kind;
        return nullptr;
    }
    // Gives -1 when Find has no match, next to the failure Find records.
    static std::int64_t IdOf(CComNEDocument* document, const WCHAR* name, int kind) {
        const CPrgElement* element = Find(document, name, kind);
        return element ? std::int64_t(element->GetId()) : -1;
    }

    // The context of a request on the document, over the fixture's group.
    DocInfoContext ContextOf(CComNEDocument* document, IGetDocItemHtmlHelper* helper = nullptr) const {
        return DocInfoContext{document->GetData(), document->hostValue, (document->isSystem & 1) != 0, group,
                              project, nullptr, helper};
    }

    static std::filesystem::path GoldenPath(const std::string& name) {
        return std::filesystem::path(QUARR_SOURCE_DIR) / "editor" / "tests" / "golden" / name;
    }

    CNEComLibPlugin plugin;
    std::vector<CComQDocument*> made;
    CProjectInstanceInfoSimpleImpl* project = nullptr;
    CPrgDocDataGroup group;
    // These three borrow the objects held in made and are not released on their own.
    CComNEDocument* library = nullptr;
    CComNEDocument* window = nullptr;
    CComNEDocument* dialog = nullptr;
};

