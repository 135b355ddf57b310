// The edit log buffer: appending lines with their records, trimming in batches and throttled refresh.
#include "ui/edit_log_buffer.h"

#include <algorithm>
#include <cstring>

#include "port/clock.h"

namespace {
constexpr std::int64_t kRecordSize = sizeof(CEditLogRecord);

std::int64_t CountLineFeeds(const WCHAR* text, std::int64_t n) { return std::count(text, text + n, u'\n'); }
}  // namespace

CEditLogBuffer::CEditLogBuffer(bool throttled, ILogEditView* edit, WCHAR blankChar, TickSource ticks)
    : m_throttled(throttled), m_edit(edit), m_blankChar(blankChar), m_ticks(std::move(ticks)) {
    if (!m_ticks) m_ticks = GetTickCount64;
    m_text.SetStep(4096);
    m_records.SetStep(256 * kRecordSize);
    if (m_edit && m_edit->HasWindow()) m_edit->ShowText(kEmptyText, 0);
}

// Shows lines the throttle still holds back, so the view must outlive the buffer.
CEditLogBuffer::~CEditLogBuffer() { Refresh(true); }

void CEditLogBuffer::AddLine(const CEditLogRecord* record, bool keepBlankChar, const WCHAR* text) {
    CWString line(text);
    line.Append(u"\r\n");
    if (!keepBlankChar && m_blankChar) ReplaceBlankChars(line);
    m_text.AppendBuffer(line);

    // The records were in step with the text before this line.
    const std::int64_t lines = GetLineCount() + CountLineFeeds(line.GetText(), line.GetLength());
    // A text with one inner line feed gains a second from its line end, so two copies of the
    // record are added.
    BringRecordsInStep(lines, record);
    if (lines >= m_lineLimit) TrimOldestLines(lines);
    RefreshAfterChange();
}

void CEditLogBuffer::ReplaceBlankChars(CWString& line) const {
    WCHAR* units = line.GetBuffer();
    const std::int64_t n = line.GetLength();
    for (std::int64_t i = 0; i < n; ++i) {
        if (units[i] == m_blankChar && (i == 0 || units[i - 1] == u'\n')) units[i] = u' ';
    }
}

void CEditLogBuffer::BringRecordsInStep(std::int64_t lines, const CEditLogRecord* record) {
    const CEditLogRecord zero{};
    const CEditLogRecord& copy = record ? *record : zero;
    for (std::int64_t have = GetLineCount(); have < lines; ++have) m_records.Append(&copy, kRecordSize);
    if (GetLineCount() > lines) m_records.SetSize(lines * kRecordSize);
}

void CEditLogBuffer::TrimOldestLines(std::int64_t lines) {
    // With a limit of 1000 and 1000 lines, the largest of 1, 101 and 10 drops 101 and leaves 899,
    // so the next trim is about a hundred lines away. With a limit of 5 and 5 lines, the batch of
    // 10 exceeds the lines and the log is emptied, the new line included.
    const std::int64_t drop = std::max({lines - m_lineLimit + 1, m_lineLimit / 10 + 1, std::int64_t(10)});
    if (drop >= lines) {
        FreeAll();
        return;
    }
    const WCHAR* text = m_text.GetText();
    const std::int64_t length = m_text.GetLength();
    std::int64_t found = 0;
    std::int64_t pos = 0;
    while (pos < length && found < drop) {
        if (text[pos++] == u'\n') ++found;
    }
    if (found < drop) {
        FreeAll();
        return;
    }
    // pos lies just past the last dropped line feed; removing the same number of records keeps
    // each remaining record on its line.
    m_records.Remove(0, drop * kRecordSize);
    m_text.Remove(0, pos * std::int64_t(sizeof(WCHAR)));
}

void CEditLogBuffer::Clear() {
    FreeAll();
    RefreshAfterChange();
}

void CEditLogBuffer::FreeAll() {
    m_text.Free();
    m_records.Free();
}

void CEditLogBuffer::RefreshAfterChange() {
    m_dirty = true;
    if (!m_throttled) {
        Refresh(false);
        return;
    }
    // No timer runs here: a line arriving within 200 ms stays dirty until a later change, an
    // outside Refresh or the destructor shows it.
    if (m_ticks() >= m_lastRefresh + kThrottleMs) Refresh(true);
}

void CEditLogBuffer::Refresh(bool updateWindow) {
    // Without a window the dirty flag stays set, so a refresh made once the control exists still
    // shows the text.
    if (m_dirty && m_edit && m_edit->HasWindow()) {
        if (!m_limitLifted) {
            m_edit->LiftTextLimit();
            m_limitLifted = true;
        }
        m_dirty = false;
        m_edit->ShowText(m_text.GetText(), m_text.GetLength());
        if (updateWindow) m_edit->UpdateNow();
    }
    // Stamped even when nothing was shown, so the interval counts from the last attempt.
    m_lastRefresh = m_ticks();
}
