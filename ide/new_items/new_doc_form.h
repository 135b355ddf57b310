// CNewDocForm: the new-document dialog without its window. It lists the document types of the bound
// document managers in a category tree, enables those the target project's type accepts, describes
// the chosen one, checks the name and location, and writes a new empty document of the type, adds it
// to the target folder and opens it. Boxes and the IDE's services come through INewItemHost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/new_items/category_tree.h"

class CComObject;
class CQDocFile;
class CQFilter;
class CQProject;
class IComQDocManager;
class INewItemHost;
struct CQDocTypeRow;

enum class NewDocField { None, Name, List, Location };

// One entry of the list: its name, value (bits 0-15 the manager index, bits 16-31 the row index), its
// icon (an id of the library's resources; below 2 none) and whether the target project accepts it.
struct NEW_DOC_ENTRY {
    std::u16string name;
    std::int64_t value;
    CComObject* component;
    std::int64_t iconId;
    bool enabled;
};

class CNewDocForm {
public:
    // managers: the bound document managers (kept by reference); target: the folder the document goes
    // into, null when the dialog offers the solution's projects.
    CNewDocForm(const std::vector<IComQDocManager*>& managers, INewItemHost& host, CQFilter* target);

    const CCategoryTree& Tree() const { return m_tree; }
    void FillList(std::int64_t item);
    const std::vector<NEW_DOC_ENTRY>& List() const { return m_list; }
    std::u16string Describe(std::int64_t value) const;

    // The projects offered; with a target folder its project alone, fixed.
    const std::vector<CQProject*>& Projects() const { return m_projects; }
    bool IsProjectFixed() const { return m_projectFixed; }
    int SelectedProject() const { return m_selectedProject; }
    // Selects a project; true when an entry's enabled state changed.
    bool SelectProject(int index);

    CWString documentName;
    CWString location;
    int selected = -1;

    // Writes, adds and opens the document; false when refused or failed (focus says where to go). The
    // entry added to the target folder, or null without one.
    bool Create(NewDocField* focus, CQDocFile** entry);

    static CWString& LastLocation();

private:
    CQProject* TargetProject() const;
    const CQDocTypeRow* RowOf(std::int64_t value, IComQDocManager** manager) const;
    bool UpdateEnabled();
    bool CheckName(const CQDocTypeRow& row, CWString& fileName, NewDocField& focus);
    bool CheckTarget(const WCHAR* path, const WCHAR* fileName, CQFilter*& folder);
    bool WriteDocument(IComQDocManager& manager, const CQDocTypeRow& row, const WCHAR* path);

    const std::vector<IComQDocManager*>& m_managers;
    INewItemHost& m_host;
    CQFilter* m_target;
    CCategoryTree m_tree;
    std::vector<NEW_DOC_ENTRY> m_list;
    std::vector<CQProject*> m_projects;
    bool m_projectFixed = false;
    int m_selectedProject = -1;
};
