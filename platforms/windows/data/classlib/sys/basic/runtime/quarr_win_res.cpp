#include "quarr_win.h"

#include "quarr_app.h"

CQuarrString CQuarrWinStrRes::GetText () const
{
    // The string table's own text, read in place (a length of 0 asks for a pointer to it).
    const TCHAR* pText = NULL;
    const INT nLength = m_nResId > 0 ? LoadStringW (GetModuleHandleW (NULL), (UINT)m_nResId, (LPWSTR)&pText, 0) : 0;
    return nLength > 0 && pText != NULL ? CQuarrString (pText, nLength) : CQuarrString ();
}

// The search for the resource type that holds a number: file resources of a type of their own.
// A type's name is valid only during the enumeration: the resource is found there.
struct QUARR_RES_TYPE_SEARCH
{
    INT m_nResId;
    HRSRC m_hRes;
};

static BOOL CALLBACK FindTypeOfResource (HMODULE hModule, LPWSTR pszType, LONG_PTR lParam)
{
    QUARR_RES_TYPE_SEARCH* pSearch = (QUARR_RES_TYPE_SEARCH*)lParam;
    pSearch->m_hRes = FindResourceW (hModule, MAKEINTRESOURCEW (pSearch->m_nResId), pszType);
    return pSearch->m_hRes == NULL;
}

CQuarrMem CQuarrWinFileRes::GetData () const
{
    CQuarrMem mem;
    if (m_nResId <= 0 || g_objQuarrApp.LoadResData (m_nResId, mem))
        return mem;
    QUARR_RES_TYPE_SEARCH search = { m_nResId, NULL };
    const HMODULE hModule = GetModuleHandleW (NULL);
    EnumResourceTypesW (hModule, FindTypeOfResource, (LONG_PTR)&search);
    const HGLOBAL hData = search.m_hRes != NULL ? LoadResource (hModule, search.m_hRes) : NULL;
    if (hData != NULL)
        mem.SetData (LockResource (hData), (INT_P)SizeofResource (hModule, search.m_hRes));
    return mem;
}
