// A plug-in document's viewer (its own window inside the host's document view), the owner the host
// lends it, and the find-and-replace interface of a document. Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/owner_interfaces.h"

class CComDocData;
class CProjectInstanceInfoSimpleImpl;
struct CDocCommandEntry;
struct CProjectTypeRecord;
class wxMemoryDC;
class wxWindow;

// Scroll bars of IComViewerOwner: the view's horizontal and vertical bar.
inline constexpr int kViewerScrollHorz = 0;
inline constexpr int kViewerScrollVert = 1;

class CComQDocViewer {
public:
    virtual ~CComQDocViewer() = default;

    virtual BOOL IsCaretInComment() = 0;
    // Inserts the text at the caret as one edit.
    virtual BOOL InsertText(const WCHAR* text) = 0;
    virtual void SetActive(BOOL active) = 0;
    // The program of the other document data replaces the whole content as one edit.
    virtual BOOL ReplaceDocumentContent(CComDocData* other) = 0;
    virtual void CloseTipWindows() = 0;
    virtual wxWindow* GetWindowHandle() = 0;
    // 1 and up; 0 or less: none.
    virtual std::int64_t GetCaretLine() = 0;
    virtual std::int64_t GetCaretColumn() = 0;
    virtual const WCHAR* GetSelectedText(CWString& out) = 0;
    virtual BOOL GotoLine(std::int64_t line) = 0;
    virtual std::int64_t GetCaretElementId() = 0;
    // Goes to the element; the second entry selects it.
    virtual BOOL ShowElement(std::int64_t elementId) = 0;
    virtual BOOL SelectElement(std::int64_t elementId) = 0;
    // An edit command: the IDE's edit-command row i arrives as -1 - i, a plug-in command as its code.
    // state null runs it, otherwise fills its state. Whether the viewer handles it.
    virtual BOOL ExecuteEditCommand(std::int64_t code, CCommandState* state) = 0;
    virtual void RecalcLayout() = 0;
    virtual void RefreshView() = 0;
    virtual void OnIdleTick(std::uint64_t tick) = 0;
};

class IComViewerOwner : public IComNotify {
public:
    virtual void EditBookmark() = 0;
    // The module file of the first node of the document's project whose identifier is the text.
    virtual const WCHAR* GetDocFilePathById(const WCHAR* identifier, CWString& out) = 0;
    virtual void ShowStatusTip(const WCHAR* text) = 0;
    virtual BOOL IsActiveViewer() = 0;
    // The macro names the project's platform predefines (count in out); null without them.
    virtual const WCHAR* const* GetProjectMacros(std::int64_t* count) = 0;
    virtual void GetScrollRange(int bar, int* minimum, int* maximum) = 0;
    virtual const CProjectTypeRecord* GetProjectTypeInfo() = 0;
    virtual void SetScrollPos(int bar, int position, BOOL redraw) = 0;
    virtual void SetScrollRange(int bar, int minimum, int maximum, BOOL redraw) = 0;
    virtual int GetScrollPos(int bar) = 0;
    // Sends a scroll event (code and position) to the view as if the bar had moved.
    virtual void UpdateScrollBar(int bar, int code, int position) = 0;
    virtual void EnableScrollBar(int bar, int arrows) = 0;
    virtual CProjectInstanceInfoSimpleImpl* GetProjectDocList() = 0;
    virtual void ShowDocumentCommandMenu(int x, int y, const CDocCommandEntry* entries) = 0;
    virtual wxMemoryDC* GetScratchBitmap(int minimumWidth, int height) = 0;
    virtual void RecordNavigationPosition(std::int64_t elementId, std::int64_t rangeValue, int kind) = 0;

protected:
    ~IComViewerOwner() = default;
};

class IComDocFindReplace {
public:
    // The last content-type index (-1 = all).
    virtual int GetFindScopeIndex() = 0;
    // "|"-separated content-type names.
    virtual const WCHAR* GetFindScopeNames() = 0;
    virtual void ClearFindHighlight() = 0;
    virtual BOOL FindText(const WCHAR* text, std::uint32_t options, int scope) = 0;
    // Bit 0 match case, bit 1 whole word.
    virtual std::uint32_t GetFindOptions() = 0;
    // mode 0 previous, 1 next, 2 all, 3 highlight only; the number found or replaced.
    virtual std::int64_t FindReplace(const WCHAR* text, const WCHAR* replacement, int mode, std::uint32_t options,
                                     int scope, CComQDocViewer* viewer, BOOL* passedEnd, BOOL highlight,
                                     INT_PTR reserved1, INT_PTR reserved2) = 0;
    virtual const WCHAR* GetLastFindText() = 0;

protected:
    ~IComDocFindReplace() = default;
};
