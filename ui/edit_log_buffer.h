// CEditLogBuffer: a growing log of text lines shown in a multi-line edit, bounded to a number of lines,
// with one caller record per line, and refreshed at most once per 200 ms while lines pour in.
#pragma once

#include <cstdint>
#include <functional>

#include "base/mem.h"
#include "base/wstring.h"

// The caller's opaque record of one line (the output window keeps its jump targets there).
struct CEditLogRecord {
    BYTE head[16];
    std::uint64_t tail;
};
static_assert(sizeof(CEditLogRecord) == 24);

// The edit control a buffer shows its text in: a multi-line text control, or a fake in tests.
class ILogEditView {
public:
    virtual ~ILogEditView() = default;
    // False once the control is gone (or before it exists).
    virtual bool HasWindow() const = 0;
    // Raises the control's own limit on the amount of text it takes.
    virtual void LiftTextLimit() = 0;
    // Replaces the control's text, puts the caret at its end and scrolls the caret into view.
    virtual void ShowText(const WCHAR* text, std::int64_t length) = 0;
    // Repaints the control at once.
    virtual void UpdateNow() = 0;
};

class CEditLogBuffer {
public:
    static constexpr std::int64_t kLineLimit = 1000;
    static constexpr std::uint64_t kThrottleMs = 200;
    using TickSource = std::function<std::uint64_t()>;

    // edit may be null. blankChar (0 for none) becomes a space where it opens a line. ticks defaults to
    // the steady millisecond clock.
    CEditLogBuffer(bool throttled, ILogEditView* edit, WCHAR blankChar, TickSource ticks = {});
    ~CEditLogBuffer();
    CEditLogBuffer(const CEditLogBuffer&) = delete;
    CEditLogBuffer& operator=(const CEditLogBuffer&) = delete;

    // Appends text (null or empty: an empty line) and a line end; every line feed of the text gets a
    // copy of *record (zero bytes for null). Drops the oldest lines in batches at the line limit.
    void AddLine(const CEditLogRecord* record, bool keepBlankChar, const WCHAR* text);
    void Clear();
    // Shows the text when it changed and the control exists; updateWindow repaints at once.
    void Refresh(bool updateWindow);
    // The number of lines kept (1000 unless changed); reaching it drops the oldest lines in a batch.
    void SetLineLimit(std::int64_t limit) { m_lineLimit = limit > 0 ? limit : kLineLimit; }
    std::int64_t GetLineLimit() const { return m_lineLimit; }

    const WCHAR* GetText() const { return m_text.GetText(); }
    std::int64_t GetLineCount() const { return m_records.GetSize() / std::int64_t(sizeof(CEditLogRecord)); }
    const CEditLogRecord& GetRecord(std::int64_t line) const {
        return reinterpret_cast<const CEditLogRecord*>(m_records.GetBlock())[line];
    }
    bool IsDirty() const { return m_dirty; }
    std::uint64_t GetLastRefresh() const { return m_lastRefresh; }

private:
    void ReplaceBlankChars(CWString& line) const;
    void BringRecordsInStep(std::int64_t lines, const CEditLogRecord* record);
    void TrimOldestLines(std::int64_t lines);
    void FreeAll();
    void RefreshAfterChange();

    bool m_throttled;
    ILogEditView* m_edit;
    CWString m_text;
    bool m_dirty = true;
    std::uint64_t m_lastRefresh = 0;
    std::int64_t m_lineLimit = kLineLimit;
    WCHAR m_blankChar;
    bool m_limitLifted = false;
    CMMem m_records;
    TickSource m_ticks;
};
