/*
 * Builds exact reads and checked counts on a stream's own read. A failure is lasting: later reads
 * give zeros without calling read.
 */
#include "quarr_stream.h"

BOOL CQuarrBaseInputStream::ReadExact (void* p, INT_P npSize)
{
    if (npSize <= 0)
        return !m_bFoundError;
    const INT_P npRead = m_bFoundError ? 0 : read (p, npSize);
    if (npRead == npSize)
        return TRUE;
    // If 3 of 8 bytes arrive, the last 5 are zeroed; a negative result counts as none read.
    ZERO_MEM ((BYTE*)p + (npRead > 0 ? npRead : 0), (size_t)(npSize - (npRead > 0 ? npRead : 0)));
    m_bFoundError = TRUE;
    return FALSE;
}

BOOL CQuarrBaseInputStream::ReadCount (INT64* pnCount, INT64 nMax)
{
    *pnCount = 0;
    if (!ReadExact (pnCount, sizeof (INT64)))
        return FALSE;
    if (*pnCount >= 0 && *pnCount <= nMax)
        return TRUE;
    *pnCount = 0;
    m_bFoundError = TRUE;
    return FALSE;
}

INT_P CQuarrMemInputStream::read (void* p, INT_P npSize)
{
    const INT_P npLeft = m_mem.GetSize () - m_npPos;
    const INT_P npCount = npSize < npLeft ? npSize : npLeft;
    // This also covers an empty buffer, whose GetPtr is NULL.
    if (npCount <= 0)
        return 0;
    COPY_MEM (p, m_mem.GetPtr () + m_npPos, (size_t)npCount);
    m_npPos += npCount;
    return npCount;
}
