// Byte buffers: CQuarrMem.
#pragma once

#include <vector>

#include "quarr_object.h"

// The null state is kept apart from the bytes: SetData and Append end it, while SetSize and Empty
// leave it as it was.
class CQuarrMem : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrMem)

public:
    CQuarrMem () { }
    CQuarrMem (const void* p, INT_P npSize)  { SetData (p, npSize); }

    // The pointer is good until the buffer is next resized, refilled or appended to, as the vector
    // may move its bytes.
    BYTE* GetPtr ()  { return m_bytes.empty () ? NULL : m_bytes.data (); }
    const BYTE* GetPtr () const  { return m_bytes.empty () ? NULL : m_bytes.data (); }
    INT_P GetSize () const  { return (INT_P)m_bytes.size (); }

    // New bytes of a grown buffer are zero.
    void SetSize (INT_P npSize)  { m_bytes.resize (npSize > 0 ? (size_t)npSize : 0); }
    void SetData (const void* p, INT_P npSize);
    void Append (const void* p, INT_P npSize);
    void Empty ()  { m_bytes.clear (); }

    virtual void LoadFromStream (CQuarrBaseInputStream& stream) override;
    virtual void SaveIntoStream (CQuarrBaseOutputStream& stream) override;

    // The macro's copying and comparison go through these two, so a new member must be added to
    // both.
    BOOL _IsEqualChain (const CQuarrMem& mem) const  { return CQuarrObject::_IsEqualChain (mem) && m_bytes == mem.m_bytes; }
    void _CopyChainFrom (const CQuarrMem& mem)  { CQuarrObject::_CopyChainFrom (mem); m_bytes = mem.m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};
