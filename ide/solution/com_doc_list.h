// CQuarrComDoc: the IDE's cached plug-in document of one file, shared by reference between the
// solution tree, the build and the document windows; CComDocList: the cache that holds them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/common_base.h"
#include "base/wstring.h"
#include "ide/solution/doc_id_index.h"

class CComQDocument;
class CMMem;
class IComQDocManager;
struct CQDocTypeRow;

// What a cached document needs of the IDE to load itself: the document managers of the loaded
// plug-ins and the installation's plug-ins folder.
class IComDocProvider {
public:
    // The manager and type row of the first row, in plug-in load order, with the extension (no case).
    virtual IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const = 0;
    // The installation's plug-ins folder (the class libraries live below it); ends with a backslash.
    virtual const WCHAR* GetPluginsFolderPath() const = 0;

protected:
    ~IComDocProvider() = default;
};

// Creates the document of the path's extension through its manager and loads it from the file (one
// reference for the caller); null with the reason in error when it cannot. contents (may be null) are
// the file's bytes when the caller has read them already: the document is loaded from them instead.
CComQDocument* LoadDocumentFile(const IComDocProvider* provider, const WCHAR* path, CWString* error,
                                const CMMem* contents = nullptr);

class CQuarrComDoc : public CCommonRefBase {
public:
    // The path's hash ignores ASCII case, as every comparison of document paths does. Without a provider
    // the entry cannot load a document.
    CQuarrComDoc(std::int64_t id, const WCHAR* path, const IComDocProvider* provider = nullptr);

    std::int64_t GetId() const { return m_id; }
    const WCHAR* GetPath() const { return m_path.GetText(); }
    std::uint32_t GetPathHash() const { return m_pathHash; }
    CComQDocument* GetDocument() const { return m_document; }
    // Document windows that show the entry; while there is one it is never reloaded.
    std::int64_t GetOpenCount() const { return m_openCount; }
    void SetOpenCount(std::int64_t count) { m_openCount = count; }
    // Set when a refresh loaded a new document or dropped it; the reader clears it.
    bool IsReloaded() const { return m_reloaded; }
    void ClearReloaded() { m_reloaded = false; }

    // Loads the document anew when the file changed since the last load (or was never loaded); keeps
    // it while a window shows the entry. changed tells whether a new document was loaded.
    bool Refresh(bool* changed, CWString* error);
    // The file was just written from the loaded document: its size and time become the loaded ones.
    void RefreshFileStamp();
    // The file exists and its size or time differ from those of the last load or save.
    bool HasFileChanged() const;
    // The loaded document took the file's content by other means (a viewer replaced it).
    void MarkReloaded();

    ~CQuarrComDoc() override { DropDocument(); }

private:
    void DropDocument();
    bool LoadDocument(CWString* error);

    std::int64_t m_id;
    CWString m_path;
    std::uint32_t m_pathHash;
    const IComDocProvider* m_provider;
    CComQDocument* m_document = nullptr;
    bool m_reloaded = false;
    std::int64_t m_openCount = 0;
    std::int64_t m_fileSize = 0;
    std::int64_t m_writeTime = 0;
};

class CComDocList {
public:
    CComDocList() = default;
    ~CComDocList() { ReleaseAll(); }
    CComDocList(const CComDocList&) = delete;
    CComDocList& operator=(const CComDocList&) = delete;

    // Where new entries load their documents from.
    void SetProvider(const IComDocProvider* provider) { m_provider = provider; }

    // The entry of the file (one reference for the caller), refreshed; a new one when the cache has
    // none. A relative path is taken from the current folder.
    bool GetOrCreate(const WCHAR* path, CQuarrComDoc** entry, CWString* error);
    // Refreshes every entry not in skip, in list order; the changed files go to changed, one line each.
    void RefreshAll(const std::vector<CQuarrComDoc*>& skip, CWString* error, CWString& changed);
    // No reference is added.
    CQuarrComDoc* FindById(std::int64_t id) const { return m_byId.Find(id); }
    CQuarrComDoc* FindByName(const WCHAR* path) const;
    // Releases the cache's reference and forgets the entry; false when the cache does not hold it.
    bool Remove(CQuarrComDoc* entry);

    // Keeps the entry with the reference the caller hands over.
    void Add(CQuarrComDoc* entry);
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_entries.size()); }
    // Releases every entry only the cache still holds (reference count 1), from the last to the first.
    void ReleaseIdle();
    // True when ReleaseIdle would release an entry.
    bool HasIdle() const;
    // Releases every entry; ids start at 1 again.
    void ReleaseAll();

    // When the idle pass sweeps next (64-bit milliseconds).
    std::uint64_t nextSweepTime = 0;

private:
    void Unindex(CQuarrComDoc* entry);

    const IComDocProvider* m_provider = nullptr;
    std::int64_t m_nextId = 0;
    std::vector<CQuarrComDoc*> m_entries;
    std::unordered_multimap<std::uint32_t, CQuarrComDoc*> m_byHash;
    CDocIdIndex m_byId;
};
