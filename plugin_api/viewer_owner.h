// IComViewerOwner: what the host lends a plug-in document viewer: the view's scroll bars, the status tip,
// project information, the document command menu, an off-screen device to paint into and the navigation
// history. Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "plugin_api/owner_interfaces.h"

class CProjectInstanceInfoSimpleImpl;
class wxDC;
struct CDocCommandEntry;
struct CProjectTypeRecord;

// Scroll bars of a view.
enum ViewerScrollBar : int { kViewerBarHorizontal = 0, kViewerBarVertical = 1 };

class IComViewerOwner : public IComNotify {
public:
    virtual void EditBookmark() = 0;
    // The module definition file of the project node with the identifier; empty when none.
    virtual void GetDocFilePathById(const WCHAR* identifier, CWString& path) = 0;
    virtual void ShowStatusTip(const WCHAR* text) = 0;
    virtual bool IsActiveViewer() = 0;
    // The project's predefined macro names with their count in *count (0 and null when none).
    virtual const WCHAR* const* GetProjectMacros(std::int64_t* count) = 0;
    virtual void GetScrollRange(int bar, std::int32_t* minimum, std::int32_t* maximum) = 0;
    virtual const CProjectTypeRecord* GetProjectTypeInfo() = 0;
    // Positions are 32-bit from end to end.
    virtual void SetScrollPos(int bar, std::int32_t position, bool redraw) = 0;
    virtual void SetScrollRange(int bar, std::int32_t minimum, std::int32_t maximum, bool redraw) = 0;
    virtual std::int32_t GetScrollPos(int bar) = 0;
    // Passes a scroll code and position on as the scroll bar's own message to the view's window.
    virtual void UpdateScrollBar(int bar, int code, std::int32_t position) = 0;
    virtual void EnableScrollBar(int bar, int arrows) = 0;
    // The project's document list with one reference for the caller; false without one.
    virtual bool GetProjectDocList(CProjectInstanceInfoSimpleImpl** list) = 0;
    virtual void ShowDocumentCommandMenu(std::int32_t x, std::int32_t y, const CDocCommandEntry* entries) = 0;
    // A device with a bitmap of at least width x height, shared and reused; null when none.
    virtual wxDC* GetScratchBitmap(std::int32_t width, std::int32_t height) = 0;
    virtual void RecordNavigationPosition(std::int64_t elementId, std::int64_t rangeValue, std::int64_t kind,
                                          bool moved) = 0;

protected:
    ~IComViewerOwner() = default;
};
