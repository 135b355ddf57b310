#include "quarr_object.h"
#include "quarr_stream.h"

BOOL CQuarrRuntimeClass::IsDerivedFrom (const CQuarrRuntimeClass* pBaseClass) const
{
    for (const CQuarrRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

const CQuarrRuntimeClass* CQuarrObject::sGetRuntimeClass ()
{
    static const CQuarrRuntimeClass s_class = { _T ("CQuarrObject"), NULL };
    return &s_class;
}

// The null state travels with the object, so a saved null object loads as one.
void CQuarrObject::LoadFromStream (CQuarrBaseInputStream& stream)
{
    BYTE byNull = 0;
    if (stream.ReadExact (&byNull, 1))
        m_bNullObject = byNull != 0;
}

void CQuarrObject::SaveIntoStream (CQuarrBaseOutputStream& stream)
{
    const BYTE byNull = m_bNullObject ? 1 : 0;
    stream.write (&byNull, 1);
}
