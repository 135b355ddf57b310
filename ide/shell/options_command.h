// The Options command (32774): the settings dialog over the IDE's and every plug-in's option groups, and
// CAppOptionModifiedProcessor, which carries applied changes of the global options into the running IDE
// (brushes, input method, skin, tab style and fonts of the main frame, the output pane's line limit).
#pragma once

#include "ide/settings/setting_dialog.h"
#include "ui/log_font.h"

class CAppDocuments;
class CMainFrame;
class CQDGlobalSetting;
class CQuarrDevHost;
class wxWindow;

inline constexpr int kCmdOptions = 32774;

// The global options the change processing compares, as they were when last processed.
struct CAppOptionSnapshot {
    std::int32_t skin = 0;
    std::int32_t tabStyle = 0;
    std::int32_t activeTabClose = 0;
    COLORREF backgroundColour = 0;
    COLORREF scrollBarColour = 0;
    std::int32_t maxStatLines = 0;
    std::int32_t messageFontPercent = 0;
    CWString inputMethod;
    std::int32_t sortElements = 0;
    LOGFONTW uiFont;
};

class CAppOptionModifiedProcessor final : public CSettingModifiedProcessor {
public:
    // frame: the main frame whose look follows the options; may be null.
    CAppOptionModifiedProcessor(CQDGlobalSetting& options, CMainFrame* frame);

    // Compares the options with the snapshot, acts on what changed, then takes a new snapshot.
    void ProcessModified() override;
    // The open documents, whose views repaint after every applied change; none by default.
    void SetDocuments(const CAppDocuments* documents) { m_documents = documents; }

private:
    void TakeSnapshot();

    CQDGlobalSetting& m_options;
    CMainFrame* m_frame;
    const CAppDocuments* m_documents = nullptr;
    CAppOptionSnapshot m_snapshot;
};

// Runs the Options command over the host's libraries; the host's settings-edited mark is set when the
// dialog applied anything, so that the option files are written at exit.
void RunOptionsCommand(CQuarrDevHost& host, CMainFrame* frame, wxWindow* owner);
