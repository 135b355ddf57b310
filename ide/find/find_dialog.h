// CMFindDialog: the find bar's window in its pane: the find and replacement texts, the scope, the content
// type, the options, the result tab and the three search buttons over a CFindForm. Every edit and
// choice refreshes the highlight of the current text in the active document.
#pragma once

#include <wx/panel.h>

#include <memory>

#include "ide/find/find_form.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticBoxSizer;

class CMFindDialog : public wxPanel {
public:
    enum ControlId : int {
        kIdFindText = 1013,
        kIdReplaceText = 1014,
        kIdMatchCase = 1015,
        kIdWholeWord = 1016,
        kIdResultTab1 = 1017,
        kIdResultTab2 = 1018,
        kIdScope = 1019,
        kIdFindPrevious = 1020,
        kIdFindNext = 1021,
        kIdFindAll = 1022,
        kIdClearTexts = 1023,
        kIdClearHistory = 1024,
        kIdReplaceMode = 1027,
        kIdBrowse = 1028,
        kIdContentType = 1031,
    };

    CMFindDialog(wxWindow* parent, CAppDocuments& documents, IFindOutput& output,
                 std::vector<CFindSampleScope> samples);

    CFindForm& Form() { return *m_form; }
    // Mode 0-3 with the controls' values; the focus then goes to the active viewer or the find field.
    void Search(int mode, bool fromKey, bool highlight);
    // The find (findOnly) and replace commands: replace mode is the opposite of findOnly; a text, when
    // given, goes into the find field, else the field keeps its text or takes the first history entry.
    void ShowFind(bool findOnly, const WCHAR* text);
    void FillContentTypes();
    void FillLists();
    // The active plug-in document changed: its content types and a highlight refresh without marks.
    void OnActiveDocumentChanged();

private:
    void MakeControls();
    void ReadControls();
    void UpdateReplaceControls();
    void RefreshHighlight();
    void PostHighlightRefresh();
    void FocusAfterSearch(CComQDocViewer* viewer);
    void OnKey(wxKeyEvent& event);
    void OnBrowse();
    void OnClearHistory();

    std::unique_ptr<CFindForm> m_form;
    wxComboBox* m_find = nullptr;
    wxComboBox* m_replace = nullptr;
    wxComboBox* m_scope = nullptr;
    wxChoice* m_contentType = nullptr;
    wxCheckBox* m_replaceMode = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxRadioButton* m_resultTab1 = nullptr;
    wxRadioButton* m_resultTab2 = nullptr;
    wxButton* m_buttons[3] = {};
};
