// CQuarrComDoc: the IDE's cached plug-in document of one file, shared by reference between the
// solution tree, the build and the document windows.
#pragma once

#include <cstdint>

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
