// The Options command and the processing of applied global options.
#include "ide/shell/options_command.h"

#include <algorithm>

#include "ide/documents/app_documents.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/solution_view/solution_view.h"
#include "port/wide_crt.h"

// Runs the settings dialog and carries applied global options into the running IDE. The processor
// takes a snapshot of the options when built, so it must exist before the dialog edits them; each
// ProcessModified compares against that snapshot, updates what differs and takes a new one.
// RunOptionsCommand wires up the processor, the option groups and the dialog, then marks the
// settings as edited if something was applied.
CAppOptionModifiedProcessor::CAppOptionModifiedProcessor(CQDGlobalSetting& options, CMainFrame* frame)
    : m_options(options), m_frame(frame) {
    TakeSnapshot();
}

// Each option that ProcessModified compares has to be copied here; one left out would look changed
// on every apply.
void CAppOptionModifiedProcessor::TakeSnapshot() {
    m_snapshot.skin = m_options.mainFrameSkin;
    m_snapshot.tabStyle = m_options.docTabStyle;
    m_snapshot.activeTabClose = m_options.activeTabCloseButton;
    m_snapshot.backgroundColour = m_options.GetColour(CQDGlobalSetting::kBackNormal);
    m_snapshot.scrollBarColour = m_options.GetColour(CQDGlobalSetting::kBackScrollBar);
    m_snapshot.maxStatLines = m_options.maxNumStatLines;
    m_snapshot.messageFontPercent = m_options.msgFontPrecent;
    m_snapshot.inputMethod.Assign(m_options.inputMethod.GetText());
    m_snapshot.sortElements = m_options.sortPrgElements;
    m_snapshot.uiFont = m_options.uiFont;
}

void CAppOptionModifiedProcessor::ProcessModified() {
    // A reference, not a copy: TakeSnapshot overwrites these values, so it has to stay the last
    // step.
    const CAppOptionSnapshot& old = m_snapshot;
    const bool background = old.backgroundColour != m_options.GetColour(CQDGlobalSetting::kBackNormal);
    const bool scrollBar = old.scrollBarColour != m_options.GetColour(CQDGlobalSetting::kBackScrollBar);
    const bool font = !(old.uiFont == m_options.uiFont) || old.messageFontPercent != m_options.msgFontPrecent;
    const bool frameLook = old.skin != m_options.mainFrameSkin || old.tabStyle != m_options.docTabStyle ||
                           old.activeTabClose != m_options.activeTabCloseButton;
    // Brushes, input method and font are rebuilt before the frame look is made from the same
    // options.
    if (background) m_options.RebuildBackgroundBrush();
    if (scrollBar) m_options.RebuildScrollBarBrush();
    if (wcscmp(old.inputMethod.GetText(), m_options.inputMethod.GetText()) != 0) m_options.ResolveInputMethod();
    if (font) m_options.RebuildUiFont();
    if (m_frame && (frameLook || font || background || scrollBar))
        m_frame->ApplyOptions(CMainFrameLook::FromOptions(m_options));
    // A limit of 0 or below reaches the pane as 1.
    if (m_frame && old.maxStatLines != m_options.maxNumStatLines && m_frame->GetOutputWnd())
        m_frame->GetOutputWnd()->SetLineLimit(std::max(1, m_options.maxNumStatLines));
    // The classes listed under a document follow the sort option, so the tree is built again.
    if (m_frame && old.sortElements != m_options.sortPrgElements && m_frame->GetSolutionView())
        m_frame->GetSolutionView()->RequestRebuild(CSolutionView::kRebuild);
    // Not tied to a comparison, so views also follow options that the snapshot does not hold.
    if (m_documents) m_documents->PushThemeToViews();
    TakeSnapshot();
}

void RunOptionsCommand(CQuarrDevHost& host, CMainFrame* frame, wxWindow* owner) {
    CAppOptionModifiedProcessor processor(GetGlobalSetting(), frame);
    // Has to precede the dialog, as without documents ProcessModified skips the views.
    processor.SetDocuments(host.GetDocuments());
    CSettingDataItem root(GetIdeMessageText(kMsgSettingOptionsRoot));
    std::vector<CComObject*> libraries;
    for (std::int64_t i = 0; i < host.GetPluginCount(); ++i) libraries.push_back(host.GetPluginAt(i));
    CollectSettingItems(root, host.GetSettingGroups(), libraries);
    CSettingDialog dialog(owner, kEmptyText, root, GetIdeMessageText(kMsgSettingOptionsTitle), true, &processor,
                          host.Folders().dataFolder.GetText());
    dialog.ShowModal();
    // What counts is whether something was applied, not how the dialog was closed.
    if (dialog.IsApplied()) host.SetSettingsEdited(true);
}
