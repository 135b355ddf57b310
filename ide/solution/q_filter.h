// CQFilter: a folder node of a solution tree. It owns its document entries and child filters (plain
// folders, module folders and projects) in display order, and offers the edits and searches of the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/common_base.h"
#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/wstring.h"

class CQDocFile;
class CQProject;

class CQFilter : public CCommonBaseWithDestroyer {
public:
    static constexpr std::int64_t kMaxChildren = 255;
    static constexpr std::int64_t kMaxDocFiles = 65535;
    enum Kind : int { kAnyKind = -1, kKindFolder = 0, kKindProject = 1 };

    // The name is copied when not empty.
    CQFilter(const WCHAR* name, CQFilter* parent);
    ~CQFilter() override;
    CQFilter(const CQFilter&) = delete;
    CQFilter& operator=(const CQFilter&) = delete;

    // Collapsed, module file, basic flag, unique mark and dependences; not the name, parent or content.
    virtual void CopyAttributesFrom(const CQFilter& other);
    virtual int GetKind() const { return kKindFolder; }
    // Tell every project below that a project gets a new name or goes away.
    virtual void OnProjectRenamed(const CQProject* project, const WCHAR* newName);
    virtual void OnProjectRemoved(const CQProject* project);

    const WCHAR* GetName() const { return m_name.GetText(); }
    // Does not check the name.
    void SetName(const WCHAR* name) { m_name.Assign(name); }
    CQFilter* GetParent() const { return m_parent; }
    bool IsCollapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed) { m_collapsed = collapsed; }
    // A module folder names its module definition file; its content is rebuilt from that file.
    const WCHAR* GetGroupFile() const { return m_groupFile.GetText(); }
    void SetGroupFile(const WCHAR* path) { m_groupFile.Assign(path); }
    bool IsModuleFolder() const { return GetKind() == kKindFolder && !m_groupFile.IsEmpty(); }
    bool IsBasicModule() const { return m_basicModule; }
    void SetBasicModule(bool basic) { m_basicModule = basic; }
    const WCHAR* GetUniqueMark() const { return m_uniqueMark.GetText(); }
    void SetUniqueMark(const WCHAR* mark) { m_uniqueMark.Assign(mark); }
    CIUniqueStringArray& Dependences() { return m_dependences; }
    const CIUniqueStringArray& Dependences() const { return m_dependences; }

    std::int64_t GetChildCount() const { return static_cast<std::int64_t>(m_children.size()); }
    CQFilter* GetChildAt(std::int64_t index) const { return m_children[index].get(); }
    std::int64_t GetDocFileCount() const { return static_cast<std::int64_t>(m_docFiles.size()); }
    CQDocFile* GetDocFileAt(std::int64_t index) const { return m_docFiles[index].get(); }

    // The nearest project among this filter and its ancestors, or null.
    CQProject* GetOwningProject();

    // A new folder at the end; null for an invalid name or a filter that holds 255 children.
    CQFilter* AddChildFilter(const WCHAR* name);
    // Takes over a filter made by the caller (a project, a clone) and appends it; no limit or name test.
    void AppendChild(CQFilter* child);
    // Walks "/a/b" through plain folders (projects never match), creating what is missing. null when a
    // folder cannot be made; allExisted (when given) tells whether nothing had to be made.
    CQFilter* FindOrCreatePath(const WCHAR* path, bool* allExisted);
    // A new entry at the end (the path made absolute); null for an empty path or 65535 entries held.
    CQDocFile* AddDocFile(const WCHAR* path);
    // This filter's entry with the path (without case), or a new one; a failed add appends a line
    // naming the path to error.
    CQDocFile* FindOrAddDocFile(const WCHAR* path, bool* existed, CWString* error);

    // Moves between holders: removed from this filter's list, appended to the new holder's.
    void MoveChildFilterTo(CQFilter* newParent, CQFilter* child);
    void MoveDocFileTo(CQFilter* newOwner, CQDocFile* entry);
    // Swaps with the neighbour before (direction < 0) or after (> 0); false at the ends, for 0 and for
    // an object that is not here.
    bool MoveChildFilterBy(CQFilter* child, int direction);
    bool MoveDocFileBy(CQDocFile* entry, int direction);
    // Exchanges collapsed, name, module file and content with a folder of the same parent.
    bool SwapContents(CQFilter& other);
    // Back to an empty, detached folder; the name stays.
    void Clear();
    // A copy of this folder's subtree named uniquely under the new parent (the caller appends it);
    // null when anything in it cannot be copied.
    virtual CQFilter* CloneInto(CQFilter* newParent) const;
    // Entries by path without case, children by name, to any depth; module folders keep their order.
    void SortChildren();
    // Points the owner of every entry and the parent of every child back at this filter.
    void AdoptChildren();

    // The first child to any depth (own children first, then each subtree in order) of the kind (or
    // any) whose name is exactly name, other than skip; an empty name finds nothing.
    CQFilter* FindChildByName(const WCHAR* name, int kind, const CQFilter* skip) const;
    // The first project whose file is path (without case; with nameOnly only the file names).
    CQProject* FindProjectByFile(const WCHAR* path, bool nameOnly) const;
    CQProject* FindFirstChildProject() const;
    // The nearest project above the first entry with the path; subtrees at skip are passed over.
    CQProject* FindFilterOfDocFile(const WCHAR* path, const CQFilter* skip);
    // The index of a document entry or child filter within its holder, searched through the subtree.
    std::int64_t FindObjectIndex(const void* object, bool* isDocument) const;
    std::int64_t FindDocFileIndex(const WCHAR* path, const CQDocFile* skip) const;
    bool ContainsDocFile(const WCHAR* path, const CQDocFile* skip) const { return FindDocFile(path, skip); }
    CQDocFile* FindDocFile(const WCHAR* path, const CQDocFile* skip) const;
    std::int64_t FindPlainChildIndex(const WCHAR* name) const;
    // True when a child or an entry's file name equals the part after the last "\" (without case).
    bool HasChildNamed(const WCHAR* nameOrPath, const void* skip) const;
    // base, or base followed by one above the highest number that children (and extra names) append
    // to it: with Folder and Folder3 present, Folder gives Folder4.
    const WCHAR* MakeUniqueChildName(const WCHAR* base, CWString& out, const CMTextArray* extraNames) const;
    std::int64_t CountDescendants(int kind) const;
    // Own matching children, then each child's, to full depth; unique skips objects already listed.
    std::int64_t CollectChildren(std::vector<CQFilter*>& out, int kind, bool unique) const;
    std::int64_t CollectProjectNames(CMTextArray& out) const;
    std::int64_t CollectDocFileEntries(std::vector<CQDocFile*>& out) const;
    // Calls visit with the path of every entry below (own entries first); paths inside skipFolder
    // (without case; the IDE's plug-in folder) are passed over when it is given.
    std::int64_t CollectDocFiles(const std::function<void(const WCHAR*)>& visit,
                                 const WCHAR* skipFolder) const;

protected:
    void CopyContentInto(CQFilter& copy) const;

private:
    const CQFilter* FindOwnChild(const WCHAR* name, int kind, const CQFilter* skip) const;
    std::unique_ptr<CQFilter> TakeChild(CQFilter* child);
    std::unique_ptr<CQDocFile> TakeDocFile(CQDocFile* entry);

    CQFilter* m_parent;
    bool m_collapsed = false;
    CWString m_name;
    CWString m_groupFile;
    bool m_basicModule = false;
    CWString m_uniqueMark;
    CIUniqueStringArray m_dependences;
    std::vector<std::unique_ptr<CQDocFile>> m_docFiles;
    std::vector<std::unique_ptr<CQFilter>> m_children;
};
