// CDetailMsgBox: a resizable message box for long texts (installation reports, warnings with lists). The
// text sits in a read-only edit that can be scrolled and copied, under the usual button sets of a
// message box. The box reopens at the size it was last closed at while the program runs.
#pragma once

#include <array>
#include <cstdint>

#include "base/wstring.h"
#include "ui/base_dialog.h"
#include "ui/ui_geometry.h"

class IDpiScaleHost;
class CMColorEdit;
class wxButton;

// What the box returns (its own codes, not the toolkit's button ids).
enum DetailMsgResult : int {
    kDetailOk = 0,
    kDetailCancel = 1,
    kDetailAbort = 2,
    kDetailRetry = 3,
    kDetailIgnore = 4,
    kDetailYes = 5,
    kDetailNo = 6,
};

// The button sets 0 to 5: OK; OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No; Retry, Cancel.
struct DetailButtonSet {
    int count;
    std::array<int, 3> results;  // left to right
    int closeResult;             // Esc and the close box
};
// The set's buttons; a number outside 0 to 5 counts as 0.
const DetailButtonSet& GetDetailButtonSet(int set);
// The caption of a result's button.
const WCHAR* GetDetailButtonCaption(int result);
// The caption icon of an icon kind: 0 information, 1 question, 2 warning, 3 error, anything else 0.
int GetDetailIconId(int iconKind);

// Where the controls go in a client area of the given size: the margin a is 10 x scale rounded; the
// buttons keep their sizes, the set's buttons right-aligned 2a apart, the copy button at the left.
struct DetailMsgBoxLayout {
    UiRect edit;
    UiRect copy;
    std::array<UiRect, 3> buttons;
};
DetailMsgBoxLayout LayoutDetailMsgBox(UiSize client, UiSize button, UiSize copyButton, int buttonCount,
                                      double scale);

class CDetailMsgBox : public CMBaseDialog {
public:
    enum ControlId : int { kIdText = 2129, kIdButton1 = 2130, kIdButton2 = 2131, kIdButton3 = 2132, kIdCopy = 2133 };
    static constexpr std::int32_t kMinWidth = 400;
    static constexpr std::int32_t kMinHeight = 200;

    // A null caption keeps the box's own title; a null owner takes the base dialog's choice; a null host
    // takes the running application's scale factor.
    CDetailMsgBox(const WCHAR* message, int iconKind, int buttonSet, const WCHAR* caption,
                  wxWindow* owner = nullptr, IDpiScaleHost* host = nullptr);
    // Remembers the box's size for the next one.
    ~CDetailMsgBox() override;

    // The size the next box opens at (0 by 0: maximised), in unscaled pixels; forgetting it is the state
    // at start-up.
    static UiSize GetRememberedSize();
    static void ForgetSize();

    // Whether the box asked to open maximised (no size remembered yet, or the last one closed maximised).
    bool IsOpenedMaximised() const { return m_openedMaximised; }

    CMColorEdit* TextEdit() const { return m_edit; }
    wxButton* CopyButton() const { return m_copy; }
    wxButton* Button(int index) const { return m_buttons[index]; }

private:
    void LayoutControls();
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void EndWith(int result);

    const DetailButtonSet& m_set;
    IDpiScaleHost* m_host;
    CMColorEdit* m_edit = nullptr;
    wxButton* m_copy = nullptr;
    std::array<wxButton*, 3> m_buttons{};
    bool m_openedMaximised = false;
};
