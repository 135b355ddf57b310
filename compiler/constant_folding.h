// Compile-time arithmetic of immediates: the value classes of the basic types, the wrapping integer
// steps and the checked floating steps with their loss tests, shifts and complements, and the literal
// texts folded values are written as. Integer steps never trap: overflow wraps and counts as a loss.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;

// Value classes: basic types 0 to 3 in 32 bits, 4 and 5 in 64 bits, 6 and 7 as doubles.
inline constexpr int kFoldInt32 = 0, kFoldInt64 = 1, kFoldDouble = 2;
int GetFoldValueClass(int typeId);

// -1e-6 <= x <= 1e-6.
bool IsNearZero(double value);
// The difference of the two is near zero.
bool IsNearlyEqual(double a, double b);

// A number in the three value classes; only the field of its class is meaningful.
struct FOLD_NUMBER {
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    double d = 0;
};

// The value brought from one class into another: a 64-bit value keeps its low 32 bits, a 32-bit value
// widens with its sign, a double is truncated (saturating) and an integer converted.
FOLD_NUMBER ConvertFoldNumber(const FOLD_NUMBER& value, int fromClass, int toClass);
// Whether the value is zero in its class (near zero for doubles).
bool IsFoldZero(const FOLD_NUMBER& value, int valueClass);

// Result of one folding step.
struct FOLD_STEP {
    bool loss = false;       // the result does not hold the exact value (warning 17)
    bool nonFinite = false;  // a floating result is infinite or not a number (message 301)
};
// v = v op u for the operators "*" (27), "/" (28), "%" (29), "+" (30) and "-" (31). Integer classes
// wrap; MIN / -1 and MIN * -1 give MIN with a loss, % -1 gives 0. Doubles are tested by the reverse
// operation within 0.001.
FOLD_STEP ApplyArithmeticStep(int op, int valueClass, FOLD_NUMBER& v, const FOLD_NUMBER& u);
// The comparison "<=" (32), ">=" (33), "<" (34), ">" (35), "==" (37) or "!=" (38) of two numbers of one
// class: exact, except that doubles are equal when nearly equal.
bool CompareFoldNumbers(int op, int valueClass, const FOLD_NUMBER& a, const FOLD_NUMBER& b);
// A logical shift of v by count (taken modulo the class's width); loss when shifting the result back
// does not give v. Results of types 0 to 2 are masked to their width.
FOLD_STEP ShiftFoldNumber(bool left, int typeId, FOLD_NUMBER& v, std::int32_t count);
// The bitwise complement, masked to 8 bits for type 0 and 16 bits for types 1 and 2.
void ComplementFoldNumber(int typeId, FOLD_NUMBER& v);
// "位与" (51), "位或" (52), "位异或" (53) of two values of one class; masked like the complement.
void ApplyBitwiseStep(int command, int typeId, FOLD_NUMBER& v, const FOLD_NUMBER& u);

// The literal text of a folded value of the type: "%d", a 64-bit decimal, "0" or "%.15G" for doubles.
const WCHAR* FormatFoldNumber(int typeId, const FOLD_NUMBER& value, CWString& out);
// The literal text of a bit command's result: decimal below 10 (read unsigned), else upper-case
// hexadecimal with "0x".
const WCHAR* FormatBitResult(int typeId, const FOLD_NUMBER& value, CWString& out);

// The node becomes an immediate of the type: with a text its operands go and it becomes a leaf of that
// text; its compiling data is reset (the bound parameter kept), the immediate flag and the type set, and
// a boolean gets the node id of 真 or 假.
void MakeLiteralNode(CPrgElement* node, int typeId, const WCHAR* text);
// The same with the literal text of the value.
void MakeNumberLiteralNode(CPrgElement* node, int typeId, const FOLD_NUMBER& value);
// 真 or 假 as an immediate.
void MakeBoolLiteralNode(CPrgElement* node, bool value);
