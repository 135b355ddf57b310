/*
 * Fills, extends and streams a byte buffer. Setting or appending ends the null state even when no
 * bytes are given, while loading takes that state from the stream.
 */
#include "quarr_mem.h"
#include "quarr_stream.h"

void CQuarrMem::SetData (const void* p, INT_P npSize)
{
    const BYTE* pBytes = (const BYTE*)p;
    if (pBytes != NULL && npSize > 0)
        m_bytes.assign (pBytes, pBytes + npSize);
    else
        m_bytes.clear ();
    MarkNotNull ();
}

void CQuarrMem::Append (const void* p, INT_P npSize)
{
    const BYTE* pBytes = (const BYTE*)p;
    if (pBytes != NULL && npSize > 0)
        m_bytes.insert (m_bytes.end (), pBytes, pBytes + npSize);
    MarkNotNull ();
}

// A buffer is saved as its null mark, its size (64 bits) and its bytes.
void CQuarrMem::LoadFromStream (CQuarrBaseInputStream& stream)
{
    CQuarrObject::LoadFromStream (stream);
    INT64 nSize;
    if (!stream.ReadCount (&nSize, 0x7fffffff))
        return;
    // The bytes go into a separate vector, swapped in after a full read, so a short stream leaves
    // the old ones in place.
    std::vector<BYTE> bytes ((size_t)nSize);
    if (stream.ReadExact (bytes.data (), (INT_P)nSize))
        m_bytes.swap (bytes);
}

void CQuarrMem::SaveIntoStream (CQuarrBaseOutputStream& stream)
{
    CQuarrObject::SaveIntoStream (stream);
    const INT64 nSize = (INT64)m_bytes.size ();
    // A buffer of 3 bytes takes 1 + 8 + 3 = 12 bytes.
    stream.write (&nSize, sizeof (nSize));
    stream.write (m_bytes.data (), (INT_P)m_bytes.size ());
}
