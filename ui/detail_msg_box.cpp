// The resizable message box for long texts.
#include "ui/detail_msg_box.h"

#include <wx/button.h>

#include <cmath>

#include "ui/caption_icons.h"
#include "ui/clipboard_text.h"
#include "ui/color_edit.h"
#include "ui/ui_app.h"
#include "ui/ui_colours.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

// Shows a long text in a read-only edit with a copy button and one to three answer buttons. The
// button set number picks a row of this table, which gives the captions, the results and the
// result for closing without a button. The constructor builds and shows the window,
// LayoutDetailMsgBox computes the places from sizes alone, and each way out passes its result to
// EndWith. The size is shared by all boxes through one variable, read on opening and written by
// the destructor.
constexpr DetailButtonSet kSets[] = {
    {1, {kDetailOk}, kDetailOk},
    {2, {kDetailOk, kDetailCancel}, kDetailCancel},
    {3, {kDetailAbort, kDetailRetry, kDetailIgnore}, kDetailAbort},
    {3, {kDetailYes, kDetailNo, kDetailCancel}, kDetailCancel},
    {2, {kDetailYes, kDetailNo}, kDetailNo},
    {2, {kDetailRetry, kDetailCancel}, kDetailCancel},
};

// The size the next box opens at, unscaled; 0 by 0 until a box closed at a restored size.
UiSize g_rememberedSize;

std::int32_t Round(double value) { return std::int32_t(std::lround(value)); }

UiSize ToUiSize(const wxSize& size) { return UiSize{size.x, size.y}; }
wxRect ToWxRect(const UiRect& rect) { return wxRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

// A number outside 0 to 5 falls back to the single OK button. The last member of a set is its
// close result: set 4, Yes and No, closes as No.
const DetailButtonSet& GetDetailButtonSet(int set) { return kSets[set >= 0 && set <= 5 ? set : 0]; }

const WCHAR* GetDetailButtonCaption(int result) {
    static const WCHAR* const kCaptions[] = {u"确定", u"取消", u"中止(&A)", u"重试(&R)",
                                             u"忽略(&I)", u"是(&Y)", u"否(&N)"};
    // The result itself is the index, so the captions must stay in the order of the kDetail
    // values.
    return kCaptions[result >= kDetailOk && result <= kDetailNo ? result : kDetailOk];
}

int GetDetailIconId(int iconKind) {
    static constexpr int kIcons[] = {kIconInformation, kIconQuestion, kIconWarning, kIconError};
    return kIcons[iconKind >= 0 && iconKind <= 3 ? iconKind : 0];
}

// At scale 1, a client area of 600 by 400 with 75 by 25 buttons gives a text from 10,10 to 590,345
// and a button row at 365, which leaves 10 below it.
DetailMsgBoxLayout LayoutDetailMsgBox(UiSize client, UiSize button, UiSize copyButton, int buttonCount,
                                      double scale) {
    const std::int32_t a = Round(10 * scale);
    DetailMsgBoxLayout layout;
    layout.edit = UiRect{a, a, client.cx - a, client.cy - 3 * a - button.cy};
    const std::int32_t rowTop = layout.edit.bottom + 2 * a;
    layout.copy = UiRect{a, rowTop, a + copyButton.cx, rowTop + copyButton.cy};
    std::int32_t right = client.cx - a;
    // Placed from the right, so the last button keeps to the edge whatever the count: in the
    // example it spans 515 to 590 and the one before it 420 to 495. Entries past buttonCount are
    // not set.
    for (int i = buttonCount - 1; i >= 0; --i) {
        layout.buttons[i] = UiRect{right - button.cx, rowTop, right, rowTop + button.cy};
        right -= button.cx + 2 * a;
    }
    return layout;
}

// A null or empty caption gets the standard title, a null message gives an empty text, and without
// a host the application supplies the scale.
CDetailMsgBox::CDetailMsgBox(const WCHAR* message, int iconKind, int buttonSet, const WCHAR* caption,
                             wxWindow* owner, IDpiScaleHost* host)
    : m_set(GetDetailButtonSet(buttonSet)), m_host(host ? host : GetUiApp()) {
    Create(owner, wxID_ANY, ToWxString(caption && *caption ? caption : u"信息框"), wxDefaultPosition,
           wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    SetSmallCaptionIcon(this, GetDetailIconId(iconKind));
    SetBackgroundColour(ToWxColour(GetUiRowColour(kUiRowBackground)));
    SetForegroundColour(ToWxColour(GetUiRowColour(kUiRowText)));

    m_edit = new CMColorEdit(this, kIdText, ToWxString(message ? message : u""), wxDefaultPosition,
                             wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    m_copy = new wxButton(this, kIdCopy, ToWxString(u"复制到剪贴板(&C)"), wxDefaultPosition,
                          ConvertDialogToPixels(wxSize(77, 17)));
    // All three buttons are made whatever the set, so the members are never null after
    // construction and the button ids stay fixed; the surplus ones are hidden.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new wxButton(this, kIdButton1 + i, wxEmptyString, wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(50, 17)));
        if (i < m_set.count)
            m_buttons[i]->SetLabel(ToWxString(GetDetailButtonCaption(m_set.results[i])));
        else
            m_buttons[i]->Hide();
    }

    const CWinPlacementHelper placement(m_host);
    const double scale = placement.GetDpiScale();
    SetMinSize(wxSize(Round(kMinWidth * scale), Round(kMinHeight * scale)));
    // Noted before showing: with no remembered size, this box has none to restore.
    m_openedMaximised = g_rememberedSize.cx == 0 || g_rememberedSize.cy == 0;
    placement.ShowScaled(this, g_rememberedSize.cx, g_rememberedSize.cy, kMinWidth, kMinHeight);
    // Needed here because OnSize is bound only further down, so size events from showing the
    // window do not place the controls.
    LayoutControls();
    m_edit->SetFocus();

    Bind(wxEVT_SIZE, &CDetailMsgBox::OnSize, this);
    Bind(wxEVT_BUTTON, &CDetailMsgBox::OnButton, this, kIdButton1, kIdButton3);
    Bind(wxEVT_BUTTON, &CDetailMsgBox::OnCopy, this, kIdCopy);
    // The char hook sees keys before the focused control does, so Esc works while the text has the
    // focus.
    Bind(wxEVT_CHAR_HOOK, &CDetailMsgBox::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDetailMsgBox::OnClose, this);
}

CDetailMsgBox::~CDetailMsgBox() {
    // Starts from the old size, so that it is kept if GetNormalSize writes nothing. The window
    // still exists at this point, as the base destructors run later.
    std::int32_t width = g_rememberedSize.cx, height = g_rememberedSize.cy;
    CWinPlacementHelper(m_host).GetNormalSize(this, width, height);
    g_rememberedSize = UiSize{width, height};
}

UiSize CDetailMsgBox::GetRememberedSize() { return g_rememberedSize; }
void CDetailMsgBox::ForgetSize() { g_rememberedSize = UiSize{}; }

void CDetailMsgBox::LayoutControls() {
    // A layout can be done only once the controls exist.
    if (!m_edit) return;
    const DetailMsgBoxLayout layout =
        LayoutDetailMsgBox(ToUiSize(GetClientSize()), ToUiSize(m_buttons[0]->GetSize()),
                           ToUiSize(m_copy->GetSize()), m_set.count, CWinPlacementHelper(m_host).GetDpiScale());
    m_edit->SetSize(ToWxRect(layout.edit));
    m_copy->SetSize(ToWxRect(layout.copy));
    for (int i = 0; i < m_set.count; ++i) m_buttons[i]->SetSize(ToWxRect(layout.buttons[i]));
}

void CDetailMsgBox::OnSize(wxSizeEvent& event) {
    // Lets the dialog's own size handling run as well.
    event.Skip();
    LayoutControls();
}

// The ids are consecutive, so the difference is the button's place in the set; hidden buttons
// cannot be clicked, which keeps it below the count.
void CDetailMsgBox::OnButton(wxCommandEvent& event) { EndWith(m_set.results[event.GetId() - kIdButton1]); }

// Copies the whole text, whatever is selected.
void CDetailMsgBox::OnCopy(wxCommandEvent&) { CopyTextToClipboard(FromWxString(m_edit->GetValue()).c_str()); }

// The answer buttons have ids of their own and no wxID_CANCEL, so Esc is mapped here. It works for
// sets without a Cancel button too: set 2 ends with Abort.
void CDetailMsgBox::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
        EndWith(m_set.closeResult);
    else
        event.Skip();
}

void CDetailMsgBox::OnClose(wxCloseEvent&) { EndWith(m_set.closeResult); }

void CDetailMsgBox::EndWith(int result) {
    // EndModal is allowed only during ShowModal; otherwise the result is just stored for the
    // caller to read.
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}
