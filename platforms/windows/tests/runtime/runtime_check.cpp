// The runtime class library's own checks, built with mingw-w64 and run under wine: texts and
// conversions, byte buffers and streams, run-time class tests, null objects, copies and comparisons,
// events, resources and functions imported at run time. Prints one line per failed check and
// "checks passed: N" at the end; the exit code is the number of failures.

namespace check
{

// The runtime's names need no include here, since the build forces quarr_runtime.h into each
// source.
class Shape : public CQuarrObject
{
    // Classes declared with this macro define _IsSelfEqual and _CopySelfFrom for their own fields;
    // those declared with DECLARE_EMPTY_QUARR_CLASS define neither.
    DECLARE_QUARR_CLASS (check, Shape)

public:
    Shape () : m_nSides (0) { }
    INT m_nSides;
    CQuarrString m_strName;

    // Reads in the order SaveIntoStream writes: base class, sides, name. A field added to one must
    // be added to the other at the same place. Square has no override, so its m_nSize is not part
    // of the stream.
    virtual void LoadFromStream (CQuarrBaseInputStream& stream) override
    {
        BaseClass::LoadFromStream (stream);
        // The result is not tested here; a failed read is remembered by the stream, and callers
        // ask IsFoundError afterwards.
        stream.ReadExact (&m_nSides, sizeof (INT));
        m_strName.LoadFromStream (stream);
    }
    virtual void SaveIntoStream (CQuarrBaseOutputStream& stream) override
    {
        BaseClass::SaveIntoStream (stream);
        stream.write (&m_nSides, sizeof (INT));
        m_strName.SaveIntoStream (stream);
    }
};

// Compares Shape's own fields only; the runtime's comparison visits each class of the chain.
BOOL Shape::_IsSelfEqual (const Shape& objCompare) const
{
    return m_nSides == objCompare.m_nSides && m_strName == objCompare.m_strName;
}

void Shape::_CopySelfFrom (const Shape& objCopyFrom)
{
    m_nSides = objCopyFrom.m_nSides;
    m_strName = objCopyFrom.m_strName;
}

class Square : public Shape
{
    DECLARE_QUARR_CLASS (check, Square)

public:
    // m_nSides belongs to the base, so it can't stand in the initializer list; Shape's constructor
    // sets it to 0 first, then this body makes it 4.
    Square () : m_nSize (0) { m_nSides = 4; }
    INT m_nSize;
};

// A differing name is left for Shape::_IsSelfEqual to find.
BOOL Square::_IsSelfEqual (const Square& objCompare) const  { return m_nSize == objCompare.m_nSize; }
void Square::_CopySelfFrom (const Square& objCopyFrom)  { m_nSize = objCopyFrom.m_nSize; }

// Adds no fields, so a copy or comparison of it succeeds only if the inherited levels are handled
// too.
class Tagged : public Square
{
    DECLARE_EMPTY_QUARR_CLASS (check, Tagged)

public:
    Tagged () { }
};

// An event source and a receiver, written as generated classes write them.
class Button : public CQuarrObject
{
    DECLARE_EMPTY_QUARR_CLASS (check, Button)

public:
    Button () { }
    CQuarrEventReceiver m_receiver;
    // Gives the receiver's result, or 0 when nobody listens. Every non-null pointer from
    // BeginSendEvent is handed back through sEndSendEvent.
    INT Click (INT nTimes)
    {
        VOID_FUNC fnReceiver;
        INT nTagNumber, nEventResult = 0;
        CQuarrEventObjectPointer* pEventReceiver = m_receiver.BeginSendEvent (&fnReceiver, &nTagNumber);
        if (pEventReceiver != NULL)
        {
            // The receiver is stored as a VOID_FUNC, so the compiler can't check this cast: its
            // signature must stay the same as that of Listener::OnClick.
            nEventResult = ((INT (*) (CQuarrObject*, CQuarrObject*, INT, INT))fnReceiver) (pEventReceiver->GetQuarrObject (), this, nTagNumber, nTimes);
            CQuarrEventReceiver::sEndSendEvent (pEventReceiver);
        }
        return nEventResult;
    }
};

class Listener : public CQuarrObject
{
    DECLARE_EMPTY_QUARR_CLASS (check, Listener)

public:
    Listener () : m_nTotal (0), m_pEventPointer (new CQuarrEventObjectPointer (this)) { }
    // Released rather than deleted, because a button's receiver may still refer to the pointer
    // after the listener has gone, as at the end of CheckEvents.
    ~Listener ()  { m_pEventPointer->ReleasePointer (); }
    INT m_nTotal;
    CQuarrEventObjectPointer* m_pEventPointer;
    static INT OnClick (CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, INT nTagNumber, INT nTimes)
    {
        (void)pobjEventSource;
        ((Listener*)pobjEventReceiver)->m_nTotal += nTimes;
        // Mixes both arguments into the result, so a check sees that each arrived: 2 clicks with
        // tag 5 give 25.
        return nTimes * 10 + nTagNumber;
    }
};

}

#include "check_report.h"

static void CheckTexts ()
{
    CQuarrString strEmpty, strNull (NULL), strText (L"中文 and ASCII");
    // Empty and null differ: an empty text is a real object of length 0, while a null one has no
    // text, though GetText still gives a usable pointer for it.
    CHECK (strEmpty.IsNotNullObject () && strEmpty.GetLength () == 0 && strEmpty.GetText () [0] == 0);
    CHECK (strNull.IsNullObject () && strNull.GetTextMaybeNull () == NULL && strNull.GetText () != NULL);
    CHECK (strEmpty.GetTextMaybeNull () != NULL);
    // Two Chinese characters and ten ASCII ones, spaces included, make 12.
    CHECK (strText.GetLength () == 12 && strText [0] == L'中');
    CHECK ((strText + _T ("!")) == L"中文 and ASCII!");
    CHECK ((_T ("<") + strText) == L"<中文 and ASCII");
    CHECK (strText != strEmpty && strText == CQuarrString (L"中文 and ASCII"));
    CHECK (CQuarrString (_T ("a")) < CQuarrString (_T ("b")));
    CQuarrString strCopy = strText;
    strCopy += _T ("x");
    CHECK (strCopy.GetLength () == 13 && strText.GetLength () == 12);
    // Assignment carries the null state both ways: a null text becomes a real one here, and a real
    // one becomes null below.
    strNull = strText;
    CHECK (strNull.IsNotNullObject ());
    CQuarrString strBecomesNull = strText;
    strBecomesNull = _NULL_QUARR_OBJECT (CQuarrString);
    CHECK (strBecomesNull.IsNullObject ());

    // UTF-8 both ways, a character outside the basic plane included.
    const CU8String u8 (L"中文\U0001F600a");
    // The last "a" is a literal of its own, since \x80a would be read as one hexadecimal escape.
    CHECK (u8.GetLength () == 3 + 3 + 4 + 1 && strcmp (u8.GetText (), "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80" "a") == 0);
    CHECK (CQuarrString::sFromUtf8 (u8.GetText ()) == L"中文\U0001F600a");
    CHECK (CU8String (CQuarrString ()).GetLength () == 0 && CU8String (CQuarrString ()).GetText () [0] == 0);
    CHECK (CQuarrString::sFromInt (-1234567890123LL) == L"-1234567890123");
    CHECK (CQuarrString (_T ("  42")).ToInt () == 42 && CQuarrString (_T ("1.5")).ToDouble () == 1.5);
    CHECK (CQuarrString::sFromDouble (0.25) == L"0.25");
    CHECK (_CT2 (_T ("lit")).GetLength () == 3);
    const CQuarrString* pLiteral = &_CT2 (_T ("addr"));
    CHECK (pLiteral != NULL);
    // 0.1 + 0.2 is not exactly 0.3 in binary. Floats near 1e10 lie 1024 apart, so adding 1 rounds
    // back to the same value.
    CHECK (IsDoubleEqual (0.1 + 0.2, 0.3) && !IsDoubleEqual (1.0, 1.0001) && IsFloatEqual (1e10f, 1e10f + 1.0f));
}

static void CheckStreams ()
{
    check::Square square;
    square.m_nSize = 7;
    square.m_strName = L"正方形";
    CQuarrString strNull (NULL);
    CQuarrMem memBytes;
    // The size is given because the data starts with a zero byte.
    memBytes.SetData ("\0\1\2", 3);

    CQuarrMem memStream;
    CQuarrMemOutputStream out (memStream);
    square.SaveIntoStream (out);
    strNull.SaveIntoStream (out);
    memBytes.SaveIntoStream (out);
    CHECK (!out.IsFoundError ());

    check::Square loaded;
    CQuarrString strLoaded (_T ("before"));
    CQuarrMem memLoaded;
    CQuarrMemInputStream in (memStream);
    loaded.LoadFromStream (in);
    strLoaded.LoadFromStream (in);
    memLoaded.LoadFromStream (in);
    CHECK (!in.IsFoundError ());
    CHECK (loaded.m_nSides == 4 && loaded.m_strName == L"正方形");
    CHECK (strLoaded.IsNullObject () && memLoaded == memBytes && memLoaded.GetSize () == 3);

    // A stream cut short fails and leaves the object as it was.
    CQuarrMem memShort (memStream.GetPtr (), 6);
    // Six bytes can't hold the shape: the sides take 4, and the 2 left at most are fewer than the
    // 9 of a text's null flag and length.
    CQuarrMemInputStream inShort (memShort);
    check::Shape shape;
    shape.m_strName = L"kept";
    shape.LoadFromStream (inShort);
    CHECK (inShort.IsFoundError () && shape.m_strName == L"kept");
    BYTE abyAfter [4] = { 9, 9, 9, 9 };
    // A failed ReadExact still writes the buffer: the nines become zeros.
    CHECK (!inShort.ReadExact (abyAfter, 4) && abyAfter [0] == 0 && abyAfter [3] == 0);

    // A text whose length is negative is refused, not allocated.
    CQuarrMem memBad;
    // A text is stored as a flag byte, 0 for not null, then a 64-bit length.
    const BYTE byNotNull = 0;
    const INT64 nBadLength = -5;
    memBad.Append (&byNotNull, 1);
    memBad.Append (&nBadLength, sizeof (nBadLength));
    CQuarrMemInputStream inBad (memBad);
    CQuarrString strBad (_T ("kept"));
    strBad.LoadFromStream (inBad);
    CHECK (inBad.IsFoundError () && strBad == L"kept");
}

static void CheckClasses ()
{
    check::Tagged tagged;
    check::Square square;
    check::Shape shape;
    CHECK (IS_QUARR_INSTANCE_OF (tagged, check::Square) && IS_QUARR_INSTANCE_OF (tagged, CQuarrObject));
    CHECK (!IS_QUARR_INSTANCE_OF (shape, check::Square) && IS_QUARR_INSTANCE_OF (square, check::Shape));
    CQuarrString strText;
    CHECK (IS_QUARR_INSTANCE_OF (strText, CQuarrString) && !IS_QUARR_INSTANCE_OF (strText, CQuarrMem));
    const CQuarrObject& objShape = square;
    // The reference's static type is the root class, so the answer must come from the object
    // itself.
    CHECK (objShape.GetRuntimeClass () == check::Square::sGetRuntimeClass ());
    CHECK (lstrcmpW (check::Square::sGetRuntimeClass ()->m_pszClassName, L"check::Square") == 0);
    CHECK (check::Tagged::sGetRuntimeClass ()->m_pBaseClass == check::Square::sGetRuntimeClass ());

    // Copies and comparisons go through every class of the chain.
    square.m_nSize = 3;
    square.m_strName = _T ("a");
    check::Square other = square;
    CHECK (other == square && other.m_nSize == 3 && other.m_strName == L"a");
    other.m_strName = _T ("b");
    CHECK (other != square);
    other.CopyFrom (square);
    CHECK (other == square);
    other.m_nSize = 4;
    CHECK (other != square);
    tagged.m_nSize = 9;
    check::Tagged taggedCopy;
    // Assigned after construction on purpose: an initializer would run the copy constructor
    // instead.
    taggedCopy = tagged;
    CHECK (taggedCopy.m_nSize == 9 && taggedCopy == tagged);

    // Null objects.
    check::Square& nullSquare = _NULL_QUARR_OBJECT (check::Square);
    // Each class has one shared null object, so nothing may be changed through this reference.
    CHECK (nullSquare.IsNullObject () && &nullSquare == &_NULL_QUARR_OBJECT (check::Square));
    other = nullSquare;
    CHECK (other.IsNullObject () && other != square);
    other.CopyFrom (square);
    CHECK (other.IsNotNullObject ());
    square.ResetToNullObject ();
    CHECK (square.IsNullObject () && !square.IsNotNullObject ());
}

static void CheckEvents ()
{
    check::Button button;
    CHECK (button.Click (1) == 0);
    {
        check::Listener listener;
        button.m_receiver.SetReceiver ((VOID_FUNC)check::Listener::OnClick, listener.m_pEventPointer, 5);
        // 2 * 10 + 5 = 25 and 3 * 10 + 5 = 35; the total is 2 + 3 = 5.
        CHECK (button.Click (2) == 25 && button.Click (3) == 35 && listener.m_nTotal == 5);
        button.m_receiver.SetReceiver (NULL, NULL, 0);
        CHECK (button.Click (4) == 0 && listener.m_nTotal == 5);
        // Left connected while the listener's scope ends; a call that still reached it would
        // return 6 * 10 + 1 = 61, not 0.
        button.m_receiver.SetReceiver ((VOID_FUNC)check::Listener::OnClick, listener.m_pEventPointer, 1);
    }
    // The listener is gone: the event reaches nobody.
    CHECK (button.Click (6) == 0);
}

static void CheckResources ()
{
    CQuarrMem mem;
    CHECK (g_objQuarrApp.LoadResData (501, mem) && mem.GetSize () == 4 && mem.GetPtr () [0] == 0 && mem.GetPtr () [3] == 0xFF);
    CQuarrString str;
    CHECK (g_objQuarrApp.LoadResDataString (502, str, TRUE) && str == L"中文 utf-8");
    CHECK (g_objQuarrApp.LoadResData (503, str) && str == L"中文 utf-16");
    // A failed load leaves the buffer alone, and the file resource checks below still compare with
    // these 4 bytes.
    CHECK (!g_objQuarrApp.LoadResData (599, mem) && mem.GetSize () == 4);
    // The resource classes: a string-table text, file data of RCDATA and of a type of its own, nothing
    // for a number the program lacks.
    CHECK (CQuarrWinStrRes (510).GetText () == L"string resource");
    CHECK (CQuarrWinStrRes (599).GetText ().IsEmpty ());
    CHECK (CQuarrWinFileRes (501).GetData () == mem);
    CHECK (CQuarrWinFileRes (504).GetData () == mem);
    CHECK (CQuarrWinFileRes (599).GetData ().GetSize () == 0);
}

static void CheckImports ()
{
    // A NULL library name ends the table. An empty one is a valid entry whose function must still
    // be found.
    EXTERN_FUNC_ITEM aFuncs [] =
    {
        {  _T ("kernel32.dll"),  "GetTickCount",  NULL  },
        {  _T (""),  "GetCurrentProcessId",  NULL  },
        {  NULL,  "",  NULL  }
    };
    CHECK (g_objQuarrApp.InitExternFuncTable (aFuncs, TRUE));
    // The null test comes first, so a function that was not found is never called.
    CHECK (aFuncs [1].m_func != NULL && ((DWORD (WINAPI*) ())(void*)aFuncs [1].m_func) () == GetCurrentProcessId ());
    EXTERN_FUNC_ITEM aMissing [] =
    {
        {  _T ("kernel32.dll"),  "NoSuchFunctionAnywhere",  NULL  },
        {  NULL,  "",  NULL  }
    };
    CHECK (!g_objQuarrApp.InitExternFuncTable (aMissing, FALSE));
    EXTERN_FUNC_ITEM aNoDll [] =
    {
        {  _T ("no_such_library_here.dll"),  "f",  NULL  },
        {  NULL,  "",  NULL  }
    };
    CHECK (!g_objQuarrApp.InitExternFuncTable (aNoDll, FALSE));
}

CQuarrAppInstance g_objQuarrApp;

int wmain (int, wchar_t**)
{
    g_objQuarrApp.SetConsole (TRUE);
    CheckTexts ();
    CheckStreams ();
    CheckClasses ();
    CheckEvents ();
    CheckResources ();
    CheckImports ();
    // The test that starts this program expects 0 here, and "checks passed: " as the very first
    // output.
    return ReportChecks ();
}
