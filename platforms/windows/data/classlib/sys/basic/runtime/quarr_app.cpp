/*
 * Gives a running program its message loop, its run-time imports, its resource data and its error
 * display. InitExternFuncTable fills the import table and records each DLL it loads; the
 * destructor releases them, so the addresses in the table hold only while the instance lives. The
 * resource loaders share one lookup and hand copies to the caller. The console flag decides where
 * errors go, so it must be set before the first one can occur.
 */
#include "quarr_app.h"

#include <stdlib.h>

CQuarrUserApp* CQuarrUserApp::s_pApp = NULL;

INT CQuarrUserApp::sRunMessageLoop ()
{
    MSG msg;
    BOOL bGot;
    // GetMessageW returns 0 for the quit message but -1 for an error, so a plain truth test would
    // dispatch a message that was never filled in.
    while ((bGot = GetMessageW (&msg, NULL, 0, 0)) != 0)
    {
        if (bGot == -1)
            return -1;
        TranslateMessage (&msg);
        DispatchMessageW (&msg);
    }
    return (INT)msg.wParam;
}

CQuarrAppInstance::CQuarrAppInstance () : m_phLoadedDlls (NULL), m_npLoadedDllCount (0), m_bConsole (FALSE)
{
}

CQuarrAppInstance::~CQuarrAppInstance ()
{
    // Releases in reverse order of loading. A DLL named twice is listed twice, which matches the
    // count Windows keeps of its loads.
    for (INT_P i = m_npLoadedDllCount - 1; i >= 0; i--)
        FreeLibrary (m_phLoadedDlls [i]);
    free (m_phLoadedDlls);
}

BOOL CQuarrAppInstance::InitExternFuncTable (EXTERN_FUNC_ITEM* pTable, BOOL bShowError)
{
    // Both values carry over from row to row: after a row for "a.dll", a row with an empty DLL
    // name is looked up in "a.dll" too.
    HMODULE hDll = NULL;
    const TCHAR* pszDll = NULL;
    for (EXTERN_FUNC_ITEM* pItem = pTable; pItem->m_pszDll != NULL; pItem++)
    {
        if (pItem->m_pszDll [0] != 0)
        {
            pszDll = pItem->m_pszDll;
            hDll = LoadLibraryW (pszDll);
            if (hDll == NULL)
            {
                if (bShowError)
                    ShowError ((CQuarrString (_T ("Cannot load the DLL \"")) + pszDll + _T ("\".")).GetText ());
                return FALSE;
            }
            // The old array stays valid when realloc fails, so the result is tested before it
            // replaces the member. The new DLL is not yet listed then and is released here.
            HMODULE* phGrown = (HMODULE*)realloc (m_phLoadedDlls, sizeof (HMODULE) * (size_t)(m_npLoadedDllCount + 1));
            if (phGrown == NULL)
            {
                FreeLibrary (hDll);
                return FALSE;
            }
            m_phLoadedDlls = phGrown;
            m_phLoadedDlls [m_npLoadedDllCount++] = hDll;
        }
        // Reached when the first row has an empty DLL name and there is none to carry over.
        if (hDll == NULL)
            return FALSE;
        // "@" and a number names the function by its ordinal.
        const char* pszFunc = pItem->m_pszFunc;
        // "@12" asks for ordinal 12, passed in place of the name pointer.
        pItem->m_func = pszFunc [0] == '@' ? GetProcAddress (hDll, MAKEINTRESOURCEA (atoi (pszFunc + 1)))
                                           : GetProcAddress (hDll, pszFunc);
        if (pItem->m_func == NULL)
        {
            if (bShowError)
                ShowError ((CQuarrString (_T ("The DLL \"")) + pszDll + _T ("\" has no function \"") +
                            CQuarrString::sFromUtf8 (pszFunc) + _T ("\".")).GetText ());
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CQuarrAppInstance::FindResData (INT nResId, const BYTE** ppData, INT_P* pnpSize)
{
    HRSRC hRes = FindResourceW (NULL, MAKEINTRESOURCEW (nResId), MAKEINTRESOURCEW (10));  // RT_RCDATA
    HGLOBAL hData = hRes != NULL ? LoadResource (NULL, hRes) : NULL;
    if (hData == NULL)
        return FALSE;
    *ppData = (const BYTE*)LockResource (hData);
    *pnpSize = (INT_P)SizeofResource (NULL, hRes);
    // An empty resource counts as found, even with a null pointer.
    return *ppData != NULL || *pnpSize == 0;
}

BOOL CQuarrAppInstance::LoadResData (INT nResId, CQuarrMem& mem)
{
    const BYTE* pData;
    INT_P npSize;
    if (!FindResData (nResId, &pData, &npSize))
        return FALSE;
    mem.SetData (pData, npSize);
    return TRUE;
}

BOOL CQuarrAppInstance::LoadResData (INT nResId, CQuarrString& str)
{
    return LoadResDataString (nResId, str, FALSE);
}

BOOL CQuarrAppInstance::LoadResDataString (INT nResId, CQuarrString& str, BOOL bUtf8)
{
    const BYTE* pData;
    INT_P npSize;
    if (!FindResData (nResId, &pData, &npSize))
        return FALSE;
    if (bUtf8)
    {
        if (npSize >= 3 && pData [0] == 0xEF && pData [1] == 0xBB && pData [2] == 0xBF)
        {
            pData += 3;
            npSize -= 3;
        }
        str = CQuarrString::sFromUtf8 ((const char*)pData, npSize);
        return TRUE;
    }
    if (npSize >= 2 && pData [0] == 0xFF && pData [1] == 0xFE)
    {
        pData += 2;
        npSize -= 2;
    }
    // Resource data is not aligned for wide characters: copied through a buffer.
    CQuarrMem mem (pData, npSize & ~(INT_P)1);
    // An odd last byte was cut off: 7 bytes give 6, hence 3 characters.
    str = CQuarrString ((const TCHAR*)mem.GetPtr (), mem.GetSize () / (INT_P)sizeof (TCHAR));
    return TRUE;
}

void CQuarrAppInstance::ShowError (const TCHAR* pszText)
{
    if (m_bConsole)
    {
        HANDLE hError = GetStdHandle (STD_ERROR_HANDLE);
        const CU8String u8 (pszText);
        DWORD dwWritten;
        WriteFile (hError, u8.GetText (), (DWORD)u8.GetLength (), &dwWritten, NULL);
        WriteFile (hError, "\r\n", 2, &dwWritten, NULL);
    }
    else
    {
        // With a null caption Windows shows its standard error title.
        MessageBoxW (NULL, pszText, NULL, MB_OK | MB_ICONERROR);
    }
}
