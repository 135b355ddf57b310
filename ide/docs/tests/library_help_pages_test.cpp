// The library help pages over the fixture's catalogue: every link reachable from the module list, merged
// packages, sibling links, member lists of non-public items and targets without a page.
#include "ide/docs/library_help_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "ide/docs/tests/library_fixture.h"
#include "tests/support/golden_file.h"

using namespace library_fixture;

namespace {

std::vector<std::string> DocLinks(const std::string& page) {
    static const std::regex link("href=\"(doc://[^\"]*)\"");
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back((*it)[1]);
    return links;
}

bool HasBookmark(const std::string& page, std::uint64_t id) {
    return page.find("t_bookmark value=\"" + std::to_string(id) + "\"") != std::string::npos;
}

// Makes one page and returns it as UTF-8, the form the searches for Chinese text below compare
// against. The marker "NAV" goes in as the navigation argument so that a test can find it in the
// result; made may be null when only the text matters.
std::string Page(const CLibraryHelpPages& pages, const CDocLinkTarget& target, bool* made = nullptr) {
    CWString page;
    const bool ok = pages.MakePageHtml(target, page, u"NAV");
    if (made) *made = ok;
    return Utf8(page.GetText());
}

class LibraryHelpPagesTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        // The base SetUp returns early when the GUI test is skipped, before the project types are
        // filled in. Library() dereferences the catalogue that Build() creates, so the tests check
        // loaded before they call it.
        if (loaded) Build();
    }
    // The element id of the first outline item of the library with that name.
    std::int64_t ElementOf(const CLoadedLibraryInfo& library, const std::u16string& name, std::int64_t* key) {
        // Walks each outline depth-first with an explicit stack. The last child pushed is popped
        // first, so a name that occurs twice is not necessarily found in outline order; look up
        // names that are unique in the library.
        for (const auto& entry : library.documents) {
            std::vector<const CQDocStructItem*> stack{entry->Root()};
            while (!stack.empty()) {
                const CQDocStructItem* item = stack.back();
                stack.pop_back();
                if (!item) continue;
                if (name == item->m_name) {
                    *key = entry->GetKey();
                    return item->m_elementId;
                }
                for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i)
                    stack.push_back(item->m_children.GetAt(i));
            }
        }
        // The failure is non-fatal: the test goes on with id 0, and *key keeps whatever the caller
        // had in it.
        ADD_FAILURE() << Utf8(name);
        return 0;
    }
};

// A breadth-first walk over real links: each address is parsed, then counted as an action, checked
// as a bookmark, or made into a page whose links join the queue. An address enters the queue only
// when it is first seen, so pages that link to each other do not keep the walk going.
TEST_F(LibraryHelpPagesTest, EveryLinkFromTheModuleListLeadsToAPageOrABookmark) {
    if (!loaded) return;
    // The second argument says that a project is open; without it no module page offers the add
    // link counted at the end.
    const CLibraryHelpPages pages(*Library(u"t.3"), true);
    std::set<std::string> seen{"doc://0.1000000"};
    std::deque<std::pair<std::string, std::string>> queue{{"doc://0.1000000", ""}};
    std::map<std::uint64_t, int> actions;
    int pagesMade = 0;
    while (!queue.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the queue's element.
        const auto [address, from] = queue.front();
        queue.pop_front();
        SCOPED_TRACE(address + " from " + from);
        const std::u16string wide(address.begin(), address.end());
        CDocLinkTarget target;
        ASSERT_TRUE(ParseDocLink(wide.c_str(), target));
        // Kinds 1 to 7 are actions and must be sorted out before a page is requested: MakePageHtml
        // can still answer such a target with a page, as the next test shows for kind 3 of
        // document 1.
        if (target.kind >= 1 && target.kind <= 7) {
            ++actions[target.kind];
            continue;
        }
        bool made = false;
        const std::string page = Page(pages, target, &made);
        if (target.docKey == 0 && target.value >= 1 && target.value <= kLastBookmarkValue) {
            EXPECT_FALSE(made);  // a bookmark of the page it was found on
            // A bookmark address does not say which page it belongs to, so the page that held the
            // link is made again from its own address and searched.
            EXPECT_TRUE(HasBookmark(Page(pages,
                                         [&] {
                                             CDocLinkTarget of;
                                             const std::u16string w(from.begin(), from.end());
                                             ParseDocLink(w.c_str(), of);
                                             return of;
                                         }()),
                                    target.value));
            continue;
        }
        // Stops the walk at the first dead link; the trace above then names the address and the
        // page that linked to it.
        ASSERT_TRUE(made);
        ++pagesMade;
        for (const std::string& link : DocLinks(page))
            if (seen.insert(link).second) queue.push_back({link, address});
    }
    // The module list, three modules, five documents and their items, and the description pages the
    // editor links to.
    EXPECT_GT(pagesMade, 20);
    EXPECT_GT(actions[kLinkOpenSource], 0);
    EXPECT_GT(actions[kLinkAddModule], 0);
}

TEST_F(LibraryHelpPagesTest, PagesOfTargetsWithAndWithoutAPage) {
    if (!loaded) return;
    const CLibraryHelpPages pages(*Library(u"t.3"), false);
    // Starts as true so that the first EXPECT_FALSE proves the call wrote the result.
    bool made = true;
    EXPECT_EQ(Page(pages, {0, 5, 0, 0}, &made), "");
    EXPECT_FALSE(made);
    EXPECT_NE(Page(pages, {0, kModuleListValue, 0, 0}, &made).find("NAV"), std::string::npos);
    EXPECT_TRUE(made);
    // A document key with value 0 and a kind below 0x1000 is the document page.
    const std::string document = Page(pages, {1, 0, 3, 0}, &made);
    EXPECT_TRUE(made);
    // Key 1 is ext1.tsq in this library, so the 0x7777 case below fails for its item id and not
    // for its document, while key 99 has no document at all.
    EXPECT_NE(document.find("ext1.tsq"), std::string::npos);
    EXPECT_EQ(Page(pages, {99, 0, 0, 0}, &made), "");
    EXPECT_FALSE(made);
    EXPECT_EQ(Page(pages, {1, 0x7777, 0, 0}, &made), "");  // no item with that id
    EXPECT_FALSE(made);
    // Without a project the module page offers no add link.
    EXPECT_EQ(Page(pages, {0, kFirstModuleValue, 0, 0}).find(".7\""), std::string::npos);
}

// Three documents declare package 扩展: ext1 and ext2 in one module, adv in another. The page of
// ext1's root item must merge the first two only, and the page of adv's root must stay on its own.
TEST_F(LibraryHelpPagesTest, APackageOfTwoDocumentsOfOneModuleListsBothAndNamesBothFiles) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = *Library(u"t.3");
    const CLibraryHelpPages pages(library, true);
    const CLoadedDocStructInfo* ext1 = library.FindDocByPath(Path("ext/ext1.tsq").c_str());
    const CLoadedDocStructInfo* adv = library.FindDocByPath(Path("adv/adv.tsq").c_str());
    ASSERT_TRUE(ext1 && adv);
    const std::string package =
        Page(pages, {std::uint64_t(ext1->GetKey()), std::uint64_t(ext1->Root()->m_elementId), 0, 0});
    // Both finds are checked against npos first: npos is the largest size_t, so one < two alone
    // would also hold if 子二 were absent.
    const std::size_t one = package.find("子一"), two = package.find("子二");
    EXPECT_TRUE(one != std::string::npos && two != std::string::npos && one < two);
    EXPECT_NE(package.find("ext1.tsq"), std::string::npos);
    EXPECT_NE(package.find("ext2.tsq"), std::string::npos);
    EXPECT_EQ(package.find("adv.tsq"), std::string::npos);  // another module's package is not merged
    const std::string other =
        Page(pages, {std::uint64_t(adv->GetKey()), std::uint64_t(adv->Root()->m_elementId), 0, 0});
    EXPECT_NE(other.find("高"), std::string::npos);
    EXPECT_EQ(other.find("子一"), std::string::npos);
}

// The first member must lack the links to the previous and first sibling, while the middle one has
// all four. The variable 内部 is not marked 公开 and does not count as a sibling, so 二 is the last.
TEST_F(LibraryHelpPagesTest, SiblingLinksOfTheFirstAndTheSecondOfThreeMembers) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = *Library(u"t.2");
    const CLibraryHelpPages pages(library, true);
    // The members of 丙 in outline order: 一, 三, 二 (kind, then name).
    std::int64_t key = 0;
    // All three members are in the same document, so each call writes the same key and one
    // variable serves for all the links.
    const std::int64_t first = ElementOf(library, u"一", &key);
    const std::int64_t second = ElementOf(library, u"三", &key);
    const std::int64_t third = ElementOf(library, u"二", &key);
    const auto link = [&](const char* title, std::int64_t id) {
        // Each title takes 24 bytes in UTF-8 and the fixed characters 16, which leaves 23 of the
        // 63 usable bytes for the two hexadecimal numbers.
        char text[64];
        std::snprintf(text, sizeof text, "doc://%X.%llX\" title=\"%s", unsigned(key), (unsigned long long)id,
                      title);
        return std::string(text);
    };
    const std::string ofFirst = Page(pages, {std::uint64_t(key), std::uint64_t(first), 0, 0});
    EXPECT_EQ(ofFirst.find("跳到前方兄弟成员"), std::string::npos);
    EXPECT_EQ(ofFirst.find("跳到首部兄弟成员"), std::string::npos);
    EXPECT_NE(ofFirst.find(link("跳到后方兄弟成员", second)), std::string::npos);
    EXPECT_NE(ofFirst.find(link("跳到尾部兄弟成员", third)), std::string::npos);
    const std::string ofSecond = Page(pages, {std::uint64_t(key), std::uint64_t(second), 0, 0});
    EXPECT_NE(ofSecond.find(link("跳到前方兄弟成员", first)), std::string::npos);
    EXPECT_NE(ofSecond.find(link("跳到后方兄弟成员", third)), std::string::npos);
    EXPECT_NE(ofSecond.find(link("跳到首部兄弟成员", first)), std::string::npos);
    EXPECT_NE(ofSecond.find(link("跳到尾部兄弟成员", third)), std::string::npos);
}

// Every page reachable from the module list, in the order a breadth-first walk meets their links: the
// address, then the page with its tag delimiters shown as "<" and ">" and the library folder as "<LIB>".
std::string EveryPage(const CLibraryHelpPages& pages, const std::u16string& libraryFolder) {
    CMMem escaped;
    // The library lies in a scratch folder, and its path can appear in a page escaped or plain.
    // Both spellings are replaced, since the golden text must not depend on where the test ran.
    const std::string folders[] = {Utf8(EscapedDocPath(libraryFolder.c_str(), escaped)), Utf8(libraryFolder)};
    std::set<std::string> seen{"doc://0.1000000"};
    std::deque<std::string> queue{"doc://0.1000000"};
    std::string all;
    while (!queue.empty()) {
        const std::string address = queue.front();
        queue.pop_front();
        const std::u16string wide(address.begin(), address.end());
        CDocLinkTarget target;
        bool made = false;
        // Actions and addresses that do not parse are passed over silently here, as are bookmarks,
        // for which no page is made; the link test above is the one that asserts on them.
        if (!ParseDocLink(wide.c_str(), target) || (target.kind >= 1 && target.kind <= 7)) continue;
        std::string page = Page(pages, target, &made);
        if (!made) continue;
        // Links are taken from the page as made, before the replacements below edit its text.
        for (const std::string& link : DocLinks(page))
            if (seen.insert(link).second) queue.push_back(link);
        // Each search starts again from the beginning of the page and ends because "<LIB>" does
        // not contain the folder. The folder must not be empty: an empty text would be found at
        // position 0 forever.
        for (const std::string& folder : folders)
            for (std::size_t at; (at = page.find(folder)) != std::string::npos;)
                page.replace(at, folder.size(), "<LIB>");
        // Replacing single bytes cannot damage the Chinese text, because every byte of a
        // multi-byte UTF-8 character is 0x80 or above.
        std::replace(page.begin(), page.end(), '\x01', '<');
        std::replace(page.begin(), page.end(), '\x02', '>');
        all += "== " + address + "\n" + page + "\n";
    }
    return all;
}

// The pages stay as they are, byte for byte, whether the editor reads the library's document data group
// or collects its own for each description.
TEST_F(LibraryHelpPagesTest, EveryPageMatchesItsGoldenWithAndWithoutTheLibrarysDocumentGroup) {
    if (!loaded) return;
    CLoadedLibraryInfo& library = *Library(u"t.3");
    // Without a group to begin with, both runs would take the same path and their comparison would
    // prove nothing.
    ASSERT_NE(library.instance->GetDocDataGroup(), nullptr);
    const CLibraryHelpPages pages(library, true);
    const std::u16string folder = Path("");
    const std::string withGroup = EveryPage(pages, folder);
    CPrgDocDataGroup* group = library.instance->GetDocDataGroup();
    // The group is taken away only for the second run and put back before anything is compared, so
    // the library is whole again for the catalogue's teardown whatever the comparisons say.
    library.instance->SetDocDataGroup(nullptr);
    const std::string collected = EveryPage(pages, folder);
    library.instance->SetDocDataGroup(group);
    EXPECT_EQ(withGroup, collected);
    const auto golden = std::filesystem::path(QUARR_SOURCE_DIR) / "ide" / "docs" / "tests" / "golden" /
                        "library_help_pages.txt";
    EXPECT_EQ(withGroup, ReadGolden(golden, withGroup));
}

TEST(LibraryHelpPages, AListOfOnlyNonPublicItemsWritesNothing) {
    CAutoReleaseDocStructItemSortArray items;
    for (const WCHAR* name : {u"甲", u"乙"}) {
        auto* item = new CQDocStructItem;
        item->m_name = name;
        item->m_kindIndex = 10;
        items.Append(item);
    }
    CWString page, index;
    EXPECT_FALSE(AppendMemberList(items, page, &index, true, true));
    EXPECT_FALSE(AppendMemberList(items, page, nullptr, true, false));
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_TRUE(index.IsEmpty());
    // Only 乙 becomes public, so the same list now yields a page that must leave out 甲.
    items.GetAt(1)->m_flags |= CQDocStructItem::kPublic;
    EXPECT_TRUE(AppendMemberList(items, page, &index, true, false));
    const std::u16string text(page.GetText());
    EXPECT_NE(text.find(u"乙"), std::u16string::npos);
    EXPECT_EQ(text.find(u"甲"), std::u16string::npos);
    // The index was still empty after the calls above, so the closing bracket comes from this
    // call.
    EXPECT_EQ(std::u16string(index.GetText()).back(), u']');
}

// Each member line shows its own comment: an item without one does not repeat the comment of the item
// before it.
TEST(LibraryHelpPages, AMemberWithoutACommentShowsNone) {
    CAutoReleaseDocStructItemSortArray items;
    for (const WCHAR* name : {u"甲", u"乙", u"丙"}) {
        auto* item = new CQDocStructItem;
        item->m_name = name;
        item->m_kindIndex = 10;
        item->m_flags |= CQDocStructItem::kPublic;
        items.Append(item);
    }
    items.GetAt(0)->m_comment = u"甲的注释";
    // Blank text counts as no comment, and 丙 has none set at all, so both ways of lacking a
    // comment follow an item that has one.
    items.GetAt(1)->m_comment = u"  ";
    CWString groupIndex;
    // The cast gives both list elements the type CWString*; a bare nullptr beside &groupIndex
    // would not let the compiler deduce the list's type.
    for (CWString* index : {static_cast<CWString*>(nullptr), &groupIndex}) {  // flat, then grouped
        // A new page for each pass is needed because AppendMemberList appends: the flat pass's
        // text would otherwise count as a second occurrence in the grouped one.
        CWString page;
        ASSERT_TRUE(AppendMemberList(items, page, index, true, false));
        const std::u16string text(page.GetText());
        const std::size_t first = text.find(u"甲的注释");
        // Must be fatal: with npos, first + 1 wraps to 0 and the next search would start over from
        // the beginning.
        ASSERT_NE(first, std::u16string::npos);
        EXPECT_EQ(text.find(u"甲的注释", first + 1), std::u16string::npos);
    }
}

}  // namespace
