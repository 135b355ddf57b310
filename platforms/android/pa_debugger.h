// CPADebugger: the Android plug-in's debugger interface as the IDE binds it. The debug session over
// adb and the debug bridge is not part of this build yet: the object keeps the IDE's callback, stays
// idle, refuses to start a session, creates no windows, gives no value tips and draws no marks.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/platform_interfaces.h"

class CPrgElement;
class wxDC;

class CPADebugger : public IComAndroidProjectDebugger {
public:
    BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) override {
        return 0;
    }
    int GetDebugState() override { return kDebugIdle; }
    BOOL IsStoppedAtBreak() override { return 0; }
    BOOL ContinueDebug(CComObject* document) override { return 0; }
    // Nothing runs, so there is nothing to end.
    BOOL StopDebug() override { return 1; }
    void SetDebugCallBack(IDebugCallBack* callback) override { m_callback = callback; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }

    // What the component forwards: the idle step, the end of a session, the dock windows, the value
    // tip of an expression and the drawing of its marks.
    void OnIdle(std::uint32_t tick) {}
    void EndSession() {}
    int CreateDockWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                          CDockWindowDesc* descriptors, int capacity) {
        return 0;
    }
    void GetValueTip(const WCHAR* expression, CWString& tip) { tip.Assign(u""); }
    void DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) {}

private:
    IDebugCallBack* m_callback = nullptr;
};
