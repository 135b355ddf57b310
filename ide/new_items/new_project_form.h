// CNewProjectForm: the new-project dialog without its window. It lists what can be made (each
// project type, its plug-in's wizards and its template folders) in a category tree, describes the
// chosen entry, checks the name, location and solution, and makes the project: from a template folder
// by copying it, otherwise as a new project of the type with the basic modules of its class library,
// then running the chosen wizard. Boxes and the IDE's services come through INewItemHost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/new_items/category_tree.h"

class CComObject;
class CQFilter;
class CQProject;
class INewItemHost;
struct CProjectTypeEntry;
struct CProjectWizardTemplate;

// The control a refusal puts the focus on.
enum class NewProjectField { None, ProjectName, List, Location, SolutionChoice, SolutionName };

// The solution choices: into the open solution, or a new one.
inline constexpr int kIntoOpenSolution = 47;
inline constexpr int kNewSolution = 46;

// One entry of the list: its name, its value (bits 0-15 the project type index; bits 16-31 all ones for
// the type itself, the wizard index, or 0x4000 plus the template index) and where its image comes from.
struct NEW_PROJECT_ENTRY {
    std::u16string name;
    std::int64_t value;
    std::u16string bitmapFile;  // a template's wizard.bmp; empty for none
    CComObject* component;      // the library whose resource bitmapId is
    std::int64_t bitmapId;
};

class CNewProjectForm {
public:
    // types: the bound project types (kept by reference); target: the folder the project goes into,
    // null for the solution's root.
    CNewProjectForm(const std::vector<std::unique_ptr<CProjectTypeEntry>>& types, INewItemHost& host,
                    CQFilter* target);

    const CCategoryTree& Tree() const { return m_tree; }
    // The solution choices offered, in order (kIntoOpenSolution only with an open solution,
    // kNewSolution only without a target).
    const std::vector<int>& SolutionChoices() const { return m_choices; }
    // The text of a choice.
    std::u16string ChoiceText(int choice) const;
    // The solution name is typed only for a new solution without a target.
    bool IsSolutionNameEnabled(int choice) const { return !m_target && choice == kNewSolution; }

    // The list for a category item: its entries, then those of its children in tree order.
    void FillList(std::int64_t item);
    const std::vector<NEW_PROJECT_ENTRY>& List() const { return m_list; }
    // The description of an entry's value.
    std::u16string Describe(std::int64_t value) const;

    // What the dialog holds when OK is pressed.
    CWString projectName;
    CWString location;
    CWString solutionName;
    int solutionChoice = kNewSolution;
    int selected = -1;  // the list entry, -1 for none

    // Makes the project; null when refused or failed (the focus field says where to go).
    CQProject* Create(NewProjectField* focus);

    // The location used last while the IDE runs.
    static CWString& LastLocation();

private:
    struct Chosen {
        const CProjectTypeEntry* type;
        int wizard;  // -1: none
        const CProjectWizardTemplate* wizardTemplate;
    };
    Chosen Decode(std::int64_t value) const;
    void AddEntry(std::int64_t value);
    bool CheckInput(CQFilter*& target, NewProjectField& focus);
    bool MakeSolution(NewProjectField& focus);
    CQProject* CreateFromTemplate(CQFilter& target, const CProjectWizardTemplate& source, const WCHAR* folder,
                                  const WCHAR* file);
    CQProject* CreateOfType(CQFilter& target, const Chosen& chosen, const WCHAR* file);
    // The template's document to open first (by file name, without case), else the project's first.
    void OpenFirstDocument(CQProject& project, const WCHAR* fileToOpen);
    void AddBasicModules(CQProject& project);
    void RunWizard(CQProject& project, const Chosen& chosen);

    const std::vector<std::unique_ptr<CProjectTypeEntry>>& m_types;
    INewItemHost& m_host;
    CQFilter* m_target;
    CCategoryTree m_tree;
    std::vector<int> m_choices;
    std::vector<NEW_PROJECT_ENTRY> m_list;
};

// The feature lines of a project type's flags: "项目支持特性:\r\n" and one line per known flag; empty
// for flags 0.
std::u16string DescribeProjectFeatures(std::int64_t flags);
