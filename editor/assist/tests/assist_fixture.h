// Two program documents forming a project for the code-assistance tests: a library package 包甲.包乙
// with a global class, and a program with base-class chains, members, statics, a template base class,
// attributes and a method body to type into; matched through the pinyin plug-in's comparator.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "pinyin/icpy_com_lib_plugin.h"
#include "pinyin/sqp_comparator.h"

// The library seen from the other document. 私类 lacks the 公开 mark, so the program must not be
// offered it. 工具 is a global class whose statics 求和 and 造子 can be called without the class name,
// and 造子 returns 主.子, which leads a chain from this document back into the program.
inline constexpr WCHAR kAssistLibrary[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 包甲.包乙\n"
    u"\n"
    u"类 乙类 <公开>\n{\n    变量 乙值 <公开 类型 = 整数>\n}\n"
    u"类 私类\n{\n}\n"
    u"类 工具 <公开 @全局类 = 真>\n{\n"
    u"    方法 求和 <公开 静态 类型 = 整数>\n    {\n        参数 甲 <类型 = 整数>\n    }\n"
    u"    方法 造子 <公开 静态 类型 = 主.子>\n    {\n    }\n"
    u"}\n";

// The order of lines in 动作 matters: the tests type at "和 = 1", with 局甲 and 局常 above it, 内 inside a
// sibling block and 后 below. 子 also holds a variable named like the keyword 整数, and 重写 is declared
// in both 基 and 子 with different return types. Renaming or moving any of these changes what the
// tests expect.
inline constexpr WCHAR kAssistProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 主\n"
    u"\n"
    u"类 基 <公开>\n{\n"
    u"    变量 基值 <公开 类型 = 整数>\n"
    u"    变量 私值 <类型 = 整数>\n"
    u"    方法 取子 <公开 类型 = 子>\n    {\n    }\n"
    u"    方法 重写 <公开 类型 = 基>\n    {\n    }\n"
    u"}\n"
    u"类 子 <公开 基础类 = 基>\n{\n"
    u"    变量 子值 <公开 类型 = 整数>\n"
    u"    常量 子常 <公开 类型 = 整数 值 = 1>\n"
    u"    变量 整数 <公开 类型 = 整数>\n"
    u"    变量 列 <公开 类型 = 子[]>\n"
    u"    方法 静方 <公开 静态>\n    {\n    }\n"
    u"    方法 比 <公开 静态>\n    {\n        参数 甲 <类型 = 子>\n        参数 乙 <类型 = 整数>\n    }\n"
    u"    方法 重写 <公开 类型 = 子>\n    {\n    }\n"
    u"    方法 造 <公开 静态>\n    {\n        参数 类名 <类型 = 整数 @需求类型 = 数据类型 @返回值类型 = -1>\n    }\n"
    u"}\n"
    u"类 容器 <公开>\n{\n    方法 取 <公开 类型 = 模板类型1>\n    {\n    }\n}\n"
    u"类 子容器 <公开 基础类 = 容器 @模板实现类 = \"子\">\n{\n}\n"
    u"类 中国人 <公开>\n{\n}\n"
    u"类 颜色 <公开 @常量类 = 整数>\n{\n    常量 红 为 整数 = 1\n}\n"
    u"类 用户 <公开 基础类 = 子>\n{\n"
    u"    变量 成员 <类型 = 子>\n"
    u"    方法 画 <公开 类型 = 整数>  // 画图\n    {\n"
    u"        参数 宽 <类型 = 整数 @默认值 = 10>  // 宽度\n"
    u"        参数 色 <类型 = 子>\n"
    u"        参数 余 <类型 = 整数 @可扩展 = 真>\n"
    u"    }\n"
    u"    方法 动作 <公开>\n    {\n"
    u"        参数 参 <类型 = 整数>\n"
    u"        变量 局甲 <类型 = 子>\n"
    u"        常量 局常 为 整数 = 2\n"
    u"        如果 (真) {\n"
    u"            变量 内 为 整数\n"
    u"        }\n"
    u"        和 = 1\n"
    u"        变量 后 为 整数\n"
    u"        画 (1, 2)\n"
    u"        返回 (1)\n"
    u"        比 (2)\n"
    u"        子.比 (局甲, 2)\n"
    u"    }\n"
    u"    方法 静动 <公开 静态>\n    {\n"
    u"        和 = 1\n"
    u"    }\n"
    u"}\n";

inline std::string Utf8(const WCHAR* text) {
    const CMMem bytes = WideToUtf8(text);
    return std::string(reinterpret_cast<const char*>(bytes.GetBlock()), std::size_t(bytes.GetSize()));
}

// Each test gets freshly loaded documents, so edits to names, modifiers or attributes do not carry
// over to the next test.
class AssistProject : public ::testing::Test {
protected:
    void SetUp() override {
        // The comparator is given the address of the plug-in's table, so the table is loaded
        // before it is built.
        ASSERT_EQ(PinyinPlugin().LoadPinyinTable(), 1);
        comparator = std::make_unique<CSQPComparator>(&PinyinPlugin().GetPinyinTable());
        Load(library, kAssistLibrary, u"\\工程\\库.q");
        Load(program, kAssistProgram, u"\\工程\\主.q");
    }
    void Load(CNEPrgDocData& data, const WCHAR* text, const WCHAR* path) {
        CWString report;
        data.Clear();
        ASSERT_TRUE(data.LoadFromSourceText(text, &report)) << Utf8(report.GetText());
        data.RenumberLines();
        CPrgDocDataGroupEntry entry;
        // The entry holds the document's address, not a copy; a document loaded here must stay
        // alive as long as the group uses it.
        entry.data = &data;
        entry.path = path;
        ASSERT_TRUE(group.AddEntry(entry, true));
    }
    // The first element of the kind with the name in the document, in tree order.
    static CPrgElement* Find(CNEPrgDocData& data, const WCHAR* name, int kind) {
        // Kind and name must both match, and the first hit wins: asking for the method 重写 gives
        // the one in 基, which stands before 子.
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            if (e->GetKind() == kind && std::u16string(e->GetName()) == name) return e;
        ADD_FAILURE() << "no such element";
        return nullptr;
    }
    CPrgElement* Find(const WCHAR* name, int kind) { return Find(program, name, kind); }
    // The statement line "和 = 1" of 动作's body (or of 静动's with inStatic).
    CPrgElement* Statement(bool inStatic = false) {
        CPrgElement* method = Find(inStatic ? u"静动" : u"动作", kPrgKindMethod);
        // Group 1 of a method holds its body lines. The line is found by its text and not by its
        // index, so tests may insert lines around it.
        CPrgElementGroup* body = method->GetChildGroup(1);
        for (std::int64_t i = 0; i < body->GetCount(); ++i) {
            CWString scratch;
            if (std::u16string(GetCellText(*body->GetAt(i), kCellLine, 0, scratch)) == u"和 = 1") return body->GetAt(i);
        }
        ADD_FAILURE() << "no statement";
        return nullptr;
    }
    static bool Has(const std::vector<std::u16string>& names, const std::u16string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Members are destroyed in reverse order, so the group goes before the two documents it points
    // to.
    CNEPrgDocData library{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    CNEPrgDocData program{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    CPrgDocDataGroup group;
    std::unique_ptr<CSQPComparator> comparator;
};
