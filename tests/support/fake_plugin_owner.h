// A plug-in owner for a plug-in component's tests: the installation root, the instance number, the
// libraries it lists and finds by identifier, the DPI scale, the main window and the tool-bar combo
// choice are the test's; every other service answers nothing.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "model/com_object.h"
#include "plugin_api/owner_interfaces.h"

// Answers the owner's calls from public fields that a test sets directly, so a component can run
// without the IDE around it. The lookups read those fields at each call, so a test may change them
// between calls. State texts flow the other way: SetStateText collects them for the test to
// inspect. The remaining overrides are stubs that keep nothing and return a fixed null, zero or
// -1, apart from SaveModifiedDocuments, which reports success.
class CFakePluginOwner : public IComPluginOwner {
public:
    std::u16string installRoot;
    int instanceNumber = 0;
    // Borrowed pointers: nothing here deletes them, so the test must keep each library alive while
    // the component may ask for it. This list serves GetPluginCount and GetPluginAt; a library
    // that must also be found by identifier needs its own entry in byId.
    std::vector<CComObject*> libraries;
    std::map<std::u16string, CComObject*> byId;
    double dpiScale = 1.0;
    wxWindow* mainWindow = nullptr;
    int comboSelection = -1;
    std::vector<std::u16string> stateTexts;

    // A null identifier is replaced before the search, because a std::u16string key cannot be
    // built from a null pointer.
    CComObject* FindPluginById(const WCHAR* libraryId) override {
        const auto found = byId.find(libraryId ? libraryId : u"");
        return found == byId.end() ? nullptr : found->second;
    }
    std::int64_t GetPluginCount() override { return static_cast<std::int64_t>(libraries.size()); }
    // The index is not checked: it must lie between 0 and GetPluginCount() - 1.
    CComObject* GetPluginAt(std::int64_t index) override { return libraries[index]; }
    int GetInstanceNumber() override { return instanceNumber; }
    const WCHAR* GetIdePath(int kind, WCHAR* buffer, CComObject*) override {
        // Keeps at most kIdePathUnits - 1 units, so that the terminator still fits a buffer of
        // kIdePathUnits; a longer root is cut silently.
        const std::u16string path = kind == kPathInstallRoot ? installRoot.substr(0, kIdePathUnits - 1) : u"";
        std::copy(path.begin(), path.end(), buffer);
        // std::copy adds no terminator: a three-unit path fills indexes 0 to 2 and the zero goes
        // to index 3.
        buffer[path.size()] = 0;
        return buffer;
    }

    IComInterfaceBase* QueryInterfaceById(const CComTypeId*) override { return nullptr; }
    // Stores its own copy, so the caller's buffer may go away. A null text is recorded too, which
    // keeps one entry per call.
    void SetStateText(const WCHAR* text) override { stateTexts.emplace_back(text ? text : u""); }
    std::int64_t GetStateText(CWString&) override { return 0; }
    BOOL BeginProgress(const WCHAR*, std::uint32_t, BOOL) override { return 0; }
    void SetProgress(int) override {}
    void EndProgress() override {}
    // Marks are not kept, and the four mark calls agree on that: adding and finding give -1 and
    // the count stays 0, so GetSolutionMarkAt has no valid index to serve.
    std::int64_t AddSolutionMark(const CSolutionMarkRecord*) override { return -1; }
    BOOL RemoveSolutionMark(const WCHAR*, std::int32_t) override { return 0; }
    std::int64_t FindSolutionMark(const WCHAR*, std::int32_t) override { return -1; }
    std::int64_t GetSolutionMarkCount() override { return 0; }
    void GetSolutionMarkAt(std::int64_t, CSolutionMarkRecord*) override {}
    BOOL IsInPluginsFolder(const WCHAR*) override { return 0; }
    // Writes none of its outputs, so the caller's variables keep what they held before the call.
    void GetHostVersion(int*, int*, int*, const WCHAR**) override {}
    double GetDpiScale() override { return dpiScale; }
    BOOL OpenDocument(const WCHAR*, int, BOOL) override { return 0; }
    int GetToolbarComboSelection(CComObject*, std::int64_t) override { return comboSelection; }
    void ActivateOutputTab(int, BOOL) override {}
    // Reports success, so code that stops when saving fails can go on.
    BOOL SaveModifiedDocuments(BOOL) override { return 1; }
    CQSolution* CreateSolutionObject(const WCHAR*, const WCHAR*) override { return nullptr; }
    BOOL ReleaseSolutionObject(CQSolution*, BOOL) override { return 0; }
    BOOL StartCommandLineBuild(const WCHAR*) override { return 0; }
    BOOL ListProjectDocFiles(const WCHAR*, const WCHAR*, ProjectSettingsCallback, INT_PTR, CQSolution*,
                             const CMTextArray*, CMTextArray*, CWString*) override {
        return 0;
    }
    const wxBitmap* GetSharedIconBitmap(int) override { return nullptr; }
    CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator**) override { return nullptr; }
    void RefreshOutputPane(int) override {}
    int GetManualEntryFlag(const WCHAR*) override { return 0; }
    BOOL CreateTipLabelWindow(wxWindow*, CComTipLabelWindow**) override { return 0; }
    BOOL IsConsoleBuildMode() override { return 0; }
    void AddOutputMessage(CComObject*, const WCHAR*, int, int, const WCHAR*, std::int64_t, std::int64_t,
                          std::int64_t, const WCHAR*) override {}
    std::int32_t GetTipWindowMessage() override { return 0; }
    BOOL CreateTipListWindow(wxWindow*, std::int64_t, CComTipListWindow**) override { return 0; }
    wxWindow* GetMainWindowHandle() override { return mainWindow; }
    BOOL GetProjectDocList(const WCHAR*, CProjectInstanceInfoSimpleImpl**) override { return 0; }
    CComQDocViewer* GetActiveDocViewer() override { return nullptr; }
    void ActivateComDocument(std::int64_t) override {}
    const CProjectTypeRecord* GetProjectTypeInfoOf(const WCHAR*) override { return nullptr; }
    BOOL ShowHelpOfElement(IComViewerOwner*, std::int64_t, std::int64_t, BOOL) override { return 0; }
    void MarkBookmarksModified() override {}
    CComQDocument* OpenDocumentAndGoto(const WCHAR*, std::int64_t, BOOL) override { return nullptr; }
    BOOL SearchSolutionAndGoto(const WCHAR*) override { return 0; }
    void RefreshAllViews(BOOL) override {}
    void RefreshDocumentViewers() override {}
    BOOL SearchLibraryManual(const WCHAR*, const WCHAR*) override { return 0; }
};
