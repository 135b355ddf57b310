// Analysis-only compiles: the copies of the project's own documents taken before the passes change them,
// and the per-file records of the class-library names a source file refers to, with its program text,
// that the front end hands to the host's source-information list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/common_base.h"
#include "base/mem.h"
#include "base/ptr_array.h"
#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "port/sync.h"

class CPrgDocData;
class CPrgElement;
class CPrgElementCompilingData;

// One document as it was before the passes: its path (borrowed from its document-group entry), a copy
// of its data and a counted reference to the data itself.
struct CSourceFileCopy {
    const WCHAR* path;
    CPrgDocData* copy;
    CPrgDocData* document;
};

// The copies of one compile; releasing the list releases every copy and document it holds.
class CSourceFileCopies {
public:
    CSourceFileCopies() = default;
    ~CSourceFileCopies() { Clear(); }
    CSourceFileCopies(const CSourceFileCopies&) = delete;
    CSourceFileCopies& operator=(const CSourceFileCopies&) = delete;

    // Takes over the copy's reference and adds one to the document.
    void Add(const WCHAR* path, CPrgDocData* copy, CPrgDocData* document);
    std::int64_t GetCount() const {
        return m_entries.GetSize() / static_cast<std::int64_t>(sizeof(CSourceFileCopy));
    }
    const CSourceFileCopy& GetAt(std::int64_t index) const {
        return reinterpret_cast<const CSourceFileCopy*>(m_entries.GetBlock())[index];
    }
    void Clear();

private:
    CMMem m_entries;
};

// What one source file of the project refers to in the class libraries, and its whole program text.
class CQuarrSourceFileAIInfo : public CCommonBaseWithDestroyer {
public:
    CWString path;
    CUniqueStringArray names;  // "package.class" or "package.class.member"
    CWString programText;      // the document in the program text form
};

// The record of one copied document: its path, the class-library names its elements refer to (each
// element of the copy gets a "ref: " comment naming them) and the copy's whole text in the program text
// form, without the collapsed states of the editor.
CQuarrSourceFileAIInfo* BuildSourceFileInfo(const CSourceFileCopy& copy);

// Library names in the order first met, each once.
class CLibraryNameCollector {
public:
    void Add(std::u16string name);
    const std::vector<std::u16string>& GetNames() const { return m_names; }

private:
    std::vector<std::u16string> m_names;
    std::unordered_set<std::u16string> m_seen;
};

// The names of the reference set (with an embedded method's placement lists) that lie in library
// documents: "package.class", or "package.class.member" for a member.
void CollectReferencedLibraryNames(const CPrgElement* element, const CPrgElementCompilingData& data,
                                   CLibraryNameCollector& collector);

// The host's list of source-information records, shared with the host's user-interface thread: the
// front end appends to it only while holding its lock. The list owns its records.
class CSourceFileInfoList {
public:
    CSourceFileInfoList() = default;
    ~CSourceFileInfoList();
    CSourceFileInfoList(const CSourceFileInfoList&) = delete;
    CSourceFileInfoList& operator=(const CSourceFileInfoList&) = delete;

    CMCriticalSection& GetLock() { return m_lock; }
    // Callers hold the lock.
    std::int64_t GetCount() const { return m_records.GetCount(); }
    CQuarrSourceFileAIInfo* GetAt(std::int64_t index) const {
        return static_cast<CQuarrSourceFileAIInfo*>(m_records.GetAt(index));
    }
    // The record of that path, compared without regard to case; null when there is none.
    CQuarrSourceFileAIInfo* FindByPath(const WCHAR* path) const;
    void Append(CQuarrSourceFileAIInfo* record) { m_records.Append(record); }
    // Moves every record into out, which must be empty; the list is left empty and out owns them.
    void TakeAll(CMPtrArray& out) {
        out.SwapBlock(m_records);
        m_records.Free();
    }

private:
    CMCriticalSection m_lock;
    CMPtrArray m_records;
};
