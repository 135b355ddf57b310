// INEDocViewer: what the platform plug-ins reach of an editor view: the caret's row, cell and element,
// the view's owner and document, refreshes, and the texts at the caret.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CComDocData;
class CComQDocument;
class CMMem;
class CPrgElement;
class CWString;
class IComViewerOwner;

// The cell at the caret.
struct NECaretElementRecord {
    CPrgElement* element = nullptr;
    std::int64_t rowKind = 0;
    std::int32_t columnKind = 0;
    std::int64_t subRow = 0;
};

class INEDocViewer {
public:
    // The document modifier for its identifier; null otherwise.
    virtual void* QueryInterfaceById(const WCHAR* identifier) = 0;
    virtual std::int64_t GetCaretRow() = 0;
    virtual std::int64_t GetCaretColumn() = 0;
    // The view's program data for "tovik.prg_doc_data.mem.1"; null for other types.
    virtual CComDocData* GetDocDataOfType(const WCHAR* typeId) = 0;
    virtual IComViewerOwner* GetViewerOwner() = 0;
    virtual bool GetCaretElement(NECaretElementRecord* record) = 0;
    virtual void RefreshAllViews() = 0;
    virtual void RedrawMarkMargins() = 0;
    virtual void MarkDocDataChanged() = 0;
    virtual CComQDocument* GetDocument() = 0;
    // The selected text, else the text at the caret.
    virtual bool GetSelectedOrCaretText(CWString& text) = 0;
    // The members of a class for a member list (names into out); false when there are none.
    virtual bool ListClassMembers(const WCHAR* className, CMMem& out) = 0;

protected:
    ~INEDocViewer() = default;
};
