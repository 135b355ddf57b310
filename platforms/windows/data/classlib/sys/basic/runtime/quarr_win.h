// The window classes generated windowed programs derive from: controls, containers, forms, the button
// and label the class library wraps (quarr_win.cpp, over Win32) and the resource classes
// (quarr_win_res.cpp).
#pragma once

#include "quarr_string.h"
#include "quarr_mem.h"

class CQuarrWinControl : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinControl)

public:
    CQuarrWinControl ();
    virtual ~CQuarrWinControl ();

    // Creates the control's window in the parent (NULL for a top-level window) at its place, with its
    // control id and its group (-1 for none). FALSE when the window exists already or cannot be made.
    virtual BOOL CreateQuarrControl (CQuarrWinControl* pParent, INT x = 0, INT y = 0, INT cx = 0, INT cy = 0,
                                     INT nId = 0, INT nGroup = -1);
    HWND GetHWnd () const  { return m_hWnd; }
    BOOL IsWinCreated () const  { return m_hWnd != NULL; }
    INT GetGroup () const  { return m_nGroup; }

    // The window's text (a caption or a title): kept while the window does not exist and given to it
    // when it is made.
    void SetWinText (const TCHAR* pszText);
    CQuarrString GetWinText () const;
    void ShowWin (BOOL bShow);
    void DestroyWin ();

    // The object of a window made by the runtime; NULL for any other window.
    static CQuarrWinControl* sFromHWnd (HWND hWnd);

protected:
    // The window class and styles the control's window is made with.
    virtual const TCHAR* GetWinClassName () const;
    virtual DWORD GetWinStyle () const;
    virtual DWORD GetWinExStyle () const  { return 0; }
    // Called once the window exists, and after it is gone.
    virtual void OnWinCreated () { }
    virtual void OnWinDestroyed () { }
    // A message of the control's window: TRUE with the result when handled, FALSE for the default.
    virtual BOOL OnWinMessage (UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    // A WM_COMMAND notification the control's window sent to its parent.
    virtual void OnWinNotify (UINT nCode)  { (void)nCode; }
    // Hooks the generated classes' attached events; a laid-out container calls it once its window exists.
    virtual void _QuarrAttachWinEvents () { }

    HWND m_hWnd;

private:
    static LRESULT CALLBACK sWindowProc (HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchWinMessage (UINT uMsg, WPARAM wParam, LPARAM lParam);

    CQuarrString m_strText;
    INT m_nGroup;
    // The system control's own window procedure, for the windows of classes the runtime did not register.
    WNDPROC m_pfnSystemProc;
};

class CQuarrWinContainer : public CQuarrWinControl
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinContainer)

public:
    CQuarrWinContainer ();
    virtual ~CQuarrWinContainer ();

    // A container made without a size takes its design client size.
    virtual BOOL CreateQuarrControl (CQuarrWinControl* pParent, INT x = 0, INT y = 0, INT cx = 0, INT cy = 0,
                                     INT nId = 0, INT nGroup = -1) override;

    // The designed client size, in pixels at 96 DPI scaled by _DPISIZE.
    virtual INT GetDesignClientWidth () const;
    virtual INT GetDesignClientHeight () const;

protected:
    virtual const TCHAR* GetWinClassName () const override;
    virtual DWORD GetWinStyle () const override;
    virtual DWORD GetWinExStyle () const override;
    // Called after the container's window exists: the generated layout creates the children here.
    virtual void OnWinContainerCreated () { }
};

// A top-level window. The message loop of the program (CQuarrUserApp::sRunMessageLoop) ends when the
// last form is gone.
class CQuarrWinForm : public CQuarrWinContainer
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinForm)

public:
    CQuarrWinForm ();
    virtual ~CQuarrWinForm ();

    void SetTitle (const TCHAR* pszTitle)  { SetWinText (pszTitle); }
    CQuarrString GetTitle () const  { return GetWinText (); }
    // Makes the window when it does not exist yet, then shows it.
    BOOL Show ();
    // Asks the form to close, as the system's close command does.
    void Close ();
    // Shows the form and runs the message loop until it closes; the form's result.
    virtual INT ShowModal ();
    INT GetResult () const  { return m_nResult; }
    void SetResult (INT nResult)  { m_nResult = nResult; }

protected:
    virtual const TCHAR* GetWinClassName () const override;
    virtual DWORD GetWinStyle () const override;
    virtual void OnWinCreated () override;
    virtual void OnWinDestroyed () override;

private:
    INT m_nResult;
    BOOL m_bModal;
};

// A push button; a click calls OnQuarrClicked, which the class library's button turns into its event.
class CQuarrWinButton : public CQuarrWinControl
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinButton)

public:
    CQuarrWinButton () { }
    virtual INT OnQuarrClicked ()  { return 0; }

protected:
    virtual const TCHAR* GetWinClassName () const override  { return _T ("BUTTON"); }
    virtual DWORD GetWinStyle () const override;
    virtual void OnWinNotify (UINT nCode) override;
};

// A line of static text.
class CQuarrWinLabel : public CQuarrWinControl
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinLabel)

public:
    CQuarrWinLabel () { }

protected:
    virtual const TCHAR* GetWinClassName () const override  { return _T ("STATIC"); }
    virtual DWORD GetWinStyle () const override;
};

// A text of the program's string table.
class CQuarrWinStrRes : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinStrRes)

public:
    CQuarrWinStrRes (INT nResId = 0) : m_nResId (nResId) { }
    virtual CQuarrString GetText () const;

private:
    INT m_nResId;
};

// A file among the program's resources.
class CQuarrWinFileRes : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinFileRes)

public:
    CQuarrWinFileRes (INT nResId = 0) : m_nResId (nResId) { }
    virtual CQuarrMem GetData () const;

private:
    INT m_nResId;
};
