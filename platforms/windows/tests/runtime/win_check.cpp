// Checks of the runtime's window classes, run under wine on a display: prints "FAILED: ..." for each
// failed check and "checks passed: N" at the end; the exit code is the number of failures.

#include "check_report.h"

// A button that counts its clicks and closes its form with the count as the form's result.
class CCountingButton : public CQuarrWinButton
{
public:
    CQuarrWinForm* m_pForm = NULL;
    INT m_nClicks = 0;
    virtual INT OnQuarrClicked () override
    {
        m_pForm->SetResult (++m_nClicks);
        return 0;
    }
};

// A form laid out as the generated code lays one out: a panel of no size of its own holding a label and
// two buttons, the buttons in group 3, and a note after them; the labels in no group.
class CTestForm : public CQuarrWinForm
{
public:
    class CPanel : public CQuarrWinContainer
    {
    public:
        virtual INT GetDesignClientWidth () const override  { return _DPISIZE (200); }
        virtual INT GetDesignClientHeight () const override  { return _DPISIZE (100); }
    };
    CPanel m_panel;
    CQuarrWinLabel m_label;
    CCountingButton m_button1, m_button2;
    CQuarrWinLabel m_note;
    INT m_nCreatedCalls = 0;

    virtual INT GetDesignClientWidth () const override  { return _DPISIZE (320); }
    virtual INT GetDesignClientHeight () const override  { return _DPISIZE (240); }

protected:
    virtual void OnWinContainerCreated () override
    {
        CQuarrWinForm::OnWinContainerCreated ();
        m_nCreatedCalls++;
        m_panel.CreateQuarrControl (this, _DPISIZE (10), _DPISIZE (10), _DPISIZE (0), _DPISIZE (0), 1, -1);
        m_label.CreateQuarrControl (&m_panel, _DPISIZE (5), _DPISIZE (5), _DPISIZE (150), _DPISIZE (20), 2, -1);
        m_button1.CreateQuarrControl (this, _DPISIZE (10), _DPISIZE (150), _DPISIZE (80), _DPISIZE (24), 3, 3);
        m_button2.CreateQuarrControl (this, _DPISIZE (100), _DPISIZE (150), _DPISIZE (80), _DPISIZE (24), 4, 3);
        m_note.CreateQuarrControl (this, _DPISIZE (10), _DPISIZE (200), _DPISIZE (80), _DPISIZE (20), 5, -1);
    }
};

static LONG_PTR StyleOf (const CQuarrWinControl& control)
{
    return GetWindowLongPtrW (control.GetHWnd (), GWL_STYLE);
}

static void CheckForm ()
{
    CTestForm form;
    form.m_button1.m_pForm = form.m_button2.m_pForm = &form;
    // Texts given before the windows exist reach them when they are made.
    form.SetTitle (_T ("窗口检查"));
    form.m_label.SetWinText (_T ("标签"));
    CHECK (!form.IsWinCreated () && form.GetTitle () == L"窗口检查");
    CHECK (!form.m_label.CreateQuarrControl (&form.m_panel, 0, 0, 10, 10, 9, -1));  // no parent window yet
    CHECK (form.Show ());
    CHECK (form.IsWinCreated () && form.m_nCreatedCalls == 1);
    CHECK (!form.CreateQuarrControl (NULL));  // made once only
    CHECK (form.m_nCreatedCalls == 1);
    WCHAR szTitle [64];
    CHECK (GetWindowTextW (form.GetHWnd (), szTitle, 64) > 0 && lstrcmpW (szTitle, L"窗口检查") == 0);
    CHECK (form.m_label.GetWinText () == L"标签");
    form.m_label.SetWinText (_T ("新的文本"));
    CHECK (form.m_label.GetWinText () == L"新的文本");

    // The design sizes: the form's client area, the panel without a size of its own.
    RECT rc;
    GetClientRect (form.GetHWnd (), &rc);
    CHECK (rc.right == _DPISIZE (320) && rc.bottom == _DPISIZE (240));
    GetClientRect (form.m_panel.GetHWnd (), &rc);
    CHECK (rc.right == _DPISIZE (200) && rc.bottom == _DPISIZE (100));
    CHECK (GetParent (form.m_label.GetHWnd ()) == form.m_panel.GetHWnd ());
    CHECK (GetDlgCtrlID (form.m_button2.GetHWnd ()) == 4);

    // A group starts where the group number changes; a control of no group after it ends it.
    CHECK ((StyleOf (form.m_button1) & WS_GROUP) != 0 && (StyleOf (form.m_button2) & WS_GROUP) == 0);
    CHECK ((StyleOf (form.m_note) & WS_GROUP) != 0);
    CHECK ((StyleOf (form.m_label) & WS_GROUP) == 0 && form.m_button2.GetGroup () == 3);

    // Objects are found from their windows; a system control's clicks reach its object.
    CHECK (CQuarrWinControl::sFromHWnd (form.m_button1.GetHWnd ()) == &form.m_button1);
    CHECK (CQuarrWinControl::sFromHWnd (GetDesktopWindow ()) == NULL);
    SendMessageW (form.m_button2.GetHWnd (), BM_CLICK, 0, 0);
    SendMessageW (form.m_button2.GetHWnd (), BM_CLICK, 0, 0);
    CHECK (form.m_button2.m_nClicks == 2 && form.m_button1.m_nClicks == 0 && form.GetResult () == 2);

    // A close asked for ends the program's loop with the form's result; the windows are gone.
    form.Close ();
    CHECK (form.IsWinCreated ());  // closes through the message queue
    CHECK (CQuarrUserApp::sRunMessageLoop () == 2);
    CHECK (!form.IsWinCreated () && !form.m_button1.IsWinCreated () && !form.m_label.IsWinCreated ());
    CHECK (form.m_label.GetWinText () == L"新的文本");

    // Shown again, a modal form runs its own loop and leaves none behind for the program's.
    form.SetResult (0);
    form.m_button1.m_nClicks = 6;
    CHECK (form.Show ());
    PostMessageW (form.m_button1.GetHWnd (), BM_CLICK, 0, 0);
    form.Close ();
    CHECK (form.ShowModal () == 7);
    MSG msg;
    CHECK (!PeekMessageW (&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

CQuarrAppInstance g_objQuarrApp;

int wmain (int, wchar_t**)
{
    g_objQuarrApp.SetConsole (TRUE);
    CheckForm ();
    return ReportChecks ();
}
