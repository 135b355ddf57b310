// INEDocViewer: what the platform plug-ins reach of an editor view: the caret's row, cell and element,
// the view's owner and document, refreshes, and the texts at the caret.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CComDocData;
class CComQDocument;
class CMMem;
class CPrgDocDataGroup;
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

// A member a class offers: an overridable method of a base class, or an event shown under a class of the
// chain (its receiver would be named "<class>_<event>").
struct NEMemberEntry {
    std::uint32_t flags = 0;  // kMemberImplemented, kMemberOverridable
    CPrgElement* declaringClass = nullptr;
    CPrgElement* member = nullptr;
};
inline constexpr std::uint32_t kMemberImplemented = 0x1;  // the class already has the method
inline constexpr std::uint32_t kMemberOverridable = 0x2;  // a virtual method that can be overridden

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
    // The members a class offers (with typeText: the members of the class it names, for the class's
    // receivers), as NEMemberEntry records into entries, their number in count; group receives the
    // project's documents the elements belong to, which the caller deletes. Null and 0 when the class
    // is no class or the type names none.
    virtual const NEMemberEntry* ListClassMembers(CPrgElement* cls, const WCHAR* typeText, CMMem& entries,
                                                  std::int64_t* count, CPrgDocDataGroup** group) = 0;

protected:
    ~INEDocViewer() = default;
};
