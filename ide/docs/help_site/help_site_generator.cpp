// The help site generator's run: the template copy, the start page, the tree data, the order of the
// pages, addresses and links, and writing the files.
#include "ide/docs/help_site/help_site_generator.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "base/attr_table.h"
#include "base/base_file.h"
#include "base/folder_files.h"
#include "base/lang_table.h"
#include "base/mem.h"
#include "base/name_rules.h"
#include "base/safe_file_save.h"
#include "base/text_escape.h"
#include "ide/docs/help_site/help_site_links.h"
#include "ide/docs/lib_manual_search.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/platform_interfaces.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "ui/edit_log_buffer.h"

namespace {

// Writes a static HTML help site for one library, or for one of its modules. Run resets the shared
// state and calls Generate, which copies the template, walks the catalogue tree to write module
// pages and data.js, and then works through a list of item pages. That list is filled by the tree
// walk and by links made while pages are written, so a linked item gets its page too. The flag
// m_error is shared by all steps: the first failure sets it and later writes are refused.
// Addresses are built in one place, so that tree data, links and file names agree.
constexpr std::int32_t kIconProjectType = 1, kIconModule = 2, kIconOther = 3, kIconKindBase = 4;

std::string Utf8(const WCHAR* text) {
    return IsEmptyText(text) ? std::string() : Utf16ToUtf8(text, std::char_traits<char16_t>::length(text));
}

void AppendJsonString(std::string& data, const WCHAR* text) {
    CMMem buffer;
    data += '"';
    if (!IsEmptyText(text)) data += Utf8(EscapeJsonText(text, text + std::char_traits<char16_t>::length(text), buffer));
    data += '"';
}

bool IsTopItem(const CQDocStructItem* item) { return (item->m_flags & CQDocStructItem::kTopItem) != 0; }

// The flag is tested before the cast, so a top item's parent pointer is never followed as an
// outline item; this ends the upward walks.
const CQDocStructItem* ParentItem(const CQDocStructItem* item) {
    return IsTopItem(item) ? nullptr : static_cast<const CQDocStructItem*>(item->m_parent);
}

// The nearest ancestor of a class kind; null when none lies below the top item.
const CQDocStructItem* ClassAncestor(const CQDocStructItem* item) {
    // The search starts at the parent, so a class item is not its own ancestor: a nested class
    // yields the class around it.
    for (const CQDocStructItem* up = ParentItem(item); up; up = ParentItem(up))
        if (IsClassKind(up->m_kindIndex)) return up;
    return nullptr;
}

}  // namespace

bool IsValidHelpSiteSubFolder(const WCHAR* name) {
    // A leading underscore is refused because the site keeps its own folders, _dist and _global,
    // beside the page sub-folder.
    if (IsEmptyText(name) || name[0] == u'_') return false;
    return IsValidAsciiIdentifier(name, name + std::char_traits<char16_t>::length(name));
}

// Searches depth first and returns the first match in tree order. The starting item itself is not
// tested, and 0 means that nothing was found.
CCatalogueTree::Handle FindTreeItemByData(const CCatalogueTree& tree, CCatalogueTree::Handle under,
                                          std::int64_t value) {
    for (CCatalogueTree::Handle child : tree.GetChildren(under)) {
        if (tree.Get(child).value == value) return child;
        if (const CCatalogueTree::Handle found = FindTreeItemByData(tree, child, value)) return found;
    }
    return 0;
}

CHelpSiteGenerator::CHelpSiteGenerator(const CLoadedLibraryInfo& library, std::int64_t moduleIndex,
                                       const CCatalogueTree& tree)
    : m_library(library), m_moduleIndex(moduleIndex), m_tree(tree) {
    // Key 0 stands for "no document" in the link methods, so an entry with that key must not be
    // found by a lookup.
    for (const auto& entry : library.documents)
        if (entry->GetKey() != 0) m_entriesByKey.emplace(entry->GetKey(), entry.get());
}

CHelpSiteGenerator::~CHelpSiteGenerator() {
    if (m_docGroup) m_docGroup->Destroy();
}

bool CHelpSiteGenerator::Run(const WCHAR* templateFolder, const WCHAR* rootFolder, const WCHAR* subFolder,
                             CEditLogBuffer* log) {
    m_rootFolder.Assign(rootFolder);
    m_subFolder.Assign(subFolder);
    m_outputFolder.Assign(rootFolder);
    m_outputFolder.Append(subFolder);
    m_outputFolder.AppendBackslash();
    m_log = log;
    m_error = false;
    m_pageItems.clear();
    m_pageItemSet.clear();
    m_madeFolders.clear();
    SetGenerationDate();
    if (m_moduleIndex >= 0)
        LogMessage(kMsgSiteStartModule, Caption(), ModuleName(m_moduleIndex));
    else
        LogMessage(kMsgSiteStartAll, Caption());
    Generate(templateFolder);
    if (m_log) {
        LogMessage(m_error ? kMsgSiteFailed : kMsgSiteSucceeded);
        m_log->Refresh(true);
    }
    m_log = nullptr;
    return !m_error;
}

void CHelpSiteGenerator::Generate(const WCHAR* templateFolder) {
    // The copy comes first because FixIndexHtml edits the copied index.html in the root, not the
    // template's own file.
    if (!CopyFolder(templateFolder, m_rootFolder.GetText(), u"*.*", kCopyOverwrite)) {
        LogMessage(kMsgSiteTemplateCopy, templateFolder, m_rootFolder.GetText());
        m_error = true;
        return;
    }
    if (!FixIndexHtml()) {
        LogMessage(kMsgSiteIndexFix);
        m_error = true;
        return;
    }
    // Module items carry their index plus one as their value, so module 0 is looked up as 1. For
    // the whole library the walk starts at the library's own item.
    const CCatalogueTree::Handle start =
        m_moduleIndex < 0 ? m_library.treeItem : FindTreeItemByData(m_tree, m_library.treeItem, m_moduleIndex + 1);
    if (!start) {
        LogMessage(kMsgSiteNoModule, ModuleName(m_moduleIndex));
        m_error = true;
        return;
    }
    std::string data;
    data.reserve(4096);
    data += "const treeData1 = [";
    // The walk does more than fill the text: it also writes the module pages and collects the
    // items that need pages of their own.
    AppendTreeRecord(start, data);
    data += "];\n";
    // After an error the walk stops adding records, so the text may be incomplete and is not
    // written out.
    if (m_error) return;
    LogMessage(kMsgSiteTreeData);
    CWString dataFile(m_outputFolder.GetText());
    dataFile.Append(u"data.js");
    if (!WriteUtf8File(data.data(), data.size(), dataFile.GetText())) return;
    // These shared pages exist only in a site for the whole library; GetBaseTypeLinkHtml and
    // GetSpecAttrLinkHtml leave out the address for a single module to match.
    if (m_moduleIndex < 0) {
        MakeBaseTypesPage();
        if (!m_error) MakeSpecAttrPage(AttributeInfoTable, true);
        const CProjectTypeRecord* type = m_library.instance ? m_library.instance->GetProjectType() : nullptr;
        if (!m_error && type && type->data[3]) MakeSpecAttrPage(static_cast<const CPrgAttrDef*>(type->data[3]), false);
    }
    // Writing a page may add pages to the list; those are written too.
    for (std::size_t i = 0; i < m_pageItems.size() && !m_error; ++i) MakeItemPage(m_pageItems[i]);
}

void CHelpSiteGenerator::SetGenerationDate() {
    // Once per run: every page of a site shows the same date, and the clock and the time zone are not
    // read again for each of thousands of pages.
    std::ostringstream date;
    // The classic locale keeps the date's form independent of the program's global locale.
    date.imbue(std::locale::classic());
    const std::time_t now = std::time(nullptr);
    // When localtime returns null, the date stays empty and the run goes on.
    if (const std::tm* local = std::localtime(&now)) date << std::put_time(local, "%Y-%m-%d");
    m_date.AssignFromUtf8(date.str().c_str());
}

bool CHelpSiteGenerator::FixIndexHtml() {
    CWString path(m_rootFolder.GetText());
    path.Append(u"index.html");
    std::string text;
    {
        // The inner block ends the reading file object's life before the same path is saved again
        // below.
        CDiskFile file;
        if (!file.Open(path.GetText(), CBaseFile::kOpenRead)) return false;
        text.resize(std::size_t(file.GetLength()));
        if (file.Read(text.data(), std::int64_t(text.size())) != std::int64_t(text.size())) return false;
    }
    const std::string placeholder(kHelpSitePlaceholder);
    if (text.size() < placeholder.size()) return false;
    const std::string name = Utf8(m_subFolder.GetText());
    // The search resumes after the inserted name, so a name that contains the placeholder is not
    // replaced again and the loop ends. A text without any placeholder is saved unchanged and
    // counts as success.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
    return SaveBytesToFileSafely(path.GetText(), text.data(), std::int64_t(text.size()));
}

// Appends one record and, by recursion, its children, for example
// {t:"List",u:"ui/list_cpp.html",i:2,ch:[...]}. The optional fields bring their own trailing
// comma, and i is present in each record, so no comma is left hanging before the closing brace.
void CHelpSiteGenerator::AppendTreeRecord(CCatalogueTree::Handle node, std::string& data) {
    if (m_error) return;
    const CCatalogueTree::Item& entry = m_tree.Get(node);
    std::int32_t icon = node == m_library.treeItem ? kIconProjectType : kIconOther;
    CWString address;
    bool hasAddress = false, isClass = false;
    if (IsModuleItemValue(entry.value)) {
        icon = kIconModule;
        MakeModulePage(node, entry.value - 1);
        hasAddress = GetPageAddress(entry.value - 1, address, nullptr, nullptr, true);
    } else if (const CQDocStructItem* item = OutlineItemOfValue(entry.value)) {
        // The kind icons follow the three fixed ones: kind 0 gets icon 4, kind 5 gets icon 9.
        icon = kIconKindBase + item->m_kindIndex;
        isClass = IsClassKind(item->m_kindIndex);
        if (HasOwnPage(item->m_kindIndex)) {
            CollectPageItem(item);
            hasAddress = GetPageAddress(item, address, nullptr, nullptr, true);
        }
    }
    if (m_error) return;
    // A closing brace at the end means that a sibling record came before; after an opening bracket
    // no comma is due. Texts cannot confuse this, as they end in a quote.
    if (!data.empty() && data.back() == '}') data += ',';
    data += "{t:";
    AppendJsonString(data, entry.text.c_str());
    data += ',';
    if (hasAddress) {
        // Drops the sub-folder name, because data.js lies in that folder itself:
        // abc/ui/list_cpp.html becomes ui/list_cpp.html.
        const WCHAR* slash = wcschr(address.GetText(), u'/');
        data += "u:";
        AppendJsonString(data, slash ? slash + 1 : address.GetText());
        data += ',';
    }
    if (isClass) data += "hc:1,";
    data += "i:" + std::to_string(icon);
    if (!entry.children.empty()) {
        data += ",ch:[";
        for (CCatalogueTree::Handle child : entry.children) AppendTreeRecord(child, data);
        data += ']';
    }
    data += '}';
}

// Gives the source path below the library folder, compared without regard to case. A path outside
// that folder has no page address, so the method returns false.
bool CHelpSiteGenerator::GetRelativePart(const WCHAR* sourcePath, CWString& part) const {
    const WCHAR* folder = m_library.libraryFolder.GetText();
    if (IsEmptyText(sourcePath) || IsEmptyText(folder) || !StartsWithNoCase(sourcePath, folder)) return false;
    part.Assign(sourcePath + m_library.libraryFolder.GetLength());
    // Turning dots into underscores keeps the extension in the page name: list.cpp and list.h
    // become list_cpp and list_h and do not share a page.
    part.ReplaceAll(u".", u"_");
    return !part.IsEmpty();
}

// Builds the disk path and the web address from the same relative part, so the two cannot drift
// apart. Without a base the address counts from the site root, as in abc/ui/list_cpp.html; with
// one it is made relative to that page folder.
bool CHelpSiteGenerator::MakeAddress(const WCHAR* sourcePath, const WCHAR* suffix, CWString& address, CWString* file,
                                     const Components* base) {
    CWString part;
    if (!GetRelativePart(sourcePath, part)) return false;
    part.Append(suffix);
    // The disk path is taken here, while the part still has backslashes; WriteUtf8File splits off
    // the folder at the last one.
    if (file) {
        file->Assign(m_outputFolder.GetText());
        file->Append(part.GetText());
    }
    CWString site(m_subFolder.GetText());
    site.AddChar(u'/');
    site.Append(part.GetText());
    site.ReplaceAll(u"\\", u"/");
    if (!base) {
        address.Assign(site.GetText());
        return true;
    }
    if (MakeRelativeLink(site.GetText(), *base, address)) return true;
    // This failure stops the run even when the caller of GetPageAddress passed false for report.
    LogMessage(kMsgSiteRelativeLink, site.GetText());
    m_error = true;
    return false;
}

bool CHelpSiteGenerator::GetPageAddress(std::int64_t moduleIndex, CWString& address, CWString* file,
                                        const Components* base, bool report) {
    const CQComInfo* module = moduleIndex >= 0 && moduleIndex < m_library.modules.GetCount()
                                  ? m_library.modules.GetAt(moduleIndex)
                                  : nullptr;
    if (module && MakeAddress(module->filePath.GetText(), u".html", address, file, base)) return true;
    // MakeAddress may have logged its own error already; testing m_error avoids a second message
    // for the same failure.
    if (report && !m_error) {
        LogMessage(kMsgSiteModuleAddress, ModuleName(moduleIndex));
        m_error = true;
    }
    return false;
}

bool CHelpSiteGenerator::GetPageAddress(const CQDocStructItem* item, CWString& address, CWString* file,
                                        const Components* base, bool report) {
    // An item without its own page is shown on the page of its nearest class ancestor; with no
    // such ancestor it has no address.
    const CQDocStructItem* owner = HasOwnPage(item->m_kindIndex) ? item : ClassAncestor(item);
    const CLoadedDocStructInfo* entry = FindEntryOfItem(item);
    // The hyphen and the ordinal keep item pages apart from the module page of the same source
    // file and from one another.
    CWString suffix(u"-");
    if (owner) AppendOrdinal(suffix, owner->m_ordinal);
    suffix.Append(u".html");
    // The file name is requested only for the item's own page. A member instead gets an anchor on
    // its owner's page and an empty file name, so a caller cannot take the owner's file for the
    // member's.
    if (owner && entry && MakeAddress(entry->GetPath(), suffix.GetText(), address, owner == item ? file : nullptr, base)) {
        if (owner != item) {
            address.Append(u"#qcv_");
            AppendOrdinal(address, item->m_ordinal);
            if (file) file->Assign(u"");
        }
        return true;
    }
    if (report && !m_error) {
        LogMessage(kMsgSiteItemAddress, item->m_name);
        m_error = true;
    }
    return false;
}

const CLoadedDocStructInfo* CHelpSiteGenerator::FindEntry(std::int64_t key) const {
    const auto found = m_entriesByKey.find(key);
    return found == m_entriesByKey.end() ? nullptr : found->second;
}

const CLoadedDocStructInfo* CHelpSiteGenerator::FindEntryOfItem(const CQDocStructItem* item) const {
    return item ? FindEntry(item->GetOutlineDocument()) : nullptr;
}

// With a single module chosen, an item whose document is not known counts as outside it.
bool CHelpSiteGenerator::IsInGeneratedModules(const CQDocStructItem* item) const {
    if (m_moduleIndex < 0) return true;
    const CLoadedDocStructInfo* entry = FindEntryOfItem(item);
    return entry && entry->moduleIndex == m_moduleIndex;
}

void CHelpSiteGenerator::CollectPageItem(const CQDocStructItem* item) {
    if (!item) return;
    // A member is replaced by its class, so the page that its link leads to is the one collected.
    if (!HasOwnPage(item->m_kindIndex) && !(item = ClassAncestor(item))) return;
    // The set rejects repeats, while the vector keeps the order in which the pages are written.
    if (m_pageItemSet.insert(item).second) m_pageItems.push_back(item);
}

void CHelpSiteGenerator::MakeItemLink(const CQDocStructItem* item, const WCHAR* text, const WCHAR* cssClass,
                                      CWString& out) {
    CWString address;
    // Without a current page folder there is nothing to be relative to, and an item outside the
    // chosen module gets no page in this site; both cases pass an empty address.
    if (m_pageFolder && IsInGeneratedModules(item)) {
        // An address that cannot be made is not reported here: the text remains without a target
        // and the run goes on.
        if (!GetPageAddress(item, address, nullptr, m_pageFolder, false)) address.Assign(u"");
        // Collecting the target here is what makes the page list in Generate grow while pages are
        // being written.
        CollectPageItem(item);
    }
    MakeLinkHtml(address.GetText(), IsEmptyText(text) ? item->m_name : text, cssClass, out);
}

// The address counts from the site root and is turned into one relative to the current page.
// Unlike in MakeAddress, a failure does not set m_error.
void CHelpSiteGenerator::MakeSiteLink(const WCHAR* siteAddress, const WCHAR* text, const WCHAR* cssClass,
                                      CWString& out) {
    CWString address;
    if (m_pageFolder && !MakeRelativeLink(siteAddress, *m_pageFolder, address)) address.Assign(u"");
    MakeLinkHtml(address.GetText(), text, cssClass, out);
}

void CHelpSiteGenerator::GetItemLinkHtml(std::int64_t documentKey, std::int64_t elementId, const WCHAR* text,
                                         const WCHAR* cssClass, CWString& out) {
    const CLoadedDocStructInfo* entry = documentKey ? FindEntry(documentKey) : nullptr;
    // Element ids are looked up inside their own document, so both the key and the id must be
    // non-zero and known; otherwise the text gets no address.
    const CQDocStructItem* item = entry && elementId ? FindByData(entry->Root(), elementId) : nullptr;
    if (item)
        MakeItemLink(item, text, cssClass, out);
    else
        MakeLinkHtml(nullptr, text, cssClass, out);
}

void CHelpSiteGenerator::GetBaseTypeLinkHtml(int typeIndex, const WCHAR* text, const WCHAR* cssClass, CWString& out) {
    // The range check also guards the index into KeywordInfoTable on the next line.
    const bool known = typeIndex >= 0 && typeIndex <= kLangIdLastTemplateType;
    if (IsEmptyText(text) && known) text = KeywordInfoTable[typeIndex].name;
    if (!known || m_moduleIndex >= 0) return static_cast<void>(MakeLinkHtml(nullptr, text, cssClass, out));
    CWString site(u"_global/base_data_types.html#qbdt_");
    site.AppendInt(typeIndex);
    MakeSiteLink(site.GetText(), text, cssClass, out);
}

void CHelpSiteGenerator::GetSpecAttrLinkHtml(int attributeId, const WCHAR* text, const WCHAR* cssClass,
                                             CWString& out) {
    // Id 0 means no attribute.
    if (attributeId == 0 || m_moduleIndex >= 0) return static_cast<void>(MakeLinkHtml(nullptr, text, cssClass, out));
    CWString site;
    // The sign selects the page: negative ids belong to the global attributes, positive ones to
    // the project type's page inside the sub-folder.
    if (attributeId < 0) {
        site.Assign(u"_global/global_spec_attr.html");
    } else {
        site.Assign(m_subFolder.GetText());
        site.Append(u"/project_spec_attr.html");
    }
    site.Append(u"#qsa_");
    // The cast keeps a minus sign out of the anchor: -1 is passed as 4294967295. The anchors on
    // the attribute pages must be formed the same way.
    AppendOrdinal(site, std::uint32_t(attributeId));
    MakeSiteLink(site.GetText(), text, cssClass, out);
}

void CHelpSiteGenerator::AppendPageHead(const Components& base, CWString& page) const {
    CWString style;
    // The stylesheet link depends on how deep the page lies, so it is worked out from the page's
    // own folder.
    MakeRelativeLink(u"_dist/page.css", base, style);
    page.AppendFormat(u"<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"UTF-8\"><meta name=\"viewport\" "
                      u"content=\"width=device-width, initial-scale=1.0\"><link rel=\"stylesheet\" type=\"text/css\" "
                      u"href=\"%s\" /></head><body>",
                      style.GetText());
}

// Closes the body and html elements that AppendPageHead opened. The date is the one Run fixed at
// its start.
void CHelpSiteGenerator::AppendPageFooter(const WCHAR* address, CWString& page) const {
    CMMem buffer;
    page.AppendFormat(u"<div class=\"page-footer\"><span class=\"page-address\">%s</span><span class=\"page-date\">"
                      u"生成日期: %s</span></div></body></html>",
                      HtmlText(address, buffer), m_date.GetText());
}

bool CHelpSiteGenerator::WriteHtmlFile(const CWString& page, const WCHAR* file) {
    // The bytes must be UTF-8, as the page head declares that charset.
    const std::string bytes = Utf8(page.GetText());
    return WriteUtf8File(bytes.data(), bytes.size(), file);
}

bool CHelpSiteGenerator::WriteUtf8File(const char* data, std::size_t size, const WCHAR* file) {
    if (m_error) return false;
    // Each folder is made once per run; the exclusive create refuses an existing file.
    const WCHAR* slash = wcsrchr(file, u'\\');
    // The folder is taken without its last backslash; a path with no backslash gives an empty
    // folder, and then nothing is created.
    const std::u16string folder(file, slash ? std::size_t(slash - file) : 0);
    if (!folder.empty() && !m_madeFolders.count(folder)) {
        if (!CreateFolderTree(folder.c_str())) {
            LogMessage(kMsgSiteFolderNotCreated, folder.c_str());
            m_error = true;
            return false;
        }
        m_madeFolders.insert(folder);
    }
    // Two sources that lead to the same page name end in an error here instead of one page
    // replacing the other.
    if (WriteNewFileExclusive(ToOsPath(file), data, std::int64_t(size), 0644)) return true;
    // The reason is found out afterwards: if the path exists now, the message says so, otherwise
    // it reports a failed write.
    LogMessage(PathExists(file) ? kMsgSiteFileExists : kMsgSiteWriteFailed, file);
    m_error = true;
    return false;
}

const WCHAR* CHelpSiteGenerator::Caption() const {
    const CProjectTypeRecord* type = m_library.instance ? m_library.instance->GetProjectType() : nullptr;
    return type && type->caption ? type->caption : kEmptyText;
}

// An index out of range, such as -1 for the whole library, gives an empty name, so messages can
// use the result directly.
const WCHAR* CHelpSiteGenerator::ModuleName(std::int64_t moduleIndex) const {
    return moduleIndex >= 0 && moduleIndex < m_library.modules.GetCount()
               ? m_library.modules.GetAt(moduleIndex)->name.GetText()
               : kEmptyText;
}

void CHelpSiteGenerator::LogLine(int number, const WCHAR* text) {
    CWString line;
    // The message number decides the kind. A warning gets a prefix and lets the run go on; an
    // error also sets m_error, so logging one is enough to make Run return false.
    const int kind = GetIdeMessageKind(number);
    if (kind == kOutputWarning) line.Assign(GetIdeMessageText(kMsgCaptionWarning));
    if (kind == kOutputError) {
        line.Assign(GetIdeMessageText(kMsgCaptionError));
        m_error = true;
    }
    line.Append(text);
    m_log->AddLine(nullptr, false, line.GetText());
}
