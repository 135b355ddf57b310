// The new-project dialog's steps and checks.
#include "ide/new_items/new_project_form.h"

#include <wx/msgdlg.h>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/qcom_info.h"
#include "base/text_search.h"
#include "ide/new_items/new_item_host.h"
#include "ide/new_items/new_item_location.h"
#include "ide/new_items/project_wizard_callback.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

// Builds the category tree of project types, wizards and templates, lists and describes the
// entries of a category, and creates the chosen project. Each entry travels through tree and list
// as one number packed by MakeValue and unpacked by Decode. Create runs the checks first, then
// makes the solution if a new one is wanted, then the folder and the project, and runs a wizard
// last. Each refusal ends the sequence and reports the field that should get the focus.
constexpr std::int64_t kTemplateBase = 0x4000;
constexpr int kRefreshModified = 1;
constexpr int kRefreshFromScratch = 3;

// Packs the type index into the low 16 bits and the kind into the high 16. For type 1, wizard 2
// gives 0x00020001 and template 3 gives 0x40030001; the plain type uses kind 0xFFFF, giving
// 0xFFFF0001, which is negative as a 32-bit number, and Decode relies on that sign.
std::int64_t MakeValue(std::size_t type, std::int64_t kind) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(type & 0xFFFF) |
                                     (static_cast<std::uint32_t>(kind & 0xFFFF) << 16));
}

// The folder part of a category path: up to and including its last "/" (empty without one).
std::u16string CategoryFolderPart(const WCHAR* path) {
    const std::u16string text(path ? path : u"");
    const std::size_t slash = text.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : text.substr(0, slash + 1);
}

const WCHAR* WizardDescription(const CProjectWizardRecord& record) {
    return static_cast<const WCHAR*>(record.data[0]);
}

// The record keeps the id as a number in a pointer-sized slot; the pointer is not followed. 0
// means the wizard has no bitmap of its own.
std::int64_t WizardBitmapId(const CProjectWizardRecord& record) {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(record.data[1]));
}

void ShowTextBox(CAppMessages& messages, const WCHAR* text, int caption, long icon) {
    messages.ShowMessageBox(text, GetIdeMessageText(caption), icon);
}

}  // namespace

// Gives one line for each listed bit, choosing the text for set or clear. Flags 5 (bits 0 and 2)
// give the set texts of those two and the clear texts of bits 1, 3 and 5. Flags 0 give no text at
// all, not even the heading.
std::u16string DescribeProjectFeatures(std::int64_t flags) {
    if (flags == 0) return {};
    struct FeatureLine {
        int bit;
        const char16_t* set;
        const char16_t* clear;
    };
    // Bit 4 has no line here, so flags 16 yield the heading and five clear texts.
    static const FeatureLine kLines[] = {
        {0, u"    包输出名必须为单名称\r\n", u"    包输出名必须为全名称\r\n"},
        {1, u"    不支持定义类静态成员\r\n", u"    支持定义类静态成员\r\n"},
        {2, u"    不支持变量为参考类型\r\n", u"    支持变量为参考类型\r\n"},
        {3, u"    RGB颜色采用Java存储格式\r\n", u"    RGB颜色采用C++存储格式\r\n"},
        {5, u"    数组数据不为对象型\r\n", u"    数组数据为对象型\r\n"},
    };
    std::u16string text = u"项目支持特性:\r\n";
    for (const FeatureLine& line : kLines) text += (flags >> line.bit) & 1 ? line.set : line.clear;
    return text;
}

CWString& CNewProjectForm::LastLocation() {
    // One text shared by all forms for as long as the program runs; CheckInput passes it on to be
    // updated, and a later form without an open solution starts from it.
    static CWString last;
    return last;
}

// Fills the tree and works out which solution choices are possible. A given target fixes the place
// of the project, so "new solution" is then not offered. types is kept by m_types and read again
// by Decode, so it must outlive the form and keep its order.
CNewProjectForm::CNewProjectForm(const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                                 INewItemHost& host, CQFilter* target)
    : m_types(types), m_host(host), m_target(target) {
    m_tree.Reset(GetIdeMessageText(kMsgNewProjectRoot));
    for (std::size_t i = 0; i < types.size(); ++i) {
        const CProjectTypeEntry& type = *types[i];
        m_tree.AddPath(type.typeRecord->templatePath, MakeValue(i, 0xFFFF), 0);
        // Wizards and templates are placed beside their type: a type at "A/B/Console" gives the
        // folder "A/B/", to which their own names are added.
        const std::u16string folder = CategoryFolderPart(type.typeRecord->templatePath);
        for (std::size_t j = 0; j < type.wizards.size(); ++j)
            m_tree.AddPath((folder + type.wizards[j].record->caption).c_str(), MakeValue(i, j), 0);
        for (std::size_t j = 0; j < type.templates.size(); ++j)
            m_tree.AddPath((folder + type.templates[j]->name.GetText()).c_str(), MakeValue(i, kTemplateBase + j), 0);
    }
    const CQSolution& solution = m_host.Solution();
    if (!IsEmptyText(solution.GetPath()) && !IsEmptyText(solution.GetName())) {
        m_choices.push_back(kIntoOpenSolution);
        const WCHAR* file = solution.GetPath();
        // The pointer difference is the length of the folder part, so C:\work\Main.qsln gives
        // C:\work\.
        location.AssignN(file, GetFileNamePart(file) - file);
    } else {
        location.Assign(LastLocation().GetText());
    }
    if (!m_target) m_choices.push_back(kNewSolution);
    solutionChoice = m_choices.front();
}

std::u16string CNewProjectForm::ChoiceText(int choice) const {
    CWString text;
    if (choice == kIntoOpenSolution)
        FormatIdeMessage(text, kMsgNewProjectIntoSolution, m_host.Solution().GetName());
    else
        text.Assign(GetIdeMessageText(kMsgNewProjectNewSolution));
    return text.GetText();
}

// Undoes MakeValue. An unknown type index leaves type null, which callers must test first; a
// wizard or template index out of range leaves -1 or null, and the value then counts as the plain
// type.
CNewProjectForm::Chosen CNewProjectForm::Decode(std::int64_t value) const {
    const auto word = static_cast<std::int32_t>(value);
    const std::size_t typeIndex = static_cast<std::uint32_t>(word) & 0xFFFF;
    Chosen chosen{typeIndex < m_types.size() ? m_types[typeIndex].get() : nullptr, -1, nullptr};
    // A negative word is the plain type, whose kind is 0xFFFF; it has to be caught before the kind
    // is compared, since 0xFFFF would also pass as a template.
    if (!chosen.type || word < 0) return chosen;
    const std::int64_t kind = (static_cast<std::uint32_t>(word) >> 16) & 0xFFFF;
    // Kinds from 0x4000 up are templates: 0x4003 is template 3. Smaller ones are wizard indexes.
    if (kind >= kTemplateBase) {
        const auto index = static_cast<std::size_t>(kind - kTemplateBase);
        if (index < chosen.type->templates.size()) chosen.wizardTemplate = chosen.type->templates[index].get();
    } else if (static_cast<std::size_t>(kind) < chosen.type->wizards.size()) {
        chosen.wizard = static_cast<int>(kind);
    }
    return chosen;
}

// Turns a tree value into a list entry; values of unknown types and entries without a name are
// skipped, so the list can be shorter than the category.
void CNewProjectForm::AddEntry(std::int64_t value) {
    const Chosen chosen = Decode(value);
    if (!chosen.type) return;
    const CProjectTypeRecord& record = *chosen.type->typeRecord;
    // Starts with the type's component and bitmap, which stay in force unless the wizard has its
    // own id; a template adds a picture file that the window tries before them.
    NEW_PROJECT_ENTRY entry{{}, value, {}, chosen.type->component, record.bitmapId};
    if (chosen.wizardTemplate) {
        entry.name = GetCategoryEntryName(chosen.wizardTemplate->name.GetText());
        if (entry.name.empty()) return;
        if (chosen.wizardTemplate->textForm) entry.name += u" [文本源码]";
        entry.bitmapFile = chosen.wizardTemplate->bitmap.GetText();
    } else if (chosen.wizard >= 0) {
        const CProjectWizardRecord& wizard = *chosen.type->wizards[static_cast<std::size_t>(chosen.wizard)].record;
        entry.name = GetCategoryEntryName(wizard.caption);
        if (WizardBitmapId(wizard) != 0) entry.bitmapId = WizardBitmapId(wizard);
    } else {
        entry.name = GetCategoryEntryName(record.templatePath);
    }
    if (!entry.name.empty()) m_list.push_back(std::move(entry));
}

// Rebuilds the list for a tree item and selects its first entry, or -1 when it is empty. Earlier
// indexes into the list are no longer valid afterwards.
void CNewProjectForm::FillList(std::int64_t item) {
    m_list.clear();
    for (const CCategoryTree::Entry* entry : m_tree.CollectEntries(item)) AddEntry(entry->a);
    selected = m_list.empty() ? -1 : 0;
}

// Joins the description of the template, wizard or type, a line about the type and its library,
// and the feature lines. The last two come from the type even when a wizard or template is chosen.
std::u16string CNewProjectForm::Describe(std::int64_t value) const {
    const Chosen chosen = Decode(value);
    if (!chosen.type) return {};
    const CProjectTypeRecord& record = *chosen.type->typeRecord;
    const WCHAR* description = record.description;
    if (chosen.wizardTemplate)
        description = chosen.wizardTemplate->description.GetText();
    else if (chosen.wizard >= 0)
        description = WizardDescription(*chosen.type->wizards[static_cast<std::size_t>(chosen.wizard)].record);
    std::u16string text(description ? description : u"");
    text += u"\r\n";
    CWString line;
    const WCHAR* library = chosen.type->libraryRecord ? chosen.type->libraryRecord->name : kEmptyText;
    text += FormatIdeMessage(line, kMsgNewProjectTypeLine, library, record.projectTypeId, record.documentKinds);
    return text + DescribeProjectFeatures(record.targetTraits);
}

// Checks the fields in turn and stops at the first refusal. focus is set before each group of
// checks, so a plain return false already names the right field; after success it still holds
// Location, and Create resets it.
bool CNewProjectForm::CheckInput(CQFilter*& target, NewProjectField& focus) {
    CAppMessages& messages = m_host.Messages();
    CQSolution& solution = m_host.Solution();
    target = m_target ? m_target : &solution.Root();
    focus = NewProjectField::ProjectName;
    // A project cannot be put inside another project; this refusal shows no box.
    if (target->GetOwningProject()) return false;
    if (target->IsInModuleFolder()) {
        messages.ShowErrorBox(kMsgNewItemInModuleFolder, target->GetName());
        return false;
    }
    const WCHAR* name = projectName.GetText();
    if (IsEmptyText(name)) {
        messages.ShowErrorBox(kMsgNewItemNoName);
        return false;
    }
    if (!IsValidName(name)) {
        messages.ShowErrorBox(kMsgNodeBadName, name);
        return false;
    }
    // The name must be free among the target's children of any kind and among the projects found
    // from the solution's root.
    if (target->HasChildNamed(name, nullptr) || solution.Root().FindChildByName(name, CQFilter::kKindProject, nullptr)) {
        messages.ShowErrorBox(kMsgRenameNameUsed, name);
        return false;
    }
    focus = NewProjectField::List;
    // The index comes from the list control, where -1 means no selection; Create later uses it
    // without a further check.
    if (selected < 0 || selected >= static_cast<int>(m_list.size())) {
        messages.ShowErrorBox(kMsgNewItemNoEntry);
        return false;
    }
    focus = NewProjectField::Location;
    CWString folder;
    if (!CheckNewItemLocation(messages, location.GetText(), m_host.GetProgramFolder(), LastLocation(), folder))
        return false;
    // Keeps the absolute form with its final backslash, so that MakeSolution and Create can append
    // names directly.
    location.Assign(folder.GetText());
    // A new solution needs a valid name of its own; otherwise there must be an open solution with
    // both path and name to take the project.
    if (solutionChoice == kNewSolution && !m_target) {
        focus = NewProjectField::SolutionName;
        if (IsEmptyText(solutionName.GetText())) {
            messages.ShowErrorBox(kMsgNewItemNoName);
            return false;
        }
        if (!IsValidName(solutionName.GetText())) {
            messages.ShowErrorBox(kMsgNodeBadName, solutionName.GetText());
            return false;
        }
    } else if (IsEmptyText(solution.GetPath()) || IsEmptyText(solution.GetName())) {
        focus = NewProjectField::SolutionChoice;
        messages.ShowErrorBox(kMsgNewItemNoSolution);
        return false;
    }
    focus = NewProjectField::Location;
    // Comes last, so that no folder is created for input that another check would refuse.
    return EnsureNewItemFolder(messages, location.GetText());
}

bool CNewProjectForm::MakeSolution(NewProjectField& focus) {
    focus = NewProjectField::SolutionName;
    CWString file(location.GetText());
    file.Append(solutionName.GetText());
    file.Append(u".qsln");
    // Asked before closing, so declining to replace the file leaves the open solution as it is.
    if (!m_host.Messages().ConfirmReplaceFile(file.GetText())) return false;
    if (!m_host.CloseSolution()) return false;
    m_host.RequestSolutionRefresh(kRefreshFromScratch);
    return m_host.Solution().CreateWithMessage(solutionName.GetText(), file.GetText(), false);
}

// Returns the new project, or null with the field to correct in focus, which may itself be null.
// The single-pass loop lets every break reach the common end, where the focus is reported.
CQProject* CNewProjectForm::Create(NewProjectField* focus) {
    NewProjectField field = NewProjectField::None;
    CQProject* project = nullptr;
    CQFilter* target = nullptr;
    const bool newSolution = solutionChoice == kNewSolution && !m_target;
    CAppMessages& messages = m_host.Messages();
    do {
        if (!CheckInput(target, field)) break;
        if (newSolution && !MakeSolution(field)) break;
        field = NewProjectField::Location;
        CWString folder(location.GetText());
        folder.Append(projectName.GetText());
        if (PathExists(folder.GetText()) && !messages.AskYesNoDefaultNo(kMsgNewProjectAskUseFolder, folder.GetText()))
            break;
        if (!CreateFolderTree(folder.GetText())) {
            messages.ShowErrorBox(kMsgPkgCannotCreateFolder, folder.GetText());
            break;
        }
        CWString file(folder.GetText());
        file.AppendBackslash();
        file.Append(projectName.GetText());
        file.Append(u".qprj");
        // Tested before the question about replacing, so that the file of a project already in the
        // solution is never offered for replacement.
        if (m_host.Solution().Root().FindProjectByFile(file.GetText(), false)) {
            messages.ShowErrorBox(kMsgRenameFileUsed, file.GetText());
            break;
        }
        if (!messages.ConfirmReplaceFile(file.GetText())) break;
        const Chosen chosen = Decode(m_list[static_cast<std::size_t>(selected)].value);
        project = chosen.wizardTemplate ? CreateFromTemplate(*target, *chosen.wizardTemplate, folder.GetText(), file.GetText())
                                        : CreateOfType(*target, chosen, file.GetText());
        if (!project) break;
        // From here on the project exists; a wizard's error only shows a warning and does not turn
        // the result into a failure.
        field = NewProjectField::None;
        if (chosen.wizard >= 0) RunWizard(*project, chosen);
        CQSolution& solution = m_host.Solution();
        solution.SetModified(true);
        m_host.RequestSolutionRefresh(kRefreshModified);
        if (newSolution && !IsEmptyText(solution.GetPath())) m_host.AddRecentSolution(solution.GetPath());
        solution.SetActiveProject(project);
    } while (false);
    if (focus) *focus = field;
    return project;
}

// Copies the template's folder over the new one, gives the copied project file its new name and
// adds it to the solution. A failure returns null after a box; files already copied stay in the
// folder.
CQProject* CNewProjectForm::CreateFromTemplate(CQFilter& target, const CProjectWizardTemplate& source,
                                               const WCHAR* folder, const WCHAR* file) {
    CAppMessages& messages = m_host.Messages();
    CWString sourceFolder(source.projectFolder.GetText());
    sourceFolder.AppendBackslash();
    CWString targetFolder(folder);
    targetFolder.AppendBackslash();
    if (!CopyFolder(sourceFolder.GetText(), targetFolder.GetText(), u"*.*", kCopyOverwrite)) {
        messages.ShowErrorBox(kMsgNewProjectTemplateCopy, projectName.GetText(), folder);
        return nullptr;
    }
    // A template's project file must be called wizard.qprj; under any other name the move below
    // finds nothing to rename.
    CWString copied(targetFolder.GetText());
    copied.Append(u"wizard.qprj");
    if (PathExists(file)) RemoveFileEntry(ToOsPath(file));
    if (!MoveWithoutReplacing(ToOsPath(copied.GetText()), ToOsPath(file))) {
        messages.ShowErrorBox(kMsgRenameFileMoveFailed, copied.GetText(), file);
        return nullptr;
    }
    CWString error;
    CQProject* project = m_host.Solution().AddExistingProject(&target, file, &error);
    if (!project) {
        // An error text from the solution is shown as it is; the general message only stands in
        // when there is none.
        if (error.IsEmpty())
            messages.ShowErrorBox(kMsgTemplateProjectNotAdded, file);
        else
            ShowTextBox(messages, error.GetText(), kMsgCaptionError, wxICON_ERROR);
        return nullptr;
    }
    // The project can be added and still come with a text, which is then only a warning.
    if (!error.IsEmpty()) messages.ShowWarningBox(kMsgNewProjectAddedWithText, error.GetText());
    // The project was loaded from the template's file, so the typed name has to be set on it.
    project->SetName(projectName.GetText());
    OpenFirstDocument(*project, source.fileToOpen.GetText());
    return project;
}

// Opens the document the template names, or the first one collected if the name is empty or
// matches none; a project without collected documents opens nothing.
void CNewProjectForm::OpenFirstDocument(CQProject& project, const WCHAR* fileToOpen) {
    std::vector<std::u16string> paths;
    project.CollectDocFiles([&paths](const WCHAR* path) { paths.emplace_back(path); }, m_host.GetPluginsFolder());
    if (paths.empty()) return;
    const std::u16string* chosen = &paths.front();
    if (!IsEmptyText(fileToOpen)) {
        // The leading backslash makes the match start at a whole file name: "main.q" finds
        // C:\work\App\main.q but not C:\work\App\domain.q.
        const std::u16string suffix = std::u16string(u"\\") + fileToOpen;
        for (const std::u16string& path : paths)
            if (path.size() >= suffix.size() && EndsWithNoCase(path.c_str(), suffix.c_str())) {
                chosen = &path;
                break;
            }
    }
    m_host.OpenDocument(&project, chosen->c_str());
}

CQProject* CNewProjectForm::CreateOfType(CQFilter& target, const Chosen& chosen, const WCHAR* file) {
    CQProject* project = target.AddNewProject(&m_host.Solution(), chosen.type, projectName.GetText(), file);
    if (!project) {
        m_host.Messages().ShowErrorBox(kMsgNewProjectNotCreated, projectName.GetText(), file);
        return nullptr;
    }
    AddBasicModules(*project);
    return project;
}

// Adds the basic modules found in the classlib folder of the project's type. Without a host, a
// plug-in folder or such files it returns quietly, and a failure here leaves the project in place.
void CNewProjectForm::AddBasicModules(CQProject& project) {
    CWString classLib;
    ISolutionHost* host = GetSolutionHost();
    if (!host || !host->GetTypePluginFolder(*project.GetTypeEntry(), classLib)) return;
    classLib.Append(u"classlib\\");
    CMTextArray files;
    if (FindBasicModuleFiles(classLib.GetText(), files) == 0) return;
    bool existed = true;
    CQFilter* folder = project.FindOrCreatePath(kModuleFolderPath, &existed);
    if (!folder) {
        m_host.Messages().ShowWarningBox(kMsgNewProjectModuleFolder, kModuleFolderPath);
        return;
    }
    // Only a folder made just now is expanded; one that was there keeps its state.
    if (!existed) folder->SetCollapsed(false);
    CWString errors;
    // Errors are gathered over all modules and shown in one box, so one bad module does not stop
    // the rest.
    for (std::int64_t i = 0; i < files.GetCount(); ++i) CQFilter::AddModule(folder, files.GetAt(i), nullptr, nullptr, &errors);
    if (!errors.IsEmpty()) ShowTextBox(m_host.Messages(), errors.GetText(), kMsgCaptionWarning, wxICON_WARNING);
}

void CNewProjectForm::RunWizard(CQProject& project, const Chosen& chosen) {
    const CProjectWizardEntry& wizard = chosen.type->wizards[static_cast<std::size_t>(chosen.wizard)];
    std::int64_t count = 0;
    const CProjectWizardRecord* records = wizard.manager->GetWizards(&count);
    // The wizard's index is its distance from the start of the manager's array, so record must
    // point into the array that GetWizards returns; -1 is passed when there is no array.
    const std::int64_t index = records ? wizard.record - records : -1;
    CProjectWizardCallBack callback(project);
    const WCHAR* error = wizard.manager->RunWizard(wizard.record, index, m_host.GetDialogOwner(), &callback);
    if (!IsEmptyText(error)) m_host.Messages().ShowWarningBox(kMsgNewProjectWizardError, project.GetName(), error);
    bool opened = false;
    for (std::int64_t i = 0; i < callback.FilesToOpen().GetCount(); ++i)
        opened = m_host.OpenDocument(&project, callback.FilesToOpen().GetAt(i)) || opened;
    if (opened) m_host.NotifyWizardFilesOpened();
}
