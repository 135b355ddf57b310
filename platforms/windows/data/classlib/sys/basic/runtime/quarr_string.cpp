/*
 * Converts texts to and from numbers and UTF-8, joins them and streams them. The UTF-8 conversions
 * call the system twice, first to measure and then to fill a string of that size.
 */
#include "quarr_string.h"
#include "quarr_stream.h"

#include <stdio.h>
#include <stdlib.h>

void CQuarrString::SetText (const TCHAR* psz)
{
    if (psz == NULL)
    {
        m_str.clear ();
        ResetToNullObject ();
        return;
    }
    // A text set from its own GetText pointer needs no copying, only the end of its null state.
    if (psz != m_str.c_str ())
        m_str = psz;
    MarkNotNull ();
}

CQuarrString CQuarrString::sFromInt (INT64 nValue)
{
    TCHAR szText [32];
    _snwprintf (szText, 32, L"%lld", (long long)nValue);
    // _snwprintf adds no terminator when the output fills the buffer.
    szText [31] = 0;
    return CQuarrString (szText);
}

CQuarrString CQuarrString::sFromDouble (DOUBLE dValue)
{
    TCHAR szText [64];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives 0.3, but reading the
    // text back may not restore the exact value.
    _snwprintf (szText, 64, L"%.15g", dValue);
    szText [63] = 0;
    return CQuarrString (szText);
}

CQuarrString CQuarrString::sFromUtf8 (const char* psz, INT_P npLength)
{
    CQuarrString str;
    if (psz == NULL)
        return str;
    // A negative length means up to the terminator, which is not counted, so nChars has no room
    // for one either.
    const int nBytes = npLength < 0 ? (int)strlen (psz) : (int)npLength;
    const int nChars = MultiByteToWideChar (CP_UTF8, 0, psz, nBytes, NULL, 0);
    if (nChars > 0)
    {
        str.m_str.resize ((size_t)nChars);
        MultiByteToWideChar (CP_UTF8, 0, psz, nBytes, &str.m_str [0], nChars);
    }
    return str;
}

INT64 CQuarrString::ToInt () const
{
    // Parsing stops at the first character that does not fit: "12px" gives 12, and a text without
    // a number gives 0.
    return _wcstoi64 (m_str.c_str (), NULL, 10);
}

DOUBLE CQuarrString::ToDouble () const
{
    return wcstod (m_str.c_str (), NULL);
}

// A text is saved as its null mark, its length in code units (64 bits) and its UTF-16 code units.
void CQuarrString::LoadFromStream (CQuarrBaseInputStream& stream)
{
    CQuarrObject::LoadFromStream (stream);
    INT64 nLength;
    // The limit keeps the byte size below in 32 bits: 0x3fffffff units of 2 bytes are 0x7ffffffe.
    if (!stream.ReadCount (&nLength, 0x3fffffff))
        return;
    std::wstring text ((size_t)nLength, L'\0');
    if (stream.ReadExact (nLength > 0 ? &text [0] : NULL, (INT_P)nLength * (INT_P)sizeof (wchar_t)))
        m_str.swap (text);
}

void CQuarrString::SaveIntoStream (CQuarrBaseOutputStream& stream)
{
    CQuarrObject::SaveIntoStream (stream);
    const INT64 nLength = (INT64)m_str.size ();
    stream.write (&nLength, sizeof (nLength));
    stream.write (m_str.c_str (), (INT_P)m_str.size () * (INT_P)sizeof (wchar_t));
}

CQuarrString operator+ (const CQuarrString& str1, const CQuarrString& str2)
{
    CQuarrString str (str1.GetText ());
    str.Append (str2);
    return str;
}

CQuarrString operator+ (const CQuarrString& str1, const TCHAR* psz2)
{
    CQuarrString str (str1.GetText ());
    str.Append (psz2);
    return str;
}

CQuarrString operator+ (const TCHAR* psz1, const CQuarrString& str2)
{
    // Append does not end a null state, so passing NULL on would make the whole result a null
    // text.
    CQuarrString str (psz1 != NULL ? psz1 : _T (""));
    str.Append (str2);
    return str;
}

CU8String::CU8String (const TCHAR* psz)
{
    if (psz == NULL || *psz == 0)
        return;
    const int nBytes = WideCharToMultiByte (CP_UTF8, 0, psz, -1, NULL, 0, NULL, NULL);
    // The count includes the terminator, so 1 means no text and "abc" gives 4 for a string of 3.
    if (nBytes > 1)
    {
        m_str.resize ((size_t)nBytes - 1);
        WideCharToMultiByte (CP_UTF8, 0, psz, -1, &m_str [0], nBytes, NULL, NULL);
    }
}
