// CIdeStructureViewer: the IDE's side of the program-structure viewer: what to show for a solution-tree
// document, a project or the active page, the project's document list, the viewer's title, and the
// viewer's requests (documents by key, the editor, the status bar, images, settings).
#pragma once

#include <cstdint>
#include <string>

#include "ide/docs/doc_tree_images.h"
#include "ide/docs/structure_viewer/prg_struct_view_dialog.h"
#include "ide/shell/program_structure.h"
#include "ui/display_scale.h"

class CAppDocuments;
class CAppMessages;
class CIdeHelp;
class CQDocFile;
class CQProject;
class CQuarrDevHost;
class CScratchSurface;

class CIdeStructureViewer : public IPrgStructViewHost, public IProgramStructure, private IDpiScaleHost {
public:
    // Registers itself as the program's viewer (SetProgramStructure) until it is destroyed.
    CIdeStructureViewer(CQuarrDevHost& host, CAppDocuments& documents, CAppMessages& messages,
                        CScratchSurface& scratch, CIdeHelp* help, const std::string& dataFolder);
    ~CIdeStructureViewer();

    // For a document entry (its project), a project, or else the active page's document or the
    // solution's active project: with testOnly whether the viewer can be shown, else shows it modally.
    // False while a viewer is open, and (with a warning unless testOnly) when there is nothing to show.
    bool ShowProgramStructure(CQDocFile* entry, CQProject* project, bool testOnly) override;
    // The document with that key in the editor, in the project's context, at the element (0: the
    // document alone); false when the key is 0 or unknown, or when opening fails.
    bool GotoComDocument(CQFilter* project, std::int64_t docKey, std::int64_t elementId) override;

    CComQDocument* FindDocumentById(std::int64_t key) override;
    IStateBar* GetStateBar() override;
    void OpenHelpManual() override;
    void ShowErrorText(const WCHAR* text) override;
    bool OpenUrl(const WCHAR* link) override;
    wxDC* GetScratchDC(std::int32_t width, std::int32_t height) override;
    IDpiScaleHost* GetScaleHost() override;
    const CQDGlobalSetting& GetOptions() override;
    const WCHAR* GetDocFolder() override;
    ICatalogueImages& GetTreeImages() override { return m_images; }
    wxImageList* GetTreeImageList() override { return m_images.GetImageList(); }
    wxIcon GetViewerIcon() override;
    wxCursor GetDividerCursor() override;

private:
    double GetDpiScale() override;

    CQuarrDevHost& m_host;
    CAppDocuments& m_documents;
    CAppMessages& m_messages;
    CScratchSurface& m_scratch;
    CIdeHelp* m_help;
    std::string m_dataFolder;
    CDocTreeImages m_images;
};
