// The AI knowledge-base export dialog's checks and runs without a window: method one runs at once into
// the log (busy, with a stop request), method two is checked and handed back for the builds.
#pragma once

#include <functional>

#include "base/wstring.h"
#include "ide/doctools/ai_export_texts.h"

class CEditLogBuffer;
struct CDocToolsContext;

// True when method two may start: the source lies in the IDE's plug-ins folder, a solution is open, and
// the destination is a new (then created) or empty folder. Each refusal shows its box.
bool CheckAIExportFolders(CDocToolsContext& context, const WCHAR* source, const WCHAR* destination);

class CAIExportForm {
public:
    static constexpr int kSourceField = 2172;
    static constexpr int kDestinationField = 2185;
    // What the generate button leads to.
    enum Result : int {
        kRanMethodOne = 0,
        kStartMethodTwo = 1,
        kBusy = 2,
        kFocusSource = kSourceField,
        kFocusDestination = kDestinationField
    };

    explicit CAIExportForm(CDocToolsContext& context) : m_context(context) {}

    // The generate button: empty folders refused (box, focus); method two checked and its folders and
    // split flag stored; method one run into the log, yielding between files.
    int Generate(int method, CAIExportTextsRequest values, bool split, CEditLogBuffer* log,
                 const std::function<void()>& yield);
    // The close button and the close box: true when the dialog may close; while busy only the stop
    // request is set.
    bool RequestClose();

    bool IsBusy() const { return m_busy; }
    const CWString& GetSource() const { return m_source; }
    const CWString& GetDestination() const { return m_destination; }
    bool GetSplit() const { return m_split; }

private:
    CDocToolsContext& m_context;
    bool m_busy = false;
    bool m_stop = false;
    CWString m_source, m_destination;
    bool m_split = false;
};
