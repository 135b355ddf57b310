// Events between objects. A receiving object owns a CQuarrEventObjectPointer to itself; a sending
// object keeps one CQuarrEventReceiver per event, holding the handler, that pointer and a tag. When the
// receiver goes away its pointer is cleared, so an event sent afterwards reaches nobody.
#pragma once

#include "quarr_object.h"

class CQuarrEventObjectPointer
{
public:
    explicit CQuarrEventObjectPointer (CQuarrObject* pobj) : m_pobj (pobj), m_nRefCount (1) { }

    CQuarrObject* GetQuarrObject () const  { return m_pobj; }
    void AddRef ()  { m_nRefCount++; }
    void Release ()  { if (--m_nRefCount == 0) delete this; }
    // Called by the owning object when it is destroyed.
    void ReleasePointer ()  { m_pobj = NULL; Release (); }

private:
    ~CQuarrEventObjectPointer () { }

    CQuarrObject* m_pobj;
    INT m_nRefCount;
};

class CQuarrEventReceiver
{
public:
    CQuarrEventReceiver () : m_fnReceiver (NULL), m_pEventReceiver (NULL), m_nTagNumber (0) { }
    ~CQuarrEventReceiver ()  { SetReceiver (NULL, NULL, 0); }
    CQuarrEventReceiver (const CQuarrEventReceiver&) = delete;
    CQuarrEventReceiver& operator= (const CQuarrEventReceiver&) = delete;

    // A NULL handler or pointer detaches.
    void SetReceiver (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber);
    // The receiver's pointer, held until sEndSendEvent, with its handler and tag; NULL when nobody listens.
    CQuarrEventObjectPointer* BeginSendEvent (VOID_FUNC* pfnReceiver, INT* pnTagNumber);
    static void sEndSendEvent (CQuarrEventObjectPointer* pEventReceiver)  { pEventReceiver->Release (); }

private:
    VOID_FUNC m_fnReceiver;
    CQuarrEventObjectPointer* m_pEventReceiver;
    INT m_nTagNumber;
};
