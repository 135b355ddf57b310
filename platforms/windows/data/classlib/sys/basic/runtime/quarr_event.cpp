/*
 * Attaches a handler to an event and hands it out for sending, with the target's pointer
 * reference-counted throughout.
 */
#include "quarr_event.h"

void CQuarrEventReceiver::SetReceiver (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber)
{
    if (fnReceiver == NULL || pEventReceiver == NULL)
    {
        fnReceiver = NULL;
        pEventReceiver = NULL;
        nTagNumber = 0;
    }
    // AddRef comes before Release, since setting the same pointer again could otherwise drop its
    // count from 1 to 0 and delete it.
    if (pEventReceiver != NULL)
        pEventReceiver->AddRef ();
    if (m_pEventReceiver != NULL)
        m_pEventReceiver->Release ();
    m_fnReceiver = fnReceiver;
    m_pEventReceiver = pEventReceiver;
    m_nTagNumber = nTagNumber;
}

CQuarrEventObjectPointer* CQuarrEventReceiver::BeginSendEvent (VOID_FUNC* pfnReceiver, INT* pnTagNumber)
{
    if (m_pEventReceiver == NULL || m_pEventReceiver->GetQuarrObject () == NULL)
        return NULL;
    // Held while the handler runs, which may detach or replace this receiver.
    CQuarrEventObjectPointer* pEventReceiver = m_pEventReceiver;
    // Each non-NULL result needs one sEndSendEvent to give this reference back.
    pEventReceiver->AddRef ();
    *pfnReceiver = m_fnReceiver;
    *pnTagNumber = m_nTagNumber;
    return pEventReceiver;
}
