// An element as HTML fragments of the help site (slot 25), with a link builder that records what it was
// asked and answers with recognisable links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/info/element_description.h"
#include "editor/tests/doc_info_fixture.h"
#include "plugin_api/doc_item_html_helper.h"
#include "tests/support/scratch_folder.h"

namespace {

// Stands in for the site's link builder. Each method records the request before it looks at the
// answer flag, so calls are logged even when no link is given.
class RecordingLinkHelper : public IGetDocItemHtmlHelper {
public:
    void GetItemLinkHtml(std::int64_t key, std::int64_t id, const WCHAR* text, const WCHAR* cssClass,
                         CWString& out) override {
        Record(u"item", text, cssClass);
        // With answer off, out is left as it came, which is how the fallback to plain text is
        // provoked. Key and id are printed as upper-case hexadecimal, so key 26 and id 255 give
        // 1A_FF.html.
        if (answer) out.Format(u"<a href=\"%I64X_%I64X.html\">%s</a>", key, id, text);
    }
    void GetBaseTypeLinkHtml(int index, const WCHAR* text, const WCHAR* cssClass, CWString& out) override {
        Record(u"type", text, cssClass);
        if (answer) out.Format(u"<a href=\"type_%d.html\">%s</a>", index, text);
    }
    void GetSpecAttrLinkHtml(int id, const WCHAR* text, const WCHAR* cssClass, CWString& out) override {
        Record(u"attr", text, cssClass);
        if (answer) out.Format(u"<a href=\"attr_%X.html\">%s</a>", id, text);
    }

    bool answer = true;
    std::vector<std::u16string> calls;
    // Goes to false on the first request with a class and never returns to true, so one check
    // after many requests covers them all.
    bool classesEmpty = true;

private:
    void Record(const WCHAR* kind, const WCHAR* text, const WCHAR* cssClass) {
        calls.push_back(std::u16string(kind) + u":" + text);
        // A null class pointer also clears the flag: the builder is expected to pass an empty
        // string, not null.
        classesEmpty = classesEmpty && cssClass && !*cssClass;
    }
};

class ElementHtmlDoc : public DocInfoProjectTest {
protected:
    // Builds the six texts of one element. A group given in over replaces the fixture's whole
    // group, which lets a test hide documents from the search for related classes.
    std::vector<std::u16string> Fragments(CComNEDocument* document, std::int64_t id,
                                          const CPrgDocDataGroup* over = nullptr) {
        CQDocElementHtmlTexts texts;
        DocInfoContext context = ContextOf(document, &helper);
        // Data, key and library still come from ContextOf; the group is the part that varies. The
        // order of the values must follow the members of DocInfoContext, as they are given by
        // position.
        const DocInfoContext scoped{context.data, context.documentKey, context.library, over ? *over : group,
                                    project, nullptr, &helper};
        BuildElementHtmlDoc(scoped, id, texts);
        // The tests pick fragments by index, so this order is fixed: 0 base path, 1 signature, 2
        // link groups, 3 attribute rows, 4 parameter rows, 5 result. The texts are copied out
        // before the local structure goes away.
        return {texts.basePath.GetText(), texts.signature.GetText(), texts.linkGroups.GetText(),
                texts.attributeRows.GetText(), texts.parameterRows.GetText(), texts.result.GetText()};
    }
    static std::string Readable(const std::vector<std::u16string>& texts) {
        // Must list the headings in the order in which Fragments returns its texts, since they are
        // paired by index.
        static const char* const kNames[] = {"base path", "signature", "link groups", "attribute rows",
                                             "parameter rows", "result"};
        std::string out;
        for (std::size_t i = 0; i < texts.size(); ++i) out += std::string("== ") + kNames[i] + "\n" + Utf8Of(texts[i]) + "\n";
        return out;
    }
    static bool Has(const std::u16string& text, const std::u16string& part) {
        return text.find(part) != std::u16string::npos;
    }

    RecordingLinkHelper helper;
};

TEST_F(ElementHtmlDoc, GoldensOfAClassAMethodAndAVariable) {
    // Added before the loop so that the class golden has a special attribute to show, here one
    // with an empty value.
    Find(window, u"窗口", kPrgKindClass)->AddAttribute(u"@全局类", u"");
    const struct {
        const char* golden;
        CComNEDocument* document;
        const WCHAR* name;
        int kind;
    } cases[] = {
        {"window_class", window, u"窗口", kPrgKindClass},
        {"move_method", window, u"移动", kPrgKindMethod},
        {"embedded_method", window, u"取值", kPrgKindMethod},
        {"variable", window, u"标题", kPrgKindVariable},
    };
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::vector<std::u16string> texts = Fragments(c.document, IdOf(c.document, c.name, c.kind));
        const std::string readable = Readable(texts);
        EXPECT_EQ(readable, ReadGolden(GoldenPath(std::string("html_") + c.golden + ".txt"), readable));
        // Fragments 3 and 4 are table rows and would not be valid HTML outside a table, so they
        // get one each; the others go into div elements.
        page += "<div>" + Utf8Of(texts[0]) + "</div><div>" + Utf8Of(texts[1]) + "</div><div>" + Utf8Of(texts[2]) +
                "</div><table>" + Utf8Of(texts[3]) + "</table><table>" + Utf8Of(texts[4]) + "</table><div>" +
                Utf8Of(texts[5]) + "</div>\n";
    }
    // Checked after the loop, so it covers the link requests of all four elements.
    EXPECT_TRUE(helper.classesEmpty);
    // The fragments, wrapped in one page, are well-formed HTML.
    page += "</body></html>\n";
    ScratchFolder folder;
    // The stream is a temporary and closes at the end of this statement, so the page is complete
    // on disk before xmllint reads it.
    std::ofstream(folder.OsFile("page.html"), std::ios::binary) << page;
    const std::string command = "xmllint --html --noout '" + folder.OsFile("page.html").string() + "' 2> '" +
                                folder.OsFile("errors.txt").string() + "'";
    // The exit status is one half of the check; the error text read below must be empty too, so a
    // mere warning also fails the test.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream errors(folder.OsFile("errors.txt"));
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string reported((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_EQ(reported, "");
}

TEST_F(ElementHtmlDoc, NoDerivedGroupForSubclassesOutsideTheGroupNorForTheDefaultBaseClass) {
    // A group without the dialog document, which holds the window's only subclass.
    CPrgDocDataGroup partial;
    // Copies every entry but the dialog document's, telling documents apart by the address of
    // their data.
    for (std::int64_t i = 0; i < group.GetCount(); ++i)
        if (group.GetAt(i).data != &dialog->GetData()) partial.AddEntry(group.GetAt(i), true);
    // The same class with the full group does list its subclass, which shows that the missing
    // heading in the next check comes from the smaller group.
    EXPECT_TRUE(Has(Fragments(window, IdOf(window, u"窗口", kPrgKindClass))[2], u"直接继承类"));
    EXPECT_FALSE(Has(Fragments(window, IdOf(window, u"窗口", kPrgKindClass), &partial)[2], u"直接继承类"));
    // The default base class: every class derives from it, none is listed.
    CPrgElement* root = Find(library, u"对象", kPrgKindClass);
    // The rest of the test depends on 对象 being the group's default base class, so it stops here if
    // the fixture changes.
    ASSERT_EQ(group.GetDefaultBaseClass(), root);
    // Names the root as an explicit base, so there is a class that would be listed if the root
    // were treated like others. The last check shows that 容器 still lists its own subclasses.
    Find(library, u"容器", kPrgKindClass)->SetValueText(u"对象");
    EXPECT_FALSE(Has(Fragments(library, std::int64_t(root->GetId()))[2], u"直接继承类"));
    EXPECT_TRUE(Has(Fragments(library, IdOf(library, u"容器", kPrgKindClass))[2], u"直接继承类"));
}

TEST_F(ElementHtmlDoc, EmptyLinkAnswersFallBackToEscapedText) {
    helper.answer = false;
    const std::vector<std::u16string> texts = Fragments(window, IdOf(window, u"移动", kPrgKindMethod));
    // The default value "<b>" comes out as &quot;&lt;b&gt;&quot;, so text that did not pass
    // through a link is still escaped. The parameter rows are held to the same rule below.
    EXPECT_EQ(texts[1],
              u"<span class=\"ty\">逻辑型</span>&nbsp;&nbsp;<span class=\"fn\">移动</span> ("
              u"<span class=\"ty\">整数</span>&nbsp;&nbsp;<span class=\"pm\">横</span> = <span class=\"default-value\">0</span>,&nbsp;&nbsp;"
              u"<span class=\"ty\">整数</span>&nbsp;&nbsp;<span class=\"pm\">纵</span> = <span class=\"default-value\">&quot;&lt;b&gt;&quot;</span>,&nbsp;&nbsp;"
              u"<span class=\"ty\">窗口</span>&nbsp;&nbsp;<span class=\"pm\">目标</span>)");
    EXPECT_TRUE(Has(texts[4], u"<span class=\"param-value\">&quot;&lt;b&gt;&quot;</span>"));
    // Shows that links were requested and came back empty, so the plain text is the fallback and
    // not a path that skips the helper.
    EXPECT_FALSE(helper.calls.empty());
}

TEST_F(ElementHtmlDoc, EveryTextIsEmptiedFirst) {
    CQDocElementHtmlTexts texts;
    // Old content in all six texts makes a text that was never cleared visible. The unknown id
    // used next shows that clearing does not depend on finding the element.
    for (CWString* text : {&texts.basePath, &texts.signature, &texts.linkGroups, &texts.attributeRows,
                           &texts.parameterRows, &texts.result})
        text->Assign(u"旧");
    window->GetElementHtmlDoc(&group, project, &helper, 0x7FFFFFF, texts);
    for (const CWString* text : {&texts.basePath, &texts.signature, &texts.linkGroups, &texts.attributeRows,
                                 &texts.parameterRows, &texts.result})
        EXPECT_TRUE(text->IsEmpty());
    // Through the slot with a known id the texts are filled again.
    window->GetElementHtmlDoc(nullptr, project, &helper, IdOf(window, u"移动", kPrgKindMethod), texts);
    EXPECT_FALSE(texts.signature.IsEmpty());
    EXPECT_TRUE(texts.basePath.IsEmpty());
}

}  // namespace
