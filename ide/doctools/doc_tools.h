// CDocTools: the document tools as the IDE's commands reach them: component programs of a document, a
// project or chosen documents, program-format conversion of a list, a project or chosen documents,
// folder conversion, and the AI knowledge-base export. It shows the tools' dialogs over the main
// window and lives as long as the main window's command hosts.
#pragma once

#include <vector>

#include "base/text_array.h"
#include "ide/doctools/component_program_commands.h"
#include "ide/doctools/doc_tools_context.h"

class CAppMessages;
class CComQDocument;
class CProjectBuilder;
class CQFilter;
class CQuarrDevHost;
class wxWindow;

class CDocTools : public IComponentProgramsUi {
public:
    // Registers the class-library export that ends the AI export's builds.
    CDocTools(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder);
    ~CDocTools();
    CDocTools(const CDocTools&) = delete;
    CDocTools& operator=(const CDocTools&) = delete;
    // The owner of the tools' dialogs (the main window; null: the dialogs choose their own).
    void SetParent(wxWindow* parent) { m_parent = parent; }

    // The project commands work on the active project (the first one when none is active).
    bool HasProject() const;
    bool MakeComponentProgram(CComQDocument& document);
    void MakeProjectComponentPrograms();
    void ChooseAndMakeComponentPrograms(const std::vector<CComQDocument*>& documents, CQFilter* project);
    void ConvertProjectProgramFormat();
    // The documents' paths in ordinal order (equal paths stay), then the conversion dialog over them.
    void ConvertProgramFilesFormat(const std::vector<CComQDocument*>& documents);
    // The conversion dialog over the files (none: an empty list), then the conversion.
    void RunProgramFormatConversion(const CMTextArray* files);
    void BatchConvertDocumentFormat();
    void ExportForAI();

    // IComponentProgramsUi
    bool RunChooser(CComponentProgramsForm& form) override;
    bool AskTargetFile(const WCHAR* defaultPath, CWString& path) override;
    CProjectBuilder* GetBuilder() override { return &m_builder; }

private:
    CDocToolsContext m_context;
    CProjectBuilder& m_builder;
    wxWindow* m_parent = nullptr;
};
