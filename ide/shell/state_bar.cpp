// The main window's status bar with its delayed progress bar.
#include "ide/shell/state_bar.h"

#include <wx/gauge.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

#include "ui/wx_convert.h"

namespace {

// Keeps a four-pane status bar whose first pane is shared by the message text and a gauge laid
// over it. Progress moves from none to shown, either directly or through pending; EndProgress
// leads back to none from both. No timer runs: a pending progress appears only when SetProgress is
// called after the delay has passed. While it is shown, each text change through SetStateText and
// each resize places the gauge again, since its position depends on the text's width.
constexpr std::uint32_t kImmediateDelay = 100;
constexpr WCHAR kBell = 7;

// Null becomes an empty text. Only a leading character 7 is dropped, and the result then points
// into the caller's text.
const WCHAR* DropBell(const WCHAR* text) {
    if (!text) return u"";
    if (text[0] != kBell) return text;
    wxBell();
    return text + 1;
}

}  // namespace

wxRect LayoutProgressRect(const wxRect& pane, int textWidth) {
    const int available = pane.width - (textWidth + 10);
    // With a text 100 wide, a pane of 500 leaves 390, so the bar is 200 wide; a pane of 250 leaves
    // 140 and gives 130. Both formulas meet at 210, so the width does not jump.
    const int width = available < 210 ? std::max(0, available - 10) : 200;
    return wxRect(pane.x + textWidth + 10, pane.y + 1, width, pane.height - 2);
}

CMStateBar::CMStateBar(wxWindow* parent, TickSource ticks)
    : wxStatusBar(parent, wxID_ANY), m_ticks(std::move(ticks)) {
    SetFieldsCount(4);
    // -1 lets the message pane take the space the three fixed panes leave.
    const int widths[] = {-1, 80, 60, 60};
    SetStatusWidths(4, widths);
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(0, 0));
    m_progress->Hide();
    Bind(wxEVT_SIZE, &CMStateBar::OnSize, this);
}

std::uint64_t CMStateBar::Now() const {
    if (m_ticks) return m_ticks();
    // A steady clock does not go back, which keeps the unsigned difference in SetProgress from
    // wrapping.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void CMStateBar::SetStateText(const WCHAR* text) {
    SetStatusText(ToWxString(DropBell(text)), 0);
    Update();
    LayoutProgress();
}

CWString CMStateBar::GetStateText() const {
    CWString text;
    FromWxString(GetStatusText(0), text);
    return text;
}

bool CMStateBar::BeginProgress(const WCHAR* text, std::uint32_t delayMs, bool waitCursor) {
    if (m_state != kProgressNone) return false;
    // A delay of 100 shows the bar at once, 101 makes it pending.
    if (delayMs <= kImmediateDelay) {
        StartProgress(text, 0, waitCursor);
        return true;
    }
    m_state = kProgressPending;
    m_pendingText.Assign(text ? text : u"");
    m_waitCursor = waitCursor;
    m_delay = delayMs;
    m_requested = Now();
    return true;
}

void CMStateBar::StartProgress(const WCHAR* text, int position, bool waitCursor) {
    // The state comes first because LayoutProgress does nothing unless a progress is shown.
    m_state = kProgressShown;
    m_waitCursor = waitCursor;
    // Saved before the progress text replaces it; EndProgress puts it back.
    m_savedText = GetStateText();
    SetStatusText(ToWxString(DropBell(text)), 0);
    LayoutProgress();
    m_progress->SetValue(std::clamp(position, 0, 100));
    m_progress->Show();
    Update();
    if (waitCursor) wxBeginBusyCursor();
}

void CMStateBar::SetProgress(int position) {
    if (m_state == kProgressPending) {
        // The comparison is strict: requested at 1000 with a delay of 500, the bar appears at
        // 1501, not at 1500.
        if (Now() - m_requested > m_delay) {
            const CWString text(m_pendingText.GetText());
            m_state = kProgressNone;
            StartProgress(text.GetText(), position, m_waitCursor);
        }
        return;
    }
    if (m_state != kProgressShown) return;
    position = std::clamp(position, 0, 100);
    if (m_progress->GetValue() == position) return;
    m_progress->SetValue(position);
    m_progress->Update();
}

void CMStateBar::EndProgress() {
    // A pending progress has changed neither text nor cursor, so there is nothing to restore.
    if (m_state == kProgressShown) {
        m_progress->Hide();
        SetStatusText(ToWxString(m_savedText.GetText()), 0);
        if (m_waitCursor) wxEndBusyCursor();
    }
    m_state = kProgressNone;
}

void CMStateBar::LayoutProgress() {
    if (m_state != kProgressShown) return;
    wxRect pane;
    if (!GetFieldRect(0, pane)) return;
    m_progress->SetSize(LayoutProgressRect(pane, GetTextExtent(GetStatusText(0)).x));
}

void CMStateBar::OnSize(wxSizeEvent& event) {
    // Skipping lets the status bar's own size handling run as well.
    event.Skip();
    LayoutProgress();
}

void CMStateBar::SetIndicatorWidths(const wxString& line, const wxString& column, const wxString& input) {
    const int widths[] = {-1, IndicatorWidth(line, 1), IndicatorWidth(column, 2), IndicatorWidth(input, 3)};
    SetStatusWidths(4, widths);
}

// The input method's pane grows to a name wider than the text it was sized for.
void CMStateBar::SetIndicatorText(int indicator, const wxString& text) {
    // 32811 gives field 1 and 32813 field 3; other numbers outside this range are ignored below.
    const int field = indicator - kIndicatorLine + 1;
    if (field < 1 || field > 3 || GetStatusText(field) == text) return;
    if (indicator == kIndicatorInput && GetStatusWidth(3) < IndicatorWidth(text, 3)) {
        const int widths[] = {-1, GetStatusWidth(1), GetStatusWidth(2), IndicatorWidth(text, 3)};
        SetStatusWidths(4, widths);
    }
    SetStatusText(text, field);
}

int CMStateBar::IndicatorWidth(const wxString& text, int field) const {
    return GetTextExtent(text).x + (field == 3 ? 3 : 0) + 8;
}
