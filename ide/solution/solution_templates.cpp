// Projects added from files: an existing project file, and a series of projects made from one template
// project file, each with the template's documents, the given modules and the settings a callback chose.
#include "base/file_name_parts.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/program_documents.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"

namespace {

// The paths of the project's entries that its type compiles: its own entries first, then each child's.
void CollectCompiledPaths(const CQProject& project, CMTextArray& out) {
    const CProjectTypeEntry* type = project.GetTypeEntry();
    // Without a known type nothing counts as compiled, and out stays as it was.
    if (!type) return;
    std::vector<CQDocFile*> entries;
    project.CollectDocFileEntries(entries);
    for (const CQDocFile* entry : entries) {
        const WCHAR* dot = FindFileExt(entry->GetPath());
        // The pointer is tested before the step past the dot, so an entry without an extension is
        // left out; "main.src" is looked up as "src".
        if (entry->Settings().needCompile && dot && IsDocumentKindOfType(type->typeRecord, dot + 1))
            out.Add(entry->GetPath());
    }
}

// The template file's path without its extension.
CWString MakeTemplateStem(const WCHAR* templateFile) {
    CWString stem;
    const WCHAR* dot = FindFileExt(templateFile);
    if (dot)
        stem.AssignN(templateFile, dot - templateFile);
    else
        stem.Assign(templateFile);
    return stem;
}

}  // namespace

CQProject* CQSolution::AddExistingProject(CQFilter* parent, const WCHAR* file, CWString* error) {
    // The unique_ptr keeps the project until loading has succeeded, so a failure destroys it and
    // leaves the tree untouched. Knowing its parent does not make it a child: only AppendChild
    // does, after the release. parent must not be null.
    auto project = std::make_unique<CQProject>(this, parent);
    ISolutionHost* host = GetSolutionHost();
    if (host) host->BeginWait(kEmptyText);
    const bool loaded = project->LoadFromFile(file, nullptr, error);
    if (host) host->EndWait();
    if (!loaded) return nullptr;
    CQProject* added = project.release();
    parent->AppendChild(added);
    return added;
}

bool CQSolution::AddProjectsFromTemplate(const WCHAR* templateFile, const WCHAR* requiredTypeId,
                                         ProjectSettingsCallback callback, INT_PTR callbackData,
                                         const CMTextArray* moduleFiles, CMTextArray& docPaths,
                                         CWString* error) {
    // Emptied up front, so that each early return below leaves no paths behind.
    docPaths.RemoveAll();
    if (error) error->Free();
    // This project never joins the tree. It is changed and saved once per suffix, and
    // AddExistingProject then reads each file back as a project of its own.
    CQProject temp(this, nullptr);
    // Kept apart so that the line naming the template comes before the details of the failure.
    CWString loadError;
    if (!temp.LoadFromFile(templateFile, nullptr, &loadError)) {
        AppendIdeMessageLine(error, kMsgTemplateUnreadable, templateFile);
        if (error) error->Append(loadError.GetText());
        return false;
    }
    const CProjectTypeEntry* type = temp.GetTypeEntry();
    const WCHAR* typeId = type && type->typeRecord ? type->typeRecord->projectTypeId : kEmptyText;
    if (!IsNewerOrSameVersionName(typeId, requiredTypeId)) {
        AppendIdeMessageLine(error, kMsgTemplateWrongType, templateFile, typeId,
                             requiredTypeId ? requiredTypeId : kEmptyText);
        return false;
    }
    CQFilter* moduleFolder = temp.FindOrCreatePath(kModuleFolderPath, nullptr);
    // Without a module folder the modules go directly under the project.
    if (!moduleFolder) moduleFolder = &temp;
    for (std::int64_t i = 0; moduleFiles && i < moduleFiles->GetCount(); ++i)
        if (!CQFilter::AddModule(moduleFolder, moduleFiles->GetAt(i), nullptr, nullptr, error)) return false;
    moduleFolder->SetCollapsed(false);
    // Taken after the modules are in and before the series starts, so the paths describe the
    // template once and not each project made from it.
    CollectCompiledPaths(temp, docPaths);

    CUniqueTextPropertyTable settings;
    // The callback edits temp's settings in place. This copy restores them after each round, so
    // that one project's choices do not carry over to the next.
    settings.GetStore()->CopyFrom(*temp.Settings().GetStore());
    const CWString templateName(temp.GetName());
    const CWString stem = MakeTemplateStem(templateFile);
    bool allAdded = true;
    for (std::int64_t i = 0;; ++i) {
        const WCHAR* suffix = callback ? callback(i, &temp.Settings(), callbackData) : nullptr;
        // The first empty suffix ends the series. Without a callback no project is made, yet the
        // result is true and docPaths is filled.
        if (IsEmptyText(suffix)) break;
        CWString name(templateName.GetText());
        name.Append(suffix);
        CWString file(stem.GetText());
        // With template "C:\t\base.qprj", project name "Base" and suffix "_1", the project
        // "Base_1" goes to "C:\t\base_1.qprj".
        file.Append(suffix);
        file.Append(u".qprj");
        temp.SetName(name.GetText());
        CWString addError;
        // A file that could not be saved is not added. Either failure makes the result false, but
        // the series goes on, and projects already added stay.
        if (!temp.SaveToFile(file.GetText(), nullptr, &addError) ||
            !AddExistingProject(&m_root, file.GetText(), &addError)) {
            if (addError.IsEmpty())
                AppendIdeMessageLine(error, kMsgTemplateProjectNotAdded, file.GetText());
            else if (error)
                error->Append(addError.GetText());
            allAdded = false;
        }
        temp.Settings().GetStore()->CopyFrom(*settings.GetStore());
    }
    return allAdded;
}
