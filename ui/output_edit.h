// CMOuputEdit: the coloured edit of the output panes: a throttled line log with one record per line,
// and a double-clicked line handed to a listener that may jump to its source.
#pragma once

#include <cstdint>
#include <memory>

#include "base/event_listener.h"
#include "ui/color_edit.h"
#include "ui/edit_log_buffer.h"
#include "ui/wx_log_edit.h"

// Called with the line's record, its text, an out pointer preset to null (set it to have the line
// selected), the test-only flag and a result preset to 0.
using COutputLineListener = CEventListener5<const CEditLogRecord*, const WCHAR*, void**, bool, std::int64_t*>;

class CMOuputEdit : public CMColorEdit {
public:
    static constexpr WCHAR kBlankChar = u'<';

    CMOuputEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTE_MULTILINE | wxTE_READONLY);

    // The edit owns the listener from here on; the previous one is destroyed. Null: none.
    void SetLineListener(COutputLineListener* listener);
    CEditLogBuffer& GetLog() { return m_log; }

    // Hands the line at the character position to the listener and returns its result; 0 without a
    // listener, for a position outside the text or a line without a record. Unless testOnly, a line the
    // listener marks is selected and scrolled into view.
    std::int64_t ActivateLine(std::int64_t position, bool testOnly);

private:
    std::int64_t Activate(std::int64_t position, bool testOnly, bool& selected);
    void OnDoubleClick(wxMouseEvent& event);

    std::unique_ptr<COutputLineListener, CEventListenerDestroyer> m_listener;
    CWxLogEdit m_view;
    CEditLogBuffer m_log;
};
