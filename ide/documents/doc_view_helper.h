// CQuarrDevDocViewHelper: the helper of a plug-in document's view. It asks the document for a viewer
// (the plug-in's own window inside the view), lends it the IDE as IComViewerOwner (scroll bars, status
// tip, project information, command menu, scratch surface) and routes commands to it first.
#pragma once

#include <cstdint>

#include "ide/documents/base_view_helper.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/viewer_owner.h"

class CQuarrDevDoc;
class wxScrollBar;
class wxWindow;
struct CCommandState;

class CQuarrDevDocViewHelper : public CBaseViewHelper, public IComViewerOwner {
public:
    // view: the window the viewer is placed in; bars: the view's horizontal and vertical bar (or null).
    CQuarrDevDocViewHelper(CQuarrDevDoc& document, wxWindow* view, wxScrollBar* horizontal,
                           wxScrollBar* vertical);
    ~CQuarrDevDocViewHelper();

    int GetViewKind() const override { return 2; }
    bool HandleCommand(int id, CCommandState* state) override { return RunViewerCommand(id, state); }

    CQuarrDevDoc* GetDocument() const { return m_document; }
    CComQDocViewer* GetViewer() const { return m_viewer; }
    // Once only: asks the plug-in document for its viewer; false when it gave none.
    bool CreateViewer();
    // The view or its document goes: the viewer's window is destroyed, the viewer leaves the document's
    // list and the helper's own reference is dropped.
    void ReleaseViewer();
    void DetachDocument();

    // The viewer's part of the command route: edit commands, then the commands of the document's own
    // plug-in; an unknown plug-in command, or one flagged for documents only, is handled as disabled.
    // state null runs the command. False when the route goes on elsewhere.
    bool RunViewerCommand(int id, CCommandState* state);

    // IComViewerOwner
    // The bookmark of the viewer's caret element, through the content dialog.
    void EditBookmark() override;
    void GetDocFilePathById(const WCHAR* identifier, CWString& path) override;
    void ShowStatusTip(const WCHAR* text) override;
    bool IsActiveViewer() override;
    const WCHAR* const* GetProjectMacros(std::int64_t* count) override;
    void GetScrollRange(int bar, std::int32_t* minimum, std::int32_t* maximum) override;
    const CProjectTypeRecord* GetProjectTypeInfo() override;
    void SetScrollPos(int bar, std::int32_t position, bool redraw) override;
    void SetScrollRange(int bar, std::int32_t minimum, std::int32_t maximum, bool redraw) override;
    std::int32_t GetScrollPos(int bar) override;
    void UpdateScrollBar(int bar, int code, std::int32_t position) override;
    void EnableScrollBar(int bar, int arrows) override;
    bool GetProjectDocList(CProjectInstanceInfoSimpleImpl** list) override;
    void ShowDocumentCommandMenu(std::int32_t x, std::int32_t y, const CDocCommandEntry* entries) override;
    wxDC* GetScratchBitmap(std::int32_t width, std::int32_t height) override;
    void RecordNavigationPosition(std::int64_t elementId, std::int64_t rangeValue, std::int64_t kind,
                                  bool moved) override;

private:
    wxScrollBar* Bar(int bar) const;
    bool PassToViewer(std::int64_t code, CCommandState* state);

    CQuarrDevDoc* m_document;
    wxScrollBar* m_bars[2];
    CComQDocViewer* m_viewer = nullptr;
    bool m_viewerAsked = false;
};
