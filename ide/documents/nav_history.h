// CNavigationHistory: where the user has been in program documents, for Back, Forward and the jump to
// the last modification. Viewers record positions; before jumping, neighbouring positions of one
// document are merged, and entries that can no longer be reached are dropped as jumps to them fail.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CQFilter;

struct CNavEntry {
    CQFilter* project = nullptr;
    CWString path;
    std::int64_t element = 0;
    // A second position used to merge neighbouring entries; 0 for none.
    std::int64_t nearby = 0;
    // 2 marks a modification.
    int kind = 0;
};

// What the history needs of the application: jumping to an entry and the state of the solution.
class INavigationJumper {
public:
    // Shows the entry's element in its document; with onlyOpened a closed document is not opened.
    virtual bool JumpTo(const CNavEntry& entry, bool onlyOpened) = 0;
    virtual bool IsProjectInSolution(const CQFilter* project) = 0;
    // Whether the active view is an editor view of the document with that path.
    virtual bool IsActiveDocument(const WCHAR* path) = 0;
    // No candidate could be reached: the status bar says so.
    virtual void ShowJumpFailed() = 0;

protected:
    ~INavigationJumper() = default;
};

inline constexpr int kNavKindModification = 2;

class CNavigationHistory {
public:
    explicit CNavigationHistory(INavigationJumper& jumper) : m_jumper(jumper) {}

    void Record(CQFilter* project, const WCHAR* path, std::int64_t element, std::int64_t nearby, int kind);
    // Empties the history and the last modification and turns recording on.
    void Clear();
    // Merges runs of neighbouring positions and forgets projects that left the solution.
    void Compact();
    // With query set only tells whether the command is enabled; otherwise jumps and tells whether it
    // did (a failure puts the status text up).
    bool Back(bool query);
    bool Forward(bool query);
    bool GotoLastModification(bool query);

    // Positions are recorded only while recording is on; the previous state comes back.
    bool SetRecording(bool on) {
        const bool was = m_recording;
        m_recording = on;
        return was;
    }
    const std::vector<CNavEntry>& Entries() const { return m_entries; }
    int GetCurrentIndex() const { return m_current; }
    const CNavEntry& GetLastModification() const { return m_lastModification; }

private:
    bool Jump(const CNavEntry& entry, bool onlyOpened);
    // Removes entry i; the current index moves back when it was at or behind it.
    void RemoveAt(int i);
    void Trim();
    bool Failed();

    INavigationJumper& m_jumper;
    std::vector<CNavEntry> m_entries;
    int m_current = -1;
    bool m_recording = true;
    CNavEntry m_lastModification;
};
