// The built-in functions of text-table values and the call that finds a function by name and arity.
#include "base/expr_functions.h"

#include <cstdint>

#include "base/prop_value.h"
#include "base/text_property_table.h"
#include "port/wide_crt.h"

namespace {

using Args = const CMTextArray&;

// Runs functions called by name from a text table. CallFunction hashes the name, searches the
// table's own rows and then the built-in ones, and runs the handler of the first row whose name
// and arity fit. Arguments and results are text, so handlers convert arguments to integers or
// truth values themselves. They index their arguments without checking the count again, so a row's
// arity must cover every index its handler reads.
int IntArg(Args args, std::int64_t i) { return _wtoi(args.GetAt(i)); }
bool TruthArg(Args args, std::int64_t i) {
    bool truth = false;
    ParseBoolWord(args.GetAt(i), truth);
    return truth;
}
void SetTruth(CWString& result, bool truth) { result.Assign(truth ? u"true" : u"false"); }

// Integer arithmetic wraps around in 32 bits, computed without overflow in wider or unsigned words.
template <typename Step>
void Fold(Args args, CWString& result, Step step) {
    std::int64_t acc = IntArg(args, 0);
    // Works from left to right and cuts each step back to 32 bits before the next: nSub of 10, 3,
    // 2 goes 7, 5, and nAdd of 2147483647 and 1 gives -2147483648.
    for (std::int64_t i = 1, n = args.GetCount(); i < n; ++i)
        acc = static_cast<std::int32_t>(step(acc, IntArg(args, i)));
    result.AssignInt(static_cast<int>(acc));
}
void Add(CTextPropertyTable&, Args args, CWString& result) {
    Fold(args, result, [](std::int64_t a, std::int64_t b) { return a + b; });
}
void Sub(CTextPropertyTable&, Args args, CWString& result) {
    Fold(args, result, [](std::int64_t a, std::int64_t b) { return a - b; });
}
void Mul(CTextPropertyTable&, Args args, CWString& result) {
    // Two 32-bit factors always fit in 64 bits.
    Fold(args, result, [](std::int64_t a, std::int64_t b) { return a * b; });
}
// A zero divisor makes the result 0; the smallest integer divided by -1 wraps to itself.
void Div(CTextPropertyTable&, Args args, CWString& result) {
    std::int64_t acc = IntArg(args, 0);
    // Once acc is 0 no later divisor can change it, so the loop ends early.
    for (std::int64_t i = 1, n = args.GetCount(); i < n && acc != 0; ++i) {
        std::int64_t divisor = IntArg(args, i);
        // The quotient drops its fraction at each step: 100, 7, 2 goes 14, 7, and -7, 2 gives -3.
        // Dividing in 64 bits keeps the smallest integer over -1 from overflowing before the cast.
        acc = divisor == 0 ? 0 : static_cast<std::int32_t>(acc / divisor);
    }
    result.AssignInt(static_cast<int>(acc));
}

template <typename Compare>
void CompareInts(Args args, CWString& result, Compare compare) {
    // Text that does not start with a number reads as 0, so nEqual finds "abc" and "0" equal.
    SetTruth(result, compare(IntArg(args, 0), IntArg(args, 1)));
}
void Greater(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x > y; });
}
void GreaterEqual(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x >= y; });
}
void Equal(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x == y; });
}
void NotEqual(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x != y; });
}
void Lesser(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x < y; });
}
void LesserEqual(CTextPropertyTable&, Args a, CWString& r) {
    CompareInts(a, r, [](int x, int y) { return x <= y; });
}

void IsEmptyStr(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !*a.GetAt(0)); }
bool SameNoCase(Args a) { return _wcsicmp(a.GetAt(0), a.GetAt(1)) == 0; }
// Case counts here, unlike in SameNoCase: "Yes" and "yes" are equal for tEqual but not for
// tcEqual.
bool SameUnits(Args a) { return wcscmp(a.GetAt(0), a.GetAt(1)) == 0; }
bool SameTruth(Args a) { return TruthArg(a, 0) == TruthArg(a, 1); }
void TextEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, SameNoCase(a)); }
void TextNotEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !SameNoCase(a)); }
void UnitsEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, SameUnits(a)); }
void UnitsNotEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !SameUnits(a)); }
void BoolEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, SameTruth(a)); }
void BoolNotEqual(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !SameTruth(a)); }

// "And" stops at the first false argument, "Or" at the first true one.
bool AnyArgIs(Args a, bool truth) {
    for (std::int64_t i = 0, n = a.GetCount(); i < n; ++i)
        if (TruthArg(a, i) == truth) return true;
    return false;
}
// True when no argument is false: for true, false, true the search stops at the second one and the
// answer is false.
void And(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !AnyArgIs(a, false)); }
void Or(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, AnyArgIs(a, true)); }
void IsTrue(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, TruthArg(a, 0)); }
void IsFalse(CTextPropertyTable&, Args a, CWString& r) { SetTruth(r, !TruthArg(a, 0)); }

// Writes no result, so the caller gets the empty text set by CallFunction. Without a cookie table
// nothing is stored, yet the call still counts as done.
void SetCook(CTextPropertyTable& table, Args a, CWString&) {
    if (CTextPropertyTable* cookie = table.GetCookieTable()) cookie->GetStore()->Set(a.GetAt(0), a.GetAt(1));
}
void GetCook(CTextPropertyTable& table, Args a, CWString& r) {
    const WCHAR* found = CTextPropertyTable::FindInParents(table.GetCookieTable(), a.GetAt(0));
    // The second argument is the default for a key that is not found.
    r.Assign(found ? found : a.GetAt(1));
}
void IsHasCook(CTextPropertyTable& table, Args a, CWString& r) {
    CTextPropertyTable* cookie = table.GetCookieTable();
    // Looks only in the cookie table's own store, while GetCook also searches its parents; a key
    // held by a parent alone gives false here.
    SetTruth(r, cookie && cookie->GetStore()->FindFirst(a.GetAt(0)) >= 0);
}
void RemoveCook(CTextPropertyTable& table, Args a, CWString&) {
    if (CTextPropertyTable* cookie = table.GetCookieTable()) cookie->Remove(a.GetAt(0));
}

// The item of a comma list at an index held to the list's bounds.
void Pick(CTextPropertyTable&, Args a, CWString& r) {
    CMTextArray items;
    std::int64_t count = SplitText(a.GetAt(1), items, u",", true, false);
    // With no items the result stays empty; this also keeps count - 1 below from becoming a
    // negative index.
    if (count == 0) return;
    std::int64_t index = IntArg(a, 0);
    // Counting starts at 0: from "a,b,c", index 1 picks "b", 5 is held to "c" and -1 to "a".
    r.Assign(items.GetAt(index < 0 ? 0 : (index >= count ? count - 1 : index)));
}

// The table itself and its direct parent only.
void IsAccessable(CTextPropertyTable& table, Args a, CWString& r) {
    const WCHAR* key = a.GetAt(0);
    const CTextPropertyTable* parent = table.GetParent();
    SetTruth(r, table.GetStore()->FindFirst(key) >= 0 || (parent && parent->GetStore()->FindFirst(key) >= 0));
}

constexpr ExprFunctionRow Row(const WCHAR* name, std::int64_t arity, ExprFunctionHandler handler) {
    return ExprFunctionRow{MakeHashedText(name), arity, handler};
}

}  // namespace

// An arity of 2 means exactly two arguments, -2 means two or more. The last row's null handler
// ends the search in FindRow, so new rows go before it, and kExprFunctionCount must grow with
// them.
const ExprFunctionRow ExprFunctionTable[kExprFunctionCount + 1] = {
    Row(u"nAdd", -2, Add),
    Row(u"nSub", -2, Sub),
    Row(u"nMul", -2, Mul),
    Row(u"nDiv", -2, Div),
    Row(u"nGreater", 2, Greater),
    Row(u"nGreaterEqual", 2, GreaterEqual),
    Row(u"nEqual", 2, Equal),
    Row(u"nNotEqual", 2, NotEqual),
    Row(u"nLesser", 2, Lesser),
    Row(u"nLesserEqual", 2, LesserEqual),
    Row(u"IsEmptyStr", 1, IsEmptyStr),
    Row(u"tEqual", 2, TextEqual),
    Row(u"tNotEqual", 2, TextNotEqual),
    Row(u"tcEqual", 2, UnitsEqual),
    Row(u"tcNotEqual", 2, UnitsNotEqual),
    Row(u"bEqual", 2, BoolEqual),
    Row(u"bNotEqual", 2, BoolNotEqual),
    Row(u"And", -2, And),
    Row(u"Or", -2, Or),
    Row(u"IsTrue", 1, IsTrue),
    Row(u"IsFalse", 1, IsFalse),
    Row(u"SetCook", 2, SetCook),
    Row(u"GetCook", 2, GetCook),
    Row(u"IsHasCook", 1, IsHasCook),
    Row(u"RemoveCook", 1, RemoveCook),
    Row(u"Pick", 2, Pick),
    Row(u"IsAccessable", 1, IsAccessable),
    Row(u"", 0, nullptr),
};

namespace {
// A negative arity is a minimum: -2 accepts 2, 3 or more. No value stands for "zero or more",
// since 0 means exactly none.
bool ArityFits(std::int64_t arity, std::int64_t count) {
    return arity >= 0 ? count == arity : count >= -arity;
}

const ExprFunctionRow* FindRow(const ExprFunctionRow* rows, const WCHAR* name, std::int64_t length,
                               std::uint32_t hash, std::int64_t count) {
    // A null rows pointer is an empty list. As arity is part of the match, rows of one name with
    // different arities can stand side by side.
    for (; rows && rows->handler; ++rows)
        if (ArityFits(rows->arity, count) && MatchHashedText(rows->name, name, length, hash)) return rows;
    return nullptr;
}
}  // namespace

bool CTextPropertyTable::CallFunction(const WCHAR* name, const CMTextArray& args, CWString& result) {
    result.EmptyKeepingBlock();
    std::int64_t length = 0;
    std::uint32_t hash = HashWideText(name, &length);
    std::int64_t count = args.GetCount();
    // The table's own rows come first, so one of them replaces a built-in of the same name for the
    // counts it accepts; for other counts the built-in is still found.
    const ExprFunctionRow* row = FindRow(m_functions, name, length, hash, count);
    if (!row) row = FindRow(ExprFunctionTable, name, length, hash, count);
    // False means only that no row fits the name and count; result has been emptied by then.
    if (!row) return false;
    row->handler(*this, args, result);
    return true;
}
