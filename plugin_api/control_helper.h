// Design-time control helpers of the Android layout designer: one helper per kind of view, offered by
// any library alone or in a group, that measures, arranges and paints controls of its classes at design
// time and turns design-only attributes into Android ones. Operations keep their declared order.
#pragma once

#include <cstdint>

#include "base/com_interface.h"
#include "base/hashed_text.h"
#include "plugin_api/edition.h"
#include "port/win_types.h"

class CAndroidWinControl;
class CTextPropertyTable;
class CWString;
class CWinControlDesignAttr;
class ILayoutDesigner;
class wxDC;

// Who a helper is: its library-style identifier ("layout_helper.View.1", the last part its version)
// and the conventional attribute names that control settings may refer to by index.
struct CWinControlHelperId {
    const WCHAR* identifier;
    std::int64_t attributeCount;
    const HASHED_TEXT* attributeNames;
};

// Measure modes of a size request.
enum HelperMeasureMode : std::int32_t { kMeasureUnspecified = 0, kMeasureExactly = 1, kMeasureAtMost = 2 };
struct CHelperMeasureSpec {
    std::int32_t mode;  // HelperMeasureMode
    std::int64_t size;
};

// Where a dropped control goes inside a container: its index among the children, the marker drawn
// there, and the attributes it takes on at that place.
struct CHelperChildArea {
    std::int64_t insertionIndex;
    RECT marker;
    CTextPropertyTable* attributes;
};

class IComWinControlHelper : public IInterfaceQuerier, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComWinControlHelper);

    virtual const CWinControlHelperId* GetHelperId() = 0;
    // Non-zero allows the value.
    virtual BOOL CheckAttributeValue(ILayoutDesigner* designer, CAndroidWinControl* control,
                                     CWinControlDesignAttr* attribute, CWString* value) = 0;
    // Non-zero when the attribute applies to the control.
    virtual BOOL IsAttributeApplicable(ILayoutDesigner* designer, CAndroidWinControl* control,
                                       CWinControlDesignAttr* attribute) = 0;
    // The next four answer non-zero when the helper handled the call (Measure sets the measured size).
    virtual BOOL Measure(wxDC* dc, ILayoutDesigner* designer, CAndroidWinControl* control,
                         const CHelperMeasureSpec* width, const CHelperMeasureSpec* height) = 0;
    virtual BOOL ArrangeChildren(wxDC* dc, ILayoutDesigner* designer, CAndroidWinControl* control,
                                 const RECT* frame) = 0;
    virtual BOOL Paint(wxDC* dc, ILayoutDesigner* designer, CAndroidWinControl* control,
                       const RECT* content) = 0;
    virtual BOOL GetChildArea(ILayoutDesigner* designer, CAndroidWinControl* control, std::int32_t x,
                              std::int32_t y, CHelperChildArea* area) = 0;
    // Turns design-only attributes into Android ones before a layout is written; ownClass is 1 for
    // the classes of the control's own chain, 0 for those of its parent's. Zero fails, with a reason in
    // error.
    virtual BOOL LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString* error) = 0;

    // The number the collecting library gave the helper: (its position in the list + 1) << 16. It keys
    // the helper's data on each control.
    std::uint32_t listNumber = 0;

protected:
    ~IComWinControlHelper() = default;
};

// Several helpers offered by one library under one identifier.
class IComWinControlHelperGroup : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComWinControlHelperGroup);

    virtual std::int64_t GetHelperCount() = 0;
    // Callers keep the index below the count.
    virtual IComWinControlHelper* GetHelper(std::int64_t index) = 0;

protected:
    ~IComWinControlHelperGroup() = default;
};
