// CComNEDocViewer: the editor's viewer of a program document, what the host shows in a document window.
// It owns a container window holding the editor window; the document data drives it through the three
// hooks at the end (refreshing, redrawing the mark margin, noting a class-structure change).
#pragma once

#include <cstdint>

#include "plugin_api/com_q_doc_viewer.h"

class CNEPrgDocData;
class CNEPrgViewerWnd;
class CPrgViewerContainerWnd;
class IComViewerOwner;
class wxWindow;

class CComNEDocViewer : public CComQDocViewer {
public:
    // data may be null for a viewer that only listens to a document (tests).
    explicit CComNEDocViewer(CNEPrgDocData* data = nullptr);
    ~CComNEDocViewer() override;

    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId("CComNEDocViewer");
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || CComQDocViewer::IsKindOf(id));
    }

    // Makes the container with its editor window inside the parent; false when a window cannot be made.
    bool CreateWindows(wxWindow* parent, IComViewerOwner* owner);
    CPrgViewerContainerWnd* GetContainer() const { return m_container; }
    // The editor window's state; null without windows.
    CNEPrgViewerWnd* GetView() const;
    CNEPrgDocData* GetDocData() const { return m_data; }
    // The container tells its viewer it is going (with its parent, say).
    void OnContainerDestroyed() { m_container = nullptr; }

    // CComQDocViewer
    void DestroyAndFree(std::int64_t flags) override;
    void DestroyViewWindow() override;
    bool IsCaretInComment() override;
    bool InsertText(const WCHAR* text) override;
    std::uint64_t SetActive(bool active) override;
    bool InsertDocumentContent(CComQDocument* document, std::int64_t options) override;
    void CloseTipWindows() override;
    wxWindow* GetWindowHandle() override;
    CComQDocument* GetDocument() override;
    bool HasSelection() override;
    void DetachFromDocument() override;
    std::uint64_t GetViewTag() override;
    std::int64_t GetCaretLineNumber() override;
    bool GetSelectedText(CWString& text) override;
    bool GotoLine(std::int64_t lineNumber) override;
    std::int64_t GetCaretElementId(bool* isStatement) override;
    bool ShowElement(std::int64_t elementId) override;
    bool ShowElementAgain(std::int64_t elementId) override;
    bool ExecuteCommand(std::int64_t id, CQDocCommandState* state, std::int64_t argument) override;
    void RecalcLayout() override;
    void RefreshView() override;
    void OnIdleTick(std::uint64_t tick) override;

    // What the document data asks of its viewers.
    // Lays the rows out again and repaints; options as the editor window's show mode.
    virtual void RefreshView(int options, bool dropSelection);
    // Repaints the strip of the client area from the left edge to x = width, without erasing.
    virtual void InvalidateMarkMargin(int width);
    // Sets the window's structure-moved flag and its caret-move tick, so its next idle pass updates the
    // navigation bar and what depends on the class structure.
    virtual void NoteClassStructureChanged(std::uint64_t tick);

private:
    CNEPrgDocData* m_data;
    CPrgViewerContainerWnd* m_container = nullptr;  // a wx window: destroyed, not deleted
};

// A new viewer of the document in the parent window, with one reference for the caller; null when a
// window cannot be made.
CComNEDocViewer* CreateNEDocViewer(CNEPrgDocData& data, wxWindow* parent, IComViewerOwner* owner);
