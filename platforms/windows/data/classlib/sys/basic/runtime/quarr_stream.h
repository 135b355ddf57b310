// The stream classes objects load from and save into, and their forms over a byte buffer.
#pragma once

#include "quarr_mem.h"

class CQuarrBaseInputStream
{
public:
    CQuarrBaseInputStream () : m_bFoundError (FALSE) { }
    virtual ~CQuarrBaseInputStream () { }

    // Reads up to npSize bytes; returns how many were read.
    virtual INT_P read (void* p, INT_P npSize) = 0;
    // Reads exactly npSize bytes; a short read marks the stream as failed and zeroes the rest.
    BOOL ReadExact (void* p, INT_P npSize);
    // Reads a count saved as 64 bits; a count outside 0 to nMax marks the stream as failed.
    BOOL ReadCount (INT64* pnCount, INT64 nMax);

    BOOL IsFoundError () const  { return m_bFoundError; }
    void SetFoundError ()  { m_bFoundError = TRUE; }

private:
    BOOL m_bFoundError;
};

class CQuarrBaseOutputStream
{
public:
    CQuarrBaseOutputStream () : m_bFoundError (FALSE) { }
    virtual ~CQuarrBaseOutputStream () { }

    // Writes npSize bytes; a failure marks the stream as failed.
    virtual void write (const void* p, INT_P npSize) = 0;

    BOOL IsFoundError () const  { return m_bFoundError; }
    void SetFoundError ()  { m_bFoundError = TRUE; }

private:
    BOOL m_bFoundError;
};

// Reads the bytes of a buffer from the start; the buffer must outlive the stream.
class CQuarrMemInputStream : public CQuarrBaseInputStream
{
public:
    explicit CQuarrMemInputStream (const CQuarrMem& mem) : m_mem (mem), m_npPos (0) { }
    virtual INT_P read (void* p, INT_P npSize) override;

private:
    const CQuarrMem& m_mem;
    INT_P m_npPos;
};

// Appends to a buffer.
class CQuarrMemOutputStream : public CQuarrBaseOutputStream
{
public:
    explicit CQuarrMemOutputStream (CQuarrMem& mem) : m_mem (mem) { }
    virtual void write (const void* p, INT_P npSize) override  { m_mem.Append (p, npSize); }

private:
    CQuarrMem& m_mem;
};
