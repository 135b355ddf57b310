// An element described in help-page markup (slot 23): goldens of the fixture project's elements and of
// the keyword and special-attribute pages. The goldens store U+0001 as "{<}" and U+0002 as "{>}".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/attr_table.h"
#include "editor/info/class_relations.h"
#include "editor/info/element_description.h"
#include "editor/tests/doc_info_fixture.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Swaps the two markup units for visible marks before the conversion to UTF-8, so a golden file
// holds plain text: U+0001, b, U+0002 becomes {<}b{>}. Other units are copied one by one, so
// surrogate pairs stay whole for Utf8Of.
std::string Readable(const std::u16string& markup) {
    std::u16string text;
    for (char16_t c : markup) {
        if (c == 0x0001)
            text += u"{<}";
        else if (c == 0x0002)
            text += u"{>}";
        else
            text += c;
    }
    return Utf8Of(text);
}

// Describe produces the three texts, Page joins them under headings and ExpectGolden compares the
// result with a stored file.
class ElementDescription : public DocInfoProjectTest {
protected:
    struct Texts {
        std::u16string relations, summary, body;
    };
    // Starts from three fresh strings, so a text the builder never touches comes back empty; the
    // tests for unknown ids and pages rely on that. With both page arguments left at 0 the element
    // itself is described, otherwise they select a keyword or attribute page.
    Texts Describe(CComNEDocument* document, std::int64_t id, std::int64_t pageKind = 0, std::int64_t pageValue = 0,
                   const CPrgAttrDef* projectAttributes = nullptr) {
        CWString relations, summary, body;
        DocInfoContext context = ContextOf(document);
        // Replaces whatever table ContextOf supplied, also with null, so a page sees project
        // attributes just when the test passes them.
        context.projectAttributes = projectAttributes;
        BuildElementDescription(context, id, pageKind, pageValue, relations, summary, body);
        return {relations.GetText(), summary.GetText(), body.GetText()};
    }
    // The headings keep the three texts apart in one string, so text that moves from the summary
    // to the body changes the page even if the characters stay the same.
    std::string Page(const Texts& texts) {
        return "== relations\n" + Readable(texts.relations) + "\n== summary\n" + Readable(texts.summary) +
               "\n== body\n" + Readable(texts.body) + "\n";
    }
    void ExpectGolden(const std::string& name, const Texts& texts) {
        const std::string page = Page(texts);
        EXPECT_EQ(page, ReadGolden(GoldenPath("description_" + name + ".txt"), page));
    }
};

TEST_F(ElementDescription, ClassGoldens) {
    // Each row names its document because an id is looked up in, and described from, the document
    // that holds the class.
    const struct {
        const char* golden;
        CComNEDocument* document;
        const WCHAR* name;
    } cases[] = {
        // Bases across documents, a derived class in another document, conversions from and to.
        {"window_class", window, u"窗口"},
        // A library class: library and user subclasses.
        {"text_container_class", library, u"文本容器"},
        // A library class deriving from a user class lists only library bases.
        {"foreign_class", library, u"外来"},
        {"unresolved_template_base", library, u"未定容器"},
        {"root_class", library, u"对象"},
    };
    for (const auto& c : cases) {
        // All rows share the same assertion line, so the trace is what tells which golden failed.
        SCOPED_TRACE(c.golden);
        CComNEDocument* document = c.document;
        ExpectGolden(c.golden, Describe(document, IdOf(document, c.name, kPrgKindClass)));
    }
}

TEST_F(ElementDescription, MemberGoldens) {
    // Attribute rows: a property member set through the base class, a special attribute and a plain name.
    CPrgElement* box = Find(dialog, u"对话框", kPrgKindClass);
    // The attributes and the remark must be set before the loop below, since Describe reads the
    // elements as they are at that moment. The value keeps its quotes as in source text, while the
    // next two values are bare.
    box->AddAttribute(u"标题", u"\"新\"");
    box->AddAttribute(u"@禁止继承", u"真");
    box->AddAttribute(u"未知名", u"3.5");
    // A remark holding the markup units shows its text without them.
    Find(window, u"纵", kPrgKindVariable)->SetLineText(u"纵\u0001b\u0002<i>坐标");
    const struct {
        const char* golden;
        CComNEDocument* document;
        const WCHAR* name;
        // Passed to IdOf along with the name, because this table mixes methods, a constant,
        // variables and a class.
        int kind;
    } cases[] = {
        {"move_method", window, u"移动", kPrgKindMethod},
        {"embedded_method", window, u"取值", kPrgKindMethod},
        {"template_method", library, u"比较", kPrgKindMethod},
        {"setter", library, u"置容量", kPrgKindMethod},
        {"getter", library, u"取容量", kPrgKindMethod},
        {"constant", library, u"最大", kPrgKindConstant},
        {"static_variable", window, u"计数", kPrgKindVariable},
        {"variable", window, u"标题", kPrgKindVariable},
        {"dialog_class_attributes", dialog, u"对话框", kPrgKindClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        CComNEDocument* document = c.document;
        ExpectGolden(c.golden, Describe(document, IdOf(document, c.name, c.kind)));
    }
}

TEST_F(ElementDescription, KeywordPages) {
    // One parameter serves every keyword page below; the page value alone changes from call to
    // call.
    const std::int64_t parameter = IdOf(library, u"数据", kPrgKindVariable);
    ExpectGolden("keyword_int", Describe(library, parameter, kKeywordPageKind, kLangIdInt));
    ExpectGolden("keyword_if", Describe(library, parameter, kKeywordPageKind, 44));
    // Parameter marks in flag order; a result type.
    ExpectGolden("keyword_for", Describe(library, parameter, kKeywordPageKind, 43));
    ExpectGolden("keyword_not", Describe(library, parameter, kKeywordPageKind, 49));
    // A template type applied to a member: the type each subclass gives it.
    ExpectGolden("keyword_template_type", Describe(library, parameter, kKeywordPageKind, kLangIdFirstTemplateType));
    // Past the table: nothing.
    const Texts none = Describe(library, parameter, kKeywordPageKind, kLangTableSize);
    EXPECT_TRUE(none.relations.empty() && none.summary.empty() && none.body.empty());
}

TEST_F(ElementDescription, SpecialAttributePages) {
    const std::int64_t element = IdOf(window, u"窗口", kPrgKindClass);
    // The literal does not fit a signed 32-bit int and is therefore unsigned, so it widens to the
    // positive 2147483688 and not to a negative page value. No project table is passed, which
    // leaves the context's pointer null.
    ExpectGolden("spec_attr_global", Describe(window, element, kSpecAttrPageKind, 0x80000028));
    // The table travels as a bare pointer without a length, so the empty last entry has to stay as
    // its end mark. One text holds a line of blanks and a trailing blank between its names, and
    // the golden pins what becomes of them.
    static const CPrgAttrDef kProject[] = {
        {0x1001, u"@平台.颜色", 0, 0x1 | 0x4, u"按钮的颜色\n第二行", kAttrValueInt, u"", 1, u"红\n  \n绿 \n蓝", u"附加", 0,
         nullptr, -1, -1, 0},
        {},
    };
    ExpectGolden("spec_attr_project", Describe(window, element, kSpecAttrPageKind, 0x1001, kProject));
    // The sole id in the table is 0x1001, so the lookup for 0x1002 has to run past that entry and
    // stop at the empty one.
    const Texts none = Describe(window, element, kSpecAttrPageKind, 0x1002, kProject);
    EXPECT_TRUE(none.relations.empty() && none.summary.empty() && none.body.empty());
}

TEST_F(ElementDescription, UnknownIdAppendsNothing) {
    const Texts texts = Describe(window, 0x7FFFFFF);
    EXPECT_TRUE(texts.relations.empty() && texts.summary.empty() && texts.body.empty());
}

TEST_F(ElementDescription, TheSlotBuildsTheGroupFromTheProjectList) {
    CWString relations, summary, body;
    // Goes through the document with the project, where Describe uses a context made by the
    // fixture. Equal pages show that both routes see the same related classes; the wording itself
    // is pinned by the class goldens.
    window->GetElementDescription(project, IdOf(window, u"窗口", kPrgKindClass), 0, 0, relations, summary, body);
    EXPECT_EQ(Page({relations.GetText(), summary.GetText(), body.GetText()}),
              Page(Describe(window, IdOf(window, u"窗口", kPrgKindClass))));
}

TEST(ElementDescriptionKinds, KindIndexNames) {
    const struct {
        std::int32_t index;
        const WCHAR* name;
    } cases[] = {{-1, u"[无类别]"}, {8, u"成员常量"}, {10, u"成员变量"}, {16, u"属性读方法"}, {22, u"类型转换方法"}};
    // The wrapping string makes the check compare characters, since two WCHAR pointers would be
    // compared by address.
    for (const auto& c : cases) EXPECT_EQ(std::u16string(GetKindIndexName(c.index)), c.name) << c.index;
}

TEST(ElementDescriptionKinds, InheritedMembersSortByKindThenNameKeepingTheirOrderOnTies) {
    // Names equal but for case keep the class's order; a few members sort in place, many through the
    // library's stable sort: both must give the same order.
    const std::u16string names[] = {u"b", u"a", u"A", u"C", u"B", u"c", u"a"};
    for (int count : {5, 7, 16, 17, 40}) {
        std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 排序\n\n类 甲 <公开>\n{\n";
        for (int i = 0; i < count; ++i) text += u"    变量 " + names[i % 7] + u" <公开 类型 = 整数>\n";
        text += u"}\n";
        CPrgDocData document(kPrgDocKindText);
        document.Clear();
        CWString report;
        ASSERT_TRUE(document.LoadFromSourceText(text.c_str(), &report)) << Utf8Of(report.GetText());
        const CPrgElementGroup& top = document.GetTopGroup();
        const CPrgElementGroup* members = nullptr;
        // The top group holds the package as well as the class, so the class is searched for by
        // kind; its members are in child group 1. The pointer stays null if either is missing,
        // which the assertion below catches before it is used.
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (top.GetAt(i)->GetKind() == kPrgKindClass) members = top.GetAt(i)->GetChildGroupIfAny(1);
        ASSERT_TRUE(members);
        ASSERT_EQ(members->GetCount(), count);
        CElementDocInfoSortArray sorted;
        std::vector<ElementDocInfoEntry> expected;
        for (int i = 0; i < count; ++i) {
            // Even positions get kind -1 and odd ones 10. With five members the input is b, a, A,
            // C, B, and the sorted order is A, b, B for kind -1, then a, C for kind 10; b stays
            // before B because it came first.
            const std::int32_t kind = i % 2 ? 10 : -1;
            sorted.Add(kind, members->GetAt(i));
            expected.push_back({kind, members->GetAt(i)});
        }
        // The reference order must come from a stable sort, since the comparison calls b and B
        // equal and leaves their order to the algorithm.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ElementDocInfoEntry& a, const ElementDocInfoEntry& b) {
                             if (a.kindIndex != b.kindIndex) return a.kindIndex < b.kindIndex;
                             return _wcsicmp(a.member->GetName(), b.member->GetName()) < 0;
                         });
        sorted.Sort();
        ASSERT_EQ(sorted.Entries().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Members are compared by pointer, because names alone could not show two members
            // called a changing places.
            EXPECT_EQ(sorted.Entries()[i].member, expected[i].member) << count << " members, at " << i;
            EXPECT_EQ(sorted.Entries()[i].kindIndex, expected[i].kindIndex) << count << " members, at " << i;
        }
    }
}

}  // namespace
