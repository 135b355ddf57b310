// The changes of a project's modules on the user's behalf: the ticks of the module selection turned
// into removals and additions (dependants taken along, dependences added, unique marks checked, the
// whole list confirmed first), and one module added with what it needs through a module page's
// add-module link. Questions go through an IPackagePrompter; the tree edits through IModuleChangesHost.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/qcom_info.h"
#include "base/wstring.h"
#include "ide/packages/package_prompter.h"

class CQFilter;
class CQProject;

class IModuleChangesHost {
public:
    virtual IPackagePrompter& Prompter() = 0;
    // Takes the module folder out of the tree, closing its open documents first; false when one of
    // them stayed open (the folder stays).
    virtual bool RemoveSolutionNode(CQFilter& folder) = 0;
    // The open solution is marked modified and the solution view refreshed.
    virtual void OnSolutionChanged() = 0;
    // The main window's status text (a leading U+0007 beeps).
    virtual void SetStatusText(const WCHAR* text) = 0;

protected:
    ~IModuleChangesHost() = default;
};

// A module the project held when the selection opened: its folder and the record that stands for it.
struct MODULE_PAIR {
    CQFilter* folder;
    const CQComInfo* record;
};

// R's unique mark is free in the project: no node of the project carries it (R's own module folder
// and folders in removing aside) and no other record of adding does. A refusal shows its error.
bool CheckUniqueMark(const CQComInfo& record, CQFilter& project, const std::vector<const CQComInfo*>& adding,
                     const std::vector<CQFilter*>& removing, IPackagePrompter& prompter);
// One of the folders carries the module file (without case).
bool HasModuleFile(const std::vector<CQFilter*>& folders, const WCHAR* path);

class CModuleChanges {
public:
    // installed: the installed-module list of the project's type (may be null); classLibFolder: the
    // type's class-library folder, for modules read here.
    CModuleChanges(CQFilter& project, const CQComInfoArray* installed, const WCHAR* classLibFolder,
                   IModuleChangesHost& host);

    // The record of a module file: the installed list, then the records read here; with read, a file
    // not yet known is read and kept. Null when unknown or unreadable.
    const CQComInfo* FindModuleRecord(const WCHAR* path, bool read);

    // Applies the ticks (records top to bottom) against the modules the project held; true when the
    // selection may close (applied, or nothing to do), false when cancelled or refused.
    bool ApplySelection(const std::vector<const CQComInfo*>& ticked, const std::vector<MODULE_PAIR>& initial);

private:
    struct Removal {
        std::size_t initial;  // index into the initial modules
        const CQComInfo* cause;  // the module whose removal took it along; null when the user unticked it
        bool cancelled;
    };
    struct Addition {
        const CQComInfo* record;
        const CQComInfo* requiredBy;  // null when the user ticked it
    };
    void TakeDependantsAlong(std::vector<std::size_t>& kept, std::vector<Removal>& removed,
                             const std::vector<MODULE_PAIR>& initial);
    void FollowDependences(std::vector<Addition>& added, const std::vector<std::size_t>& kept,
                           std::vector<Removal>& removed, std::size_t userRemovals,
                           const std::vector<MODULE_PAIR>& initial);
    std::u16string Summary(const std::vector<Removal>& removed, const std::vector<Addition>& added,
                           const std::vector<MODULE_PAIR>& initial) const;
    bool Apply(const std::vector<Removal>& removed, const std::vector<Addition>& added, std::size_t chosen,
               const std::vector<MODULE_PAIR>& initial);
    // The installed list's first record of the path (without case), through the index of folded paths.
    const CQComInfo* FindInstalled(const WCHAR* path);

    CQFilter& m_project;
    const CQComInfoArray* m_installed;
    CWString m_classLibFolder;
    IModuleChangesHost& m_host;
    CQComInfoArray m_ownRecords;
    // The installed list's records by their paths in lower case (ASCII, as paths compare), the first of
    // equal paths; built on the first look-up. The records' own path hashes collide too often to index.
    std::unordered_map<std::u16string, const CQComInfo*> m_installedByPath;
};

// Adds the module with the modules it needs from the list to the project, after the user confirmed
// the list; shows its own messages.
void AddModuleToActiveProject(const CQComInfoArray* list, const CQComInfo* record, CQProject* project,
                              IModuleChangesHost& host);
