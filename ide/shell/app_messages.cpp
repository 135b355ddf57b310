// Message boxes, output lines and status texts from the IDE's message table.
#include "ide/shell/app_messages.h"

#include "base/folder_files.h"
#include "ide/build/project_builder.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/owner_interfaces.h"

namespace {

// Turns message ids and arguments into text from the IDE's message table and sends it to a message
// box, the output pane or the status line. The id also supplies the kind of an output line and,
// when no caption is given, the caption of a box. Two further queries report whether editing is
// forbidden or a build or debug session is active, and can explain that in the status text.
int DetailIconKind(long style) {
    switch (style) {
        case wxICON_ERROR:
            return 3;
        case wxICON_WARNING:
            return 2;
        case wxICON_QUESTION:
            return 1;
        case wxICON_INFORMATION:
            return 0;
        default:
            return -1;
    }
}

int CaptionOfBand(int id) {
    switch (GetIdeMessageKind(id)) {
        case kOutputWarning:
            return kMsgCaptionWarning;
        case kOutputError:
            return kMsgCaptionError;
        default:
            return kMsgCaptionInfo;
    }
}

}  // namespace

int CAppMessages::ShowMessageBox(const WCHAR* text, const WCHAR* caption, long style) {
    const int iconKind = DetailIconKind(style);
    // The style must equal one icon flag exactly to get the detail box. wxYES_NO | wxICON_QUESTION
    // matches none, gives -1 and goes to the system box, whose answer is returned; the detail box
    // just returns 1.
    if (iconKind < 0) return m_boxes.ShowSystemMessageBox(text, caption, style);
    m_boxes.ShowDetailMessageBox(text, caption, iconKind);
    return 1;
}

int CAppMessages::MessageBoxByIdV(int captionId, long style, int id, FormatArgs args) {
    CWString text;
    text.FormatV(GetIdeMessageText(id), args);
    return ShowMessageBox(text.GetText(), GetIdeMessageText(captionId < 0 ? CaptionOfBand(id) : captionId),
                          style);
}

bool CAppMessages::ConfirmReplaceFile(const WCHAR* path) {
    // A path that does not exist needs no question and counts as confirmed.
    return !PathExists(path) || AskYesNoDefaultNo(kMsgConfirmReplaceFile, path);
}

void CAppMessages::OutputMessageV(bool showPane, int channel, int id, FormatArgs args) {
    CWString text;
    text.FormatV(GetIdeMessageText(id), args);
    if (showPane) m_owner.ActivateOutputTab(channel, FALSE);
    m_owner.AddOutputMessage(nullptr, nullptr, channel, GetIdeMessageKind(id), text.GetText(), 0, 0, 0,
                             nullptr);
}

void CAppMessages::SetStateTextFormatV(int id, FormatArgs args) {
    CWString text;
    text.FormatV(GetIdeMessageText(id), args);
    m_owner.SetStateText(text.GetText());
}

bool CAppMessages::IsEditingForbiddenNow(bool showText) {
    if (!m_owner.IsEditingForbidden()) return false;
    if (showText) SetStateTextFormat(kMsgEditingForbidden);
    return true;
}

bool CAppMessages::IsBusyBuildingOrDebugging(bool showText) {
    // The builder and the solution may each be null and then count as idle. A debug session shows
    // as a non-empty debug project name.
    const bool busy = (m_builder && m_builder->IsBuilding()) ||
                      (m_solution && !m_solution->DebugProjectName().IsEmpty());
    if (!busy) return false;
    if (showText) SetStateTextFormat(kMsgBusyBuildingOrDebugging);
    return true;
}
