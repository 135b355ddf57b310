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
class CWCHelper_ViewGroup : public CBuiltInControlHelper {
public:
    CWCHelper_ViewGroup() : CBuiltInControlHelper(BuiltInHelperIds[1]) {}
};
class CWCHelper_TextView : public CBuiltInControlHelper {
public:
    CWCHelper_TextView() : CBuiltInControlHelper(BuiltInHelperIds[2]) {}
};
class CWCHelper_LinearLayout : public CBuiltInControlHelper {
public:
    CWCHelper_LinearLayout() : CBuiltInControlHelper(BuiltInHelperIds[3]) {}
};
class CWCHelper_FrameLayout : public CBuiltInControlHelper {
public:
    CWCHelper_FrameLayout() : CBuiltInControlHelper(BuiltInHelperIds[4]) {}
};
