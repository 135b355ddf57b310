// The view helpers: each window of a document in the main window's centre delegates its behaviour to
// a helper chosen by the kind of its document. CBaseViewHelper is the root (its operations do nothing);
// CDummyViewHelper is the helper of a view without a plug-in document.
#pragma once

#include "base/com_type_id.h"

class wxWindow;
struct CCommandState;

class CBaseViewHelper {
public:
    explicit CBaseViewHelper(wxWindow* view) : m_view(view) {}
    virtual ~CBaseViewHelper() = default;
    CBaseViewHelper(const CBaseViewHelper&) = delete;
    CBaseViewHelper& operator=(const CBaseViewHelper&) = delete;

    static const CComTypeId& ClassIdentity();
    virtual const CComTypeId* GetClassId() const { return &ClassIdentity(); }
    // The class's own id or, by the same test, one of its bases'.
    virtual bool IsKindOf(const CComTypeId* id) const;
    // 0 help page, 1 welcome page, 2 plug-in document.
    virtual int GetViewKind() const = 0;
    // With a state record only fills the command's state, without one runs it; false when not handled.
    virtual bool HandleCommand(int, CCommandState*) { return false; }
    virtual void OnInitialUpdate() {}
    // The view calls it only when both sizes are above 0.
    virtual void OnSize(int, int) {}
    virtual void OnSetFocus() {}
    virtual void OnActivateView(bool) {}

    // The owning view (not owned).
    wxWindow* GetView() const { return m_view; }

private:
    wxWindow* m_view;
};

class CDummyViewHelper : public CBaseViewHelper {
public:
    using CBaseViewHelper::CBaseViewHelper;
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
};
