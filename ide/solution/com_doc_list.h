// CQuarrComDoc: the IDE's cached plug-in document of one file, shared by reference between the
// solution tree, the build and the document windows; CComDocList: the cache that holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/common_base.h"
#include "base/wstring.h"

class CComQDocument;

class CQuarrComDoc : public CCommonRefBase {
public:
    // The path's hash ignores ASCII case, as every comparison of document paths does.
    CQuarrComDoc(std::int64_t id, const WCHAR* path);

    std::int64_t GetId() const { return m_id; }
    const WCHAR* GetPath() const { return m_path.GetText(); }
    std::uint32_t GetPathHash() const { return m_pathHash; }
    CComQDocument* GetDocument() const { return m_document; }
    // Document windows that show the entry; while there is one it is never reloaded.
    std::int64_t GetOpenCount() const { return m_openCount; }
    void SetOpenCount(std::int64_t count) { m_openCount = count; }

private:
    std::int64_t m_id;
    CWString m_path;
    std::uint32_t m_pathHash;
    CComQDocument* m_document = nullptr;
    std::int64_t m_openCount = 0;
};

class CComDocList {
public:
    CComDocList() = default;
    ~CComDocList() { ReleaseAll(); }
    CComDocList(const CComDocList&) = delete;
    CComDocList& operator=(const CComDocList&) = delete;

    // Keeps the object with the reference the caller hands over.
    void Add(CQuarrComDoc* document) { m_documents.push_back(document); }
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_documents.size()); }
    // Releases every object only the cache still holds (reference count 1), from the last to the first.
    void ReleaseUnreferenced();
    void ReleaseAll();

    // When the idle pass sweeps next (64-bit milliseconds).
    std::uint64_t nextSweepTime = 0;

private:
    std::vector<CQuarrComDoc*> m_documents;
};
