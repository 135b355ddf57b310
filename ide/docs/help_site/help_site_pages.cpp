// The help site's pages: a module, a package, class or method with its member table, the basic data
// types and the special attribute tables.
#include "base/attr_table.h"
#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/text_array.h"
#include "base/text_escape.h"
#include "base/url_escape.h"
#include "ide/docs/help_site/help_site_generator.h"
#include "ide/docs/help_site/help_site_links.h"
#include "ide/docs/lib_manual_search.h"
#include "ide/docs/library_help_pages.h"
#include "model/literal_text.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// Puts the HTML pages of the site together in memory and writes each as one file. Module and item
// pages first get their address, because its components are the base that links are made relative
// to; the type and attribute pages have their relative paths written out. Optional sections are
// built as fragments before the page header, since an empty fragment drops both the section and
// its jump link. While an item page is made, m_pageFolder points to its address for the links the
// document asks back for, and m_docGroup is shared by the item pages.
constexpr WCHAR kHomePage[] = u"_global/home.html";
constexpr WCHAR kJumpSeparator[] = u"<span class=\"jump-sep\">|</span>";
constexpr WCHAR kSeparator[] = u"<span class=\"separator\">></span>";
constexpr std::int32_t kPropertyReaderKind = 16, kPropertyWriterKind = 17;

// Ends the walk up the parents when the breadcrumb of an item page is collected.
bool IsTopItem(const CQDocStructItem* item) { return (item->m_flags & CQDocStructItem::kTopItem) != 0; }

// A comment unwrapped for reading and escaped.
const WCHAR* PreparedComment(const WCHAR* comment, CWString& out) {
    CWString unwrapped;
    CMMem buffer;
    // The escaped text lies in a local buffer, so it is copied to out before the buffer goes.
    // Callers can therefore use the result beside another text held in their own buffer.
    out.Assign(HtmlText(UnwrapDocText(comment, unwrapped), buffer));
    return out.GetText();
}

// The jump links of a page: "<div class="element-jump-links">" before the first, separators between.
class CJumpLinks {
public:
    // The label goes into the page as it is, so the caller passes it already escaped. The first
    // call also opens the surrounding element, which is why a page without links gets no empty
    // one.
    void Add(const WCHAR* anchor, const WCHAR* label) {
        m_text.Append(m_text.IsEmpty() ? u"<div class=\"element-jump-links\">" : kJumpSeparator);
        m_text.AppendFormat(u"<a href=\"#%s\">▸ %s</a>", anchor, label);
    }
    // The links closed, or nothing.
    const WCHAR* Closed() {
        // The test for the end tag lets this be called again without closing twice. Add the links
        // before the first call, as a later one would land behind the end tag.
        if (!m_text.IsEmpty() && !m_text.EndsWith(u"</div>")) m_text.Append(u"</div>");
        return m_text.GetText();
    }

private:
    CWString m_text;
};

// The rows template of a module page's information table.
constexpr WCHAR kModuleInfoRows[] =
    u"<tr><td class=\"narrow-col\">作者</td><td class=\"last-col\">%s</td></tr>"
    u"<tr><td class=\"narrow-col\">版本</td><td class=\"last-col\">%I64d</td></tr>"
    u"<tr><td class=\"narrow-col\">唯一标记</td><td class=\"last-col\">%s</td></tr>"
    u"<tr><td class=\"narrow-col\">模块文件</td><td class=\"last-col\">%s</td></tr>";

// The head of the two global pages, one folder below the root.
void AppendGlobalHead(const WCHAR* title, CWString& page) {
    // The title is inserted three times without escaping, so it must arrive escaped. Three div
    // elements stay open at the end (main-container, table-section and member-section), and the
    // callers close them after their table.
    page.AppendFormat(
        u"<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"UTF-8\"><meta name=\"viewport\" "
        u"content=\"width=device-width, initial-scale=1.0\"><title>%s</title><link rel=\"stylesheet\" "
        u"type=\"text/css\" href=\"../_dist/page.css\" /></head><body><nav class=\"top-nav\"><div "
        u"class=\"nav-breadcrumb\"><a href=\"home.html\">🏠 首页</a><span class=\"separator\">|</span><span "
        u"class=\"current\">%s</span></div></nav><div class=\"main-container\"><header class=\"element-header\"><div "
        u"class=\"element-title\"><h2>%s</h2></div></header><div class=\"table-section\"><div class=\"member-section\">",
        title, title, title);
}

// The value type cell of a special attribute: a link to its basic type's row, and the value detail.
void AppendAttrValueType(const CPrgAttrDef& row, bool global, CWString& out) {
    // Indexed by value type less one: value type 3 takes the third entry, 7, and links to
    // "#qbdt_7", the row id that MakeBaseTypesPage writes for index 7.
    static constexpr int kBasicTypes[] = {3, 5, 7, 8, 9};  // of value types 1 to 5
    // Other value types leave the cell empty, and the check also keeps the table index in range.
    if (row.valueKind < 1 || row.valueKind > 5) return;
    const int index = kBasicTypes[row.valueKind - 1];
    // The global table lies in the same folder as the page of the basic types; the project table
    // lies in a sibling folder and has to go up one level first.
    out.AppendFormat(u"<span class=\"data-type\"><a href=\"%s#qbdt_%d\">%s</a>",
                     global ? u"base_data_types.html" : u"../_global/base_data_types.html", index,
                     KeywordInfoTable[index].name);
    const WCHAR* detail = GetValueDetailWord(int(row.reserved1));
    if (row.reserved1 != 0 && !IsEmptyText(detail))
        out.AppendFormat(u"<span class=\"data-type-sufix\">(%s)</span>", detail);
    out.Append(u"</span>");
}

// The notes of a special attribute: where it applies, its extra text and its choices.
void AppendAttrNotes(const CPrgAttrDef& row, CWString& out) {
    CWString notes;
    // The line break goes before each note except the first, so the notes can be present in
    // whatever combination without a stray break at either end.
    const auto add = [&notes](const WCHAR* part) {
        if (!notes.IsEmpty()) notes.Append(u"<br />");
        notes.Append(part);
    };
    if (row.flags & PRG_ATTR_SUFFIXED_NAME) add(u"可附加后缀");
    // Either of the two bits gives this note, and both together still give it once.
    if (row.flags & (0x2 | 0x20)) add(u"不允许提供常量");
    if (row.flags & PRG_ATTR_REPEATABLE) add(u"允许多个属性设置项");
    if (row.flags & 0x8) add(u"允许逗号或换行分隔的多个子属性值");
    CMMem buffer;
    if (!IsEmptyText(row.reserved2)) {
        CWString quoted(u"\"");
        // The C escape comes first and the HTML escape last, so that the quotes and escape
        // sequences themselves are shown on the page. The copy in quoted frees the buffer for the
        // second escape.
        quoted.Append(EscapeCText(row.reserved2, row.reserved2 + wcslen(row.reserved2), buffer));
        quoted.AddChar(u'"');
        CWString part;
        add(part.Format(u"<b>附加文本</b>: %s", HtmlText(quoted.GetText(), buffer)).GetText());
    }
    CMTextArray choices;
    // A null list is split as an empty text. The position of a choice is the integer it stands
    // for, so the numbering starts at 0: "a", line break, "b" is listed as 0 for a and 1 for b.
    if (SplitText(row.choices ? row.choices : u"", choices, u"\n", true, true) > 0) {
        CWString part(u"<b>备选文本</b>(序号为对应整数值):<blockquote>");
        for (std::int64_t i = 0; i < choices.GetCount(); ++i) {
            if (i) part.Append(u"<br />");
            part.AppendFormat(u"<b>%d</b>. %s", int(i), HtmlText(choices.GetAt(i), buffer));
        }
        part.Append(u"</blockquote>");
        add(part.GetText());
    }
    out.Append(notes.GetText());
}

// A fragment in a wrapper, when it is not empty.
void AppendWrapped(CWString& page, const WCHAR* wrapper, const CWString& fragment) {
    // The wrapper is used as a format and must hold exactly one "%s", the place of the fragment; a
    // literal percent sign in it would have to be doubled.
    if (!fragment.IsEmpty()) page.AppendFormat(wrapper, fragment.GetText());
}

}  // namespace

void CHelpSiteGenerator::MakeModulePage(CCatalogueTree::Handle node, std::int64_t moduleIndex) {
    // An index outside the library gives no module; the function then logs its progress line and
    // returns without writing a page.
    const CQComInfo* module = moduleIndex >= 0 && moduleIndex < m_library.modules.GetCount()
                                  ? m_library.modules.GetAt(moduleIndex)
                                  : nullptr;
    LogMessage(kMsgSiteModulePage, ModuleName(moduleIndex));
    CWString address, file;
    if (!module || !GetPageAddress(moduleIndex, address, &file, nullptr, true)) return;
    const Components base = SplitSiteAddress(address.GetText());
    // One buffer serves the HtmlText calls of this function, and each call may overwrite the
    // result of the one before. Results needed together are therefore copied to strings first, and
    // at most one argument of a format call points into the buffer directly.
    CMMem buffer;
    CWString link, rows, text, kind;
    for (CCatalogueTree::Handle child : m_tree.GetChildren(node)) {
        const CQDocStructItem* item = OutlineItemOfValue(m_tree.Get(child).value);
        // Tree nodes without an outline item, and items without an address, are left out of the
        // table with no message, as reporting is switched off here.
        if (!item || !GetPageAddress(item, link, nullptr, &base, false)) continue;
        const WCHAR* kindName = GetDocItemKindName(item->m_kindIndex);
        CWString escapedLink, name;
        name.Assign(HtmlText(item->m_name, buffer));
        kind.Assign(HtmlText(kindName ? kindName : u"", buffer));
        rows.AppendFormat(u"<tr class=\"submember-item\"><td class=\"narrow-col\"><span class=\"member-name\"><a "
                          u"href=\"%s\">%s</a></span></td><td class=\"narrow-col\"><span class=\"member-type\">%s</span>"
                          u"</td><td class=\"last-col\"><span class=\"member-desc\">%s</span></td></tr>",
                          UrlEscapeKeepAnchor(link.GetText(), escapedLink), name.GetText(), kind.GetText(),
                          PreparedComment(item->m_comment, text));
    }
    // A dependence outside the generated modules has no page in the site: its name without target.
    CWString dependences;
    for (std::int64_t i = 0; i < module->dependences.GetCount(); ++i) {
        std::int64_t index = -1;
        // A dependence whose path matches no module of the library, or whose module has no
        // address, is left out entirely.
        if (!m_library.FindModuleByPath(module->dependences.GetAt(i), &index) ||
            !GetPageAddress(index, link, nullptr, &base, false))
            continue;
        // The group is opened by the first dependence that can be listed. If there is none, the
        // text stays empty and both the section and its jump link are dropped below.
        if (dependences.IsEmpty())
            dependences.Append(u"<div class=\"link-group\"><span class=\"group-label\"><span>👉</span> 依赖模块</span>"
                               u"<div class=\"group-items\">");
        CWString element;
        // With every module generated (-1) each listed dependence gets its link. In a site of
        // module 2 alone, a dependence on module 5 passes a null address, and MakeLinkHtml then
        // writes the name without href.
        MakeLinkHtml(m_moduleIndex < 0 || m_moduleIndex == index ? link.GetText() : nullptr,
                     m_library.modules.GetAt(index)->name.GetText(), nullptr, element);
        dependences.AppendFormat(u"<span class=\"group-item\"><span class=\"guide-icon\">❯</span>%s</span>",
                                 element.GetText());
    }
    if (!dependences.IsEmpty()) dependences.Append(u"</div></div>");

    CWString page, home, caption, name;
    AppendPageHead(base, page);
    MakeRelativeLink(kHomePage, base, home);
    caption.Assign(HtmlText(Caption(), buffer));
    name.Assign(HtmlText(module->name.GetText(), buffer));
    CJumpLinks jumps;
    // The anchors must equal the ids of the sections written below, and the conditions must match
    // those under which the sections appear; otherwise a jump link would lead nowhere.
    jumps.Add(u"qinfo", u"模块信息");
    if (!rows.IsEmpty()) jumps.Add(u"qmembers", u"包");
    if (!dependences.IsEmpty()) jumps.Add(u"qdeps", u"依赖模块");
    page.AppendFormat(u"<nav class=\"top-nav\"><div class=\"nav-breadcrumb\"><a href=\"%s\">🏠 %s</a><span "
                      u"class=\"separator\">|</span><span class=\"current\">%s</span></div><div class=\"nav-right\">"
                      u"<span class=\"type\">模块</span></div></nav><div class=\"main-container\"><header "
                      u"class=\"element-header\"><div class=\"element-title\"><h2>%s</h2></div><div "
                      u"class=\"jump-links-wrapper\">%s</div></header>",
                      home.GetText(), caption.GetText(), name.GetText(), name.GetText(), jumps.Closed());
    if (!module->comment.IsEmpty())
        page.AppendFormat(u"<div class=\"element-comment\"><span>✏️</span><span>%s</span></div>",
                          HtmlText(module->comment.GetText(), buffer));
    page.Append(u"<div class=\"table-section\"><div class=\"info-section\" id=\"qinfo\"><h3 class=\"section-title\">"
                u"模块信息</h3><table class=\"info-table\"><tbody>");
    if (module->IsBasic())
        page.Append(u"<tr><td class=\"narrow-col\">基础模块</td><td class=\"last-col\">是, 新建项目时自动加入</td></tr>");
    if (module->IsAbandoned())
        page.Append(u"<tr><td class=\"narrow-col\">已废弃</td><td class=\"last-col\">是, 仅为兼容旧项目而保留</td></tr>");
    // Only the part after the last backslash is shown, so the page does not reveal the folder; a
    // path without a backslash is shown whole.
    const WCHAR* fileName = wcsrchr(module->filePath.GetText(), u'\\');
    CWString author, mark;
    author.Assign(HtmlText(module->author.GetText(), buffer));
    mark.Assign(HtmlText(module->uniqueMark.GetText(), buffer));
    // The arguments follow the order of the rows in kModuleInfoRows. The version is read by
    // "%I64d" and so has to be passed as a 64-bit integer.
    page.AppendFormat(kModuleInfoRows, author.GetText(), module->version, mark.GetText(),
                      HtmlText(fileName ? fileName + 1 : module->filePath.GetText(), buffer));
    page.Append(u"</tbody></table></div>");
    AppendWrapped(page,
                  u"<div class=\"member-section\" id=\"qmembers\"><h3 class=\"section-title\">包</h3><table "
                  u"class=\"member-table\"><tbody>%s</tbody></table></div>",
                  rows);
    page.Append(u"</div>");
    AppendWrapped(page, u"<div class=\"link-section\" id=\"qdeps\">%s</div>", dependences);
    page.Append(u"</div>");
    AppendPageFooter(address.GetText(), page);
    WriteHtmlFile(page, file.GetText());
}

void CHelpSiteGenerator::MakeItemPage(const CQDocStructItem* item) {
    // Only packages and classes report progress; the page of a method is made without a line in
    // the log.
    if (item->m_kindIndex == 2) LogMessage(kMsgSitePackagePage, item->m_name);
    if (IsClassKind(item->m_kindIndex)) LogMessage(kMsgSiteClassPage, item->m_name);
    CWString address, file;
    if (!GetPageAddress(item, address, &file, nullptr, true)) return;
    const Components base = SplitSiteAddress(address.GetText());
    CWString page;
    AppendPageHead(base, page);
    // Links made from here on, also those the document asks back for, are relative to this page.
    // The pointer refers to a local variable, so each return after this line has to reset it
    // first.
    m_pageFolder = &base;

    const CLoadedDocStructInfo* entry = FindEntryOfItem(item);
    CComQDocument* document = entry ? entry->document : nullptr;
    CWString moduleAddress;
    const bool inModule = entry && entry->moduleIndex >= 0;
    // The order of the tests matters: the document is checked before it is used, the group is
    // created only when no earlier page has made it, and the last test fills moduleAddress for the
    // breadcrumb. An entry without a module passes, and its breadcrumb then has no module link.
    if (!document || (!m_docGroup && !document->CreateDocDataGroup(m_library.instance, &m_docGroup)) || !m_docGroup ||
        (inModule && !GetPageAddress(entry->moduleIndex, moduleAddress, nullptr, &base, false))) {
        m_pageFolder = nullptr;
        LogMessage(kMsgSiteItemHtml, item->m_name);
        // Set here as well because LogMessage returns at once when there is no log, and the failed
        // page must still make the run fail.
        m_error = true;
        return;
    }
    CQDocElementHtmlTexts texts;
    // The document calls back into this object for its links during this call, which is why
    // m_pageFolder is set before it.
    document->GetElementHtmlDoc(m_docGroup, m_library.instance, this, item->m_elementId, texts);
    CDocStructItemSortArray merge;
    const CLibraryHelpPages pages(m_library, false);
    CWString rows, memberJumps;
    // The member table is made ahead of its place in the page, because the header needs its jump
    // links and has to know whether there are rows at all.
    MakeMemberTable(pages.GatherMergedMembers(item, nullptr, merge), m_docGroup, *entry, rows, memberJumps);

    CMMem buffer;
    CWString home, name, link;
    MakeRelativeLink(kHomePage, base, home);
    name.Assign(HtmlText(item->m_name, buffer));
    page.AppendFormat(u"<nav class=\"top-nav\"><div class=\"nav-breadcrumb\"><a href=\"%s\">🏠 %s</a><span "
                      u"class=\"separator\">|</span>",
                      home.GetText(), HtmlText(Caption(), buffer));
    // Tells whether something already stands in the breadcrumb, so that a separator is written
    // only between two entries.
    bool crumbs = false;
    if (inModule) {
        CWString escapedLink;
        page.AppendFormat(u"<a href=\"%s\">%s</a>", UrlEscapeKeepAnchor(moduleAddress.GetText(), escapedLink),
                          HtmlText(ModuleName(entry->moduleIndex), buffer));
        crumbs = true;
    }
    std::vector<const CQDocStructItem*> ancestors;
    // Parents are collected from the inside out, up to a top item or an item without parent, and
    // then written in reverse. For a method M in class C of the top package P the list is C, P,
    // and the breadcrumb reads P, C, M.
    for (const CQDocStructItem* up = item; !IsTopItem(up) && up->m_parent;) {
        up = static_cast<const CQDocStructItem*>(up->m_parent);
        ancestors.push_back(up);
    }
    for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up) {
        if (crumbs) page.Append(kSeparator);
        MakeItemLink(*up, nullptr, nullptr, link);
        page.Append(link.GetText());
        crumbs = true;
    }
    if (crumbs) page.Append(kSeparator);
    page.AppendFormat(u"<span class=\"current\">%s</span>%s", name.GetText(), texts.basePath.GetText());

    CWString right;
    // Packages carry no mark for public or not public; the static mark is limited to kinds from 14
    // up.
    if (item->m_kindIndex != 2)
        right.Append((item->m_flags & CQDocStructItem::kPublic) ? u"<span class=\"type\">公开</span>"
                                                                 : u"<span class=\"type\">非公开</span>");
    if (item->m_kindIndex >= 14 && (item->m_flags & CQDocStructItem::kStatic))
        right.Append(u"<span class=\"type\">静态</span>");
    const WCHAR* kindName = GetDocItemKindName(item->m_kindIndex);
    right.AppendFormat(u"<span class=\"type\">%s</span>", HtmlText(kindName ? kindName : u"", buffer));
    page.AppendFormat(u"</div><div class=\"nav-right\">%s</div></nav>", right.GetText());

    // The wrapper for the jump links stays open here. It takes two groups, first the links to the
    // member groups and then those to the sections, and is closed together with the header further
    // down.
    page.AppendFormat(u"<div class=\"main-container\"><header class=\"element-header\"><div class=\"element-title\">"
                      u"<h2>%s</h2></div><div class=\"jump-links-wrapper\">%s",
                      name.GetText(), memberJumps.GetText());
    // Each condition repeats the one that decides below whether the section with that id is
    // written, so keep the two in step.
    CJumpLinks sections;
    if (!texts.attributeRows.IsEmpty()) sections.Add(u"qattrs", u"属性表");
    if (!texts.parameterRows.IsEmpty()) sections.Add(u"qparams", u"参数");
    if (!rows.IsEmpty()) sections.Add(u"qmembers", u"成员");
    if (!texts.linkGroups.IsEmpty()) sections.Add(u"qlinks", u"相关类");
    page.AppendFormat(u"%s</div></header>", sections.Closed());

    CWString comment;
    // The test is made on the unwrapped and escaped text, so a comment that unwraps to nothing
    // leaves no empty block.
    if (!IsEmptyText(PreparedComment(item->m_comment, comment)))
        page.AppendFormat(u"<div class=\"element-comment\"><span>✏️</span><span>%s</span></div>", comment.GetText());
    if (!texts.signature.IsEmpty())
        page.AppendFormat(u"<div class=\"signature-block\"><h3 class=\"section-title\">定义格式</h3><div "
                          u"class=\"signature\">%s%s</div></div>",
                          texts.signature.GetText(),
                          (item->m_flags & CQDocStructItem::kTemplateMethod)
                              ? u"<span class=\"template-mark\">支持以动态格式调用</span>"
                              : u"");
    AppendWrapped(page,
                  u"<div class=\"result-block\"><h3 class=\"section-title\">返回值</h3><div class=\"result\">%s</div>"
                  u"</div>",
                  texts.result);
    // The common wrapper is written only when at least one of its three parts has content.
    if (!texts.parameterRows.IsEmpty() || !texts.attributeRows.IsEmpty() || !rows.IsEmpty()) {
        page.Append(u"<div class=\"table-section\">");
        AppendWrapped(page,
                      u"<div class=\"param-section\" id=\"qparams\"><h3 class=\"section-title\">参数</h3><table "
                      u"class=\"param-table\"><thead><tr><th>参数名</th><th>数据类型</th><th>默认值</th><th>说明</th>"
                      u"</tr></thead><tbody>%s</tbody></table></div>",
                      texts.parameterRows);
        // The rows bring their own section and table tags from MakeMemberTable, so they are not
        // wrapped here.
        page.Append(rows.GetText());
        AppendWrapped(page,
                      u"<div class=\"attr-section\" id=\"qattrs\"><h3 class=\"section-title\">属性表</h3><table "
                      u"class=\"attr-table\"><thead><tr><th>属性名</th><th>值类型</th><th>值</th></tr></thead><tbody>%s"
                      u"</tbody></table></div>",
                      texts.attributeRows);
        page.Append(u"</div>");
    }
    AppendWrapped(page, u"<div class=\"link-section\" id=\"qlinks\">%s</div>", texts.linkGroups);
    page.Append(u"</div>");
    // The links of the page are complete at this point. The pointer is cleared before base goes
    // out of scope, and links asked for outside a page are then made without a target.
    m_pageFolder = nullptr;
    AppendPageFooter(address.GetText(), page);
    WriteHtmlFile(page, file.GetText());
}

// Makes the table in three steps: choose the grouping, sort the members by it, then write a
// heading row wherever the group changes from one shown member to the next. This relies on the
// sort placing members of one group side by side. The entry must have a document, which
// MakeItemPage checks before the call. Without a public member both results are empty.
void CHelpSiteGenerator::MakeMemberTable(CDocStructItemRun members, CPrgDocDataGroup* group,
                                         const CLoadedDocStructInfo& entry, CWString& rows,
                                         CWString& jumpLinks) {
    const auto isShown = [](const CQDocStructItem* member) {
        return (member->m_flags & CQDocStructItem::kPublic) != 0;
    };
    bool byCategory = false;
    // A single public member with a category switches the whole table to grouping by category;
    // members without one then go under a common heading for the rest. Categories of hidden
    // members do not count.
    for (std::int64_t i = 0; i < members.GetCount() && !byCategory; ++i)
        byCategory = isShown(members.GetAt(i)) && !IsEmptyText(members.GetAt(i)->m_category);
    CDocStructItemSortArray2 sorted(byCategory);
    for (std::int64_t i = 0; i < members.GetCount(); ++i) sorted.Add(&members.GetData()[i], true);

    CJumpLinks jumps;
    CMMem buffer;
    CWString text, link, type, value;
    const CQDocStructItem* previous = nullptr;
    for (std::int64_t i = 0; i < sorted.GetCount(); ++i) {
        const CQDocStructItem* member = sorted.GetAt(i);
        // Hidden members are skipped before previous is set, so they neither start a group nor
        // split one.
        if (!isShown(member)) continue;
        // Writers count as readers, so kinds 16 and 17 share one heading and a reader followed by
        // its writer does not start a new group.
        const auto kindGroup = [](std::int32_t kind) { return kind == kPropertyWriterKind ? kPropertyReaderKind : kind; };
        // Categories are compared by their text and not by their pointers, as equal names may be
        // stored in different places.
        const bool newGroup = !previous || (byCategory ? std::u16string_view(previous->m_category) !=
                                                             std::u16string_view(member->m_category)
                                                       : kindGroup(previous->m_kindIndex) != kindGroup(member->m_kindIndex));
        previous = member;
        if (newGroup) {
            const WCHAR* title;
            int number;
            if (byCategory) {
                title = IsEmptyText(member->m_category) ? u"其它" : member->m_category;
                // The position of the group's first shown member serves as its number. Positions
                // only grow, so the ids differ within the page: groups starting at positions 0 and
                // 4 get "qmc_0" and "qmc_4".
                number = int(i);
            } else {
                const std::int32_t kind = kindGroup(member->m_kindIndex);
                title = kind == kPropertyReaderKind ? u"属性读写方法" : kind < 0 ? u"其它成员" : GetDocItemKindName(kind);
                // The shift by one keeps the number of kind -1 from being negative: it gets
                // "qmc_0", while the property methods of kind 16 get "qmc_17".
                number = kind + 1;
            }
            // The table is opened by the first heading, so it exists only when there is a member
            // to show.
            if (rows.IsEmpty())
                rows.Append(u"<div class=\"member-section\" id=\"qmembers\"><h3 class=\"section-title\">成员</h3><table "
                            u"class=\"member-table\"><thead><tr><th>名称</th><th>数据类型</th><th>值</th><th>说明</th></tr>"
                            u"</thead><tbody>");
            // The escaped title may lie in the shared buffer and is used twice, for the heading
            // and for the jump link. No other HtmlText call with this buffer may come between.
            const WCHAR* escapedTitle = HtmlText(title ? title : u"", buffer);
            rows.AppendFormat(u"<tr class=\"submember-category\" id=\"qmc_%d\"><td colspan=\"4\"><span>👉</span> %s</td>"
                              u"</tr>",
                              number, escapedTitle);
            CWString anchor;
            jumps.Add(anchor.Format(u"qmc_%d", number).GetText(), escapedTitle);
        }
        CWString id, name;
        // A member with a page of its own is shown as a link. The others are described only in
        // this row, which therefore gets an id to jump to: ordinal 26 gives "qcv_1A".
        if (HasOwnPage(member->m_kindIndex)) {
            MakeItemLink(member, nullptr, nullptr, link);
            name.Assign(link.GetText());
        } else {
            id.Append(u" id=\"qcv_");
            AppendOrdinal(id, member->m_ordinal);
            id.AddChar(u'"');
            name.Assign(HtmlText(member->m_name, buffer));
        }
        const bool isData = member->m_kindIndex >= 8 && member->m_kindIndex <= 13;
        // The string is reused from row to row; without this a method would show the value of the
        // data member before it.
        value.Assign(u"");
        if (isData) {
            // The null start value covers a member for which no initial value is set, as HtmlText
            // turns null into an empty text. The type is inserted as the document delivers it,
            // since it may contain links made through this object.
            const WCHAR* initial = nullptr;
            entry.document->GetElementRemarkById(group, m_library.instance, this, member->m_elementId, &type, &initial);
            value.Assign(HtmlText(initial, buffer));
        } else {
            const WCHAR* kindName = GetDocItemKindName(member->m_kindIndex);
            type.Assign(HtmlText(kindName ? kindName : u"", buffer));
        }
        rows.AppendFormat(u"<tr class=\"submember-item\"%s><td class=\"narrow-col\"><span class=\"member-name\">%s</span>"
                          u"</td><td class=\"narrow-col\"><span class=\"%s\">%s</span></td><td class=\"wide-col\"><span "
                          u"class=\"member-value\">%s</span></td><td class=\"last-col\"><span class=\"member-desc\">%s"
                          u"</span></td></tr>",
                          id.GetText(), name.GetText(), isData ? u"data-type" : u"element-type", type.GetText(),
                          value.GetText(), PreparedComment(member->m_comment, text));
    }
    // The end tags belong to the start tags written with the first heading, so an empty table must
    // not get them.
    if (!rows.IsEmpty()) rows.Append(u"</tbody></table></div>");
    jumpLinks.Assign(jumps.Closed());
}

void CHelpSiteGenerator::MakeBaseTypesPage() {
    LogMessage(kMsgSiteBaseTypesPage);
    CWString page;
    AppendGlobalHead(u"基本数据类型", page);
    page.Append(u"<table class=\"member-table\"><thead><tr><th>名称</th><th>英文名称</th><th>说明</th></tr></thead><tbody>");
    CMMem buffer;
    CWString name, english;
    // The last template type is included. The index becomes the row id that AppendAttrValueType
    // links to, so the rows must keep their table positions and none may be skipped.
    for (int i = 0; i <= kLangIdLastTemplateType; ++i) {
        const KEYWORD_INFO& row = KeywordInfoTable[i];
        name.Assign(HtmlText(row.name, buffer));
        english.Assign(HtmlText(row.englishWord, buffer));
        page.AppendFormat(u"<tr class=\"submember-item\" id=\"qbdt_%d\"><td class=\"narrow-col\"><span "
                          u"class=\"member-name\">%s</span></td><td class=\"narrow-col\"><span class=\"member-type\">%s"
                          u"</span></td><td class=\"last-col\"><span class=\"member-desc\">%s</span></td></tr>",
                          i, name.GetText(), english.GetText(), HtmlText(row.description, buffer));
    }
    // Closes the table and the three div elements left open by AppendGlobalHead.
    page.Append(u"</tbody></table></div></div></div>");
    AppendPageFooter(u"_global/base_data_types.html", page);
    // The file is the same page as the address given to the footer, with backslashes and below the
    // root folder. The name is joined on directly, so the folder has to end in a backslash.
    CWString file(m_rootFolder.GetText());
    file.Append(u"_global\\base_data_types.html");
    WriteHtmlFile(page, file.GetText());
}

void CHelpSiteGenerator::MakeSpecAttrPage(const CPrgAttrDef* table, bool global) {
    LogMessage(global ? kMsgSiteGlobalAttrPage : kMsgSiteProjectAttrPage);
    CWString page;
    CMMem buffer;
    if (global) {
        AppendGlobalHead(u"全局特定属性表", page);
    } else {
        CWString title;
        title.Format(u"%s项目特定属性表", HtmlText(Caption(), buffer));
        CWString head;
        AppendGlobalHead(title.GetText(), head);
        // The head is written for pages in "_global", where the home page is a neighbour. The
        // project table lies in the page sub-folder, so its home link is redirected; the style
        // sheet path fits both, as each folder is one level below the root.
        head.ReplaceAll(u"href=\"home.html\"", u"href=\"../_global/home.html\"");
        page.Append(head.GetText());
    }
    page.Append(u"<table class=\"member-table\"><thead><tr><th>名称</th><th>值类型</th><th>说明</th><th>帮助</th></tr>"
                u"</thead><tbody>");
    CWString id, name, type, notes;
    // The table has no count: a row with an empty name ends it. A null table gives a page with the
    // heading row only.
    for (const CPrgAttrDef* row = table; row && !IsEmptyText(row->name); ++row) {
        // AppendOrdinal and the two helpers below only append, so their strings are emptied for
        // each row. AppendAttrValueType may also return without writing, and the type of the row
        // before would then stay. An attribute id of 26 gives the row id "qsa_1A".
        id.Assign(u"");
        AppendOrdinal(id, row->id);
        name.Assign(HtmlText(row->name, buffer));
        type.Assign(u"");
        AppendAttrValueType(*row, global, type);
        notes.Assign(u"");
        AppendAttrNotes(*row, notes);
        page.AppendFormat(u"<tr class=\"submember-item\" id=\"qsa_%s\"><td class=\"narrow-col\"><span class=\"member-name\">"
                          u"%s</span></td><td class=\"narrow-col\"><span class=\"member-type\">%s</span></td><td "
                          u"class=\"wide-col\"><span class=\"member-desc\">%s</span></td><td class=\"last-col\"><span "
                          u"class=\"member-desc\">%s</span></td></tr>",
                          id.GetText(), name.GetText(), type.GetText(), notes.GetText(),
                          HtmlText(row->description, buffer));
    }
    page.Append(u"</tbody></table></div></div></div>");
    // The address and the file must name the same page, once with slashes from the site root for
    // the footer and once as a path on disk for writing.
    CWString address, file;
    if (global) {
        address.Assign(u"_global/global_spec_attr.html");
        file.Assign(m_rootFolder.GetText());
        file.Append(u"_global\\global_spec_attr.html");
    } else {
        address.Format(u"%s/project_spec_attr.html", m_subFolder.GetText());
        file.Assign(m_outputFolder.GetText());
        file.Append(u"project_spec_attr.html");
    }
    AppendPageFooter(address.GetText(), page);
    WriteHtmlFile(page, file.GetText());
}
