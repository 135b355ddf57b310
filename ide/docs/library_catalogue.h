// CLibManualCatalogue: the library manual's catalogue of the installed class libraries of every project
// type: the modules and documents found below each type's class-library folder, loaded through the
// editor's document managers, kept as one CLoadedLibraryInfo per type, and shown as a tree of project
// types, modules, documents, category folders, classes and members. Window-free: the manual mirrors
// the tree into its control.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/string_sort_array.h"
#include "ide/docs/catalogue_tree.h"
#include "ide/docs/category_folders.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/outline_tree_inserter.h"

class CComObject;
class IComQDocManager;
class IStateBar;
struct CProjectTypeRecord;
struct CQDocTypeRow;

// The tree's image list as the catalogue sees it.
class ICatalogueImages {
public:
    // Empties the list.
    virtual void Clear() = 0;
    // Adds the five images of bitmap 361; false when it cannot be loaded.
    virtual bool AddBaseImages() = 0;
    // Adds the 16 × 16 images of a document type row's bitmap (owned by the library of component);
    // the number added, 0 for a row without a bitmap or with one of a wrong size.
    virtual std::int32_t AddRowImages(const CQDocTypeRow& row, CComObject* component) = 0;

protected:
    ~ICatalogueImages() = default;
};

// What the catalogue asks of the IDE.
class ICatalogueHost {
public:
    // The project types in the IDE's binding order.
    virtual std::int64_t GetProjectTypeCount() = 0;
    virtual const CProjectTypeRecord* GetProjectType(std::int64_t index) = 0;
    // The folder of the type's plug-in (ending in "\"); false when it has none.
    virtual bool GetProjectTypePluginFolder(std::int64_t index, CWString& folder) = 0;
    virtual IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) = 0;
    // Tells every loaded library that the class libraries are refreshed.
    virtual void NotifyClassLibraryRefresh() = 0;
    // Closes every help page: their pages and histories point into the records about to be freed.
    virtual void CloseHelpPages() = 0;
    // The main window's status bar, or null.
    virtual IStateBar* GetStateBar() = 0;

protected:
    ~ICatalogueHost() = default;
};

// The status bar's progress during a long build, when the bar was free to take over: its text is kept
// and put back at the end.
class CStateBarProgress {
public:
    CStateBarProgress(IStateBar* bar, const WCHAR* text);
    ~CStateBarProgress();
    CStateBarProgress(const CStateBarProgress&) = delete;
    CStateBarProgress& operator=(const CStateBarProgress&) = delete;
    bool IsShown() const { return m_bar != nullptr; }
    void Report(double percent);
    // percent of a share that starts at base.
    void Report(double base, double share, double percent) { Report(base + share * percent / 100); }

private:
    IStateBar* m_bar = nullptr;
    CWString m_keptText;
};

// The index of the image record of the document's type row (row, compared by identity); a new record,
// with the row's images added to the list after imageCount images, on the row's first use; -1 when the
// row is null or brings no images. The document is read only for a new record.
std::int64_t FindOrAddImageRecord(ICatalogueImages& images, std::vector<CCatalogueImageRecord>& records,
                                  std::int32_t& imageCount, const CQDocTypeRow* row, CComQDocument& document);

// The module names of one library in one block, in module order, each ending in a NUL: the module
// search reads every name at each keystroke, and one block stays in the cache where the module records,
// each an allocation of its own, do not.
class CModuleNameList {
public:
    void Assign(const CQComInfoArray& modules);
    std::int64_t GetCount() const { return std::int64_t(m_starts.size()); }
    const WCHAR* GetAt(std::int64_t index) const { return m_text.c_str() + m_starts[std::size_t(index)]; }

private:
    std::u16string m_text;
    std::vector<std::size_t> m_starts;
};

class CLibManualCatalogue {
public:
    CLibManualCatalogue(ICatalogueHost& host, ICatalogueImages& images) : m_host(host), m_images(images) {}
    ~CLibManualCatalogue();
    CLibManualCatalogue(const CLibManualCatalogue&) = delete;
    CLibManualCatalogue& operator=(const CLibManualCatalogue&) = delete;

    // Rebuilds the whole catalogue and tree; restore selects again the project type remembered when the
    // manual was last closed (RememberSelection), else the first.
    void ReloadLibraries(bool restore);
    // Remembers the selected project type's identifier for the next restoring rebuild of this run.
    void RememberSelection() const;

    std::int64_t GetLibraryCount() const { return std::int64_t(m_libraries.size()); }
    CLoadedLibraryInfo* GetLibrary(std::int64_t index) const { return m_libraries[std::size_t(index)].get(); }
    // The names of the library's modules, parallel to its module records.
    const CModuleNameList& GetModuleNames(std::int64_t index) const {
        return m_moduleNames[std::size_t(index)];
    }
    // The record whose project instance belongs to the project type record (pointer comparison).
    CLoadedLibraryInfo* FindLibrary(const CProjectTypeRecord* type) const;
    CLoadedLibraryInfo* LibraryOfTreeItem(CCatalogueTree::Handle item) const;
    // The first document over all records whose path equals path without case; null when none.
    CComQDocument* FindLoadedDocByPath(const WCHAR* path) const;
    // The first outline entry over all records that holds the document.
    CLoadedDocStructInfo* FindOutlineEntryOfDoc(const CComQDocument* document) const;

    // The selected project type (an index of the libraries), -1 when there is none.
    std::int64_t GetSelectedLibrary() const { return m_selected; }
    void SelectLibrary(std::int64_t index) { m_selected = index; }
    bool IsBuilding() const { return m_building; }
    const CCatalogueTree& Tree() const { return m_tree; }
    std::int32_t GetDefaultImage() const { return m_defaultImage; }
    const std::vector<CCatalogueImageRecord>& ImageRecords() const { return m_imageRecords; }

    // Lets go of the tree and every loaded library.
    void Clear();

private:
    void AddLibraryOfProjectType(std::int64_t index, CStateBarProgress& progress, double base, double share);
    bool LoadProjectTypeLibraries(std::int64_t index, CLoadedLibraryInfo& library,
                                  CStateBarProgress& progress, double base, double share);
    CComQDocument* LoadDocument(const WCHAR* path, const WCHAR* documentKinds);
    void AddDocumentToTree(CLoadedLibraryInfo& library, CComQDocument* document);
    void GroupOutlines(CLoadedLibraryInfo& library, CStateBarProgress& progress, double base, double share);
    COutlineTreeInserter Inserter() { return {m_tree, m_imageRecords, m_defaultImage, true}; }

    ICatalogueHost& m_host;
    ICatalogueImages& m_images;
    bool m_building = false;
    std::int32_t m_defaultImage = -1;
    std::int32_t m_imageCount = 0;
    std::int64_t m_selected = -1;
    std::int64_t m_nextDocKey = 1;  // one counter over the whole catalogue: a key names one document
    std::vector<std::unique_ptr<CLoadedLibraryInfo>> m_libraries;
    std::vector<CModuleNameList> m_moduleNames;  // parallel to m_libraries
    std::vector<CCatalogueImageRecord> m_imageRecords;
    CCatalogueTree m_tree;
    // Look-ups that stay linear over a rebuild: paths folded by ASCII case, and document objects; the
    // first entry stays.
    std::unordered_map<std::u16string, CComQDocument*> m_docsByPath;
    std::unordered_map<const CComQDocument*, CLoadedDocStructInfo*> m_entriesByDoc;
    // While one project type is added: its module items by module index.
    std::unordered_map<std::int64_t, CCatalogueTree::Handle> m_moduleItems;
};

// The extension of a file name as the catalogue reads it: after the last ".", except "9.png" for a
// name ending in ".9.png"; empty when there is none.
std::u16string GetCatalogueExtension(const WCHAR* path);
