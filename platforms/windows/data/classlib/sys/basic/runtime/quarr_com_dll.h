// Component DLLs: the function table a component DLL hands out, the class signatures both sides
// check, the loader a program that uses the DLL calls, and the code of its interface classes.
#pragma once

#include "quarr_object.h"

// An entry of a component DLL's function table, cast back to its signature by the caller.
typedef void (CALLBACK* QUARR_COM_DLL_FUNC) ();

// The size of a class as one side compiled it; a list ends with size 0.
struct QUARR_CLASS_SIGNATURE_INFO
{
    INT_P m_npSize;
};

// The same with the class's name, for the message when the two sides differ; the name is empty at the end.
struct QUARR_CLASS_SIGNATURE_INFO_WITH_NAME
{
    const TCHAR* m_pszClassName;
    QUARR_CLASS_SIGNATURE_INFO m_inf;
};

// The function a component DLL exports: its function table and its class signatures.
typedef QUARR_COM_DLL_FUNC* (CALLBACK* QUARR_GET_COM_DLL_INFO) (const QUARR_CLASS_SIGNATURE_INFO** ppQuarrSysClassSignInfo);
#define QUARR_COM_DLL_INFO_FUNC_NAME  "get_quarr_com_dll_info"

class CQuarrComDllLoader
{
public:
    CQuarrComDllLoader (const TCHAR* pszDll, const QUARR_CLASS_SIGNATURE_INFO_WITH_NAME* pSigns);
    ~CQuarrComDllLoader ();
    CQuarrComDllLoader (const CQuarrComDllLoader&) = delete;
    CQuarrComDllLoader& operator= (const CQuarrComDllLoader&) = delete;

    // The DLL's function of that index, the DLL loaded on first use; an index of -1 unloads the DLL
    // and returns NULL. A DLL that cannot be loaded or whose classes differ from the program's ends the
    // program with a message.
    QUARR_COM_DLL_FUNC GetFunc (INT_P npFuncIndex);

private:
    void Load ();
    void Fail (const TCHAR* pszReason, const TCHAR* pszDetail);

    const TCHAR* m_pszDll;
    const QUARR_CLASS_SIGNATURE_INFO_WITH_NAME* m_pSigns;
    HMODULE m_hDll;
    QUARR_COM_DLL_FUNC* m_pFuncs;
};

// An object of a component DLL that an interface object stands for; deleted with the interface object
// unless discarded first.
class CQuarrComObjectRef
{
public:
    explicit CQuarrComObjectRef (CQuarrObject* pobj = NULL) : m_pobj (pobj) { }
    ~CQuarrComObjectRef ()  { delete m_pobj; }
    CQuarrComObjectRef (const CQuarrComObjectRef&) = delete;
    CQuarrComObjectRef& operator= (const CQuarrComObjectRef&) = delete;

    CQuarrObject* Get () const  { return m_pobj; }
    void Discard ()  { m_pobj = NULL; }

private:
    CQuarrObject* m_pobj;
};

// The members of an interface class at the root of its hierarchy.
#define _BASE_QUARR_COM_INTERFACE_CODE                                                          \
public:                                                                                         \
    CQuarrComObjectRef m_objQuarrComInsideDll;                                                  \
    CQuarrObject* GetQuarrComObject () const  { return m_objQuarrComInsideDll.Get (); }         \
    void DiscardQuarrComObject ()  { m_objQuarrComInsideDll.Discard (); }
