// The find bar's window.
#include "ide/find/find_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ide/find/find_history.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/browse_for_folder.h"
#include "ui/wx_convert.h"

namespace {

// The captions of find previous, next and all in find mode and in replace mode.
constexpr const WCHAR* kButtonCaptions[2][3] = {{u"查找上一个(&P)", u"查找下一个(&N)", u"查找全部(&A)"},
                                                {u"替换上一个(&P)", u"替换下一个(&N)", u"全部替换(&A)"}};

// Appends without clearing, so FillLists can put the fixed scopes and the folder history into the
// same box.
void SetItems(wxComboBox* box, const std::vector<std::u16string>& texts) {
    for (const std::u16string& text : texts) box->Append(ToWxString(text.c_str()));
}

}  // namespace

CMFindDialog::CMFindDialog(wxWindow* parent, CAppDocuments& documents, IFindOutput& output,
                           std::vector<CFindSampleScope> samples)
    : wxPanel(parent, wxID_ANY),
      m_form(std::make_unique<CFindForm>(documents, output, std::move(samples))) {
    // The controls must exist before the loaded options are copied into them.
    MakeControls();
    m_form->LoadOptions();
    m_matchCase->SetValue(m_form->matchCase);
    m_wholeWord->SetValue(m_form->wholeWord);
    (m_form->secondResultTab ? m_resultTab2 : m_resultTab1)->SetValue(true);
    FillContentTypes();
    FillLists();
    UpdateReplaceControls();
    // This comes last because SetValue raises a text event, and its handler reads all the controls
    // and stores the options. If the boxes did not show the loaded options yet, their unchecked
    // state would overwrite the saved settings.
    m_scope->SetValue(ToWxString(m_form->GetLastScopeEntry().c_str()));
}

void CMFindDialog::MakeControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags wide = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"待查找文本(&T):")), wide);
    m_find = new wxComboBox(this, kIdFindText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                            wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    column->Add(m_find, wide);
    m_replaceMode = new wxCheckBox(this, kIdReplaceMode, ToWxString(u"替换为(&H):"));
    column->Add(m_replaceMode, wide);
    m_replace = new wxComboBox(this, kIdReplaceText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    column->Add(m_replace, wide);
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"查找范围或目录:")), wide);
    auto* scopeRow = new wxBoxSizer(wxHORIZONTAL);
    m_scope = new wxComboBox(this, kIdScope, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    scopeRow->Add(m_scope, wxSizerFlags(1).Expand());
    auto* browse = new wxButton(this, kIdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    scopeRow->Add(browse, wxSizerFlags().Border(wxLEFT, 2));
    column->Add(scopeRow, wide);
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"查找内容类型(&Y):")), wide);
    m_contentType = new wxChoice(this, kIdContentType);
    column->Add(m_contentType, wide);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, ToWxString(u" 查找选项"));
    // Controls inside a static box sizer take the box itself as parent, as wxWidgets advises, and
    // not the panel.
    m_matchCase = new wxCheckBox(options->GetStaticBox(), kIdMatchCase, ToWxString(u"大小写匹配(&C)"));
    m_wholeWord = new wxCheckBox(options->GetStaticBox(), kIdWholeWord, ToWxString(u"全字匹配(&W)"));
    options->Add(m_matchCase, wxSizerFlags().Border(wxALL, 2));
    options->Add(m_wholeWord, wxSizerFlags().Border(wxALL, 2));
    column->Add(options, wide);
    auto* results = new wxStaticBoxSizer(wxVERTICAL, this, ToWxString(u" 结果显示位置"));
    // wxRB_GROUP starts the group and the next radio button joins it, so exactly one of the two
    // result tabs is chosen.
    m_resultTab1 = new wxRadioButton(results->GetStaticBox(), kIdResultTab1, ToWxString(u"查找结果1 窗口(&1)"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_resultTab2 = new wxRadioButton(results->GetStaticBox(), kIdResultTab2, ToWxString(u"查找结果2 窗口(&2)"));
    results->Add(m_resultTab1, wxSizerFlags().Border(wxALL, 2));
    results->Add(m_resultTab2, wxSizerFlags().Border(wxALL, 2));
    column->Add(results, wide);
    auto* clearRow = new wxBoxSizer(wxHORIZONTAL);
    clearRow->Add(new wxButton(this, kIdClearTexts, ToWxString(u"清除内容(&S)")), wxSizerFlags(1));
    clearRow->Add(new wxButton(this, kIdClearHistory, ToWxString(u"清除历史(&Y)")), wxSizerFlags(1).Border(wxLEFT, 2));
    column->Add(clearRow, wide);
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        // The index serves three uses: the control id (kIdFindPrevious + 2 is 1022, kIdFindAll),
        // the caption column and the mode given to Search. The buttons, captions and mode numbers
        // must therefore keep the same order.
        m_buttons[i] = new wxButton(this, kIdFindPrevious + i, ToWxString(kButtonCaptions[0][i]));
        searchRow->Add(m_buttons[i], wxSizerFlags(1).Border(wxLEFT, i ? 2 : 0));
    }
    m_buttons[1]->SetDefault();
    column->Add(searchRow, wide);
    SetSizer(column);

    for (int i = 0; i < 3; ++i)
        m_buttons[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { Search(i, false, true); });
    m_replaceMode->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The replacement field has to be enabled before it is given the focus, since a disabled
        // control cannot take it.
        UpdateReplaceControls();
        (m_replaceMode->GetValue() ? m_replace : m_find)->SetFocus();
    });
    // The refresh also saves these two options, because the form stores its options at the start
    // of each search, highlighting included.
    for (wxCheckBox* box : {m_matchCase, m_wholeWord})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshHighlight(); });
    for (wxRadioButton* button : {m_resultTab1, m_resultTab2})
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // The result tab has no effect on the highlight, so the options are stored directly
            // without a search.
            ReadControls();
            m_form->StoreOptions();
        });
    // The replacement field is not bound here; its text is picked up by ReadControls at the next
    // search.
    for (wxComboBox* box : {m_find, m_scope}) {
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RefreshHighlight(); });
        box->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { PostHighlightRefresh(); });
    }
    m_contentType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { PostHighlightRefresh(); });
    m_find->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        // Without Skip the combo box would miss its own focus handling.
        event.Skip();
        RefreshHighlight();
    });
    // Enter counts as the find next button, not as a key search, so in replace mode it replaces,
    // while F3 only finds.
    for (wxComboBox* box : {m_find, m_replace, m_scope})
        box->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Search(kFindNext, false, true); });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // Button events travel up to the panel, so these two are bound here by id and their pointers
    // need not be kept.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_find->SetValue(wxEmptyString);
        m_replace->SetValue(wxEmptyString);
        RefreshHighlight();
    }, kIdClearTexts);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearHistory(); }, kIdClearHistory);
    // The hook sees a key on its way up from the focused child, before that child handles it, so
    // F3 and Escape work from all the fields.
    Bind(wxEVT_CHAR_HOOK, &CMFindDialog::OnKey, this);
}

void CMFindDialog::ReadControls() {
    m_form->findText = FromWxString(m_find->GetValue());
    m_form->replaceText = FromWxString(m_replace->GetValue());
    m_form->scopeText = FromWxString(m_scope->GetValue());
    m_form->replaceMode = m_replaceMode->GetValue();
    m_form->matchCase = m_matchCase->GetValue();
    m_form->wholeWord = m_wholeWord->GetValue();
    m_form->secondResultTab = m_resultTab2->GetValue();
    // GetSelection is -1 when nothing is selected; this turns it into 0, the entry for all content
    // types.
    m_form->contentItem = std::max(0, m_contentType->GetSelection());
}

void CMFindDialog::Search(int mode, bool fromKey, bool highlight) {
    // The form works on its own copies of the values, so they are refreshed before each search.
    ReadControls();
    CComQDocViewer* viewer = m_form->Search(mode, fromKey, highlight);
    // A highlight refresh runs while the user types, so it must neither rebuild the lists nor move
    // the focus.
    if (mode == kFindHighlight) return;
    // The search may have added texts to the histories, so the drop-down lists are rebuilt from
    // them.
    FillLists();
    FocusAfterSearch(viewer);
}

void CMFindDialog::FocusAfterSearch(CComQDocViewer* viewer) {
    // The viewer is null when no plug-in document with a viewer is active, and also when the form
    // declined the search, for instance for an empty text. The focus then returns to the find
    // field.
    wxWindow* window = viewer ? viewer->GetWindowHandle() : nullptr;
    (window ? window : static_cast<wxWindow*>(m_find))->SetFocus();
}

void CMFindDialog::RefreshHighlight() { Search(kFindHighlight, false, true); }

// After the list has put its chosen item into the field.
void CMFindDialog::PostHighlightRefresh() {
    CallAfter([this] { RefreshHighlight(); });
}

void CMFindDialog::UpdateReplaceControls() {
    const bool replacing = m_replaceMode->GetValue();
    m_replace->Enable(replacing);
    // The second row of captions is the replacing one. The layout below follows because new labels
    // can change the buttons' best sizes.
    for (int i = 0; i < 3; ++i) m_buttons[i]->SetLabel(ToWxString(kButtonCaptions[replacing ? 1 : 0][i]));
    Layout();
}

void CMFindDialog::ShowFind(bool findOnly, const WCHAR* text) {
    // Equal values mean the box shows the wrong mode: findOnly true while it is checked, or false
    // while it is not. SetValue on a check box raises no event, so the dependent controls are
    // updated by hand.
    if (m_replaceMode->GetValue() == findOnly) {
        m_replaceMode->SetValue(!findOnly);
        UpdateReplaceControls();
    }
    if (!IsEmptyText(text))
        m_find->SetValue(ToWxString(text));
    else if (m_find->GetValue().empty() && m_find->GetCount() > 0)
        m_find->SetValue(m_find->GetString(0));
    // With the whole text selected, typing replaces it at once.
    m_find->SelectAll();
    m_find->SetFocus();
}

void CMFindDialog::FillContentTypes() {
    const std::vector<std::u16string> names = m_form->GetContentTypeNames();
    // The list holds one entry more than there are names, the leading one for all types. A new,
    // empty list has 0 entries against at least 1, so the first call fills it.
    bool same = m_contentType->GetCount() == names.size() + 1;
    for (std::size_t i = 0; same && i < names.size(); ++i)
        same = FromWxString(m_contentType->GetString(static_cast<unsigned>(i + 1))) == names[i];
    // An unchanged list is left alone, so the user's choice survives a switch between documents
    // with the same content types. A rebuilt list starts again at all types.
    if (same) return;
    m_contentType->Clear();
    m_contentType->Append(ToWxString(GetIdeMessageText(kMsgFindAllContentTypes)));
    for (const std::u16string& name : names) m_contentType->Append(ToWxString(name.c_str()));
    m_contentType->SetSelection(0);
}

void CMFindDialog::FillLists() {
    // Emptying and refilling the boxes must not lose what the user typed, so the three texts are
    // kept here and put back at the end.
    const wxString findText = m_find->GetValue(), replaceText = m_replace->GetValue();
    const wxString scopeText = m_scope->GetValue();
    const CQDHistorySetting& history = GetHistorySetting();
    m_find->Clear();
    m_replace->Clear();
    m_scope->Clear();
    // The fixed scopes go in before the folder history, which is added to the same box below.
    SetItems(m_scope, m_form->GetScopeEntries());
    SetItems(m_find, SplitFindHistory(history.findHistoryFinding.GetText()));
    SetItems(m_replace, SplitFindHistory(history.findHistoryReplacing.GetText()));
    SetItems(m_scope, SplitFindHistory(history.findHistoryDirs.GetText()));
    // ChangeValue raises no text event; SetValue would start a highlight search at each refill.
    m_find->ChangeValue(findText);
    m_replace->ChangeValue(replaceText);
    m_scope->ChangeValue(scopeText);
}

void CMFindDialog::OnActiveDocumentChanged() {
    // The content types come first, because the search reads the selected index and that must
    // belong to the new document's list.
    FillContentTypes();
    Search(kFindHighlight, false, false);
}

void CMFindDialog::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F3) {
        // A key search drops the replacement even in replace mode, so F3 never changes a document.
        // Returning without Skip keeps the key from going further.
        Search(event.ShiftDown() ? kFindPrevious : kFindNext, true, true);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        CComQDocViewer* viewer = m_form->ClearActiveHighlight();
        // With no viewer the focus stays where it is.
        if (wxWindow* window = viewer ? viewer->GetWindowHandle() : nullptr) window->SetFocus();
        return;
    }
    event.Skip();
}

void CMFindDialog::OnBrowse() {
    std::u16string start = FromWxString(m_scope->GetValue().Strip(wxString::both));
    // A text starting with "<" is not taken as a folder, so the browser opens without a start
    // folder.
    if (!start.empty() && start[0] == u'<') start.clear();
    CWString chosen;
    if (!BrowseForFolder(this, start.c_str(), chosen)) return;
    // SetValue raises the text event, so the new scope is read and the highlight refreshed just as
    // after typing.
    m_scope->SetValue(ToWxString(chosen.GetText()));
    m_scope->SelectAll();
    m_scope->SetFocus();
}

void CMFindDialog::OnClearHistory() {
    // The histories are emptied before FillLists reads them. The texts in the fields stay, as
    // FillLists puts them back.
    m_form->ClearHistories();
    FillLists();
    m_find->SetFocus();
}
