// The document tools' commands over their dialogs.
#include "ide/doctools/doc_tools.h"

#include <wx/utils.h>

#include <algorithm>
#include <string>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "ide/build/project_builder.h"
#include "ide/doctools/ai_export_dialog.h"
#include "ide/doctools/ai_export_form.h"
#include "ide/doctools/ai_export_library.h"
#include "ide/doctools/component_programs_dialog.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/folder_conversion.h"
#include "ide/doctools/folder_conversion_dialog.h"
#include "ide/doctools/folder_conversion_form.h"
#include "ide/doctools/format_conversion.h"
#include "ide/doctools/format_conversion_dialog.h"
#include "ide/doctools/format_conversion_form.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "ui/file_dialogs.h"

// Connects the document-tool commands to their dialogs and to the functions that do the work. The
// conversion and AI export commands build a form on the stack, show a dialog over it and go on
// only after OK. The component-program commands pass this object along as their user interface,
// which offers them RunChooser, AskTargetFile and the builder. The AI export only starts a build
// here; the library itself is written in the callback that the constructor gives the builder and
// the destructor takes back.
CDocTools::CDocTools(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder)
    : m_context{host, messages}, m_builder(builder) {
    m_builder.SetAnalysisExport(
        [this](const WCHAR* source, const WCHAR* destination, bool split, CSourceFileInfoList& list) {
            wxBusyCursor wait;
            ExportClassLibraryForAI(m_context, source, destination, split, list);
        });
}

// The callback holds a pointer to this object, so it must be gone before the object is. The
// builder is kept by reference and must still exist at this point.
CDocTools::~CDocTools() { m_builder.SetAnalysisExport(nullptr); }

bool CDocTools::HasProject() const { return m_context.host.Solution().GetActiveProject() != nullptr; }

bool CDocTools::MakeComponentProgram(CComQDocument& document) {
    // The leading :: picks the free function; without it the name would find this method, which
    // takes one argument.
    return ::MakeComponentProgram(m_context, *this, document);
}

void CDocTools::MakeProjectComponentPrograms() {
    if (CQProject* project = m_context.host.Solution().GetActiveProject())
        MakeComponentPrograms(m_context, *this, *project, true);
}

void CDocTools::ChooseAndMakeComponentPrograms(const std::vector<CComQDocument*>& documents,
                                               CQFilter* project) {
    ::ChooseAndMakeComponentPrograms(m_context, *this, documents, project);
}

void CDocTools::ConvertProjectProgramFormat() {
    CQProject* project = m_context.host.Solution().GetActiveProject();
    if (!project) return;
    std::vector<CComQDocument*> all, kept;
    project->CollectProgramDocuments(all, false, nullptr);
    // Leaves out documents that have no path yet, as there is no file to convert, and those in the
    // plug-ins folder.
    for (CComQDocument* document : all)
        if (!document->path.IsEmpty() && !m_context.host.IsInPluginsFolder(document->path.GetText()))
            kept.push_back(document);
    ConvertProgramFilesFormat(kept);
}

void CDocTools::ConvertProgramFilesFormat(const std::vector<CComQDocument*>& documents) {
    std::vector<std::u16string> paths;
    for (CComQDocument* document : documents) paths.emplace_back(document->path.GetText());
    // Compares by character code, so capitals come before small letters: "B" sorts before "a".
    std::stable_sort(paths.begin(), paths.end());
    CMTextArray files;
    for (const std::u16string& path : paths) files.Add(path.c_str());
    RunProgramFormatConversion(&files);
}

void CDocTools::RunProgramFormatConversion(const CMTextArray* files) {
    CMTextArray none;
    CFormatConversionForm form(m_context.messages, files ? *files : none, 0);
    CConvertPrgDocFormatDialog dialog(m_parent, form);
    // OK with an empty result list ends here too, so the conversion runs with at least one file.
    if (dialog.ShowModal() != wxID_OK || form.GetResult().GetCount() == 0) return;
    ConvertProgramFiles(m_context, form.GetResult(), form.GetMethod(),
                        CFormatConversionForm::RememberedFolder().GetText());
}

void CDocTools::BatchConvertDocumentFormat() {
    CFolderConversionForm form(m_context.messages);
    CQuarrDocConvertDialog dialog(m_parent, form);
    if (dialog.ShowModal() != wxID_OK) return;
    ::BatchConvertDocumentFormat(m_context, dialog.GetRequest());
}

void CDocTools::ExportForAI() {
    CAIExportForm form(m_context);
    COutAILibDialog dialog(m_parent, form);
    if (dialog.ShowModal() != wxID_OK) return;
    m_builder.StartAIAnalysisBuild(form.GetSource().GetText(), form.GetDestination().GetText(),
                                   form.GetSplit());
}

bool CDocTools::RunChooser(CComponentProgramsForm& form) {
    CMakePrgComDocDialog dialog(m_parent, form);
    return dialog.ShowModal() == wxID_OK;
}

// Splits the default path for the file dialog: "C:\out\all.x" gives the folder of the file and the
// name "all.x". The path argument is written only after a choice and keeps its text on a cancel.
bool CDocTools::AskTargetFile(const WCHAR* defaultPath, CWString& path) {
    CWString folder;
    ExtractFolderPath(defaultPath, folder);
    FileDialogRequest request;
    request.filter = GetIdeMessageText(kMsgCompFilter);
    request.initialFolder = folder.GetText();
    request.initialName = GetFileNamePart(defaultPath);
    request.save = true;
    std::vector<std::u16string> paths;
    if (!ChooseFiles(m_parent, request, paths) || paths.empty()) return false;
    path.Assign(paths[0].c_str());
    return true;
}
