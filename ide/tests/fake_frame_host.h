// What the main-window tests give the frame: documents kept in a list, libraries as fake components,
// and an application that records the commands and the closing it is asked about.
#pragma once

#include <wx/app.h>
#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "ide/shell/frame_documents.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/main_frame_host.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_command_lib.h"
#include "plugin_api/lib_interfaces.h"

// Lets the main window run without real documents, plug-ins or an application behind it. The host
// hands the frame its document list, its library components and the command table that Collect
// fills from them. Calls coming back from the frame are written into public lists and counters,
// and answers come from public fields, so a test sets the fields, drives the frame and then reads
// the lists. Closed documents are moved aside and not destroyed, which keeps pointers held by the
// frame or a test valid.
class CFakeFrameDocument : public IFrameDocument {
public:
    CFakeFrameDocument(std::u16string path, int kind = kDocKindPlugin, int rowKind = 0)
        : path(std::move(path)), kind(kind), rowKind(rowKind) {}
    // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path is the
    // title. "a/b.q" gives "b.q".
    std::u16string GetTitle() override { return path.substr(path.find_last_of(u'/') + 1); }
    std::u16string GetPath() override { return path; }
    int GetKind() override { return kind; }
    int GetTypeRowKind() override { return rowKind; }
    // The document's own address serves as the project mark. Two documents with the same project
    // name therefore still report different projects.
    const void* GetProject() override { return projectName.empty() ? nullptr : this; }
    std::u16string GetProjectName() override { return projectName; }
    std::int64_t GetCaretLine() override { return caretLine; }
    std::int64_t GetCaretColumn() override { return caretColumn; }

    std::u16string path;
    int kind;
    int rowKind;
    std::u16string projectName;
    std::int64_t caretLine = 0, caretColumn = 0;
};

// A place shown in a document.
struct CShownPlace {
    IFrameDocument* document;
    std::int64_t elementId;
    std::int64_t line;
};

class CFakeDocuments : public IFrameDocumentSource {
public:
    // The pointer returned stays good while the list grows and after the document is closed,
    // because each document is held on the heap and closing only moves its owner to the retired
    // list.
    CFakeFrameDocument* Add(std::u16string path, int kind = kDocKindPlugin, int rowKind = 0) {
        documents.push_back(std::make_unique<CFakeFrameDocument>(std::move(path), kind, rowKind));
        return documents.back().get();
    }
    // Builds a new list on each call, so a caller may close documents while walking through it.
    std::vector<IFrameDocument*> ListDocuments() override {
        std::vector<IFrameDocument*> out;
        for (const auto& document : documents) out.push_back(document.get());
        return out;
    }
    bool CloseDocument(IFrameDocument* document, bool) override {
        // The path is noted before the search, so an attempt to close an unlisted document is
        // recorded too, though it returns false. The cast relies on the frame passing back only
        // documents made by this class.
        closed.push_back(static_cast<CFakeFrameDocument*>(document)->path);
        for (auto it = documents.begin(); it != documents.end(); ++it)
            if (it->get() == document) {
                // Ownership has to move out before the erase, which would otherwise destroy the
                // document while others may still point to it. The loop returns at once, since the
                // erase invalidates its iterator.
                retired.push_back(std::move(*it));
                documents.erase(it);
                return true;
            }
        return false;
    }
    IFrameDocument* OpenDocumentPath(const WCHAR* path) override {
        // Finds only documents already added and never makes one. The path has to match exactly,
        // including case.
        for (const auto& document : documents)
            if (document->path == path) return document.get();
        return nullptr;
    }
    IFrameDocument* FindDocumentOfPluginDoc(CComObject* pluginDocument) override {
        // Knows a single pair. As both are null at first, asking for a null plug-in document then
        // gives null as well.
        return pluginDocument == pluginDoc ? pluginDocTarget : nullptr;
    }
    bool ShowPlace(IFrameDocument* document, std::int64_t elementId, std::int64_t line) override {
        shown.push_back({document, elementId, line});
        return true;
    }
    // The panel is a child of the parent window, which destroys it, so no pointer is kept.
    wxWindow* CreateView(IFrameDocument*, wxWindow* parent, int) override { return new wxPanel(parent); }
    void SetDocumentActive(IFrameDocument* document, bool active) override {
        activations.push_back(static_cast<CFakeFrameDocument*>(document)->GetTitle() + (active ? u"+" : u"-"));
    }

    std::vector<std::unique_ptr<CFakeFrameDocument>> documents, retired;
    // "甲.q+" when the page of 甲.q was selected, "甲.q-" when it was left.
    std::vector<std::u16string> activations;
    std::vector<std::u16string> closed;
    std::vector<CShownPlace> shown;
    CComObject* pluginDoc = nullptr;
    IFrameDocument* pluginDocTarget = nullptr;
};

// The IDE's colours as the fake application lends them: one grey for every row, no brush.
class CFakeWindowColours : public IUIWindowColorProvider {
public:
    COLORREF GetUiColour(int) override { return 0x808080; }
    const wxBrush* GetBackgroundBrush() override { return nullptr; }
};

class CFakeFrameHost : public IMainFrameHost {
public:
    // IPluginCommandContext
    bool IsBuilding() override { return building; }
    CCommandProjectTypes GetProjectTypes() override { return types; }
    // Once the application object is gone no dialog counts as active, whatever the field says.
    bool IsDialogActive() override { return wxTheApp && dialogActive; }
    // IMainFrameHost
    const CPluginCommands& GetPluginCommands() override { return commands; }
    IFrameDocumentSource& GetDocuments() override { return documents; }
    std::vector<CComObject*> GetLibraryComponents() override { return components; }
    wxBitmap LoadResourceBitmap(CComObject* component, std::int64_t id) override {
        if (!component || id <= 0) return wxBitmap();
        // The strip is 64 pixels wide, room for four images of 16; other ids get a single one. A
        // null component or an id of 0 or less gave an invalid bitmap above.
        return wxBitmap(id == kStripId ? 64 : 16, 16);
    }
    IUIWindowColorProvider* GetWindowColours() override { return &colours; }
    bool IsRunningProjectOfLibrary(IComLibInfo* library) override {
        // The null check matters: without it a null library would equal the unset field and count
        // as running.
        return library && library == runningLibrary;
    }
    bool DispatchCommand(int id, CCommandState* state) override {
        if (id != kIdeCommand) return false;
        // A call with a state only asks about the command, so just the calls without one are
        // counted as runs. Other ids are refused, which leaves them to whoever is asked next.
        if (!state) ++ideCommandRuns;
        return true;
    }
    std::u16string GetUnloadBlockReason() override { return refusal; }
    bool IsClosingAfterCommandLineBuild() override { return commandLineBuildEnds; }
    bool CloseSolution() override { return true; }
    CFrameTitleState GetSolutionTitleState() override { return {}; }
    CQSolution& GetSolution() override { return solution; }
    IIdleClock& GetIdleClock() override { return clock; }
    wxBitmap GetSolutionIconStrip() override { return {}; }
    void ShowErrorBox(const WCHAR* text) override { errors.push_back(text); }
    int GetInstanceNumber() override { return 3; }
    // The path is recorded whether or not the opening is reported as a success, so a test can
    // check both outcomes.
    bool OpenHandedOverDocument(const WCHAR* path) override {
        handedOver.push_back(path);
        return opensHandedOver;
    }
    const WCHAR* GetInputMethodName() override { return inputMethod.c_str(); }
    bool GotoSampleElement(const WCHAR* reference) override {
        samples.push_back(reference);
        // The reference is kept, but the jump is always reported as failed.
        return false;
    }
    bool CanShowWelcomePage() override { return welcomeAvailable; }
    void ShowWelcomePage() override { ++welcomeShown; }

    // Collects the providers from the given libraries (all bitmaps 16 pixels high, four images).
    void Collect(std::vector<CComObject*> libraries) {
        // The components are stored as well as collected, so GetLibraryComponents and the command
        // table speak of the same libraries. A second call replaces the stored list.
        components = std::move(libraries);
        CFakeBitmapSource bitmaps;
        // Each library gets a size entry, because the bitmap source reports failure for a
        // component it has no entry for. The source is local and lasts just for this call.
        for (CComObject* component : components) bitmaps.sizes[component] = {64, 16};
        commands.Collect(components, bitmaps);
    }

    static constexpr std::int64_t kStripId = 300;
    static constexpr int kIdeCommand = 57600;
    CPluginCommands commands;
    CFakeDocuments documents;
    std::vector<CComObject*> components;
    bool building = false;
    bool dialogActive = false;
    bool welcomeAvailable = false;
    int welcomeShown = 0;
    CCommandProjectTypes types;
    IComLibInfo* runningLibrary = nullptr;
    int ideCommandRuns = 0;
    std::u16string refusal;
    bool commandLineBuildEnds = false;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> handedOver, samples;  // documents another instance handed over, in order
    bool opensHandedOver = false;
    CFakeWindowColours colours;
    std::u16string inputMethod = u"拼音";
    CQSolution solution;
    CSteadyIdleClock clock;
};
