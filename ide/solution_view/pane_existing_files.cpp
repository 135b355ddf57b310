// Existing documents and modules added to a folder of a project: the files chosen in the host's dialog,
// module definitions as module folders with the modules they need, any other file as a document entry.
#include <wx/defs.h>

#include "base/file_name_parts.h"
#include "base/qcom_info.h"
#include "base/text_search.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution_view/solution_view.h"

namespace {

bool IsModuleDefinitionPath(const std::u16string& path) { return EndsWithNoCase(path.c_str(), u".qgrp"); }

// wxID_YES unless the module is marked abandoned: then the user's answer.
int ConfirmAbandonedModule(CAppMessages& messages, const std::u16string& path) {
    CQComInfo record;
    if (!LoadQGrpFile(record, path.c_str(), nullptr, nullptr) || !record.IsAbandoned()) return wxID_YES;
    return messages.AskYesNoCancel(kMsgAskAddAbandonedModule, record.name.GetText(), path.c_str());
}

}  // namespace

void CSolutionView::AddExistingFiles(CQFilter& filter) {
    std::vector<std::u16string> paths;
    if (!m_host->ChooseExistingFiles(filter, m_documentFolder.GetText(), paths) || paths.empty()) return;
    const WCHAR* last = paths.back().c_str();
    m_documentFolder.AssignN(last, GetFileNamePart(last) - last);
    CAppMessages& messages = m_host->Messages();
    CWString errors;
    const void* result = nullptr;
    bool changed = false;
    for (const std::u16string& path : paths) {
        if (path.empty()) {
            AppendIdeMessageLine(&errors, kMsgDocFileNotAdded, u"");
            continue;
        }
        bool existed = false;
        if (IsModuleDefinitionPath(path)) {
            const int answer = ConfirmAbandonedModule(messages, path);
            if (answer == wxID_CANCEL) break;
            if (answer != wxID_YES) continue;
            if (CQFilter* folder = CQFilter::AddModule(&filter, path.c_str(), nullptr, &existed, &errors)) {
                result = folder;
                changed = changed || !existed;
            }
        } else if (CQDocFile* entry = filter.FindOrAddDocFile(path.c_str(), &existed, &errors)) {
            result = entry;
            changed = changed || !existed;
        }
    }
    if (!errors.IsEmpty()) messages.ShowMessageBox(errors.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
    if (changed) MarkSolutionModified();
    if (!result) return;
    filter.SetCollapsed(false);
    RebuildAndSelect(result);
}
