// CComNEDocument: a program document of the editor, a thin component around its program data: the kind,
// saving in a target format, bookmarks, class counts, the structure revision, read-only and modified
// states. Work that belongs to services not built yet goes to their named functions.
#pragma once

#include "editor/document/ne_prg_doc_data.h"
#include "editor/view/ne_doc_find_replace.h"
#include "editor/view/ne_doc_viewer.h"
#include "plugin_api/com_q_document.h"

class CComNEDocManager;

class CComNEDocument : public CComQDocument {
public:
    // Bookmarks are marks of this key with an empty plug-in name.
    static constexpr std::int32_t kBookmarkKey = 0x07D00001;

    CComNEDocument(CComNEDocManager* manager, int kind, const CQDocTypeRow* typeRow,
                   const CQDocTypeRow* const* saveAsTypes);

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    int GetDocKind() override { return m_data.GetKind(); }
    BOOL SaveToStream(CBaseOutputStream* stream, const WCHAR* targetExtension, CWString& error) override;
    BOOL GenerateComponentData(CMMem* buffer) override;
    const WCHAR* MergeGenerateComponentData(CComQDocument** documents, std::int64_t count,
                                            CMMem& buffer) override;
    std::int64_t GetBookmarks(CMMem& buffer) override;
    BOOL GetBookmark(std::int64_t elementId, CQDocBookmarkRecord* record) override;
    BOOL SetBookmark(std::int64_t elementId, const WCHAR* name, const WCHAR* remark) override;
    BOOL RemoveBookmark(std::int64_t elementId) override;
    BOOL FindBookmark(const WCHAR* name, CQDocBookmarkRecord* record) override;
    BOOL CloneDocData(CPrgDocData** out) override;
    IComQDocManager* GetDocManager() override;
    std::int64_t GetClassCounts(CQDocClassCounts* counts) override;
    std::int64_t GetDocSerial() override { return m_data.GetStructureRevision(); }
    BOOL HasNoNamedClass() override;
    void GetClassList(CMMem& buffer, std::int64_t flags) override;
    BOOL GetStructInfo(CQDocStructInfo** out, std::int64_t publicOnly) override;
    void GetInterfaceDescription(CWString& text, CAddDocInterfaceInfoParam* param) override;
    void GetElementDescription(CProjectInstanceInfoSimpleImpl* project, std::int64_t elementId, std::int64_t pageKind,
                               std::int64_t pageValue, CWString& relations, CWString& summary,
                               CWString& body) override;
    BOOL CreateDocDataGroup(CProjectInstanceInfoSimpleImpl* documents, CPrgDocDataGroup** group) override;
    void GetElementHtmlDoc(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                           IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                           CQDocElementHtmlTexts& texts) override;
    std::int64_t GetElementRemarkById(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                                      IGetDocItemHtmlHelper* helper, std::int64_t elementId, CWString* outText,
                                      const WCHAR** outValue) override;
    void SetUserData(std::int64_t value) override { m_data.SetChangedMark(value); }
    std::int64_t GetUserData() override { return m_data.GetChangedMark(); }
    // The editor's viewers are not built yet: no viewer is made.
    CComQDocViewer* CreateViewer(wxWindow* parent, IComViewerOwner* owner) override {
        return m_data.CreateViewer(parent, owner);
    }
    BOOL IsReadOnly() override { return m_data.IsReadOnly(); }
    void SetReadOnly(BOOL readOnly) override { m_data.SetReadOnly(readOnly != 0); }
    const CQDocTypeRow* GetDocTypeRow() override { return m_data.GetTypeRow(); }
    // Runs the editor's command 16 (compile every statement) in the first viewer.
    void ShowInFirstViewer() override;
    void SetModifiedState(BOOL modified) override { m_data.SetModifiedState(modified != 0); }
    BOOL IsModified() override { return m_data.IsModified(); }
    const CQDocTypeRow* const* GetSaveAsDocTypes() override { return m_data.GetSaveAsTypes(); }
    CComDocData* GetDocDataOfType(const WCHAR* typeId) override;
    void RedrawMarkMargins() override { m_data.InvalidateMarkMargins(); }

    // IObjectSerialize
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override;
    bool SaveTo(CBaseOutputStream& stream) override;

    CNEPrgDocData& GetData() { return m_data; }
    // IComDocFindReplace, answered for the program data.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;
    CNEDocFindReplace& GetFindReplace() { return m_find; }

private:
    // The element that holds a bookmark asked for on the element of that id: a parameter line's
    // outermost owning statement; null when there is none.
    CPrgElement* FindBookmarkHolder(std::int64_t elementId) const;
    // Runs the save with the text-form options of the settings, when either is on.
    template <class Save>
    bool WithTextSaveOptions(Save save);

    CComNEDocManager* m_manager;
    CNEPrgDocData m_data;
    CNEDocFindReplace m_find{m_data};
};
