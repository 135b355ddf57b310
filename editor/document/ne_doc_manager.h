// CComNEDocManager: the editor's document manager, through which the host learns the three program
// document types (structured "q", text "tsq", component "tcq") and asks for documents by extension.
#pragma once

#include "model/com_object.h"
#include "plugin_api/service_interfaces.h"

class CNEComLibPlugin;

class CComNEDocManager : public CComObject, public IComQDocManager {
public:
    explicit CComNEDocManager(CNEComLibPlugin& plugin);

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    CComObject* GetPluginObject() override;
    // 0 and a new document (one reference) for "q", "tsq" or "tcq" in any letter case; 1 and none for
    // any other extension.
    int CreateDocument(const WCHAR* extension, CComQDocument** document) override;
    // The three rows and an empty one; rows get the host's shared bitmap once it is there.
    const CQDocTypeRow* GetDocTypes() override;

private:
    CNEComLibPlugin& m_plugin;
    CQDocTypeRow m_rows[4];
    // The types a structured (0) and a text (1) document may be saved as, each list ended by null.
    const CQDocTypeRow* m_saveAs[2][3];
};
