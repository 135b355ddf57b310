// The window classes generated windowed programs derive from: controls, containers, forms and the
// resource classes. Declared here with their virtual operations; the windowed part of the runtime
// defines them.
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
    // control id and its group (-1 for none).
    virtual BOOL CreateQuarrControl (CQuarrWinControl* pParent, INT x = 0, INT y = 0, INT cx = 0, INT cy = 0,
                                     INT nId = 0, INT nGroup = -1);
    HWND GetHWnd () const  { return m_hWnd; }

protected:
    // Hooks the generated classes' attached events once the control exists.
    virtual void _QuarrAttachWinEvents ();

    HWND m_hWnd;
};

class CQuarrWinContainer : public CQuarrWinControl
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinContainer)

public:
    CQuarrWinContainer ();
    virtual ~CQuarrWinContainer ();

    // The designed client size, in pixels at 96 DPI.
    virtual INT GetDesignClientWidth () const;
    virtual INT GetDesignClientHeight () const;

protected:
    // Called after the container's window exists: the generated layout creates the children here.
    virtual void OnWinContainerCreated ();
};

class CQuarrWinForm : public CQuarrWinContainer
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrWinForm)

public:
    CQuarrWinForm ();
    virtual ~CQuarrWinForm ();

    // Shows the form and runs its message loop until it closes; returns its result.
    virtual INT ShowModal ();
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
