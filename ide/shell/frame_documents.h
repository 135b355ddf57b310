// How the main window sees the documents it shows: a small interface the document layer fills and
// tests fake. A document has a title, a path and a kind; the source lists them, knows the active one,
// opens and closes them, goes to a place in one and makes the window that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CComObject;
struct CCommandState;
class wxWindow;

inline constexpr int kDocKindHelp = 0;
inline constexpr int kDocKindWelcome = 1;
inline constexpr int kDocKindPlugin = 2;

class IFrameDocument {
public:
    virtual std::u16string GetTitle() = 0;
    virtual std::u16string GetPath() = 0;
    // kDocKind...
    virtual int GetKind() = 0;
    // The kind of the document-type row a plug-in document was made with; 2 gets a split view.
    virtual int GetTypeRowKind() { return 0; }
    // The project of a plug-in document (identity and name); null when it has none.
    virtual const void* GetProject() { return nullptr; }
    virtual std::u16string GetProjectName() { return {}; }
    // The caret of the document's active view (1-based); 0 when it shows none.
    virtual std::int64_t GetCaretLine() { return 0; }
    virtual std::int64_t GetCaretColumn() { return 0; }

protected:
    ~IFrameDocument() = default;
};

class IFrameDocumentSource {
public:
    virtual std::vector<IFrameDocument*> ListDocuments() = 0;
    // Closes the document; unless forced, a modified one asks first. False when it stays open.
    virtual bool CloseDocument(IFrameDocument* document, bool force) = 0;
    // Opens a document by path (no project); null when it cannot be opened.
    virtual IFrameDocument* OpenDocumentPath(const WCHAR* path) = 0;
    // The open document of a plug-in document object; null when none.
    virtual IFrameDocument* FindDocumentOfPluginDoc(CComObject* pluginDocument) = 0;
    // Selects the element (when not 0) or goes to the line (when not 0); false when nothing happened.
    virtual bool ShowPlace(IFrameDocument* document, std::int64_t elementId, std::int64_t line) = 0;
    // The view of a document in its page; pane 1 is the lower pane of a split page.
    virtual wxWindow* CreateView(IFrameDocument* document, wxWindow* parent, int pane) = 0;
    // The active document's part of the command route, asked before the frame's own: runs the command
    // (state null) or fills its state; false when the route goes on.
    virtual bool RouteDocumentCommand(IFrameDocument*, int, CCommandState*) { return false; }
    // The document's page became the selected one (active) or stopped being it: its views hear it.
    virtual void SetDocumentActive(IFrameDocument*, bool) {}

protected:
    ~IFrameDocumentSource() = default;
};
