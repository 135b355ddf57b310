// Cached plug-in documents: one entry per document file, found by its path without case, loaded through
// the document manager of its extension and loaded again when the file changes on disk.
#include "ide/solution/com_doc_list.h"

#include <algorithm>

#include "base/folder_files.h"
#include "base/hashed_text.h"
#include "base/input_stream.h"
#include "base/mem.h"
#include "base/object_serialize.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/doc_extension.h"
#include "ide/solution/full_path.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {

// Writes the message into the buffer, when there is one.
template <typename... A>
void SetError(CWString* error, int message, const A&... args) {
    if (error) FormatIdeMessage(*error, message, args...);
}

// Loads the document from the bytes when given, else from the file; either way the path's folder is the
// context of the load, as the file's loading gives it.
bool LoadDocumentContents(CComQDocument& document, const WCHAR* path, const CMMem* contents, CWString& error) {
    // Without bytes the document reads the file itself. An empty buffer is not the same as none: a
    // non-null contents is loaded even when its size is 0.
    if (!contents) return LoadObjectFromFile(document, path, 0, &error);
    // One past the last separator of either kind, so the folder keeps its closing separator:
    // "C:\a/b.txt" gives 5 and the folder "C:\a\". A path without a separator gives 0 and an empty
    // folder.
    std::int64_t folderEnd = 0;
    for (std::int64_t k = 0; path[k]; ++k)
        if (path[k] == u'\\' || path[k] == u'/') folderEnd = k + 1;
    CWString folder;
    folder.AssignN(path, folderEnd);
    folder.ReplaceAll(u"/", u"\\");
    CMemoryInputStream stream(contents->GetBlock(), contents->GetSize());
    const bool loaded = document.LoadFrom(stream, folder.GetText());
    // The stream's text replaces the error only when there is some, so a load can fail with the
    // error still empty.
    if (!loaded && !IsEmptyText(stream.GetErrorText())) error.Assign(stream.GetErrorText());
    return loaded;
}

}  // namespace

// The result points into path, or to a constant empty text, so it must not outlive the path. The
// dot is sought in the file name only: "C:\a.b\readme" has no extension.
const WCHAR* DocExtension(const WCHAR* path) {
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; ++p)
        if (*p == u'\\') name = p + 1;
    const WCHAR* dot = nullptr;
    for (const WCHAR* p = name; *p; ++p)
        if (*p == u'.') dot = p;
    if (!dot) return u"";
    constexpr std::int64_t kNinePatchLength = 6;  // ".9.png"
    const std::int64_t length = WideLength(name);
    // "button.9.png" has 12 characters, so the result starts at 12 - 6 + 1 = 7, "9.png". The name
    // must be longer than the suffix: a file called just ".9.png" gives "png".
    if (length > kNinePatchLength && _wcsicmp(name + length - kNinePatchLength, u".9.png") == 0)
        return name + length - kNinePatchLength + 1;
    return dot + 1;
}

CQuarrComDoc::CQuarrComDoc(std::int64_t id, const WCHAR* path, const IComDocProvider* provider)
    : m_id(id), m_path(path), m_pathHash(HashWideTextNoCase(path)), m_provider(provider) {}

// Clears everything that belongs to the loaded document, stamp included, but leaves m_reloaded to
// the caller, since a drop means different things in Refresh and in the destructor.
void CQuarrComDoc::DropDocument() {
    if (m_document) m_document->Release();
    m_document = nullptr;
    m_openCount = 0;
    m_fileSize = 0;
    m_writeTime = 0;
}

bool CQuarrComDoc::Refresh(bool* changed, CWString* error) {
    if (changed) *changed = false;
    if (error) error->Assign(u"");
    // An entry shown in a window succeeds at once, before the disk is looked at, so its document
    // survives even when the file is gone.
    if (m_openCount > 0) return true;
    FILE_SIZE_AND_TIME file{};
    if (m_path.IsEmpty() || !GetFileSizeAndTime(m_path.GetText(), file)) {
        SetError(error, kMsgDocFileNotFound, m_path.GetText());
        // Only the loss of a loaded document counts as a change; an entry that had none keeps its
        // flag.
        if (m_document) {
            DropDocument();
            m_reloaded = true;
        }
        return false;
    }
    // Both size and time must match. The test for m_document makes an entry whose last load failed
    // try again at the next call.
    if (m_document && file.size == m_fileSize && file.lastWriteTime == m_writeTime) return true;
    DropDocument();
    m_reloaded = false;
    if (!LoadDocument(error)) return false;
    m_reloaded = true;
    // The stamp was read before the load, so a write that comes during the load differs from it
    // and is picked up by the next refresh.
    m_fileSize = file.size;
    m_writeTime = file.lastWriteTime;
    if (changed) *changed = true;
    return true;
}

void CQuarrComDoc::RefreshFileStamp() {
    FILE_SIZE_AND_TIME file{};
    if (!m_document || !GetFileSizeAndTime(m_path.GetText(), file)) return;
    m_fileSize = file.size;
    m_writeTime = file.lastWriteTime;
}

// A missing file counts as unchanged. Before the first load the stamp is zero, so an existing file
// normally counts as changed.
bool CQuarrComDoc::HasFileChanged() const {
    FILE_SIZE_AND_TIME file{};
    if (m_path.IsEmpty() || !GetFileSizeAndTime(m_path.GetText(), file)) return false;
    return file.size != m_fileSize || file.lastWriteTime != m_writeTime;
}

void CQuarrComDoc::MarkReloaded() {
    m_reloaded = true;
    RefreshFileStamp();
}

CComQDocument* LoadDocumentFile(const IComDocProvider* provider, const WCHAR* path, CWString* error,
                                const CMMem* contents) {
    const WCHAR* extension = DocExtension(path);
    const CQDocTypeRow* row = nullptr;
    IComQDocManager* manager = provider ? provider->FindDocTypeByExt(extension, &row) : nullptr;
    // A null provider ends here too, with the same message as an extension no plug-in handles;
    // past this point provider and row are used unchecked.
    if (!manager) {
        SetError(error, kMsgDocNoManager, extension);
        return nullptr;
    }
    CComQDocument* document = nullptr;
    if (manager->CreateDocument(row->extension, &document) != 0 || !document) {
        SetError(error, kMsgDocCreateFailed, extension);
        return nullptr;
    }
    const CQDocTypeRow* type = document->GetDocTypeRow();
    // From here on the document holds a reference, so each failing path must release it before
    // returning null.
    if (!type || type->kind == 0) {
        SetError(error, type ? kMsgDocTypeKindZero : kMsgDocNoTypeRow, extension);
        document->Release();
        return nullptr;
    }
    CWString loadError;
    if (!LoadDocumentContents(*document, path, contents, loadError)) {
        SetError(error, kMsgDocLoadFailed, path);
        // The general message with the path comes first, and the loader's own reason is appended
        // to it when it gave one.
        if (error && !loadError.IsEmpty()) error->Append(loadError.GetText());
        document->Release();
        return nullptr;
    }
    // Bit 0 marks a document of the installation's class libraries.
    document->isSystem = StartsWithNoCase(path, provider->GetPluginsFolderPath()) ? 1 : 0;
    document->path.Assign(path);
    return document;
}

bool CQuarrComDoc::LoadDocument(CWString* error) {
    CComQDocument* document = LoadDocumentFile(m_provider, m_path.GetText(), error);
    if (!document) return false;
    // The document carries its entry's id, the same number FindById takes.
    document->hostValue = m_id;
    // The reference from LoadDocumentFile passes to the entry; DropDocument gives it back.
    m_document = document;
    return true;
}

bool CComDocList::GetOrCreate(const WCHAR* path, CQuarrComDoc** entry, CWString* error) {
    *entry = nullptr;
    CWString fullPath;
    // The full path is the cache's key, so a relative and an absolute spelling of one file meet in
    // the same entry.
    MakeFullPath(path ? path : u"", fullPath);
    if (CQuarrComDoc* found = FindByName(fullPath.GetText())) {
        // A failed refresh leaves the entry in the cache and gives the caller no reference.
        if (!found->Refresh(nullptr, error)) return false;
        found->AddRef();
        *entry = found;
        return true;
    }
    // Ids start at 1 because CDocIdIndex refuses anything lower. A failed load below still uses up
    // its id.
    if (m_nextId == 0) m_nextId = 1;
    auto* created = new CQuarrComDoc(m_nextId++, fullPath.GetText(), m_provider);
    // Loading comes before Add, so a file that cannot be loaded never enters the cache.
    if (!created->Refresh(nullptr, error)) {
        created->Release();
        return false;
    }
    // Two references are needed: this one is the caller's, the one from construction goes to the
    // cache through Add.
    created->AddRef();
    Add(created);
    *entry = created;
    return true;
}

void CComDocList::RefreshAll(const std::vector<CQuarrComDoc*>& skip, CWString* error, CWString& changed) {
    for (CQuarrComDoc* entry : m_entries) {
        if (std::find(skip.begin(), skip.end(), entry) != skip.end()) continue;
        bool reloaded = false;
        // Refresh empties the error it is given, so each entry needs its own text or it would wipe
        // the messages gathered so far. One failing entry does not stop the rest.
        CWString entryError;
        if (entry->Refresh(&reloaded, &entryError)) {
            if (!reloaded) continue;
            if (!changed.IsEmpty()) changed.Append(u"\r\n");
            CWString line;
            changed.Append(FormatIdeMessage(line, kMsgDocFileChanged, entry->GetPath()));
        } else if (error && !entryError.IsEmpty()) {
            if (!error->IsEmpty()) error->Append(u"\r\n");
            error->Append(entryError.GetText());
        }
    }
}

CQuarrComDoc* CComDocList::FindByName(const WCHAR* path) const {
    // Different paths can share a hash, so the hash only narrows the candidates and the path
    // comparison decides.
    const auto [first, last] = m_byHash.equal_range(HashWideTextNoCase(path));
    for (auto it = first; it != last; ++it)
        if (_wcsicmp(it->second->GetPath(), path) == 0) return it->second;
    return nullptr;
}

// The list and both indexes must hold the same entries; whatever takes an entry out of one has to
// take it out of all three.
void CComDocList::Add(CQuarrComDoc* entry) {
    m_entries.push_back(entry);
    m_byHash.emplace(entry->GetPathHash(), entry);
    m_byId.Add(entry->GetId(), entry);
}

void CComDocList::Unindex(CQuarrComDoc* entry) {
    const auto [first, last] = m_byHash.equal_range(entry->GetPathHash());
    // Compared by pointer, as other entries may have the same hash. The loop ends after the erase
    // because the iterator is no longer valid.
    for (auto it = first; it != last; ++it)
        if (it->second == entry) {
            m_byHash.erase(it);
            break;
        }
    m_byId.Remove(entry->GetId(), entry);
}

bool CComDocList::Remove(CQuarrComDoc* entry) {
    const auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end()) return false;
    m_entries.erase(found);
    // Must come before the release, which may destroy the entry whose hash and id are read here.
    Unindex(entry);
    entry->Release();
    return true;
}

void CComDocList::ReleaseIdle() {
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        CQuarrComDoc* entry = m_entries[i];
        if (entry->GetRefCount() != 1) continue;
        Unindex(entry);
        entry->Release();
        // Slots are emptied first and squeezed out in one pass after the loop, which keeps the
        // order of the entries that stay.
        m_entries[i] = nullptr;
    }
    std::erase(m_entries, nullptr);
}

bool CComDocList::HasIdle() const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const CQuarrComDoc* entry) { return entry->GetRefCount() == 1; });
}

void CComDocList::ReleaseAll() {
    // Entries still referenced elsewhere live on; the cache merely forgets them.
    for (CQuarrComDoc* entry : m_entries) entry->Release();
    m_entries.clear();
    m_byHash.clear();
    m_byId.Clear();
    m_nextId = 0;
}
