// CPWDebugger: the Windows plug-in's debugger as the IDE and the component meet it. Debug sessions are
// not part of this build yet: the object keeps the IDE's callback, stays idle, refuses to start, cannot
// step, creates no windows, gives no value tips and offers none of its viewer and breakpoint commands.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "platforms/windows/plugin/pw_global_setting.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/platform_interfaces.h"

class CPrgElement;
class INEDocViewer;

class CPWDebugger : public IComWinProjectDebugger, public IStackFramesOptionListener {
public:
    BOOL IsStoppedAtBreak() override { return 0; }
    // Nothing runs, so there is nothing to end.
    BOOL StopDebug() override { return 1; }
    BOOL ContinueDebug(CComObject* document) override { return 0; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }
    void SetDebugCallBack(IDebugCallBack* callback) override { m_callback = callback; }
    int GetDebugState() override { return kDebugIdle; }
    BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) override {
        return 0;
    }

    // No call-stack window shows frames yet.
    void OnHideStackFramesChanged() override {}

    // What the component forwards: the idle step, the end of a session, the dock windows, the value tip,
    // stepping, the variable viewer and the breakpoint and call-frame commands. Without a session there
    // is nothing to do: no windows, no tip, and every command unavailable.
    void OnIdle(std::uint32_t tick) {}
    void EndSession() {}
    int CreateDebugWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                           CDockWindowDesc* descriptors, int capacity) {
        return 0;
    }
    void BuildValueTipText(const WCHAR* expression, CWString& tip) { tip.Assign(u""); }
    bool CanStep() const { return false; }
    // Each reports into state when given one (kCommandStateDisabled while there is no session), else
    // acts; false when it could not act.
    bool ShowVariableViewer(CCommandState* state) { return Unavailable(state); }
    bool ToggleBreakpointAtCaret(CCommandState* state) { return Unavailable(state); }
    bool RunToCaret() { return false; }
    void ToggleBreakpointOnElement(INEDocViewer* viewer, CPrgElement* element) {}
    bool CanGotoCallFrame() const { return false; }

private:
    static bool Unavailable(CCommandState* state) {
        if (state) state->flags = kCommandStateDisabled;
        return false;
    }

    IDebugCallBack* m_callback = nullptr;
};
