// CMPrintingDialog: the progress of one print ("打印进度"): which copy and page are printing, and a
// button that cancels. The rest of the program is disabled while it stands; waiting events run between
// pages, and closing it or quitting the program cancels too.
#pragma once

#include <memory>

#include "editor/view/ne_print_job.h"

class wxDialog;
class wxEventLoopBase;
class wxIdleEvent;
class wxStaticText;
class wxWindow;
class wxWindowDisabler;

class CMPrintingDialog : public INEPrintProgress {
public:
    explicit CMPrintingDialog(wxWindow* parent);
    ~CMPrintingDialog() override;
    bool UpdateProgress(std::int32_t copy, std::int32_t page) override;

private:
    // Runs the events waiting now, queued calls included, in an event loop of the toolkit.
    void RunWaitingEvents();
    // Ends that loop at its first idle time.
    void OnIdle(wxIdleEvent& event);

    wxDialog* m_dialog;
    wxStaticText* m_label;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    wxEventLoopBase* m_loop = nullptr;  // while RunWaitingEvents runs it
    std::int32_t m_copy = -1, m_page = -1;
    bool m_continue = true;
};
