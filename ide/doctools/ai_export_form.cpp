// The AI knowledge-base export dialog's checks and method one's run.
#include "ide/doctools/ai_export_form.h"

#include "base/folder_files.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/shell/quarr_dev_host.h"

// Checks the folders for both export methods and either runs method one on the spot or stores the
// settings for method two. Generate returns a code telling the caller what to do next. While
// method one runs, the yield callback can lead back into this object, so m_busy blocks a second
// run and RequestClose only raises m_stop, which the export reads through a pointer.
bool CheckAIExportFolders(CDocToolsContext& context, const WCHAR* source, const WCHAR* destination) {
    const WCHAR* plugins = context.host.GetPluginsFolderPath();
    if (IsEmptyText(plugins) || !StartsWithNoCase(source, plugins)) {
        context.messages.ShowErrorBox(kMsgAiSourceNotInPlugins, source, plugins);
        return false;
    }
    CQSolution& solution = context.host.Solution();
    if (IsEmptyText(solution.GetPath()) || IsEmptyText(solution.GetName())) {
        context.messages.ShowErrorBox(kMsgAiNoSolution);
        return false;
    }
    // Tested last, because CreateFolderTree changes the disk: a refused source or a missing
    // solution leaves no new folder behind.
    if (IsExistingFolder(destination)) {
        if (IsEmptyFolder(destination)) return true;
        context.messages.ShowErrorBox(kMsgAiDestinationUsed, destination);
        return false;
    }
    if (!CreateFolderTree(destination)) {
        context.messages.ShowErrorBox(kMsgConvFolderNotCreated, destination);
        return false;
    }
    return true;
}

int CAIExportForm::Generate(int method, CAIExportTextsRequest values, bool split, CEditLogBuffer* log,
                            const std::function<void()>& yield) {
    if (m_busy) return kBusy;
    values.sourceFolder.Trim();
    values.destinationFolder.Trim();
    if (values.sourceFolder.IsEmpty()) {
        m_context.messages.ShowErrorBox(kMsgAiNoSource);
        return kFocusSource;
    }
    if (values.destinationFolder.IsEmpty()) {
        m_context.messages.ShowErrorBox(kMsgAiNoDestination);
        return kFocusDestination;
    }
    if (method == 1) {
        if (!CheckAIExportFolders(m_context, values.sourceFolder.GetText(),
                                  values.destinationFolder.GetText()))
            return kFocusSource;
        // Stored only after the checks pass, so a refused attempt leaves the getters with their
        // earlier values.
        m_source.Assign(values.sourceFolder.GetText());
        m_destination.Assign(values.destinationFolder.GetText());
        m_split = split;
        return kStartMethodTwo;
    }
    values.mergeName.Trim();
    // Set before the export starts, since events handled in yield may call Generate or
    // RequestClose during the run.
    m_busy = true;
    m_stop = false;
    ExportProgramTextsForAI(m_context, values, &m_stop, yield, log);
    m_busy = false;
    m_stop = false;
    return kRanMethodOne;
}

bool CAIExportForm::RequestClose() {
    if (!m_busy) return true;
    m_stop = true;
    return false;
}
