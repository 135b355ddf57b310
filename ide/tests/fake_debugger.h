// A platform debugger for the tests: it writes every call into a shared log and reports the debug
// state and break state it is given.
#pragma once

#include <string>

#include "plugin_api/platform_interfaces.h"

// A platform debugger that writes every call into a shared log and reports the state it is given.
template <class Interface>
class CFakeDebugger : public Interface {
public:
    explicit CFakeDebugger(std::string& log) : m_log(log) {}
    BOOL IsStoppedAtBreak() override {
        m_log += "break ";
        return stoppedAtBreak;
    }
    BOOL StopDebug() override {
        m_log += "stop ";
        state = kDebugIdle;
        return 1;
    }
    BOOL ContinueDebug(CComObject* document) override {
        m_log += document ? "continue(document) " : "continue ";
        return 1;
    }
    IDebugCallBack* GetDebugCallBack() override { return nullptr; }
    void SetDebugCallBack(IDebugCallBack*) override {}
    int GetDebugState() override {
        m_log += "state ";
        return state;
    }
    BOOL StartDebug(CProjectCompileInfoObject*, INT_PTR, INT_PTR) override { return 0; }

    int state = kDebugRunning;
    BOOL stoppedAtBreak = 0;

private:
    std::string& m_log;
};
