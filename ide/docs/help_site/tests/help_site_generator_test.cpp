// The help site generator over the catalogue's fixture with the real editor plug-in: the site of every
// module and of one module checked page by page with xmllint (well-formed, every link and anchor found),
// the tree data run in node against the manual's tree, the escaping of module texts and attribute
// tables, and the runs that stop (an existing page, a missing template). Also the address rules.
#include "ide/docs/help_site/help_site_generator.h"

#include <gtest/gtest.h>

#include "ide/docs/help_site/help_site_links.h"
#include "ide/docs/help_site/tests/help_site_fixture.h"
#include "ide/docs/lib_manual_search.h"

using namespace help_site_fixture;

namespace {

// Quotes a text the way JSON.stringify does for texts without control characters: only the quote
// and the backslash get a backslash, and UTF-8 bytes pass unchanged.
std::string JsonText(const std::u16string& text) {
    std::string out = "\"";
    for (char c : Utf8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Upper case, no prefix and no padding, as page names and row ids are written: 0x10002 gives 10002
// and zero gives 0.
std::string Hex(std::int64_t value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << value;
    return out.str();
}

// The part of a stored path below the class library folder, "." as "_", "\" as "/".
std::string SitePart(const CLoadedLibraryInfo& library, const WCHAR* path) {
    // The path must begin with the library folder, whose length is cut off in UTF-16 units before
    // the conversion to UTF-8. What is left of tags\inner\deep.tsq becomes tags/inner/deep_tsq.
    std::string part = Utf8(path + library.libraryFolder.GetLength());
    for (char& c : part) c = c == '.' ? '_' : c == '\\' ? '/' : c;
    return part;
}

// The tree data the manual's tree should give, written independently of the generator: text, the page
// below the page folder, the class mark, the icon and the children.
std::string ExpectedTree(const CLoadedLibraryInfo& library, const CCatalogueTree& tree, CCatalogueTree::Handle node) {
    const CCatalogueTree::Item& item = tree.Get(node);
    // The result is compared as text with what JSON.stringify prints, which keeps the order of the
    // keys in data.js. The order t, u, hc, i, ch is therefore part of the expectation.
    std::string out = "{\"t\":" + JsonText(item.text);
    // Icon 1 is the library's own node and 3 a node that is neither a module nor an outline item;
    // the branches below replace it with 2 for a module, or 4 plus the kind index for an outline
    // item.
    int icon = node == library.treeItem ? 1 : 3;
    if (IsModuleItemValue(item.value)) {
        icon = 2;
        // Module values count from 1 and the module array from 0, so value 1 is modules.GetAt(0).
        out += ",\"u\":\"" + SitePart(library, library.modules.GetAt(item.value - 1)->filePath.GetText()) + ".html\"";
    } else if (const CQDocStructItem* outline = OutlineItemOfValue(item.value)) {
        icon = 4 + outline->m_kindIndex;
        // An item without a page of its own, such as a member constant, gets no address; it is
        // still a node of the tree.
        if (HasOwnPage(outline->m_kindIndex))
            out += ",\"u\":\"" + SitePart(library, library.FindDocOfItem(outline)->GetPath()) + "-" +
                   Hex(outline->m_ordinal) + ".html\"";
        if (IsClassKind(outline->m_kindIndex)) out += ",\"hc\":1";
    }
    out += ",\"i\":" + std::to_string(icon);
    // A leaf has no ch key at all, not an empty array.
    if (!item.children.empty()) {
        out += ",\"ch\":[";
        for (std::size_t i = 0; i < item.children.size(); ++i)
            out += (i ? "," : "") + ExpectedTree(library, tree, item.children[i]);
        out += "]";
    }
    return out + "}";
}

// Every "u" of the tree data names a page of the page folder.
std::string MissingTreePages(const std::string& json, const fs::path& pageFolder) {
    std::string missing;
    const std::regex address("\"u\":\"([^\"]*)\"");
    // Addresses are relative to the page folder, not to the site's root. The result lists one
    // missing page per line, so an empty text means that all were found.
    for (std::sregex_iterator it(json.begin(), json.end(), address), end; it != end; ++it)
        if (!fs::is_regular_file(pageFolder / (*it)[1].str())) missing += (*it)[1].str() + "\n";
    return missing;
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The carriage return goes before the test for emptiness; otherwise a blank line ending in
        // CR LF would count as a line and upset the tests that count lines or index them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Looks at direct children only and returns the first match. A null item gives null, so a failed
// lookup can be passed on to the next one.
const CQDocStructItem* ChildNamed(const CQDocStructItem* item, const WCHAR* name) {
    for (std::int64_t i = 0; item && i < item->m_children.GetCount(); ++i)
        if (std::u16string_view(item->m_children.GetAt(i)->m_name) == name) return item->m_children.GetAt(i);
    return nullptr;
}

class HelpSiteGeneratorTest : public HelpSiteFixture {};

TEST_F(HelpSiteGeneratorTest, TheSiteOfEveryModuleIsWellFormedLinkedAndHoldsTheManualsTree) {
    // SetUp adds no modules when loaded is false, so the test ends here without checking anything.
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    // Index -1 asks for every module; the log is printed if the run fails.
    ASSERT_TRUE(Generate(library, -1, "all", log)) << log;
    const fs::path root = folder.OsFile("all");

    const std::vector<std::string> lines = NonEmptyLines(log);
    // Stops here on a short log, because front and back of an empty vector are undefined.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "--- 开始生成\"类型二\"的全部类库HTML帮助文档");
    EXPECT_EQ(lines.back(), "--- 生成HTML帮助文档成功");
    EXPECT_NE(log.find("正在生成模块\"标记模块\"的HTML文件"), std::string::npos) << log;
    EXPECT_NE(log.find("正在生成类\"派生\"的HTML文件"), std::string::npos) << log;
    // Error lines begin with this word, as the tests of the failing runs show, so its absence
    // means that no step reported one.
    EXPECT_EQ(log.find("错误"), std::string::npos) << log;

    const std::vector<fs::path> pages = HtmlFiles(root);
    for (const char* page : {"index.html", "_global/home.html", "_global/base_data_types.html",
                             "_global/global_spec_attr.html", "site/project_spec_attr.html",
                             "site/ext/ext_qgrp.html", "site/tags/tags_qgrp.html"})
        EXPECT_TRUE(fs::is_regular_file(root / page)) << page;
    // Keeps the two checks below from passing on a nearly empty site, since they report nothing
    // for pages that do not exist.
    EXPECT_GT(pages.size(), 20u);
    EXPECT_EQ(HtmlProblems(pages), "");
    EXPECT_EQ(BrokenLinks(pages), "");

    // The start page names the page folder; the tree data is the manual's tree.
    const std::string index = ReadFile(root / "index.html");
    // The template's placeholder must be gone, replaced by the name of the page folder given to
    // the run.
    EXPECT_EQ(index.find("$(QUARR_PAGE_SUB_DIR)"), std::string::npos);
    EXPECT_NE(index.find("src=\"site/data.js\""), std::string::npos);
    const std::string json = TreeDataJson(root / "site/data.js");
    // treeData1 is an array with one root, while ExpectedTree gives the bare object, hence the
    // brackets.
    EXPECT_EQ(json, "[" + ExpectedTree(library, catalogue->Tree(), library.treeItem) + "]");
    EXPECT_EQ(MissingTreePages(json, root / "site"), "");
    // Node's output hides how the file itself is written, so its raw start and end are checked
    // too: the keys stand unquoted there, and rfind from position 0 is a starts-with test.
    const std::string data = ReadFile(root / "site/data.js");
    EXPECT_EQ(data.rfind("const treeData1 = [{t:\"类型二\",i:1,ch:[", 0), 0u) << data.substr(0, 80);
    EXPECT_EQ(data.substr(data.size() - 3), "];\n");

    // A page three folders below the root refers to the style sheet three folders up.
    const CQDocStructItem* deep = nullptr;
    for (const auto& entry : library.documents)
        if (Utf8(entry->GetPath()).find("deep.tsq") != std::string::npos) deep = entry->Root();
    ASSERT_NE(deep, nullptr);
    // The document's root item has a page of its own, named by its ordinal like the pages of its
    // classes and methods.
    const std::string deepPage = ReadFile(root / ("site/tags/inner/deep_tsq-" + Hex(deep->m_ordinal) + ".html"));
    EXPECT_NE(deepPage.find("href=\"../../../_dist/page.css\""), std::string::npos);
}

TEST_F(HelpSiteGeneratorTest, ClassPagesHoldMembersDescriptionsAndAnchors) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    ASSERT_TRUE(Generate(library, -1, "all", log)) << log;
    const CLoadedDocStructInfo* rich = nullptr;
    for (const auto& entry : library.documents)
        if (Utf8(entry->GetPath()).find("rich.tsq") != std::string::npos) rich = entry.get();
    ASSERT_NE(rich, nullptr);
    const CQDocStructItem* base = ChildNamed(rich->Root(), u"基类");
    const CQDocStructItem* derived = ChildNamed(rich->Root(), u"派生");
    ASSERT_TRUE(base && derived);
    // The constant is the second member of its class, after the method, which is where the 2 in
    // the ordinal below comes from. A class with ordinal 1 would give 0x10002 and the row id
    // qcv_10002.
    const CQDocStructItem* constant = ChildNamed(base, u"上限");
    ASSERT_NE(constant, nullptr);
    // A member constant is a row of its class's page, anchored by its ordinal.
    EXPECT_EQ(constant->m_ordinal, (base->m_ordinal << 16) | 2);
    const fs::path pages = folder.OsFile("all/site/ext");
    // ReadFile gives an empty text for a file it cannot open, so a wrong page name shows up as a
    // failed find below.
    const std::string basePage = ReadFile(pages / ("rich_tsq-" + Hex(base->m_ordinal) + ".html"));
    EXPECT_NE(basePage.find("<tr class=\"submember-item\" id=\"qcv_" + Hex(constant->m_ordinal) + "\">"),
              std::string::npos)
        << basePage;
    EXPECT_NE(basePage.find("基类说明"), std::string::npos);
    EXPECT_NE(basePage.find("<h2>基类</h2>"), std::string::npos);
    EXPECT_NE(basePage.find("<span class=\"type\">公开</span>"), std::string::npos);
    // The derived class names its base with a link to the base's page, through the editor's fragments.
    const std::string derivedPage = ReadFile(pages / ("rich_tsq-" + Hex(derived->m_ordinal) + ".html"));
    // Both classes come from rich.tsq, so their pages share a folder and the link is a bare file
    // name.
    EXPECT_NE(derivedPage.find("<a href=\"rich_tsq-" + Hex(base->m_ordinal) + ".html\">基类</a>"), std::string::npos)
        << derivedPage;
    // Its inherited constant links the base's page at the constant's row.
    EXPECT_NE(derivedPage.find("<a href=\"rich_tsq-" + Hex(base->m_ordinal) + ".html#qcv_" + Hex(constant->m_ordinal) +
                               "\">上限</a>"),
              std::string::npos)
        << derivedPage;
    // A static method's page: its signature, parameters with the basic type's link, and its breadcrumb.
    const CQDocStructItem* use = ChildNamed(derived, u"用");
    ASSERT_NE(use, nullptr);
    const std::string usePage = ReadFile(pages / ("rich_tsq-" + Hex(use->m_ordinal) + ".html"));
    EXPECT_NE(usePage.find("<span class=\"type\">静态</span>"), std::string::npos) << usePage;
    EXPECT_NE(usePage.find("class=\"param-name\">数</span>"), std::string::npos) << usePage;
    // The page lies in site/ext, two folders below the root, so the link climbs twice before it
    // enters _global.
    EXPECT_NE(usePage.find("../../_global/base_data_types.html#qbdt_3"), std::string::npos) << usePage;
    // The breadcrumb links the class but shows the method, being the current page, as plain text.
    EXPECT_NE(usePage.find(">派生</a><span class=\"separator\">></span><span class=\"current\">用</span>"),
              std::string::npos)
        << usePage;
}

TEST_F(HelpSiteGeneratorTest, TheSiteOfOneModuleHoldsOnlyThatModule) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    const std::int64_t tags = ModuleIndex(library, u"标记模块");
    // ModuleIndex returns -1 for an unknown name, which the generator would take as every module,
    // so the test must stop here.
    ASSERT_GE(tags, 0);
    std::string log;
    ASSERT_TRUE(Generate(library, tags, "one", log)) << log;
    const fs::path root = folder.OsFile("one");
    EXPECT_EQ(NonEmptyLines(log).front(), "--- 开始生成\"类型二\"的\"标记模块\"模块的HTML帮助文档");
    for (const char* page : {"_global/base_data_types.html", "_global/global_spec_attr.html",
                             "site/project_spec_attr.html", "site/ext/ext_qgrp.html"})
        EXPECT_FALSE(fs::exists(root / page)) << page;
    const std::vector<fs::path> pages = HtmlFiles(root);
    EXPECT_EQ(HtmlProblems(pages), "");
    // The pages listed above are absent, so this also proves that no page of the module still
    // links to them.
    EXPECT_EQ(BrokenLinks(pages), "");
    // Tree values count modules from 1, so the module at index 0 has the value 1.
    const CCatalogueTree::Handle node = FindTreeItemByData(catalogue->Tree(), library.treeItem, tags + 1);
    ASSERT_NE(node, 0);
    const std::string json = TreeDataJson(root / "site/data.js");
    // The tree starts at the module's node, so its root carries icon 2 and a page address, where
    // the full site has the library with icon 1.
    EXPECT_EQ(json, "[" + ExpectedTree(library, catalogue->Tree(), node) + "]");
    EXPECT_EQ(MissingTreePages(json, root / "site"), "");
    // The module it depends on has no page in this site: its name is shown without a link.
    const std::string page = ReadFile(root / "site/tags/tags_qgrp.html");
    EXPECT_NE(page.find("<span class=\"guide-icon\">❯</span><a>扩展模块</a>"), std::string::npos) << page;
}

TEST_F(HelpSiteGeneratorTest, ModuleTextsFromPackagesStayText) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    ASSERT_TRUE(Generate(library, -1, "all", log)) << log;
    // The author, explanation and unique mark come from the fixture's tags.qgrp, which puts
    // mark-up characters into each of them.
    const std::string page = ReadFile(folder.OsFile("all/site/tags/tags_qgrp.html"));
    EXPECT_NE(page.find("<td class=\"last-col\">&lt;b&gt;</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("说明&lt;i&gt;"), std::string::npos);
    EXPECT_NE(page.find("m&amp;k"), std::string::npos);
    // This searches the whole page, so the page's own mark-up must not use a bold tag either.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The dependence links the extension module's page.
    EXPECT_NE(page.find("<a href=\"../ext/ext_qgrp.html\">扩展模块</a>"), std::string::npos) << page;
}

TEST_F(HelpSiteGeneratorTest, AttributeTablesLinkTheirTypesRowsAndEscapeTheirTexts) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    ASSERT_TRUE(Generate(library, -1, "all", log)) << log;
    const std::string global = ReadFile(folder.OsFile("all/_global/global_spec_attr.html"));
    // Logical values link the row of the basic type 8 itself.
    EXPECT_NE(global.find("<a href=\"base_data_types.html#qbdt_8\">"), std::string::npos);
    // A link with the bare type number as its anchor would match no row id.
    EXPECT_EQ(global.find("base_data_types.html#8\""), std::string::npos);
    const std::string project = ReadFile(folder.OsFile("all/site/project_spec_attr.html"));
    // The row id is the attribute's id in hexadecimal: 0x12 gives qsa_12.
    EXPECT_NE(project.find("<tr class=\"submember-item\" id=\"qsa_12\">"), std::string::npos) << project;
    // This page lies one folder below the root, so its link climbs once; the global table sits
    // beside the type page and needs no folder.
    EXPECT_NE(project.find("<a href=\"../_global/base_data_types.html#qbdt_3\">整数</a>"), std::string::npos);
    // Three lines of choices, the middle one blank: two choices.
    EXPECT_NE(project.find("<blockquote><b>0</b>. 左<br /><b>1</b>. 右</blockquote>"), std::string::npos) << project;
    // Two escapes in turn: the text a"b is first written as a quoted literal with a backslash
    // before the inner quote, then the quotes become HTML entities.
    EXPECT_NE(project.find("<b>附加文本</b>: &quot;a\\&quot;b&quot;"), std::string::npos) << project;
    EXPECT_NE(project.find("对齐&lt;方式&gt;"), std::string::npos);
    EXPECT_NE(project.find("@颜色&lt;x&gt;"), std::string::npos);
    EXPECT_NE(project.find("<span class=\"data-type-sufix\">(颜色)</span>"), std::string::npos);
}

TEST_F(HelpSiteGeneratorTest, PagesThatMeetOnOneFileStopTheRun) {
    if (!loaded) return;
    // "x.q" and "x_q" give one page name.
    WriteText(folder.OsFile("lib/classlib/ext/ext.qgrp"),
              "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 扩展模块\n"
              "file.name = x.q.tsq\nfile.name = x_q.tsq\n");
    // These files and the rewritten module file must be in place before BuiltLibrary, which builds
    // the catalogue from them. Both names turn into x_q_tsq, and both documents' first page has
    // ordinal 1, so the two meet on x_q_tsq-1.html.
    WriteText(folder.OsFile("lib/classlib/ext/x.q.tsq"), Program("一号", "类 甲 <公开>\n{\n}\n"));
    WriteText(folder.OsFile("lib/classlib/ext/x_q.tsq"), Program("二号", "类 乙 <公开>\n{\n}\n"));
    const CLoadedLibraryInfo& library = BuiltLibrary();
    std::string log;
    EXPECT_FALSE(Generate(library, ModuleIndex(library, u"扩展模块"), "clash", log));
    const std::vector<std::string> lines = NonEmptyLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "--- 生成HTML帮助文档失败");
    // The reason stands just before the closing failure line; the size check above keeps this
    // index in range.
    const std::string error = lines[lines.size() - 2];
    EXPECT_EQ(error.rfind("错误: 所欲写出的\"", 0), 0u) << log;
    EXPECT_NE(error.find("x_q_tsq-1.html\"文件已经存在"), std::string::npos) << log;
    // The page written first stays on disk: a stopped run does not remove its output.
    EXPECT_TRUE(fs::is_regular_file(folder.OsFile("clash/site/ext/x_q_tsq-1.html")));
}

TEST_F(HelpSiteGeneratorTest, AMissingTemplateEndsTheRunAtOnce) {
    if (!loaded) return;
    const CLoadedLibraryInfo& library = BuiltLibrary();
    // The fixture's Generate passes the real template folder, so this test prepares the folders
    // and calls Run itself.
    fs::create_directories(folder.OsFile("empty/site"));
    CWString root = Stored(folder.OsFile("empty"));
    root.AppendBackslash();
    CWString missing = Stored(folder.OsFile("no_template"));
    missing.AppendBackslash();
    CEditLogBuffer buffer(false, nullptr, 0);
    CHelpSiteGenerator generator(library, -1, catalogue->Tree());
    EXPECT_FALSE(generator.Run(missing.GetText(), root.GetText(), u"site", &buffer));
    const std::vector<std::string> lines = NonEmptyLines(Utf8(buffer.GetText()));
    // Three lines leave room for just one between the opening and the closing one, so a single
    // error is logged and no module or class is reported after it.
    ASSERT_EQ(lines.size(), 3u) << Utf8(buffer.GetText());
    EXPECT_EQ(lines[1].rfind("错误: 复制\"", 0), 0u) << lines[1];
    // The template is copied before the tree data is written, so a failed copy leaves no data.js.
    EXPECT_FALSE(fs::exists(folder.OsFile("empty/site/data.js")));
}

TEST(HelpSiteLinks, RelativeLinksOrdinalsAndLinkElements) {
    struct Case {
        const WCHAR* target;
        const WCHAR* base;
        const char* link;
    } cases[] = {
        {u"s/a/b-2.html#qcv_20002", u"s/a/c-1.html", "b-2.html#qcv_20002"},
        {u"_dist/page.css", u"s/x/y/z.html", "../../../_dist/page.css"},
        {u"s/m.html", u"s/a/b/c.html", "../../m.html"},
        {u"_global/home.html", u"_global/base_data_types.html", "home.html"},
        {u"s/a/b.html", u"s/c/d.html", "../a/b.html"},
    };
    // Target and base are both addresses from the site's root. For s/a/b.html seen from s/c/d.html
    // the shared s drops out, one step leaves c, and a/b.html follows.
    for (const Case& c : cases) {
        CWString link;
        EXPECT_TRUE(MakeRelativeLink(c.target, SplitSiteAddress(c.base), link));
        EXPECT_EQ(Utf8(link.GetText()), c.link) << Utf8(c.target);
    }
    CWString empty;
    // A target that ends in a slash names no file, and the function reports this by returning
    // false.
    EXPECT_FALSE(MakeRelativeLink(u"s/", SplitSiteAddress(u"s/a.html"), empty));

    CWString ordinal;
    for (std::int64_t value : {0x0LL, 0x1LL, 0x10002LL, 0xABCDEFLL}) {
        // AppendOrdinal adds to what the string holds, so it is emptied for each value.
        ordinal.Assign(u"");
        AppendOrdinal(ordinal, value);
        EXPECT_EQ(Utf8(ordinal.GetText()), Hex(value));
    }

    CWString element;
    // The path is percent-encoded, with the space as %20 and the quote as %22, but its slash stays
    // and so does the space after the hash sign. The shown text is escaped for HTML.
    EXPECT_EQ(Utf8(MakeLinkHtml(u"a b/\"c\".html#x y", u"<甲>", u"k", element)),
              "<a href=\"a%20b/%22c%22.html#x y\" class=\"k\">&lt;甲&gt;</a>");
    // A null address gives a link element without href, the form in which a one-module site names
    // a module that has no page there. A null class leaves out the class attribute.
    EXPECT_EQ(Utf8(MakeLinkHtml(nullptr, u"甲", nullptr, element)), "<a>甲</a>");
    // An empty text gives no element at all, even with an address.
    EXPECT_EQ(Utf8(MakeLinkHtml(u"a.html", u"", nullptr, element)), "");
}

}  // namespace
