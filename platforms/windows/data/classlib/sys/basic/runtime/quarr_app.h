// The running program: the application class a start class derives from, g_objQuarrApp (functions
// imported at run time, resource data), console output and the entry point macro.
#pragma once

#include "quarr_mem.h"
#include "quarr_string.h"

// A row of a program's run-time import table: a DLL (empty for the one of the row before), a function
// name or "@" and an ordinal, and the address found when the program starts. The table ends with a NULL DLL.
struct EXTERN_FUNC_ITEM
{
    const TCHAR* m_pszDll;
    const char* m_pszFunc;
    FARPROC m_func;
};

class CQuarrUserApp : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrUserApp)

public:
    CQuarrUserApp () { }
    // The start object of the running program; NULL before it is made.
    static CQuarrUserApp* sGetApp ()  { return s_pApp; }
    static void sSetApp (CQuarrUserApp* pApp)  { s_pApp = pApp; }
    // The message loop of a window program: runs until the last form is gone and returns that form's
    // result (the code of the quit message).
    static INT sRunMessageLoop ();

private:
    static CQuarrUserApp* s_pApp;
};

class CQuarrAppInstance
{
public:
    CQuarrAppInstance ();
    ~CQuarrAppInstance ();
    CQuarrAppInstance (const CQuarrAppInstance&) = delete;
    CQuarrAppInstance& operator= (const CQuarrAppInstance&) = delete;

    // Loads every DLL of the table and finds its functions; on a failure reports it (when asked) and
    // returns FALSE.
    BOOL InitExternFuncTable (EXTERN_FUNC_ITEM* pTable, BOOL bShowError);
    // The RCDATA resource as bytes, or as UTF-16 text (a leading byte order mark dropped).
    BOOL LoadResData (INT nResId, CQuarrMem& mem);
    BOOL LoadResData (INT nResId, CQuarrString& str);
    // The RCDATA resource as text in UTF-8 (bUtf8) or UTF-16; a leading byte order mark is dropped.
    BOOL LoadResDataString (INT nResId, CQuarrString& str, BOOL bUtf8);

    BOOL IsConsole () const  { return m_bConsole; }
    void SetConsole (BOOL bConsole)  { m_bConsole = bConsole; }
    // An error shown to the user: on the error output of a console program, else in a message box.
    void ShowError (const TCHAR* pszText);

private:
    // The bytes of an RCDATA resource of the program; FALSE when it has none of that number.
    BOOL FindResData (INT nResId, const BYTE** ppData, INT_P* pnpSize);

    HMODULE* m_phLoadedDlls;
    INT_P m_npLoadedDllCount;
    BOOL m_bConsole;
};

extern CQuarrAppInstance g_objQuarrApp;

// Console output: WriteConsoleW on a console, UTF-8 bytes on a pipe or file.
void QuarrConsoleWrite (const TCHAR* pszText);
void QuarrConsoleWriteLine (const TCHAR* pszText);

// Runs a program's start method on a new start object and returns its result.
template <class TStart, class TFunc>
INT QuarrRunStart (TFunc fnStart)
{
    TStart* pStart = new TStart;
    CQuarrUserApp::sSetApp (pStart);
    const INT nResult = (INT)fnStart (*pStart);
    CQuarrUserApp::sSetApp (NULL);
    delete pStart;
    return nResult;
}

// The entry point of a program: the start class and its start method, written by the program's start
// document.
#ifdef _QUARR_CONSOLE_EXE
    #define QUARR_APP_ENTRY(start_class, start_method)                                            \
        int wmain (int, wchar_t**)                                                                \
        {                                                                                         \
            g_objQuarrApp.SetConsole (TRUE);                                                      \
            return QuarrRunStart<start_class> ([] (start_class& objStart) { return objStart.start_method (); }); \
        }
#else
    #define QUARR_APP_ENTRY(start_class, start_method)                                            \
        int WINAPI wWinMain (HINSTANCE, HINSTANCE, LPWSTR, int)                                   \
        {                                                                                         \
            return QuarrRunStart<start_class> ([] (start_class& objStart) { return objStart.start_method (); }); \
        }
#endif
