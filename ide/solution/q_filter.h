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
#include "ide/solution/filter_children.h"

class CQComInfo;
class CQDocFile;
class CQFilter;
class CQProject;
class CQSolution;
class CTextPropertyTable;
class CComQDocument;
class CQuarrComDoc;
struct CProjectTypeEntry;

// A program document of a project whose file is there but does not load, with its nearest module
// folder (null outside module folders). The build hands it to the platform compiler, whose reader
// names the line and the reason.
struct CUnloadedProgramDoc {
    const CQDocFile* entry;
    CQFilter* moduleFolder;
};

// The folder of a project that receives its basic modules and the modules given with a template.
inline constexpr WCHAR kModuleFolderPath[] = u"/模块";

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
    // Reads the node stored under prefix (the filter node form of project and solution files); the
    // solution (null for a project file read alone) receives the project references. Faulty entries and
    // children are dropped with a line in error; false only when the node's own keys are bad.
    virtual bool LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                               const WCHAR* baseFolder, CWString* error);
    // Writes the node under prefix; a module folder writes only its module file. False when a child
    // (a project writing its file) fails.
    virtual bool SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                             CWString* error) const;
    // Tell every project below that a project gets a new name or goes away.
    virtual void OnProjectRenamed(const CQProject* project, const WCHAR* newName);
    virtual void OnProjectRemoved(const CQProject* project);

    const WCHAR* GetName() const { return m_name.GetText(); }
    // Does not check the name.
    void SetName(const WCHAR* name);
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
    CQFilter* GetChildAt(std::int64_t index) const { return m_children[static_cast<std::size_t>(index)].get(); }
    std::int64_t GetDocFileCount() const { return static_cast<std::int64_t>(m_docFiles.size()); }
    CQDocFile* GetDocFileAt(std::int64_t index) const { return m_docFiles[index].get(); }

    // The nearest project among this filter and its ancestors, or null.
    CQProject* GetOwningProject();
    const CQProject* GetOwningProject() const { return const_cast<CQFilter*>(this)->GetOwningProject(); }

    // A new folder at the end; null for an invalid name or a filter that holds 255 children.
    CQFilter* AddChildFilter(const WCHAR* name);
    // A new project with its project file written at once, appended; null without a solution or a type,
    // for an invalid name, an empty path, 255 children held or a project file that cannot be written.
    CQProject* AddNewProject(CQSolution* solution, const CProjectTypeEntry* type, const WCHAR* name,
                             const WCHAR* projectFile);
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

    // Takes a child folder or entry out of this filter and destroys it; nothing for one held elsewhere.
    void DeleteChild(CQFilter* child);
    void DeleteDocFile(CQDocFile* entry);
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
    // Module folders. Whether this filter or an ancestor is one; the same from the parent up.
    bool IsInModuleFolder() const;
    bool HasModuleFolderAncestor() const { return m_parent && m_parent->IsInModuleFolder(); }
    // The first filter at or below this one whose module file is path (without case).
    CQFilter* FindByGroupFile(const WCHAR* path);
    // The first filter at or below this one, other than skip, whose unique mark is exactly mark.
    CQFilter* FindByIdentifier(const WCHAR* mark, const CQFilter* skip);
    void CollectModuleFolders(std::vector<CQFilter*>& out);
    // Module folders below whose dependences hold the module file (without case), depth first.
    void CollectDependentModuleFolders(const WCHAR* moduleFile, std::vector<CQFilter*>& out);
    // Makes node (or target) the module folder of the module file and adds the module's documents;
    // without a target, a module already in the project is returned with alreadyPresent and the
    // modules it depends on are added too. Null when the module cannot be used.
    static CQFilter* AddModule(CQFilter* node, const WCHAR* moduleFile, CQFilter* target,
                               bool* alreadyPresent, CWString* error);
    // Reads the module file for the project of node and checks that the project may use it.
    static bool LoadModuleForProject(CQFilter* node, const WCHAR* moduleFile, CQComInfo& record,
                                     bool checkUnique, const CQFilter* skip, CWString* error);
    // Stores the module data; false when all four were the same already.
    bool SetModuleInfo(const WCHAR* moduleFile, bool basic, const WCHAR* mark,
                       const CIUniqueStringArray& deps);
    // The documents the project type compiles, each once (bound on demand), with the nearest module
    // folder of each in moduleFolders (parallel; null outside module folders) when given.
    std::int64_t CollectProgramDocuments(std::vector<CComQDocument*>& documents, bool skipSubprojects,
                                         std::vector<CQFilter*>* moduleFolders);
    // The same as the cached entries that hold the documents (appended to entries); documents in known
    // are left out. Program documents whose file exists but does not load go to unloaded when given,
    // each path once.
    std::int64_t CollectProgramDocEntries(std::vector<CQuarrComDoc*>& entries, bool skipSubprojects,
                                          std::vector<CQFilter*>* moduleFolders,
                                          const std::vector<CComQDocument*>* known = nullptr,
                                          std::vector<CUnloadedProgramDoc>* unloaded = nullptr);

    // Calls visit with the path of every entry below (own entries first); paths inside skipFolder
    // (without case; the IDE's plug-in folder) are passed over when it is given.
    std::int64_t CollectDocFiles(const std::function<void(const WCHAR*)>& visit,
                                 const WCHAR* skipFolder) const;

protected:
    // Attributes, copies of the entries and clones of the children; false when a child cannot be cloned.
    bool CopyContentInto(CQFilter& copy) const;

private:
    bool LoadDocEntries(const WCHAR* keyPrefix, std::int64_t count, const CTextPropertyTable& table,
                        CWString* error);
    bool LoadChildren(const WCHAR* keyPrefix, std::int64_t count, const CTextPropertyTable& table,
                      CQSolution* solution, const WCHAR* baseFolder, CWString* error);
    // Appends the project of a reference, or an unloaded project that keeps the reference when its
    // project file cannot be read.
    void LoadProjectChild(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                          const WCHAR* baseFolder, CWString* error);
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
    CFilterChildren m_children{*this};

    friend class CFilterChildren;  // it drops the indexes of the ancestors
};
