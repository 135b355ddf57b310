// The program-structure pages over the fixture project: every link reachable from the overview, the
// public-only rule of class-library documents, merged packages, sibling links, the class-library
// overview without class-library documents, the description page and targets without a page.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <regex>
#include <set>

#include "ide/docs/library_help_pages.h"
#include "ide/docs/structure_viewer/prg_struct_pages.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "ide/docs/tests/structure_fixture.h"

using namespace structure_fixture;

namespace {

std::vector<std::string> DocLinks(const std::string& page) {
    static const std::regex link("href=\"(doc://[^\"]*)\"");
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back((*it)[1]);
    return links;
}

// A byte search in UTF-8 text. A short text also matches inside a longer one, so callers add a
// quote or use Linked where the whole name or address matters.
bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// The text of a link (the pages write U+0001 and U+0002 for the tag delimiters).
std::string Linked(const std::string& name) { return "\x02" + name + "\x01/a\x02"; }

class StructurePagesTest : public StructureFixture {
protected:
    // Makes the page with a new page maker over the fixture's model. The text starts as "old", so
    // a maker that fails without emptying it would hand "old" back to the test. made may be null
    // when the text alone is checked.
    std::string Page(const CDocLinkTarget& target, bool* made = nullptr) {
        CWString page(u"old");
        const bool ok = CPrgStructPages(*model, instance).MakePageHtml(target, page);
        if (made) *made = ok;
        return Utf8(page.GetText());
    }
    // Upper-case digits without prefix or padding, as the pages write their addresses: 255 gives
    // FF and 0 gives 0.
    std::string Hex(std::uint64_t value) {
        std::ostringstream out;
        out << std::uppercase << std::hex << value;
        return out.str();
    }
    // Ends after the element id, without kind or quote, so that callers can go on with .1" for an
    // action link or with a quote and title for a page link.
    std::string ItemLink(int document, const std::u16string& name) {
        return "doc://" + Hex(std::uint64_t(Key(document))) + "." +
               Hex(std::uint64_t(ElementOf(document, name)));
    }
};

// Walks the links breadth first. A queue entry pairs an address with the text of the page it came
// from, because a bookmark can be checked against that page alone; the start address has no such
// page.
TEST_F(StructurePagesTest, EveryLinkFromTheOverviewNamesAPageABookmarkOrAViewerAction) {
    if (!loaded) return;
    BuildModel();
    std::set<std::string> seen{"doc://0.1000000"};
    std::deque<std::pair<std::string, std::string>> queue{{"doc://0.1000000", ""}};
    std::map<std::uint64_t, int> actions;
    int pages = 0;
    while (!queue.empty()) {
        const auto [address, from] = queue.front();
        queue.pop_front();
        SCOPED_TRACE(address + " from " + from);
        const std::u16string wide(address.begin(), address.end());
        CDocLinkTarget target;
        ASSERT_TRUE(ParseDocLink(wide.c_str(), target));
        // Kinds 1 and 2 are actions on an element, not pages: they are counted and must have a
        // document key, but no page is made for them.
        if (target.kind == 1 || target.kind == 2) {
            ++actions[target.kind];
            EXPECT_NE(target.docKey, 0u);
            continue;
        }
        ASSERT_TRUE(target.kind == 0 || target.kind >= 0x1000) << "only kinds 1 and 2 are actions here";
        std::string page;
        if (target.docKey == 0 && target.value >= 1 && target.value <= 0xFFFFFF) {
            EXPECT_TRUE(Has(from, "t_bookmark value=\"" + std::to_string(target.value) + "\""));
            continue;
        }
        bool made = false;
        page = Page(target, &made);
        ASSERT_TRUE(made);
        ++pages;
        for (const std::string& link : DocLinks(page))
            if (seen.insert(link).second || (link.rfind("doc://0.", 0) == 0 && link.size() < 12))
                queue.push_back({link, page});
    }
    EXPECT_TRUE(seen.count("doc://0.1000001")) << "the own overview links the class-library overview";
    // The lower bounds catch a walk that passes merely because it met almost no links.
    EXPECT_GT(pages, 10);
    EXPECT_GT(actions[1], 0);
    EXPECT_GT(actions[2], 0);
}

// Checks the rule at three depths: overview, document page and class page. The own documents are
// the counter-check, where the non-public names must appear.
TEST_F(StructurePagesTest, ClassLibraryDocumentsListPublicMembersOwnDocumentsAll) {
    if (!loaded) return;
    BuildModel();
    // The target's fields are document key, value, kind and extra; key 0 with a page constant
    // selects an overview.
    const std::string own = Page({0, kOwnDocumentsPage, 0, 0});
    EXPECT_TRUE(Has(own, "内部类")) << "a non-public class of an own document";
    EXPECT_TRUE(Has(own, "a.tsq") && Has(own, "b.tsq") && Has(own, "c.q"));
    // Needed for the b.tsq check above to mean anything, because mylib.tsq contains b.tsq.
    EXPECT_FALSE(Has(own, "mylib.tsq"));
    const std::string library = Page({0, kLibraryDocumentsPage, 0, 0});
    EXPECT_TRUE(Has(library, "mylib.tsq") && Has(library, "公开类"));
    EXPECT_FALSE(Has(library, "隐藏类"));
    // a.tsq stands for the own documents here, as b.tsq would be found inside mylib.tsq.
    EXPECT_FALSE(Has(library, "a.tsq"));
    EXPECT_TRUE(Has(library, "doc://0.1000000")) << "the class-library overview links the own one";

    const std::string libraryDocument = Page({std::uint64_t(Key(3)), 0, 0, 0});
    EXPECT_TRUE(Has(libraryDocument, "公开类"));
    EXPECT_FALSE(Has(libraryDocument, "隐藏类"));
    const std::string libraryClass =
        Page({std::uint64_t(Key(3)), std::uint64_t(ElementOf(3, u"公开类")), 0, 0});
    EXPECT_TRUE(Has(libraryClass, Linked("甲")));
    EXPECT_FALSE(Has(libraryClass, Linked("乙"))) << "a non-public method of a class-library class";
    const std::string ownClass = Page({std::uint64_t(Key(0)), std::uint64_t(ElementOf(0, u"AB")), 0, 0});
    EXPECT_TRUE(Has(ownClass, Linked("停止"))) << "a non-public method of an own class";
    EXPECT_TRUE(Has(Page({std::uint64_t(Key(0)), 0, 0, 0}), Linked("内部类")));
}

TEST_F(StructurePagesTest, TheOverviewsFromTheTreesNotesAreThoseOfTheDocumentsOutlines) {
    // The overviews read the tree's notes: each must be the page the documents' outlines give through
    // the library manual's document lines (names, kinds, comments, element ids, public flags).
    if (!loaded) return;
    BuildModel();
    struct Case {
        std::uint64_t page;
        bool library;
    } cases[] = {{kOwnDocumentsPage, false}, {kLibraryDocumentsPage, true}};
    // Whole pages are compared, so a difference in order, links or comments shows as well as a
    // missing document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        CWString expected, head;
        expected.Append(c.library ? FormatIdeMessage(head, kMsgPrgLibraryOverviewHead, kOwnDocumentsPage)
                                  : GetIdeMessageText(kMsgPrgOwnOverviewHead));
        CDocumentListState list;
        std::vector<std::pair<CComQDocument*, CQDocStructInfo*>> listed;
        // Two passes, because list.count must hold the number of listed documents before the first
        // line is appended, and that is known only when the records have been sorted into own and
        // library ones.
        for (const CPrgStructDocRecord& record : model->Records()) {
            CComQDocument* document = structHost.FindDocumentById(record.GetKey());
            CQDocStructInfo* outline = nullptr;
            // An outline obtained here is owed one Release: at once for a document of the other
            // sort, after its line for a listed one.
            ASSERT_TRUE(document && document->GetStructInfo(&outline, 0) && outline);
            // The lowest bit of isSystem marks a class-library document.
            if (((document->isSystem & 1) != 0) == c.library) listed.emplace_back(document, outline);
            else outline->Release();
        }
        list.count = std::int64_t(listed.size());
        for (const auto& [document, outline] : listed) {
            AppendDocumentLine(outline->m_rootItem, outline->m_docKey, document->path.GetText(),
                               document->GetDocTypeRow(), c.library, list, expected);
            outline->Release();
        }
        // The closing goes in only if a line has started the list; without documents the page is
        // its head alone.
        if (list.started) expected.Append(GetIdeMessageText(kMsgHelpListClosing));
        EXPECT_EQ(Page({0, c.page, 0, 0}), Utf8(expected.GetText()));
    }
}

TEST_F(StructurePagesTest, APackageOfTwoDocumentsOfOneTypeMergesTheirMembersAndNamesBothFiles) {
    if (!loaded) return;
    BuildModel();
    const std::string page = Page({std::uint64_t(Key(0)), std::uint64_t(ElementOf(0, u"程序")), 0, 0});
    // Merged from a.tsq and b.tsq, sorted by kind and then name without case: AB, aB, 乙, 内部类.
    const std::size_t ab = page.find(Linked("AB")), aB = page.find(Linked("aB")),
                      yi = page.find(Linked("乙")), inner = page.find(Linked("内部类"));
    ASSERT_NE(ab, std::string::npos);
    ASSERT_NE(aB, std::string::npos);
    ASSERT_NE(yi, std::string::npos);
    ASSERT_NE(inner, std::string::npos);
    // AB of a.tsq and aB of b.tsq are equal without case, so this check fixes which of the two
    // comes first.
    EXPECT_LT(ab, aB);
    EXPECT_LT(aB, yi);
    EXPECT_LT(yi, inner);
    EXPECT_FALSE(Has(page, Linked("丙"))) << "the package of the other document type is not merged";
    // The quote right after the key matches a link to the document itself, not one to an element,
    // whose address goes on with a dot.
    EXPECT_TRUE(Has(page, "href=\"doc://" + Hex(std::uint64_t(Key(0))) + "\""));
    EXPECT_TRUE(Has(page, "href=\"doc://" + Hex(std::uint64_t(Key(1))) + "\""));
    EXPECT_FALSE(Has(page, "href=\"doc://" + Hex(std::uint64_t(Key(2))) + "\""));
    EXPECT_FALSE(Has(page, "[位置: ")) << "a top item has no location";
    EXPECT_FALSE(Has(page, "[兄弟成员: ")) << "nor siblings";
    EXPECT_TRUE(Has(page, ItemLink(0, u"程序") + ".1\"")) << "the action links of kinds 1 and 2";
    EXPECT_TRUE(Has(page, ItemLink(0, u"程序") + ".2\""));
}

TEST_F(StructurePagesTest, SiblingLinksDependOnTheMembersPlace) {
    if (!loaded) return;
    BuildModel();
    struct Case {
        const char16_t* name;
        bool previousAndFirst;
        bool nextAndLast;
    } cases[] = {{u"一", false, true}, {u"三", true, true}, {u"二", true, false}};
    // The outline orders members by kind and then name: 一 (U+4E00), 三 (U+4E09), 二 (U+4E8C).
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        const std::string page = Page({std::uint64_t(Key(2)), std::uint64_t(ElementOf(2, c.name)), 0, 0});
        EXPECT_EQ(Has(page, "跳到前方兄弟成员"), c.previousAndFirst);
        EXPECT_EQ(Has(page, "跳到首部兄弟成员"), c.previousAndFirst);
        EXPECT_EQ(Has(page, "跳到后方兄弟成员"), c.nextAndLast);
        EXPECT_EQ(Has(page, "跳到尾部兄弟成员"), c.nextAndLast);
        EXPECT_TRUE(Has(page, "[位置: ")) << "a member names its class and package";
    }
    // On the page of 三, the second of three members, both the previous and the first sibling are
    // 一, so its address with such a title must occur twice; the second search starts one past the
    // first hit.
    const std::string second = Page({std::uint64_t(Key(2)), std::uint64_t(ElementOf(2, u"三")), 0, 0});
    const std::string first = ItemLink(2, u"一") + "\" title=\"跳到";
    const std::size_t at = second.find(first);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(second.find(first, at + 1), std::string::npos) << "previous and first name the same member";
}

TEST_F(StructurePagesTest, WithoutClassLibraryDocumentsTheirOverviewIsItsHeadAlone) {
    if (!loaded) return;
    auto* ownOnly = new CProjectInstanceInfoSimpleImpl(nullptr);
    for (int i = 0; i < 3; ++i) ownOnly->AddDocument(entries[std::size_t(i)]->GetDocument());
    // A separate tree built from the first three entries, so that no class-library document has a
    // record.
    CPrgStructTree tree(structHost, images);
    tree.Build(*ownOnly);
    CWString page;
    ASSERT_TRUE(CPrgStructPages(tree, ownOnly).MakePageHtml({0, kLibraryDocumentsPage, 0, 0}, page));
    CWString head;
    EXPECT_EQ(Utf8(page.GetText()),
              Utf8(FormatIdeMessage(head, kMsgPrgLibraryOverviewHead, kOwnDocumentsPage)));
    ownOnly->Release();
}

TEST_F(StructurePagesTest, ADescriptionPageHasTheEditorsHeadTheOverviewLinkAndTheSummary) {
    if (!loaded) return;
    BuildModel();
    // Entry 5 of the name table, and the first entry whose page has a parameter table.
    std::uint64_t withTable = 0;
    // 0 means not found yet, so entry 0 cannot be chosen; the assertion below fails if entries 1
    // to 199 have no summary either.
    for (std::uint64_t extra = 0; extra < 200 && !withTable; ++extra) {
        CWString relations, summary, body;
        entries[0]->GetDocument()->GetElementDescription(instance, 0, 0x1000, std::int64_t(extra), relations,
                                                         summary, body);
        if (!summary.IsEmpty()) withTable = extra;
    }
    ASSERT_NE(withTable, 0u);
    for (const std::uint64_t extra : {std::uint64_t(5), withTable}) {
        SCOPED_TRACE(extra);
        bool made = false;
        const std::string page = Page({std::uint64_t(Key(0)), 0, 0x1000, extra}, &made);
        ASSERT_TRUE(made);
        EXPECT_TRUE(Has(page, "doc://0.1000000"));
        EXPECT_FALSE(Has(page, ".1\"")) << "no action links without an outline item";
        CWString relations, summary, body;
        entries[0]->GetDocument()->GetElementDescription(instance, 0, 0x1000, std::int64_t(extra), relations,
                                                         summary, body);
        // Needed before the next check, as an empty text is found at position 0 of any page.
        ASSERT_FALSE(relations.IsEmpty());
        EXPECT_EQ(page.find(Utf8(relations.GetText())), 0u) << "the editor's head starts the page";
        EXPECT_TRUE(Has(page, Utf8(summary.GetText())));
        // Entry 5 may have an empty summary, which would be found at position 0, so the order is
        // checked for the entry known to have one.
        if (extra == withTable) {
            EXPECT_GT(page.find(Utf8(summary.GetText())), page.find("doc://0.1000000"));
        }
    }
}

TEST_F(StructurePagesTest, TargetsWithoutAPageGiveFalseAndAnEmptyPage) {
    if (!loaded) return;
    BuildModel();
    // In turn: no page, a bookmark number, the value just past the two overviews, a key of no
    // document, and a known document with an unknown element.
    const CDocLinkTarget targets[] = {
        {0, 0, 0, 0},
        {0, 5, 0, 0},
        {0, 0x1000002, 0, 0},
        {0x7777, 0, 0, 0},
        {std::uint64_t(Key(0)), 0xDEAD, 0, 0},
    };
    for (const CDocLinkTarget& target : targets) {
        bool made = true;
        // The empty text shows that the maker cleared the "old" that Page starts with.
        EXPECT_EQ(Page(target, &made), "");
        EXPECT_FALSE(made) << target.docKey << "." << target.value;
    }
}

}  // namespace
