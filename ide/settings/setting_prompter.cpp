// The toolkit's answers to the settings dialog's questions and choices.
#include "ide/settings/setting_prompter.h"

#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>

#include "port/os_path.h"
#include "ui/browse_for_folder.h"
#include "ui/display_scale.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

// Passes each question, message and choice to a toolkit dialog or helper with m_owner as its
// parent window. The message methods only forward their text, while the file and font choosers
// translate between the IDE's types and those of wxWidgets around a modal dialog. A choice that is
// cancelled comes back as false.
bool CWindowSettingPrompter::AskYesNo(const WCHAR* text, bool defaultYes) {
    // The text goes in as an argument of "%s", so a percent sign in it is shown and not read as a
    // format.
    return defaultYes ? ::AskYesNo(m_owner, u"%s", text) : AskYesNoDefaultNo(m_owner, u"%s", text);
}

void CWindowSettingPrompter::ShowError(const WCHAR* text) { ErrorBoxFormat(m_owner, u"%s", text); }

void CWindowSettingPrompter::ShowInfo(const WCHAR* text) { ShowFormattedMessageBox(m_owner, u"%s", text); }

bool CWindowSettingPrompter::ChooseFile(bool save, const WCHAR* filter, const WCHAR* defaultExtension,
                                        const WCHAR* start, CWString& result) {
    result.Free();
    wxString wildcard = IsEmptyText(filter) ? wxString(wxFileSelectorDefaultWildcardStr) : ToWxString(filter);
    // The "text|pattern|" form closes with a bar, but wxWidgets expects bars only between the
    // parts.
    if (wildcard.EndsWith("|")) wildcard.RemoveLast();
    const wxString startPath = wxString::FromUTF8(ToOsPath(start ? start : u""));
    wxString folder = startPath, name;
    // A start that is no existing folder is split at its last slash: "/a/b.txt" opens in "/a" with
    // "b.txt" as the proposed name.
    if (!wxDirExists(startPath)) {
        folder = startPath.BeforeLast('/');
        name = startPath.AfterLast('/');
    }
    const long style = save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(m_owner, wxFileSelectorPromptStr, folder, name, wildcard, style);
    if (dialog.ShowModal() != wxID_OK) return false;
    result.Assign(FromOsPath(dialog.GetPath().utf8_string()).c_str());
    // When no extension can be settled the result is emptied, which the caller sees as a cancel.
    if (save && !AddDefaultExtension(m_owner, defaultExtension, result)) result.Free();
    return !result.IsEmpty();
}

bool CWindowSettingPrompter::ChooseFolder(const WCHAR* start, CWString& result) {
    return BrowseForFolder(m_owner, start, result);
}

bool CWindowSettingPrompter::ChooseFont(const LOGFONTW& start, bool fixedPitchOnly, LOGFONTW& result) {
    // One resolution serves both conversions, so an unchanged font keeps its height.
    const int dpi = GetScreenLogPixelsY();
    wxFontData data;
    data.SetInitialFont(MakeWxFont(start, dpi));
    data.EnableEffects(true);
    if (fixedPitchOnly) data.RestrictSelection(wxFONTRESTRICT_FIXEDPITCH);
    wxFontDialog dialog(m_owner, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    WxFontToLogFont(dialog.GetFontData().GetChosenFont(), dpi, result);
    return true;
}
