#include "quarr_win.h"

#include "quarr_app.h"

// The property of every window the runtime made that holds its object.
static const TCHAR kObjectProp [] = _T ("QuarrWinObject");
static const TCHAR kContainerClass [] = _T ("QuarrWinContainer");
static const TCHAR kFormClass [] = _T ("QuarrWinForm");

// The forms whose windows exist: the message loop ends when the last one is gone.
static INT s_nLiveForms = 0;

// The runtime's own window classes, registered once per program.
static BOOL RegisterQuarrWinClasses (WNDPROC pfnProc)
{
    WNDCLASSEXW wc = { };
    wc.cbSize = sizeof (wc);
    wc.lpfnWndProc = pfnProc;
    wc.hInstance = GetModuleHandleW (NULL);
    wc.hCursor = LoadCursorW (NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kContainerClass;
    BOOL bDone = RegisterClassExW (&wc) != 0;
    wc.lpszClassName = kFormClass;
    wc.hIcon = LoadIconW (wc.hInstance, MAKEINTRESOURCEW (100));  // the application icon, when there is one
    return RegisterClassExW (&wc) != 0 && bDone;
}

CQuarrWinControl::CQuarrWinControl () : m_hWnd (NULL), m_nGroup (-1), m_pfnSystemProc (NULL)
{
}

CQuarrWinControl::~CQuarrWinControl ()
{
    DestroyWin ();
}

const TCHAR* CQuarrWinControl::GetWinClassName () const
{
    return kContainerClass;
}

DWORD CQuarrWinControl::GetWinStyle () const
{
    return 0;
}

CQuarrWinControl* CQuarrWinControl::sFromHWnd (HWND hWnd)
{
    return hWnd != NULL ? (CQuarrWinControl*)GetPropW (hWnd, kObjectProp) : NULL;
}

BOOL CQuarrWinControl::CreateQuarrControl (CQuarrWinControl* pParent, INT x, INT y, INT cx, INT cy, INT nId, INT nGroup)
{
    static const BOOL s_bRegistered = RegisterQuarrWinClasses (sWindowProc);
    if (!s_bRegistered || m_hWnd != NULL)
        return FALSE;
    const HWND hParent = pParent != NULL ? pParent->m_hWnd : NULL;
    if (pParent != NULL && hParent == NULL)
        return FALSE;
    DWORD dwStyle = GetWinStyle ();
    if (hParent != NULL)
        dwStyle |= WS_CHILD | WS_VISIBLE;
    // A control starts a group when its group differs from that of the control made before it (a control of
    // no group after a grouped one ends that group).
    const CQuarrWinControl* pPrevious = hParent != NULL ? sFromHWnd (GetWindow (GetWindow (hParent, GW_CHILD), GW_HWNDLAST)) : NULL;
    if (pPrevious != NULL ? pPrevious->m_nGroup != nGroup : nGroup >= 0)
        dwStyle |= WS_GROUP;
    m_nGroup = nGroup;
    const HWND hWnd = CreateWindowExW (GetWinExStyle (), GetWinClassName (), m_strText.GetText (), dwStyle, x, y, cx, cy,
                                       hParent, hParent != NULL ? (HMENU)(INT_P)nId : NULL, GetModuleHandleW (NULL), this);
    if (hWnd == NULL)
        return FALSE;
    if (m_hWnd == NULL)
    {
        // A system control: its messages pass through the runtime first.
        m_hWnd = hWnd;
        SetPropW (hWnd, kObjectProp, this);
        m_pfnSystemProc = (WNDPROC)SetWindowLongPtrW (hWnd, GWLP_WNDPROC, (LONG_PTR)sWindowProc);
    }
    if (hParent != NULL)
        SendMessageW (hWnd, WM_SETFONT, (WPARAM)GetStockObject (DEFAULT_GUI_FONT), FALSE);
    OnWinCreated ();
    return TRUE;
}

void CQuarrWinControl::SetWinText (const TCHAR* pszText)
{
    m_strText = pszText != NULL ? pszText : _T ("");
    if (m_hWnd != NULL)
        SetWindowTextW (m_hWnd, m_strText.GetText ());
}

CQuarrString CQuarrWinControl::GetWinText () const
{
    if (m_hWnd == NULL)
        return m_strText;
    const INT nLength = GetWindowTextLengthW (m_hWnd);
    CQuarrMem buffer;
    buffer.SetSize ((INT_P)(nLength + 1) * (INT_P)sizeof (TCHAR));
    const INT nGot = GetWindowTextW (m_hWnd, (TCHAR*)buffer.GetPtr (), nLength + 1);
    return CQuarrString ((const TCHAR*)buffer.GetPtr (), nGot);
}

void CQuarrWinControl::ShowWin (BOOL bShow)
{
    if (m_hWnd != NULL)
        ShowWindow (m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void CQuarrWinControl::DestroyWin ()
{
    if (m_hWnd != NULL)
        DestroyWindow (m_hWnd);
}

LRESULT CALLBACK CQuarrWinControl::sWindowProc (HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CQuarrWinControl* pControl = sFromHWnd (hWnd);
    if (pControl == NULL && uMsg == WM_NCCREATE)
    {
        // A window of the runtime's own classes: its object comes with the creation.
        pControl = (CQuarrWinControl*)((CREATESTRUCTW*)lParam)->lpCreateParams;
        pControl->m_hWnd = hWnd;
        SetPropW (hWnd, kObjectProp, pControl);
    }
    return pControl != NULL ? pControl->DispatchWinMessage (uMsg, wParam, lParam) : DefWindowProcW (hWnd, uMsg, wParam, lParam);
}

LRESULT CQuarrWinControl::DispatchWinMessage (UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = m_hWnd;
    LRESULT lResult = 0;
    if (uMsg == WM_COMMAND && lParam != 0)
    {
        // A child control's notification goes to the child's object.
        CQuarrWinControl* pChild = sFromHWnd ((HWND)lParam);
        if (pChild != NULL && pChild != this)
        {
            pChild->OnWinNotify (HIWORD (wParam));
            return 0;
        }
    }
    if (OnWinMessage (uMsg, wParam, lParam, &lResult))
        return lResult;
    lResult = m_pfnSystemProc != NULL ? CallWindowProcW (m_pfnSystemProc, hWnd, uMsg, wParam, lParam)
                                      : DefWindowProcW (hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY)
    {
        RemovePropW (hWnd, kObjectProp);
        if (m_pfnSystemProc != NULL)
            SetWindowLongPtrW (hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSystemProc);
        m_pfnSystemProc = NULL;
        m_hWnd = NULL;
        OnWinDestroyed ();
    }
    return lResult;
}

BOOL CQuarrWinControl::OnWinMessage (UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    (void)uMsg;
    (void)wParam;
    (void)lParam;
    (void)plResult;
    return FALSE;
}

CQuarrWinContainer::CQuarrWinContainer ()
{
}

CQuarrWinContainer::~CQuarrWinContainer ()
{
}

BOOL CQuarrWinContainer::CreateQuarrControl (CQuarrWinControl* pParent, INT x, INT y, INT cx, INT cy, INT nId, INT nGroup)
{
    if (cx <= 0 || cy <= 0)
    {
        cx = GetDesignClientWidth ();
        cy = GetDesignClientHeight ();
    }
    if (pParent == NULL)
    {
        // A top-level window: the design size is that of its client area; the system places it.
        RECT rc = { 0, 0, cx, cy };
        AdjustWindowRectEx (&rc, GetWinStyle (), FALSE, GetWinExStyle ());
        cx = rc.right - rc.left;
        cy = rc.bottom - rc.top;
        if (x == 0 && y == 0)
            x = y = CW_USEDEFAULT;
    }
    if (!CQuarrWinControl::CreateQuarrControl (pParent, x, y, cx, cy, nId, nGroup))
        return FALSE;
    OnWinContainerCreated ();
    return TRUE;
}

INT CQuarrWinContainer::GetDesignClientWidth () const
{
    return _DPISIZE (600);
}

INT CQuarrWinContainer::GetDesignClientHeight () const
{
    return _DPISIZE (420);
}

const TCHAR* CQuarrWinContainer::GetWinClassName () const
{
    return kContainerClass;
}

DWORD CQuarrWinContainer::GetWinStyle () const
{
    return WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

DWORD CQuarrWinContainer::GetWinExStyle () const
{
    return WS_EX_CONTROLPARENT;
}

CQuarrWinForm::CQuarrWinForm () : m_nResult (0), m_bModal (FALSE)
{
}

CQuarrWinForm::~CQuarrWinForm ()
{
    // Here, while the form's own OnWinDestroyed is still the one called.
    DestroyWin ();
}

const TCHAR* CQuarrWinForm::GetWinClassName () const
{
    return kFormClass;
}

DWORD CQuarrWinForm::GetWinStyle () const
{
    return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

BOOL CQuarrWinForm::Show ()
{
    if (m_hWnd == NULL && !CreateQuarrControl (NULL))
        return FALSE;
    ShowWindow (m_hWnd, SW_SHOW);
    UpdateWindow (m_hWnd);
    return TRUE;
}

void CQuarrWinForm::Close ()
{
    if (m_hWnd != NULL)
        PostMessageW (m_hWnd, WM_CLOSE, 0, 0);
}

INT CQuarrWinForm::ShowModal ()
{
    if (!Show ())
        return -1;
    m_bModal = TRUE;
    MSG msg;
    while (m_hWnd != NULL)
    {
        const BOOL bGot = GetMessageW (&msg, NULL, 0, 0);
        if (bGot == 0)
        {
            // A quit asked for elsewhere: left for the loop that runs the program.
            PostQuitMessage ((INT)msg.wParam);
            break;
        }
        if (bGot == -1)
            break;
        TranslateMessage (&msg);
        DispatchMessageW (&msg);
    }
    m_bModal = FALSE;
    return m_nResult;
}

void CQuarrWinForm::OnWinCreated ()
{
    s_nLiveForms++;
}

void CQuarrWinForm::OnWinDestroyed ()
{
    // A modal form ends its own loop; the program's loop ends with the last form.
    if (--s_nLiveForms == 0 && !m_bModal)
        PostQuitMessage (m_nResult);
}

DWORD CQuarrWinButton::GetWinStyle () const
{
    return WS_TABSTOP | BS_PUSHBUTTON;
}

void CQuarrWinButton::OnWinNotify (UINT nCode)
{
    if (nCode == BN_CLICKED)
        OnQuarrClicked ();
}

DWORD CQuarrWinLabel::GetWinStyle () const
{
    return SS_LEFT;
}
