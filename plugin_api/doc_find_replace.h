// IComDocFindReplace: the find-and-replace interface a plug-in document offers by identifier. Operations
// keep their declared order.
#pragma once

#include <cstdint>

#include "base/com_interface.h"
#include "plugin_api/edition.h"
#include "plugin_api/owner_interfaces.h"

class CComQDocViewer;

// FindReplace's callback for the matches of "find all" (mode 2): the text searched, the line ordinal of
// the element (or of its nearest ancestor that has one), the element's id and the caller's value.
using NEFindAllCallback = void (*)(const WCHAR* text, std::int64_t lineOrdinal, std::uint64_t elementId,
                                   INT_PTR userValue);

class IComDocFindReplace : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComDocFindReplace);

    // The last content-type index (-1 = all).
    virtual int GetFindScopeIndex() = 0;
    // "|"-separated content-type names.
    virtual const WCHAR* GetFindScopeNames() = 0;
    virtual void ClearFindHighlight() = 0;
    virtual BOOL FindText(const WCHAR* text, std::uint32_t options, int scope) = 0;
    // Bit 0 match case, bit 1 whole word.
    virtual std::uint32_t GetFindOptions() = 0;
    // mode 0 previous, 1 next, 2 all, 3 highlight only; the number found or replaced. For mode 2 without
    // a replacement, reserved1 may be an NEFindAllCallback and reserved2 its value.
    virtual std::int64_t FindReplace(const WCHAR* text, const WCHAR* replacement, int mode, std::uint32_t options,
                                     int scope, CComQDocViewer* viewer, BOOL* passedEnd, BOOL highlight,
                                     INT_PTR reserved1, INT_PTR reserved2) = 0;
    virtual const WCHAR* GetLastFindText() = 0;

protected:
    ~IComDocFindReplace() = default;
};
