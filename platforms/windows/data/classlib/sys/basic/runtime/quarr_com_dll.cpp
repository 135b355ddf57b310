/*
 * Loads a component DLL when a function is first asked for and hands out entries of its function
 * table. GetFunc calls Load while it holds no table, and Load stores the table only after the
 * class sizes agree. Fail ends the process, so the steps after a failed check do not run.
 */
#include "quarr_com_dll.h"
#include "quarr_app.h"

#include <stdlib.h>

CQuarrComDllLoader::CQuarrComDllLoader (const TCHAR* pszDll, const QUARR_CLASS_SIGNATURE_INFO_WITH_NAME* pSigns)
    : m_pszDll (pszDll), m_pSigns (pSigns), m_hDll (NULL), m_pFuncs (NULL)
{
}

CQuarrComDllLoader::~CQuarrComDllLoader ()
{
    if (m_hDll != NULL)
        FreeLibrary (m_hDll);
}

QUARR_COM_DLL_FUNC CQuarrComDllLoader::GetFunc (INT_P npFuncIndex)
{
    if (npFuncIndex < 0)
    {
        if (m_hDll != NULL)
            FreeLibrary (m_hDll);
        // Clearing both members lets a later call load the DLL again and keeps the destructor from
        // releasing it twice. Function pointers handed out before are dead from here on.
        m_hDll = NULL;
        m_pFuncs = NULL;
        return NULL;
    }
    if (m_pFuncs == NULL)
        Load ();
    return m_pFuncs [npFuncIndex];
}

// The DLL is used only when every class it shares with the program has the same size on both sides.
void CQuarrComDllLoader::Load ()
{
    m_hDll = LoadLibraryW (m_pszDll);
    if (m_hDll == NULL)
        Fail (_T ("Cannot load the component DLL"), _T (""));
    QUARR_GET_COM_DLL_INFO fnGetInfo = (QUARR_GET_COM_DLL_INFO)(void*)GetProcAddress (m_hDll, QUARR_COM_DLL_INFO_FUNC_NAME);
    if (fnGetInfo == NULL)
        Fail (_T ("Not a component DLL"), _T (""));
    const QUARR_CLASS_SIGNATURE_INFO* pDllSigns = NULL;
    QUARR_COM_DLL_FUNC* pFuncs = fnGetInfo (&pDllSigns);
    // Both lists advance in step. A shorter DLL list stops at its own 0, which differs from the
    // program's size.
    for (const QUARR_CLASS_SIGNATURE_INFO_WITH_NAME* p = m_pSigns; p->m_inf.m_npSize != 0; p++, pDllSigns++)
        if (pDllSigns == NULL || pDllSigns->m_npSize != p->m_inf.m_npSize)
            Fail (_T ("The component DLL was built with another form of the class"), p->m_pszClassName);
    // The DLL's list must end here too, or it has extra classes.
    if (pDllSigns == NULL || pDllSigns->m_npSize != 0)
        Fail (_T ("The component DLL was built with other classes"), _T (""));
    m_pFuncs = pFuncs;
}

void CQuarrComDllLoader::Fail (const TCHAR* pszReason, const TCHAR* pszDetail)
{
    CQuarrString strText (pszReason);
    strText += _T (" \"");
    strText += m_pszDll;
    strText += _T ("\"");
    if (pszDetail [0] != 0)
        strText += (CQuarrString (_T (": ")) + pszDetail).GetText ();
    strText += _T (".");
    g_objQuarrApp.ShowError (strText.GetText ());
    ExitProcess (3);
}
