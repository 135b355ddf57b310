// The sample search's result dialog: texts, layout, remembered size and the two ways to open a match.
#include "ide/docs/sample_search_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "base/string_sort_array.h"
#include "ide/documents/sample_reference.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "plugin_api/com_q_document.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

// Lists the matches of a sample search, shows the selected one in full and opens it in this IDE or
// in another instance. The constructor builds the controls, fills the list in the order of the
// matches and shows the window at its remembered size before the first layout; the destructor
// stores the size again. Later size events go through Relayout, which takes its rectangles from
// LayOutSampleDialog, a calculation that touches no window. Both open commands get their match
// from SelectedMatch and close through Finish, while a failure they notice leaves the dialog open
// with an error text.
constexpr std::int32_t kMinWidth = 500, kMinHeight = 300;

UiRect At(std::int32_t left, std::int32_t top, UiSize size) {
    return {left, top, left + size.cx, top + size.cy};
}

UiSize SizeOf(const wxWindow* window) { return {window->GetSize().x, window->GetSize().y}; }

// UiRect holds edges, while SetSize wants a position with a width and a height.
void Place(wxWindow* window, const UiRect& rect) {
    window->SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

const WCHAR* SourcePath(const CSampleMatch& match) { return match.document ? match.document->path.GetText() : u""; }

}  // namespace

const WCHAR* SampleFileName(const WCHAR* path) {
    const WCHAR* name = path ? path : u"";
    for (const WCHAR* p = name; *p; ++p)
        if (*p == u'\\') name = p + 1;
    return name;
}

CSampleDialogLayout LayOutSampleDialog(UiSize client, double scale, std::int32_t editHeight,
                                       std::int32_t countHeight, UiSize separatelyButton, UiSize openButton,
                                       UiSize closeButton) {
    // At scale 1, a is 10 and b is 15. At 1.25 the 12.5 rounds to 13, and the integer division
    // makes b 19.
    const std::int32_t a = std::int32_t(std::lround(10 * scale));
    const std::int32_t b = a * 3 / 2;
    // One height stands for the whole row, so the three buttons are taken to be equally high.
    const std::int32_t buttonHeight = separatelyButton.cy;
    // The list gets what the fixed parts leave. At scale 1, a client height of 300 with an edit of
    // 48, a count of 16 and buttons of 24 gives 300 - 30 - 20 - 48 - 16 - 24 = 162.
    const std::int32_t listHeight = client.cy - 2 * b - 2 * a - editHeight - countHeight - buttonHeight;
    CSampleDialogLayout layout;
    layout.list = {b, b, client.cx - b, b + listHeight};
    layout.edit = {b, layout.list.bottom + a, client.cx - b, layout.list.bottom + a + editHeight};
    layout.count = {b, layout.edit.bottom + a, client.cx - b, layout.edit.bottom + a + countHeight};
    const std::int32_t row = layout.count.bottom + b;
    layout.openSeparately = At(b, row, separatelyButton);
    layout.open = At(layout.openSeparately.right + b, row, openButton);
    // Measured from the right edge, so this button moves with the window's width while the other
    // two stay at the left.
    layout.close = At(client.cx - b - closeButton.cx, row, closeButton);
    return layout;
}

// Copies the two texts but keeps only a reference to matches, so the caller's vector must stay
// alive and unchanged as long as the dialog exists.
CSampleSearchDialog::CSampleSearchDialog(wxWindow* owner, ISampleResultHost& host, const WCHAR* projectTypeId,
                                         const WCHAR* name, const std::vector<CSampleMatch>& matches)
    : m_host(host), m_projectTypeId(projectTypeId), m_name(name), m_matches(matches) {
    Create(owner, 376, ToWxString(u"例程查找结果"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    m_list = new wxListBox(this, kIdList);
    m_detail = new wxTextCtrl(this, kIdDetail, wxString(), wxDefaultPosition, wxSize(-1, 48),
                              wxTE_MULTILINE | wxTE_READONLY);
    m_count = new wxStaticText(this, kIdCount, wxString());
    new wxButton(this, kIdOpenSeparately, ToWxString(u"单独打开(&P)"));
    auto* open = new wxButton(this, wxID_OK, ToWxString(u"打开(&O)"));
    new wxButton(this, wxID_CANCEL, ToWxString(u"关闭(&C)"));
    open->SetDefault();
    // Both heights are measured once and reused by each layout, so the list alone takes up a
    // change in the window's height.
    m_editHeight = m_detail->GetSize().y;
    m_countHeight = m_count->GetBestSize().y;

    CWString line;
    // List line i is match i. The handlers use the selection as an index into m_matches, so the
    // list must not be sorted or filtered.
    for (std::size_t i = 0; i < m_matches.size(); ++i) {
        const CSampleMatch& match = m_matches[i];
        FormatIdeMessage(line, kMsgSampleMatchLine, match.project.c_str(), SampleFileName(SourcePath(match)),
                         int(match.line), match.text.c_str());
        m_list->Append(ToWxString(line.GetText()));
    }
    if (!m_matches.empty()) m_list->SetSelection(0);
    m_count->SetLabel(ToWxString(FormatIdeMessage(line, kMsgSampleMatchCount, int(m_matches.size()), m_name.c_str())));
    // Setting the selection in code sends no list event, so the detail text has to be filled
    // explicitly.
    ShowSelectedMatch();

    const double scale = m_host.GetDpiScale();
    SetMinSize(wxSize(int(std::lround(kMinWidth * scale)), int(std::lround(kMinHeight * scale))));
    const CQDHistorySetting& history = GetHistorySetting();
    CWinPlacementHelper(&m_host).ShowScaled(this, history.sampleFindResultWindowWidth,
                                           history.sampleFindResultWindowHeight, 300, 200);
    // Until now Relayout returned at once. The size handler is bound only further down, so the
    // size set by ShowScaled needs the explicit call that follows.
    m_ready = true;
    Relayout();

    Bind(wxEVT_SIZE, &CSampleSearchDialog::OnSize, this);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedMatch(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOpen(); });
    // The handler does not skip the event, so the standard closing on OK does not run and the
    // dialog can stay open after a failure. Cancel has no handler here and is left to the base
    // class.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenSeparately(); }, kIdOpenSeparately);
}

// The size divided by the scale (0 by 0 when maximised) is the next one's.
CSampleSearchDialog::~CSampleSearchDialog() {
    // Done in the destructor body, while the window still exists and can be asked for its size.
    CQDHistorySetting& history = GetHistorySetting();
    CWinPlacementHelper(&m_host).GetNormalSize(this, history.sampleFindResultWindowWidth,
                                               history.sampleFindResultWindowHeight);
}

// Null when no child has the id or the child is not a button. Relayout uses the results unchecked,
// so all three buttons must exist before m_ready is set.
wxButton* CSampleSearchDialog::GetButton(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

void CSampleSearchDialog::OnSize(wxSizeEvent& event) {
    // Lets the default size handling run as well.
    event.Skip();
    Relayout();
}

void CSampleSearchDialog::Relayout() {
    if (!m_ready) return;
    // The buttons' present sizes go into the layout and come back unchanged, so they are moved but
    // not resized.
    const wxSize client = GetClientSize();
    const CSampleDialogLayout layout =
        LayOutSampleDialog({client.x, client.y}, m_host.GetDpiScale(), m_editHeight, m_countHeight,
                           SizeOf(GetButton(kIdOpenSeparately)), SizeOf(GetButton(wxID_OK)),
                           SizeOf(GetButton(wxID_CANCEL)));
    Place(m_list, layout.list);
    Place(m_detail, layout.edit);
    Place(m_count, layout.count);
    Place(GetButton(kIdOpenSeparately), layout.openSeparately);
    Place(GetButton(wxID_OK), layout.open);
    Place(GetButton(wxID_CANCEL), layout.close);
    Refresh();
}

// A dialog that is not running modally (as in a test) is only hidden.
void CSampleSearchDialog::Finish(int code) {
    if (IsModal()) {
        EndModal(code);
        return;
    }
    SetReturnCode(code);
    Hide();
}

// Reports a missing selection itself, so callers simply return on null. The result points into the
// caller's vector.
const CSampleMatch* CSampleSearchDialog::SelectedMatch() {
    const int selected = m_list->GetSelection();
    if (selected != wxNOT_FOUND && std::size_t(selected) < m_matches.size()) return &m_matches[std::size_t(selected)];
    m_host.ShowErrorText(GetIdeMessageText(kMsgSampleNoSelection));
    m_list->SetFocus();
    return nullptr;
}

void CSampleSearchDialog::ShowSelectedMatch() {
    const int selected = m_list->GetSelection();
    CWString text;
    // Without a selection the text stays empty and clears the detail. That is no error here,
    // unlike in SelectedMatch.
    if (selected != wxNOT_FOUND && std::size_t(selected) < m_matches.size()) {
        const CSampleMatch& match = m_matches[std::size_t(selected)];
        FormatIdeMessage(text, kMsgSampleMatchDetail, match.project.c_str(), SampleFileName(SourcePath(match)),
                         int(match.line), match.text.c_str());
    }
    // ChangeValue sends no text event, unlike SetValue.
    m_detail->ChangeValue(ToWxString(text.GetText()));
    m_detail->SetInsertionPoint(0);
}

void CSampleSearchDialog::OnOpen() {
    const CSampleMatch* match = SelectedMatch();
    if (!match) return;
    // A failure falls through to the error text and puts the focus back on the list, so another
    // match can be chosen.
    if (m_host.OpenSampleHere(SourcePath(*match), match->elementId)) {
        Finish(wxID_OK);
        return;
    }
    CWString message;
    m_host.ShowErrorText(FormatIdeMessage(message, kMsgSampleNotOpened, SourcePath(*match)));
    m_list->SetFocus();
}

void CSampleSearchDialog::OnOpenSeparately() {
    const CSampleMatch* match = SelectedMatch();
    if (!match) return;
    CWString solution;
    if (!m_host.GetSamplesFolder(m_projectTypeId.c_str(), solution)) {
        CWString message;
        m_host.ShowErrorText(FormatIdeMessage(message, kMsgSampleNoSolution, m_projectTypeId.c_str()));
        m_list->SetFocus();
        return;
    }
    solution.Append(kSampleSolutionFileName);
    // When this IDE has the samples solution open itself, the match is opened here. Case is
    // ignored, so a differently typed path still counts as the same solution.
    if (CompareTextNoCase(solution.GetText(), m_host.GetSolutionPath()) == 0) {
        OnOpen();
        return;
    }
    const std::u16string request =
        MakeSampleRequestText(m_projectTypeId.c_str(), match->project.c_str(), match->elementId, SourcePath(*match));
    // True means that an instance has the samples open, even if it could not show the element; a
    // new instance starts only when there is none.
    if (!m_host.SendToInstanceWithSolution(solution.GetText(), request)) m_host.StartInstance(request);
    // The cancel code tells the caller that no match was opened in this IDE, where OnOpen returns
    // wxID_OK.
    Finish(wxID_CANCEL);
}
