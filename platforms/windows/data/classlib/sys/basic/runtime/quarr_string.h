// Texts: CQuarrString (UTF-16 on Windows) and CU8String, its UTF-8 form for native calls.
#pragma once

#include <string>

#include "quarr_object.h"

class CQuarrString : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CQuarrString)

public:
    CQuarrString () { }
    CQuarrString (const TCHAR* psz)  { SetText (psz); }
    CQuarrString (const TCHAR* p, INT_P npLength) : m_str (p, (size_t)npLength) { }

    // The text, never NULL ("" when empty); NULL from GetTextMaybeNull for a null text.
    const TCHAR* GetText () const  { return m_str.c_str (); }
    const TCHAR* GetTextMaybeNull () const  { return IsNullObject () ? NULL : m_str.c_str (); }
    INT_P GetLength () const  { return (INT_P)m_str.size (); }
    BOOL IsEmpty () const  { return m_str.empty (); }
    TCHAR GetAt (INT_P npIndex) const  { return npIndex >= 0 && npIndex < GetLength () ? m_str [(size_t)npIndex] : 0; }

    // NULL sets the null text; any other pointer sets a text (an empty one too).
    void SetText (const TCHAR* psz);
    void Empty ()  { m_str.clear (); }
    void Append (const TCHAR* psz)  { if (psz != NULL) m_str += psz; }
    void Append (const CQuarrString& str)  { m_str += str.m_str; }

    CQuarrString& operator= (const TCHAR* psz)  { SetText (psz); return *this; }
    CQuarrString& operator+= (const TCHAR* psz)  { Append (psz); return *this; }
    CQuarrString& operator+= (const CQuarrString& str)  { Append (str); return *this; }
    TCHAR operator[] (INT_P npIndex) const  { return GetAt (npIndex); }

    INT Compare (const TCHAR* psz) const  { return _tcscmp (m_str.c_str (), psz != NULL ? psz : _T ("")); }
    BOOL operator== (const TCHAR* psz) const  { return Compare (psz) == 0; }
    BOOL operator!= (const TCHAR* psz) const  { return Compare (psz) != 0; }
    BOOL operator< (const CQuarrString& str) const  { return m_str < str.m_str; }
    BOOL operator> (const CQuarrString& str) const  { return m_str > str.m_str; }
    BOOL operator<= (const CQuarrString& str) const  { return m_str <= str.m_str; }
    BOOL operator>= (const CQuarrString& str) const  { return m_str >= str.m_str; }

    // Conversions.
    static CQuarrString sFromInt (INT64 nValue);
    static CQuarrString sFromDouble (DOUBLE dValue);
    static CQuarrString sFromUtf8 (const char* psz, INT_P npLength = -1);
    INT64 ToInt () const;
    DOUBLE ToDouble () const;

    virtual void LoadFromStream (CQuarrBaseInputStream& stream) override;
    virtual void SaveIntoStream (CQuarrBaseOutputStream& stream) override;

    BOOL _IsEqualChain (const CQuarrString& str) const  { return CQuarrObject::_IsEqualChain (str) && m_str == str.m_str; }
    void _CopyChainFrom (const CQuarrString& str)  { CQuarrObject::_CopyChainFrom (str); m_str = str.m_str; }

private:
    std::wstring m_str;
};

CQuarrString operator+ (const CQuarrString& str1, const CQuarrString& str2);
CQuarrString operator+ (const CQuarrString& str1, const TCHAR* psz2);
CQuarrString operator+ (const TCHAR* psz1, const CQuarrString& str2);

// A text's UTF-8 bytes, alive as long as the object.
class CU8String : public CQuarrObject
{
    _DECLARE_QUARR_RUNTIME_CLASS (CU8String)

public:
    CU8String () { }
    CU8String (const TCHAR* psz);
    CU8String (const CQuarrString& str) : CU8String (str.GetText ()) { }

    const char* GetText () const  { return m_str.c_str (); }
    INT_P GetLength () const  { return (INT_P)m_str.size (); }

    BOOL _IsEqualChain (const CU8String& str) const  { return CQuarrObject::_IsEqualChain (str) && m_str == str.m_str; }
    void _CopyChainFrom (const CU8String& str)  { CQuarrObject::_CopyChainFrom (str); m_str = str.m_str; }

private:
    std::string m_str;
};

// A text literal passed where a text object is wanted: the object lives to the end of the statement,
// and "&_CT2 (...)" is its address.
class CQuarrConstText
{
public:
    explicit CQuarrConstText (const TCHAR* psz) : m_str (psz) { }
    CQuarrString& Ref ()  { return m_str; }

private:
    CQuarrString m_str;
};
#define _CT2(psz)  (CQuarrConstText (psz).Ref ())
