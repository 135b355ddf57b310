// CIdeHelp: the IDE's side of the library manual's catalogue and the help pages: it builds the
// catalogue from the bound project types, keeps the tree's images, opens the help page document and
// shows the help of an element there, and answers the help pages' requests from the application.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ide/docs/doc_tree_images.h"
#include "ide/docs/help_site/help_site_form.h"
#include "ide/docs/help_page_wnd.h"
#include "ide/docs/lib_manual_dialog.h"
#include "ide/docs/library_catalogue.h"
#include "ide/packages/package_install.h"
#include "ide/shell/element_help.h"
#include "ide/shell/library_manual_service.h"
#include "ide/shell/quarr_dev_host.h"

class CAppDocuments;
class CAppMessages;
class CHelpPageDummyDoc;
class CIdeSampleSearch;
class IModuleChangesHost;
class CScratchSurface;
class wxImageList;

class CIdeHelp : public ICatalogueHost,
                 public IHelpPageHost,
                 public IElementHelp,
                 public ILibManualHost,
                 public ILibraryManualService,
                 public ILibraryManualHook,
                 public IHelpSiteHost {
public:
    CIdeHelp(CQuarrDevHost& host, CAppDocuments& documents, CAppMessages& messages, CScratchSurface& scratch,
             const std::string& dataFolder);
    ~CIdeHelp();

    CLibManualCatalogue& Catalogue() { return m_catalogue; }
    // The manual's pane (null until the main window hosts it) and what it needs of the main window. The
    // main window makes the pane when it is first shown; the maker makes it (and sets it here) earlier
    // when a look-up needs the manual or its catalogue first. The plug-ins' manual service is offered
    // while a manual is or can be made.
    void SetManual(CLibManualDialog* manual);
    void SetManualMaker(std::function<void()> makeManual);
    CLibManualDialog* GetManual() const { return m_manual; }
    void SetFrameServices(std::function<void()> showManualPane, std::function<void()> openHelpManual,
                          IModuleChangesHost* moduleChanges);
    // The tree's images (16 × 16).
    wxImageList* GetImageList() const { return m_images.GetImageList(); }

    // Shows the element of the document with that key of the library in the open help page, opening one
    // when none is and openAllowed; the project defaults to the page's, else the active one.
    bool ShowElementHelp(CQFilter* project, const CLoadedLibraryInfo* library, std::int64_t docKey,
                         std::int64_t elementId, bool openAllowed) override;
    // A new help page document in a page of the main window; null when none could be made.
    CHelpPageDummyDoc* OpenHelpPage();
    // Closes every help page; the module views forget their histories.
    void CloseHelpPages() override;

    // IElementHelp (the plug-in owner's slot 34)
    bool ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                           std::int64_t elementId, bool testOnly) override;

    // ICatalogueHost
    std::int64_t GetProjectTypeCount() override;
    const CProjectTypeRecord* GetProjectType(std::int64_t index) override;
    bool GetProjectTypePluginFolder(std::int64_t index, CWString& folder) override;
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override;
    void NotifyClassLibraryRefresh() override { m_host.NotifyLibraryManualRebuild(); }
    IStateBar* GetStateBar() override;

    // IHelpPageHost
    void SetStateText(const WCHAR* text) override { m_host.SetStateText(text); }
    CQFilter* GetActiveProject() override;
    bool IsProjectInSolution(const CQFilter* project) override;
    bool SolutionHasProject() override { return GetActiveProject() != nullptr; }
    bool OpenSourceAt(CQFilter* project, const WCHAR* path, std::int64_t elementId) override;
    void ShowErrorText(const WCHAR* text) override;
    void SelectLinkTarget(const CLoadedLibraryInfo* library, const CDocLinkTarget& target) override;
    void OpenHelpManual() override;
    void AddModuleToActiveProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex) override;
    bool SearchSamples(const CProjectTypeRecord* type, const WCHAR* name, CWString& message) override;
    bool OpenUrl(const WCHAR* link) override;
    wxDC* GetScratchDC(std::int32_t width, std::int32_t height) override;

    // ILibManualHost (SetStateText, GetActiveProject, OpenSourceAt, ShowErrorText and OpenHelpManual
    // serve both)
    bool ShowFileInExplorer(const WCHAR* path) override;
    void AddModuleToProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex, CQFilter* project) override;
    void SearchRelatedSamples(const CLoadedLibraryInfo& library, const WCHAR* name) override;
    bool CanMakeHtmlHelpDoc() override { return true; }
    void MakeHtmlHelpDoc(const CLoadedLibraryInfo& library, std::int64_t moduleIndex) override {
        ShowHelpSiteDialog(&library, moduleIndex);
    }
    CInputMethodComparator* GetInputMethodComparator() override;
    void ShowManualPane() override;
    wxBitmap LoadResourceBitmap(int number) override;

    // ILibraryManualService (the plug-in owner's slots 20 and 40)
    bool IsFileInBasicModule(const WCHAR* path) override;
    bool SearchLibrary(const WCHAR* text, const WCHAR* projectTypeId) override;

    // ILibraryManualHook (after a package installation): the catalogue again, then the new module.
    void ReloadLibraries() override;
    void ShowModuleFile(const WCHAR* path, const WCHAR* projectIdentifier) override;

    // The help site generator's dialog, modal, for the library (null: the manual's first) and its module
    // (-1: every module).
    void ShowHelpSiteDialog(const CLoadedLibraryInfo* library, std::int64_t moduleIndex);
    // IHelpSiteHost
    void ShowErrorBox(const WCHAR* text) override { ShowErrorText(text); }
    bool ShowFolder(const WCHAR* path) override { return ShowFileInExplorer(path); }

private:
    class CHostStateBar;
    CHelpPageWnd* FindHelpView() const;
    // The manual, made first when it has not been; null when it cannot be made.
    CLibManualDialog* ProvideManual();
    void OfferManualService();

    CQuarrDevHost& m_host;
    CAppDocuments& m_documents;
    CAppMessages& m_messages;
    CScratchSurface& m_scratch;
    std::string m_dataFolder;
    std::unique_ptr<CHostStateBar> m_stateBar;
    CDocTreeImages m_images;
    std::unique_ptr<CIdeSampleSearch> m_samples;
    CLibManualCatalogue m_catalogue{*this, m_images};
    CLibManualDialog* m_manual = nullptr;
    std::function<void()> m_makeManual;
    std::function<void()> m_showManualPane;
    std::function<void()> m_openHelpManual;
    IModuleChangesHost* m_moduleChanges = nullptr;
};
