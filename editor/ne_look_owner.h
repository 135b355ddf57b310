// What the editor's look asks of the IDE: its user-interface scale and the refreshes of the views.
// The plug-in puts the link to its plug-in owner in place when the IDE attaches it; until then (and in
// tests that set none) the look is unscaled and asks for no refresh.
#pragma once

#include "plugin_api/owner_interfaces.h"

class INELookOwner {
public:
    // The IDE's user-interface scale (1.0 at 96 pixels per inch).
    virtual double GetDpiScale() = 0;
    // theme 1: every view of the IDE; 0: every plug-in document viewer.
    virtual void RefreshAllViews(BOOL theme) = 0;
    // Every plug-in document viewer lays itself out again.
    virtual void RefreshDocumentViewers() = 0;

protected:
    ~INELookOwner() = default;
};

// The look owner over the IDE's plug-in owner.
class CNEPluginOwnerLink : public INELookOwner {
public:
    explicit CNEPluginOwnerLink(IComPluginOwner& owner) : m_owner(owner) {}
    double GetDpiScale() override { return m_owner.GetDpiScale(); }
    void RefreshAllViews(BOOL theme) override { m_owner.RefreshAllViews(theme); }
    void RefreshDocumentViewers() override { m_owner.RefreshDocumentViewers(); }

private:
    IComPluginOwner& m_owner;
};

// The owner the editor's option groups call; null for none.
void SetNELookOwner(INELookOwner* owner);
INELookOwner* GetNELookOwner();
