// CComQDocViewer: what the host shows of a plug-in document in a document window: the viewer's window
// and the operations the host calls on it. Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/com_object.h"

class CComQDocument;
class wxWindow;

// The state ExecuteCommand reports when asked: bit 0 disabled, bit 1 checked, bit 2 unchecked, and a
// menu text (empty: keep the menu's own).
struct CQDocCommandState {
    std::int64_t flags = 0;
    CWString text;
};

class CComQDocViewer : public CComObjectF {
public:
    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId("CComQDocViewer");
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectF::IsKindOf(id));
    }
    int GetObjectKind() const override { return 2; }

    // Destroys the viewer's windows; bit 0 of flags also frees the object.
    virtual void DestroyAndFree(std::int64_t flags) = 0;
    virtual void DestroyViewWindow() = 0;
    virtual bool IsCaretInComment() = 0;
    virtual bool InsertText(const WCHAR* text) = 0;
    // Returns the tick stored as the caret move tick (0 when deactivated).
    virtual std::uint64_t SetActive(bool active) = 0;
    virtual bool InsertDocumentContent(CComQDocument* document, std::int64_t options) = 0;
    virtual void CloseTipWindows() = 0;
    virtual wxWindow* GetWindowHandle() = 0;
    virtual CComQDocument* GetDocument() = 0;
    virtual bool HasSelection() = 0;
    virtual void DetachFromDocument() = 0;
    virtual std::uint64_t GetViewTag() = 0;
    virtual std::int64_t GetCaretLineNumber() = 0;
    virtual bool GetSelectedText(CWString& text) = 0;
    virtual bool GotoLine(std::int64_t lineNumber) = 0;
    virtual std::int64_t GetCaretElementId(bool* isStatement) = 0;
    virtual bool ShowElement(std::int64_t elementId) = 0;
    virtual bool ShowElementAgain(std::int64_t elementId) = 0;
    // id < 0: the host's edit command ~id; id >= 0: the plug-in's command. With state, only reports.
    virtual bool ExecuteCommand(std::int64_t id, CQDocCommandState* state, std::int64_t argument) = 0;
    virtual void RecalcLayout() = 0;
    virtual void RefreshView() = 0;
    virtual void OnIdleTick(std::uint64_t tick) = 0;
};
