// CHelpSiteGenerator: turns the class libraries of one project type, or one module of it, into a static
// HTML help site: a copy of the template folder, the JavaScript tree of the library manual's contents
// ("data.js"), one page per module, package, class and method, and the pages of the basic data types and
// of the special attributes. The element descriptions come from the editor's documents, which ask back
// for the links to other pages of the site. Window-free: the dialog runs it with its log.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/catalogue_tree.h"
#include "ide/docs/doc_links.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/doc_item_html_helper.h"

class CEditLogBuffer;
class CPrgDocDataGroup;
struct CPrgAttrDef;

// The template folder below the IDE's program folder.
inline constexpr WCHAR kHelpSiteTemplateFolder[] = u"template\\help_doc\\";
// The placeholder of the template's "index.html" that receives the page sub-folder name.
inline constexpr char kHelpSitePlaceholder[] = "$(QUARR_PAGE_SUB_DIR)";

// A valid page sub-folder name: an ASCII identifier of 1 to 64 characters that does not begin with "_".
bool IsValidHelpSiteSubFolder(const WCHAR* name);

// The first item below under (depth first, under itself excluded) whose value is value; 0 when none.
CCatalogueTree::Handle FindTreeItemByData(const CCatalogueTree& tree, CCatalogueTree::Handle under,
                                          std::int64_t value);

class CHelpSiteGenerator : public IGetDocItemHtmlHelper {
public:
    // moduleIndex: a module of the library, or -1 for every module. tree: the library manual's tree.
    CHelpSiteGenerator(const CLoadedLibraryInfo& library, std::int64_t moduleIndex, const CCatalogueTree& tree);
    ~CHelpSiteGenerator();
    CHelpSiteGenerator(const CHelpSiteGenerator&) = delete;
    CHelpSiteGenerator& operator=(const CHelpSiteGenerator&) = delete;

    // Generates the site into rootFolder (stored path ending in "\", already checked to be absent or
    // empty) with the pages below subFolder (a valid name; the folder exists), copying the template
    // folder (ending in "\"). The log (may be null) receives the first line, the progress and the last
    // line. True when no error was logged.
    bool Run(const WCHAR* templateFolder, const WCHAR* rootFolder, const WCHAR* subFolder, CEditLogBuffer* log);

    // IGetDocItemHtmlHelper
    void GetItemLinkHtml(std::int64_t documentKey, std::int64_t elementId, const WCHAR* text, const WCHAR* cssClass,
                         CWString& out) override;
    void GetBaseTypeLinkHtml(int typeIndex, const WCHAR* text, const WCHAR* cssClass, CWString& out) override;
    void GetSpecAttrLinkHtml(int attributeId, const WCHAR* text, const WCHAR* cssClass, CWString& out) override;

private:
    using Components = std::vector<std::u16string>;

    void SetGenerationDate();
    void Generate(const WCHAR* templateFolder);
    bool FixIndexHtml();
    void AppendTreeRecord(CCatalogueTree::Handle node, std::string& data);
    void MakeModulePage(CCatalogueTree::Handle node, std::int64_t moduleIndex);
    void MakeItemPage(const CQDocStructItem* item);
    void MakeMemberTable(CDocStructItemRun members, CPrgDocDataGroup* group,
                         const CLoadedDocStructInfo& entry, CWString& rows, CWString& jumpLinks);
    void MakeBaseTypesPage();
    void MakeSpecAttrPage(const CPrgAttrDef* table, bool global);

    // The page address of a module (the module of that index) or an item: a site address, or relative to
    // base when given, with an item's anchor last; file receives the page's file (an item of a kind
    // without page of its own has none). False, with message 474 or 475 when report is set, when there is
    // no address.
    bool GetPageAddress(std::int64_t moduleIndex, CWString& address, CWString* file, const Components* base,
                        bool report);
    bool GetPageAddress(const CQDocStructItem* item, CWString& address, CWString* file, const Components* base,
                        bool report);
    // The part of a source path below the library folder with every "." as "_"; false outside it.
    bool GetRelativePart(const WCHAR* sourcePath, CWString& part) const;
    bool MakeAddress(const WCHAR* sourcePath, const WCHAR* suffix, CWString& address, CWString* file,
                     const Components* base);
    // A link to the item's page while a page is written, when the item belongs to the generated modules
    // (it then goes on the page list too); else, or without address, a link without target. The site of
    // one module has no pages of other modules, of the basic types or of the attributes to link to.
    void MakeItemLink(const CQDocStructItem* item, const WCHAR* text, const WCHAR* cssClass, CWString& out);
    // A link to a site address while a page is written, else a link without target.
    void MakeSiteLink(const WCHAR* siteAddress, const WCHAR* text, const WCHAR* cssClass, CWString& out);
    void CollectPageItem(const CQDocStructItem* item);
    bool IsInGeneratedModules(const CQDocStructItem* item) const;
    const CLoadedDocStructInfo* FindEntry(std::int64_t key) const;
    const CLoadedDocStructInfo* FindEntryOfItem(const CQDocStructItem* item) const;

    void AppendPageHead(const Components& base, CWString& page) const;
    void AppendPageFooter(const WCHAR* address, CWString& page) const;
    bool WriteHtmlFile(const CWString& page, const WCHAR* file);
    bool WriteUtf8File(const char* data, std::size_t size, const WCHAR* file);
    const WCHAR* Caption() const;
    const WCHAR* ModuleName(std::int64_t moduleIndex) const;

    template <typename... A>
    void LogMessage(int number, const A&... args) {
        if (!m_log) return;
        CWString text;
        LogLine(number, FormatIdeMessage(text, number, args...));
    }
    // Adds the line with the prefix of a warning or an error; an error sets the error flag.
    void LogLine(int number, const WCHAR* text);

    const CLoadedLibraryInfo& m_library;
    std::int64_t m_moduleIndex;
    const CCatalogueTree& m_tree;
    CWString m_rootFolder;
    CWString m_subFolder;
    CWString m_outputFolder;
    CWString m_date;  // the local date of the run, "%Y-%m-%d"
    CEditLogBuffer* m_log = nullptr;
    bool m_error = false;
    std::vector<const CQDocStructItem*> m_pageItems;
    std::unordered_set<const CQDocStructItem*> m_pageItemSet;
    const Components* m_pageFolder = nullptr;  // the components of the page being written
    std::unordered_map<std::int64_t, const CLoadedDocStructInfo*> m_entriesByKey;
    std::unordered_set<std::u16string> m_madeFolders;  // the page folders made in this run
    CPrgDocDataGroup* m_docGroup = nullptr;  // made by the first item page, released at the end
};
