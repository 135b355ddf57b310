// The library manual's catalogue: modules and documents of every project type's class libraries, their
// outlines and the tree that shows them.
#include "ide/docs/library_catalogue.h"

#include <algorithm>

#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/q_document_file.h"
#include "port/wide_crt.h"

namespace {

// Builds a tree and a set of records from the module files found for each project type.
// ReloadLibraries empties everything and then takes the types one by one: modules and documents
// are loaded, documents get an outline entry and a tree item, and grouping fills in what lies
// below those items. Two look-up maps span the types, so a document already open is shared with
// another reference instead of being opened again. The map of module items serves one type at a
// time. Progress runs through these stages as parts of the type's share.
enum CatalogueImage : std::int32_t {
    kImageProjectType = 1,
    kImageModule = 4,
};

// Files 0-40 %, documents 40-70 %, grouping 70-100 % of a project type's share.
constexpr double kFilesEnd = 40, kDocumentsEnd = 70;


// True when the extension is one of the "/"-separated kinds ("*" alone accepts all), without case.
bool IsAcceptedExtension(const std::u16string& extension, const WCHAR* kinds) {
    if (std::u16string_view(kinds) == u"*") return true;
    const std::u16string_view all(kinds);
    // For "a/bc" the pieces are units 0-1 and 2-4; start then becomes 5, beyond the size of 4, and
    // the loop ends. Empty pieces, as in "a//b", match nothing.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(u'/', start);
        if (end == std::u16string_view::npos) end = all.size();
        const std::u16string kind(all.substr(start, end - start));
        if (!kind.empty() && _wcsicmp(kind.c_str(), extension.c_str()) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Keeps the old text before BeginProgress is handed the new one. m_bar is set only when the bar
// accepts, so with a null or busy bar Report and the destructor do nothing.
CStateBarProgress::CStateBarProgress(IStateBar* bar, const WCHAR* text) {
    if (!bar) return;
    bar->GetStateText(m_keptText);
    if (bar->BeginProgress(text, 0, 1)) m_bar = bar;
}

CStateBarProgress::~CStateBarProgress() {
    if (!m_bar) return;
    m_bar->EndProgress();
    m_bar->SetStateText(m_keptText.GetText());
}

void CStateBarProgress::Report(double percent) {
    if (m_bar) m_bar->SetProgress(int(std::clamp(percent, 0.0, 100.0)));
}

namespace {
// One value shared by every catalogue object: it has to outlive the catalogue that stored it, so
// that a later one can restore the selection.
CWString& RememberedProjectType() {
    static CWString remembered;  // for the program's run only
    return remembered;
}
}  // namespace

// Keeps offsets, not pointers, because m_text may move while it grows. The names "ab" and "c" give
// the starts 0 and 3, the NUL after "ab" taking position 2.
void CModuleNameList::Assign(const CQComInfoArray& modules) {
    m_text.clear();
    m_starts.clear();
    m_starts.reserve(std::size_t(modules.GetCount()));
    for (std::int64_t i = 0; i < modules.GetCount(); ++i) {
        m_starts.push_back(m_text.size());
        m_text.append(modules.GetAt(i)->name.GetText());
        m_text.push_back(u'\0');
    }
}

CLibManualCatalogue::~CLibManualCatalogue() { Clear(); }

// The path and document maps hold plain pointers without a reference of their own, so they must be
// emptied together with the libraries. Keys start again at 1; 0 is kept free because the help
// pages read it as no document.
void CLibManualCatalogue::Clear() {
    m_tree.Clear();
    m_libraries.clear();
    m_moduleNames.clear();
    m_imageRecords.clear();
    m_docsByPath.clear();
    m_entriesByDoc.clear();
    m_moduleItems.clear();
    m_images.Clear();
    m_imageCount = 0;
    m_selected = -1;
    m_nextDocKey = 1;
}

void CLibManualCatalogue::ReloadLibraries(bool restore) {
    m_building = true;
    {
        CWString text;
        CStateBarProgress progress(m_host.GetStateBar(),
                                   FormatIdeMessage(text, kMsgBuildingLibraryCatalogue));
        progress.Report(2);
        if (!restore) m_host.NotifyClassLibraryRefresh();
        m_host.CloseHelpPages();
        Clear();
        // With the base images loaded, the first document type row gets its images from index 5
        // on; without them numbering starts at 0 and the default image is -1.
        m_defaultImage = m_images.AddBaseImages() ? 0 : -1;
        m_imageCount = m_defaultImage == 0 ? 5 : 0;
        progress.Report(5);
        const std::int64_t types = m_host.GetProjectTypeCount();
        // Loading takes what is left after the first 5 percent: two types get 47.5 each, the
        // second starting at 52.5. With no types the division is avoided.
        const double share = types > 0 ? 95.0 / double(types) : 0;
        for (std::int64_t i = 0; i < types; ++i)
            AddLibraryOfProjectType(i, progress, 5 + double(i) * share, share);
        m_selected = m_libraries.empty() ? -1 : 0;
        const CWString& remembered = RememberedProjectType();
        if (restore && !remembered.IsEmpty())
            for (std::size_t i = 0; i < m_libraries.size(); ++i)
                if (std::u16string_view(m_libraries[i]->instance->GetProjectType()->projectTypeId) ==
                    remembered.GetText()) {
                    m_selected = std::int64_t(i);
                    break;
                }
    }
    m_building = false;
}

void CLibManualCatalogue::RememberSelection() const {
    if (m_selected < 0 || m_selected >= GetLibraryCount()) return;
    RememberedProjectType().Assign(GetLibrary(m_selected)->instance->GetProjectType()->projectTypeId);
}

CLoadedLibraryInfo* CLibManualCatalogue::FindLibrary(const CProjectTypeRecord* type) const {
    for (const auto& library : m_libraries)
        if (library->instance->GetProjectType() == type) return library.get();
    return nullptr;
}

CLoadedLibraryInfo* CLibManualCatalogue::LibraryOfTreeItem(CCatalogueTree::Handle item) const {
    const CCatalogueTree::Handle top = m_tree.GetTopLevel(item);
    for (const auto& library : m_libraries)
        if (top && library->treeItem == top) return library.get();
    return nullptr;
}

CComQDocument* CLibManualCatalogue::FindLoadedDocByPath(const WCHAR* path) const {
    if (IsEmptyText(path)) return nullptr;
    const auto found = m_docsByPath.find(FoldedPath(path));
    return found == m_docsByPath.end() ? nullptr : found->second;
}

CLoadedDocStructInfo* CLibManualCatalogue::FindOutlineEntryOfDoc(const CComQDocument* document) const {
    const auto found = m_entriesByDoc.find(document);
    return found == m_entriesByDoc.end() ? nullptr : found->second;
}

// A type that cannot be loaded adds nothing, so library indices may differ from project type
// indices. m_libraries and m_moduleNames grow together here, which keeps their indices parallel.
void CLibManualCatalogue::AddLibraryOfProjectType(std::int64_t index, CStateBarProgress& progress,
                                                  double base, double share) {
    auto library = std::make_unique<CLoadedLibraryInfo>();
    if (!LoadProjectTypeLibraries(index, *library, progress, base, share)) return;
    library->treeItem = m_tree.Insert(0, library->instance->GetProjectType()->caption, kImageProjectType,
                                      kImageProjectType, true, 0, false);
    CLoadedLibraryInfo& record = *library;
    m_libraries.push_back(std::move(library));
    m_moduleNames.emplace_back().Assign(record.modules);
    // Module indices are counted per library: index 0 of the previous type would otherwise lead to
    // a tree item below the wrong project type.
    m_moduleItems.clear();
    const std::int64_t count = record.instance->GetDocumentCount();
    for (std::int64_t i = 0; i < count; ++i) {
        AddDocumentToTree(record, record.instance->GetDocumentAt(i));
        progress.Report(base, share, kFilesEnd + (kDocumentsEnd - kFilesEnd) * double(i + 1) / double(count));
    }
    GroupOutlines(record, progress, base, share);
    record.AttachDocDataGroup();
    if (m_host.GetProjectTypeCount() < 2) m_tree.Expand(record.treeItem);
}

// Gives up with false, before a project instance is made, when the type is null, accepts no
// document kinds or has no plug-in folder. Later failures of single modules or documents only
// leave those out.
bool CLibManualCatalogue::LoadProjectTypeLibraries(std::int64_t index, CLoadedLibraryInfo& library,
                                                   CStateBarProgress& progress, double base, double share) {
    const CProjectTypeRecord* type = m_host.GetProjectType(index);
    CWString pluginFolder;
    if (!type || IsEmptyText(type->documentKinds) ||
        !m_host.GetProjectTypePluginFolder(index, pluginFolder) || pluginFolder.IsEmpty())
        return false;
    library.instance = new CProjectInstanceInfoAutoReleaseDocImpl(type);
    GetClassLibFolder(pluginFolder.GetText(), library.libraryFolder);

    // Module files in name order (the order a folder walk gives on the original platform).
    CIStringSortArray moduleFiles;
    {
        CMTextArray found;
        ListFolderFilesByExt(library.libraryFolder.GetText(), true, u".qgrp", found);
        for (std::int64_t i = 0; i < found.GetCount(); ++i) moduleFiles.InsertSorted(found.GetAt(i), true);
    }
    CIUniqueStringArray paths;
    for (std::int64_t i = 0; i < moduleFiles.GetCount(); ++i) {
        auto* module = new CQComInfo;
        // A rejected module has not been handed to the library yet, so it is destroyed here, and
        // its files do not join the list to load.
        if (!LoadQGrpFile(*module, moduleFiles.GetAt(i), library.libraryFolder.GetText(), nullptr) ||
            !IsNewerOrSameVersionName(type->projectTypeId, module->projectTypeId.GetText())) {
            module->Destroy();
            continue;
        }
        library.modules.Append(module);
        for (std::int64_t f = 0; f < module->files.GetCount(); ++f) paths.Add(module->files.GetAt(f));
    }
    const std::int64_t count = paths.GetCount();
    for (std::int64_t i = 0; i < count; ++i) {
        if (CComQDocument* document = LoadDocument(paths.GetAt(i), type->documentKinds))
            library.instance->AddDocument(document);
        progress.Report(base, share, kFilesEnd * double(i + 1) / double(count));
    }
    return true;
}

// Gives the caller one reference, either added to a document already open or that of the newly
// opened one. The extension is tested first, since a document shared from another project type may
// not be among the kinds this type accepts.
CComQDocument* CLibManualCatalogue::LoadDocument(const WCHAR* path, const WCHAR* documentKinds) {
    const std::u16string extension = GetCatalogueExtension(path);
    if (extension.empty() || !IsAcceptedExtension(extension, documentKinds)) return nullptr;
    if (CComQDocument* shared = FindLoadedDocByPath(path)) {
        shared->AddRef();
        return shared;
    }
    const CQDocTypeRow* row = nullptr;
    IComQDocManager* manager = m_host.FindDocTypeByExt(extension.c_str(), &row);
    if (!manager) return nullptr;
    CWString error;
    CComQDocument* document = OpenQDocumentFile(*manager, extension.c_str(), path, error);
    if (!document) return nullptr;
    SetLoadedDocSource(document, path, m_nextDocKey++, true);
    m_docsByPath.emplace(FoldedPath(path), document);
    return document;
}

std::int64_t FindOrAddImageRecord(ICatalogueImages& images, std::vector<CCatalogueImageRecord>& records,
                                  std::int32_t& imageCount, const CQDocTypeRow* row, CComQDocument& document) {
    if (!row) return -1;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].row == row) return std::int64_t(i);
    IComQDocManager* manager = document.GetDocManager();
    const std::int32_t added = images.AddRowImages(*row, manager ? manager->GetPluginObject() : nullptr);
    // A row without images leaves no record, so it is tried again with its next document.
    if (added <= 0) return -1;
    // The record takes the count before the addition as its first image: 3 images added to a list
    // of 5 give first 5 and number 3, and the next row starts at 8.
    records.push_back({row, imageCount, added});
    imageCount += added;
    return std::int64_t(records.size() - 1);
}

void CLibManualCatalogue::AddDocumentToTree(CLoadedLibraryInfo& library, CComQDocument* document) {
    // -1 means that no module lists the file; its outline then goes directly below the project
    // type's item.
    std::int64_t moduleIndex = -1;
    library.FindModuleOfFile(document->path.GetText(), &moduleIndex);
    const CQDocTypeRow* row = document->GetDocTypeRow();

    auto entry = std::make_unique<CLoadedDocStructInfo>();
    // An entry exists when the document has been added before, as for another project type; its
    // outline is used again with one more reference, and its image record with it.
    if (const CLoadedDocStructInfo* shared = FindOutlineEntryOfDoc(document)) {
        shared->outline->AddRef();
        entry->outline = shared->outline;
        entry->imageRecord = shared->imageRecord;
    } else {
        CQDocStructInfo* outline = nullptr;
        if (!document->GetStructInfo(&outline, 1) || !outline) return;
        entry->outline = outline;
        if (!entry->Root()) return;  // the entry releases the outline
        entry->imageRecord = FindOrAddImageRecord(m_images, m_imageRecords, m_imageCount, row, *document);
    }

    // The earlier entry to merge into: same module, same root item, same document type; the module's
    // item when the module already has one.
    CCatalogueTree::Handle mergeInto = 0;
    const auto moduleFound = m_moduleItems.find(moduleIndex);
    CCatalogueTree::Handle moduleItem = moduleFound == m_moduleItems.end() ? 0 : moduleFound->second;
    for (const CLoadedDocStructInfo* earlier :
         library.EntriesWithRootHash(moduleIndex, entry->Root()->m_nameHash))
        if (IsSameItem(earlier->outline, entry->outline) && earlier->GetTypeRow() == row) {
            mergeInto = earlier->treeItem;
            break;
        }
    if (!mergeInto) {
        CCatalogueTree::Handle parent = library.treeItem;
        bool expandModule = false;
        if (moduleIndex != -1) {
            CQComInfo* module = library.modules.GetAt(moduleIndex);
            if (!moduleItem) {
                // The number passed is the module index plus 1, since the project type's own item
                // is inserted with 0.
                moduleItem = m_tree.Insert(library.treeItem, module->name.GetText(), kImageModule,
                                           kImageModule, module->IsBasic(), moduleIndex + 1, true);
                expandModule = module->IsBasic();
            }
            if (module->comment.IsEmpty()) module->comment.Assign(entry->Root()->m_comment);
            parent = moduleItem;
        }
        mergeInto = Inserter().InsertOutlineItem(entry->imageRecord, parent, entry->Root());
        if (expandModule) m_tree.Expand(moduleItem);
        if (moduleIndex != -1) m_moduleItems.emplace(moduleIndex, moduleItem);
    }
    document->AddRef();
    entry->document = document;
    entry->moduleIndex = moduleIndex;
    entry->treeItem = mergeInto;
    // The map points at the entry object, which keeps its address when the unique_ptr is moved on
    // the next line.
    m_entriesByDoc.emplace(document, entry.get());
    library.AddDocument(std::move(entry));
}

// Runs after all documents of the type are added, because AddDocumentToTree finds merge targets
// through treeItem and this method sets it to 0.
void CLibManualCatalogue::GroupOutlines(CLoadedLibraryInfo& library, CStateBarProgress& progress, double base,
                                        double share) {
    auto& entries = library.documents;
    // Entries by tree item, in order, so that a group is gathered without a scan of all later entries.
    std::unordered_map<CCatalogueTree::Handle, std::vector<CLoadedDocStructInfo*>> groups;
    for (const auto& entry : entries) groups[entry->treeItem].push_back(entry.get());
    CCategoryFolders folders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CCatalogueTree::Handle item = entries[i]->treeItem;
        if (!item) continue;
        const std::vector<CLoadedDocStructInfo*>& group = groups[item];
        // Zero marks the whole group as done, so the later members are passed over when the loop
        // reaches them.
        for (CLoadedDocStructInfo* member : group) member->treeItem = 0;

        folders.Clear();
        // Folders are collected over the whole group before anything is inserted, so that
        // documents merged into one item share them.
        for (const CLoadedDocStructInfo* member : group) folders.Collect(true, member->Root());
        const COutlineTreeInserter inserter = Inserter();
        if (!folders.IsEmpty()) {
            folders.AddFolders(m_tree, item);
            for (const CLoadedDocStructInfo* member : group)
                inserter.AddChildren(member->imageRecord, member->Root(), item, folders);
        } else {
            for (const CLoadedDocStructInfo* member : group)
                inserter.AddOutlineChildren(member->imageRecord, member->Root(), item);
        }
        m_tree.Expand(item);
        progress.Report(base, share,
                        kDocumentsEnd + (100 - kDocumentsEnd) * double(i + 1) / double(entries.size()));
    }
}

// Folders are cut off first, so a dot in a folder name does not count. "a.9.png" has 7 units, and
// the tail from 7 - 6 + 1 = 2 is "9.png"; a bare ".9.png" is not longer than the pattern and gives
// "png".
std::u16string GetCatalogueExtension(const WCHAR* path) {
    std::u16string_view name(path ? path : u"");
    const std::size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
    constexpr std::u16string_view kNinePatch = u".9.png";
    if (name.size() > kNinePatch.size() &&
        _wcsicmp(std::u16string(name.substr(name.size() - kNinePatch.size())).c_str(), kNinePatch.data()) ==
            0)
        return std::u16string(name.substr(name.size() - kNinePatch.size() + 1));
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}
