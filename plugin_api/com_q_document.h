// CComQDocument: a plug-in's document as the host keeps it (one per open file): its kind, saving in a
// target format, component data, bookmarks, class information, viewers, read-only and modified states.
// Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "plugin_api/service_interfaces.h"

class CAddDocInterfaceInfoParam;
class CBaseOutputStream;
class CComQDocViewer;
class CPrgDocData;
class CPrgDocDataGroup;
class CProjectInstanceInfoSimpleImpl;
class CQDocStructInfo;
class IComViewerOwner;
class IGetDocItemHtmlHelper;
class wxWindow;

// A bookmark as the host lists it.
struct CQDocBookmarkRecord {
    const WCHAR* name;
    const WCHAR* remark;  // the empty text when there is none
    std::int64_t elementId;
    std::int64_t lineOrdinal;
};

// The class counts of a document: top-level classes, those of them public, and its line count.
struct CQDocClassCounts {
    std::int64_t classes;
    std::int64_t publicClasses;
    std::int64_t lines;
};

// One entry of a document's class list (GetClassList): the element, its outline icon index and its name
// (the document's own text, valid while the document is unchanged).
struct CQDocClassListRecord {
    std::int64_t elementId;
    std::int32_t iconIndex;
    std::int32_t reserved;
    const WCHAR* name;
};
static_assert(sizeof(CQDocClassListRecord) == 24);

// The HTML fragments of one element for the help site (GetElementHtmlDoc).
struct CQDocElementHtmlTexts {
    CWString basePath;       // links of the base classes
    CWString signature;      // a method's definition
    CWString linkGroups;     // derived classes, conversions, inherited members
    CWString attributeRows;  // table rows
    CWString parameterRows;  // table rows
    CWString result;         // a method's result type and remark
};

class CComQDocument : public CComObjectFS {
public:
    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId("CComQDocument");
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectFS::IsKindOf(id));
    }

    // 0 structured, 1 text, 2 component.
    virtual int GetDocKind() = 0;
    // Writes the document in the format of the target extension; the error text starts empty.
    virtual BOOL SaveToStream(CBaseOutputStream* stream, const WCHAR* targetExtension, CWString& error) = 0;
    virtual BOOL GenerateComponentData(CMMem* buffer) = 0;
    // An error text, or null on success.
    virtual const WCHAR* MergeGenerateComponentData(CComQDocument** documents, std::int64_t count,
                                                    CMMem& buffer) = 0;
    // Bookmarks: the buffer receives CQDocBookmarkRecord entries.
    virtual std::int64_t GetBookmarks(CMMem& buffer) = 0;
    virtual BOOL GetBookmark(std::int64_t elementId, CQDocBookmarkRecord* record) = 0;
    virtual BOOL SetBookmark(std::int64_t elementId, const WCHAR* name, const WCHAR* remark) = 0;
    virtual BOOL RemoveBookmark(std::int64_t elementId) = 0;
    virtual BOOL FindBookmark(const WCHAR* name, CQDocBookmarkRecord* record) = 0;
    virtual BOOL CloneDocData(CPrgDocData** out) = 0;
    virtual IComQDocManager* GetDocManager() = 0;
    virtual std::int64_t GetClassCounts(CQDocClassCounts* counts) = 0;
    // The class-structure revision: at least 1, raised whenever a declaration outside methods changes.
    virtual std::int64_t GetDocSerial() = 0;
    virtual BOOL HasNoNamedClass() = 0;
    virtual void GetClassList(CMMem& buffer, std::int64_t flags) = 0;
    // A new outline of the document (the caller releases it) in *out, or null when it has none; with
    // publicOnly set only the public interface.
    virtual BOOL GetStructInfo(CQDocStructInfo** out, std::int64_t publicOnly) = 0;
    // Appends the document's public interface: Markdown sections when a parameter object is given (its
    // package name and description are set), else one JSON object. Nothing added: no description.
    virtual void GetInterfaceDescription(CWString& text, CAddDocInterfaceInfoParam* param) = 0;
    // Appends the help-page markup of the element with that id, seen within the project: for a page kind
    // of 4096 or 4097 the keyword or special-attribute page of that value (head in relations, table in
    // summary), else the element's relations, summary and body.
    virtual void GetElementDescription(CProjectInstanceInfoSimpleImpl* project, std::int64_t elementId,
                                       std::int64_t pageKind, std::int64_t pageValue, CWString& relations,
                                       CWString& summary, CWString& body) = 0;
    virtual BOOL CreateDocDataGroup(CProjectInstanceInfoSimpleImpl* documents, CPrgDocDataGroup** group) = 0;
    // The help site's HTML fragments of the element with that id; every text is emptied first.
    virtual void GetElementHtmlDoc(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                                   IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                                   CQDocElementHtmlTexts& texts) = 0;
    // The element's data-type link HTML into outText (emptied first, may be null) and, for constants and
    // non-parameter variables, its initial value text into *outValue (the empty text first, may be null).
    // Without outText the result is the element's member category; unknown ids change nothing more.
    virtual std::int64_t GetElementRemarkById(CPrgDocDataGroup* group, CProjectInstanceInfoSimpleImpl* project,
                                              IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                                              CWString* outText, const WCHAR** outValue) = 0;
    virtual INT_PTR ReservedOperation() { return 0; }
    virtual void SetUserData(std::int64_t value) = 0;
    virtual std::int64_t GetUserData() = 0;
    virtual CComQDocViewer* CreateViewer(wxWindow* parent, IComViewerOwner* owner) = 0;
    virtual BOOL IsReadOnly() = 0;
    virtual void SetReadOnly(BOOL readOnly) = 0;
    virtual const CQDocTypeRow* GetDocTypeRow() = 0;
    virtual void ShowInFirstViewer() = 0;
    virtual void SetModifiedState(BOOL modified) = 0;
    virtual BOOL IsModified() = 0;
    virtual const CQDocTypeRow* const* GetSaveAsDocTypes() = 0;
    virtual CComDocData* GetDocDataOfType(const WCHAR* typeId) = 0;
    virtual void RedrawMarkMargins() = 0;

    // What the host keeps with the document; the plug-in only reads them.
    std::int64_t hostValue = 0;
    CWString path;
    // Bit 0: a document of a class library, loaded by the host rather than opened by the user.
    std::int64_t isSystem = 0;
};
