// The five design-time control helpers the Android plug-in brings along (View, ViewGroup, TextView,
// LinearLayout, FrameLayout): their identity records and, for the calls a helper does not handle, the
// answers the designer expects (not handled; the value and the attribute allowed; preparation done).
#pragma once

#include "plugin_api/control_helper.h"

inline constexpr int kBuiltInHelperCount = 5;

// The identity records, in the order of the helpers.
extern const CWinControlHelperId BuiltInHelperIds[kBuiltInHelperCount];

class CBuiltInControlHelper : public IComWinControlHelper {
public:
    explicit CBuiltInControlHelper(const CWinControlHelperId& id) : m_id(id) {}
    virtual ~CBuiltInControlHelper() = default;

    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override { return nullptr; }
    const CWinControlHelperId* GetHelperId() override { return &m_id; }
    BOOL CheckAttributeValue(ILayoutDesigner*, CAndroidWinControl*, CWinControlDesignAttr*,
                             CWString*) override {
        return 1;
    }
    BOOL IsAttributeApplicable(ILayoutDesigner*, CAndroidWinControl*, CWinControlDesignAttr*) override {
        return 1;
    }
    BOOL Measure(wxDC*, ILayoutDesigner*, CAndroidWinControl*, const CHelperMeasureSpec*,
                 const CHelperMeasureSpec*) override {
        return 0;
    }
    BOOL ArrangeChildren(wxDC*, ILayoutDesigner*, CAndroidWinControl*, const RECT*) override { return 0; }
    BOOL Paint(wxDC*, ILayoutDesigner*, CAndroidWinControl*, const RECT*) override { return 0; }
    BOOL GetChildArea(ILayoutDesigner*, CAndroidWinControl*, std::int32_t, std::int32_t,
                      CHelperChildArea*) override {
        return 0;
    }
    BOOL LoadDesignAttributes(CAndroidWinControl*, BOOL, CWString*) override { return 1; }

private:
    const CWinControlHelperId& m_id;
};

class CWCHelper_View : public CBuiltInControlHelper {
public:
    CWCHelper_View() : CBuiltInControlHelper(BuiltInHelperIds[0]) {}
};
// Before a layout is written, each helper turns its design-only attributes into the final "@" forms
// of the layout file: sizes of the children of a ViewGroup into "@layout_width" and "@layout_height",
// alignments into "@gravity" (own class) and "@layout_gravity" (parent's class).
class CWCHelper_ViewGroup : public CBuiltInControlHelper {
public:
    CWCHelper_ViewGroup() : CBuiltInControlHelper(BuiltInHelperIds[1]) {}
    BOOL LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString* error) override;
};
class CWCHelper_TextView : public CBuiltInControlHelper {
public:
    CWCHelper_TextView() : CBuiltInControlHelper(BuiltInHelperIds[2]) {}
    BOOL LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString* error) override;
};
class CWCHelper_LinearLayout : public CBuiltInControlHelper {
public:
    CWCHelper_LinearLayout() : CBuiltInControlHelper(BuiltInHelperIds[3]) {}
    BOOL LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString* error) override;
};
class CWCHelper_FrameLayout : public CBuiltInControlHelper {
public:
    CWCHelper_FrameLayout() : CBuiltInControlHelper(BuiltInHelperIds[4]) {}
    BOOL LoadDesignAttributes(CAndroidWinControl* control, BOOL ownClass, CWString* error) override;
};

// One static set of the five built-in helpers, in their order, for a build that was given no helpers
// of the loaded libraries.
IComWinControlHelper* const* BuiltInControlHelpers();
