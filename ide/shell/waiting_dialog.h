// CWattingQuarrDevDialog: shown while another instance of the IDE is still starting. "切换退出(&G)"
// asks to switch to the running instance and end this one, "退出(&C)" only ends this one; either
// closes the dialog.
#pragma once

#include <string>

#include "ui/base_dialog.h"

inline constexpr char kWaitingForInstanceText[] = "正在等待另一个本系统实例启动完毕...";

class CWattingQuarrDevDialog : public CMBaseDialog {
public:
    static constexpr int kSwitchButtonId = 2159;

    explicit CWattingQuarrDevDialog(wxWindow* owner);

    // Set by the switch button.
    bool IsSwitchRequested() const { return m_switch; }
    // True once a button closed the dialog.
    bool IsClosed() const { return m_closed; }

private:
    void OnSwitch(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_switch = false;
    bool m_closed = false;
};

class CFileLock;

// Waits for the start-up lock: 1000 ms quietly, then with the waiting dialog, looking every 10 ms.
// False when the user closed the dialog (after asking the running instance to come forward when the
// switch button was pressed); the dialog is gone when this returns.
bool WaitForStartupLockWithDialog(CFileLock& lock, const std::string& instanceFolder);
