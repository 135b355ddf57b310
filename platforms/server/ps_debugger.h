// CPSDebugger: the server plug-in's debugger interface as the IDE binds it. The process debugger
// itself is not part of this build yet: the object keeps the IDE's callback, stays idle and refuses
// to start a session, so the IDE reports that debugging could not start.
#pragma once

#include "plugin_api/platform_interfaces.h"

class CPSDebugger : public IComServerProjectDebugger {
public:
    BOOL ContinueDebug(CComObject* document) override { return 0; }
    int GetDebugState() override { return kDebugIdle; }
    BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) override {
        return 0;
    }
    BOOL IsStoppedAtBreak() override { return 0; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }
    void SetDebugCallBack(IDebugCallBack* callback) override { m_callback = callback; }
    // Nothing runs, so there is nothing to end.
    BOOL StopDebug() override { return 1; }

private:
    IDebugCallBack* m_callback = nullptr;
};
