// Compile-time arithmetic of immediates and the literal texts of folded values.
#include "compiler/constant_folding.h"

#include <cmath>
#include <limits>

#include "base/prg_element_kind.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"

namespace {

// Carries out single folding steps on immediates and writes the results back into the tree as
// literal nodes. GetFoldValueClass decides which field of a FOLD_NUMBER counts; both operands must
// be in one class before a step, which ConvertFoldNumber provides. The step functions change v in
// place, and the arithmetic and shift steps report what went wrong in a FOLD_STEP. The Make
// functions turn a value into text and reset the node to a leaf of that text. No state is kept
// between calls.
constexpr double kNearZero = 1e-6;
// The limit is absolute, not relative to the size of the operands. 0.5 + 1e17 gives 1e17, and
// taking 1e17 away again gives 0; the difference of 0.5 exceeds 0.001, so the step counts as a
// loss.
constexpr double kReverseTolerance = 0.001;
constexpr int kOpMultiply = 27, kOpDivide = 28, kOpModulo = 29, kOpAdd = 30, kOpSubtract = 31;
// The code 38 has no constant here: Compare takes it in its default case, and CompareFoldNumbers
// tests for kOpEqual + 1.
constexpr int kOpLessEqual = 32, kOpGreaterEqual = 33, kOpLess = 34, kOpGreater = 35, kOpEqual = 37;
constexpr int kCommandAnd = 51, kCommandOr = 52;

// Signed overflow is undefined in C++, so the sum is formed in the unsigned type of the same
// width. In 32 bits 2147483647 + 1 becomes -2147483648.
template <typename T>
T WrapAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

// The same detour through unsigned as in WrapAdd: in 32 bits -2147483648 - 1 becomes 2147483647.
template <typename T>
T WrapSubtract(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}

// One integer step of a class's width; u is never 0 for "/" and "%" (the zero short-cuts come first).
template <typename T>
FOLD_STEP IntegerStep(int op, T& v, T u) {
    FOLD_STEP step;
    constexpr T kMin = std::numeric_limits<T>::min();
    switch (op) {
        case kOpMultiply:
            // The builtin stores the wrapped product and returns true if the exact one did not
            // fit: 65536 * 65536 in 32 bits leaves 0 with a loss.
            step.loss = __builtin_mul_overflow(v, u, &v);
            break;
        case kOpDivide:
            // A zero divisor leaves v as it was. This test must come before the remainder and the
            // division, which are undefined for zero.
            if (u == 0) {
                step.loss = true;
            } else if (v == kMin && u == -1) {
                step.loss = true;  // the quotient does not fit: it stays MIN
            } else {
                // The remainder has to be taken before v is overwritten: 7 / 2 has remainder 1, so
                // it is a loss and v becomes 3.
                step.loss = v % u != 0;
                v /= u;
            }
            break;
        case kOpModulo:
            // MIN % -1 is undefined in C++ although the remainder is plainly 0, so -1 never
            // reaches the operator. For zero v is kept.
            v = (u == 0 || u == -1) ? (u == 0 ? v : 0) : v % u;
            step.loss = u == 0;
            break;
        case kOpAdd:
            v = WrapAdd(v, u);
            break;
        case kOpSubtract:
            v = WrapSubtract(v, u);
            break;
        default:
            break;
    }
    return step;
}

// The result is checked by undoing the operation: test should come back to the old v, and the
// distance between the two decides about the loss.
FOLD_STEP DoubleStep(int op, double& v, double u) {
    const double before = v;
    double test = before;
    switch (op) {
        case kOpMultiply:
            v = before * u;
            // Dividing back by a factor near zero would give infinity, NaN or noise, so test is
            // set to 0 instead.
            test = IsNearZero(u) ? 0 : v / u;
            break;
        case kOpDivide:
            v = before / u;
            test = v * u;
            break;
        case kOpAdd:
            v = before + u;
            test = v - u;
            break;
        case kOpSubtract:
            v = before - u;
            test = v + u;
            break;
        default:
            break;
    }
    FOLD_STEP step;
    // A result that is infinite or NaN, such as 1.0 / 0.0, sets only this flag. The reverse test
    // says nothing about such a value, so both flags are never set together.
    step.nonFinite = !std::isfinite(v);
    step.loss = !step.nonFinite && std::fabs(test - before) > kReverseTolerance;
    return step;
}

template <typename T>
bool Compare(int op, T a, T b) {
    switch (op) {
        case kOpLessEqual:
            return a <= b;
        case kOpGreaterEqual:
            return a >= b;
        case kOpLess:
            return a < b;
        case kOpGreater:
            return a > b;
        case kOpEqual:
            return a == b;
        default:
            return a != b;
    }
}

// The mask of a 32-bit result of the type: 8 bits for 字节, 16 for 短整数 and 字符.
std::uint32_t MaskOf(int typeId) {
    // Other type ids keep all 32 bits. The 64-bit types are handled by the callers before they ask
    // for a mask.
    if (typeId == 0) return 0xFFu;
    if (typeId == 1 || typeId == 2) return 0xFFFFu;
    return 0xFFFFFFFFu;
}

}  // namespace

// Ids other than 4 to 7 all fall into the 32-bit class, including ones outside the numeric types.
int GetFoldValueClass(int typeId) {
    if (typeId == 4 || typeId == 5) return kFoldInt64;
    if (typeId == 6 || typeId == 7) return kFoldDouble;
    return kFoldInt32;
}

// NaN fails both comparisons and is therefore not near zero.
bool IsNearZero(double value) { return value >= -kNearZero && value <= kNearZero; }

bool IsNearlyEqual(double a, double b) { return IsNearZero(a - b); }

FOLD_NUMBER ConvertFoldNumber(const FOLD_NUMBER& value, int fromClass, int toClass) {
    // Beyond this point the classes differ. The source is read as an integer and as a double, and
    // the target class picks one of them; the other fields of the result stay 0.
    if (fromClass == toClass) return value;
    std::int64_t wide = 0;
    double real = 0;
    switch (fromClass) {
        case kFoldInt32:
            wide = value.i32;
            real = value.i32;
            break;
        case kFoldInt64:
            wide = value.i64;
            real = static_cast<double>(value.i64);
            break;
        default:
            real = value.d;
            // Casting NaN or an out-of-range double to an integer is undefined, so these cases are
            // sorted out first. The upper literal rounds to 2^63, the first value that does not
            // fit, hence the test with >=.
            if (std::isnan(real))
                wide = 0;
            else if (real >= 9223372036854775807.0)
                wide = std::numeric_limits<std::int64_t>::max();
            else if (real <= -9223372036854775808.0)
                wide = std::numeric_limits<std::int64_t>::min();
            else
                wide = static_cast<std::int64_t>(real);
            break;
    }
    FOLD_NUMBER out;
    if (toClass == kFoldDouble) {
        out.d = real;
    } else if (toClass == kFoldInt64) {
        out.i64 = wide;
    } else if (fromClass == kFoldDouble) {
        // A double is truncated straight into 32 bits, saturating.
        out.i32 = std::isnan(real)        ? 0
                  : real >= 2147483647.0  ? std::numeric_limits<std::int32_t>::max()
                  : real <= -2147483648.0 ? std::numeric_limits<std::int32_t>::min()
                                          : static_cast<std::int32_t>(real);
    } else {
        // Only a 64-bit source gets here. 4294967297 becomes 1.
        out.i32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
    }
    return out;
}

bool IsFoldZero(const FOLD_NUMBER& value, int valueClass) {
    if (valueClass == kFoldInt32) return value.i32 == 0;
    if (valueClass == kFoldInt64) return value.i64 == 0;
    return IsNearZero(value.d);
}

FOLD_STEP ApplyArithmeticStep(int op, int valueClass, FOLD_NUMBER& v, const FOLD_NUMBER& u) {
    if (valueClass == kFoldInt32) return IntegerStep<std::int32_t>(op, v.i32, u.i32);
    if (valueClass == kFoldInt64) return IntegerStep<std::int64_t>(op, v.i64, u.i64);
    return DoubleStep(op, v.d, u.d);
}

bool CompareFoldNumbers(int op, int valueClass, const FOLD_NUMBER& a, const FOLD_NUMBER& b) {
    if (valueClass == kFoldInt32) return Compare(op, a.i32, b.i32);
    if (valueClass == kFoldInt64) return Compare(op, a.i64, b.i64);
    // Equality of doubles must be caught before Compare, which is exact. The orderings stay exact,
    // so for 1.0 and 1.0000001 both "<" and "==" hold.
    if (op == kOpEqual) return IsNearlyEqual(a.d, b.d);
    if (op == kOpEqual + 1) return !IsNearlyEqual(a.d, b.d);
    return Compare(op, a.d, b.d);
}

FOLD_STEP ShiftFoldNumber(bool left, int typeId, FOLD_NUMBER& v, std::int32_t count) {
    FOLD_STEP step;
    if (GetFoldValueClass(typeId) == kFoldInt64) {
        const std::uint64_t value = static_cast<std::uint64_t>(v.i64);
        // Shifting by the full width or more is undefined, so the count is reduced. A negative
        // count wraps through unsigned first: -1 becomes 63.
        const unsigned n = static_cast<unsigned>(count) % 64u;
        const std::uint64_t result = left ? value << n : value >> n;
        // Shifting back shows whether bits fell off: 5 >> 1 is 2, and 2 << 1 is 4, not 5, so this
        // is a loss.
        step.loss = (left ? result >> n : result << n) != value;
        v.i64 = static_cast<std::int64_t>(result);
        return step;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(v.i32);
    // As above with 32 bits: a count of 33 shifts by 1, and -1 shifts by 31.
    const unsigned n = static_cast<unsigned>(count) % 32u;
    const std::uint32_t result = left ? value << n : value >> n;
    step.loss = (left ? result >> n : result << n) != value;
    // The mask brings the result back to the width of the type: for type 0, 200 << 1 is 400 and is
    // stored as 144.
    v.i32 = static_cast<std::int32_t>(result & MaskOf(typeId));
    return step;
}

void ComplementFoldNumber(int typeId, FOLD_NUMBER& v) {
    // The complement sets the upper bits too, so the narrow types need the mask: 0 of type 0
    // becomes 255, not -1.
    if (GetFoldValueClass(typeId) == kFoldInt64)
        v.i64 = static_cast<std::int64_t>(~static_cast<std::uint64_t>(v.i64));
    else
        v.i32 = static_cast<std::int32_t>(~static_cast<std::uint32_t>(v.i32) & MaskOf(typeId));
}

void ApplyBitwiseStep(int command, int typeId, FOLD_NUMBER& v, const FOLD_NUMBER& u) {
    if (GetFoldValueClass(typeId) == kFoldInt64) {
        const std::uint64_t a = static_cast<std::uint64_t>(v.i64), b = static_cast<std::uint64_t>(u.i64);
        // A command that is neither of the two named ones is taken as exclusive or. From 6 and 3
        // the three results are 2, 7 and 5.
        v.i64 = static_cast<std::int64_t>(command == kCommandAnd  ? a & b
                                          : command == kCommandOr ? a | b
                                                                  : a ^ b);
        return;
    }
    const std::uint32_t a = static_cast<std::uint32_t>(v.i32), b = static_cast<std::uint32_t>(u.i32);
    const std::uint32_t r = command == kCommandAnd ? a & b : command == kCommandOr ? a | b : a ^ b;
    v.i32 = static_cast<std::int32_t>(r & MaskOf(typeId));
}

// The text is built in out, so the caller has to keep out alive and unchanged while using the
// returned pointer.
const WCHAR* FormatFoldNumber(int typeId, const FOLD_NUMBER& value, CWString& out) {
    switch (GetFoldValueClass(typeId)) {
        case kFoldInt64:
            return out.Format(u"%I64d", value.i64).GetText();
        case kFoldDouble:
            // Without this, a remainder such as 0.0000001 would be written in exponent form, and a
            // negative zero with its sign.
            if (IsNearZero(value.d)) return out.Format(u"0").GetText();
            return out.Format(u"%.15G", value.d).GetText();
        default:
            return out.Format(u"%d", value.i32).GetText();
    }
}

const WCHAR* FormatBitResult(int typeId, const FOLD_NUMBER& value, CWString& out) {
    if (GetFoldValueClass(typeId) == kFoldInt64) {
        const std::uint64_t bits = static_cast<std::uint64_t>(value.i64);
        // The unsigned reading sends negative values to the hexadecimal form: 9 gives "9", 10
        // gives "0xA", and -1 gives sixteen F digits.
        return bits < 10 ? out.Format(u"%I64d", value.i64).GetText()
                         : out.Format(u"0x%I64X", value.i64).GetText();
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(value.i32);
    return bits < 10 ? out.Format(u"%d", value.i32).GetText() : out.Format(u"0x%X", bits).GetText();
}

void MakeLiteralNode(CPrgElement* node, int typeId, const WCHAR* text) {
    // A null text skips the renaming, so the node keeps its present name.
    if (text) {
        CWString copy;
        copy.Assign(text);  // the text may be the node's own or an operand's
        node->ResetWithName(copy.GetText());
    }
    // The reset must come before the flag and the type are set, since it would wipe them.
    CPrgElementCompilingData* data = ResetNodeData(node, true);
    data->flags |= PECD_IMMEDIATE_VALUE;
    data->dataType.basicTypeId = typeId;
    if (typeId == kBasicBool) {
        // The node id follows the node's name as it now stands, so this also works without a new
        // text. A name that ParseBoolText leaves undecided counts as false.
        int value = 0;
        const WCHAR* name = node->GetName();
        ParseBoolText(name, std::char_traits<char16_t>::length(name), &value);
        data->nodeId = value ? kNodeIdTrue : kNodeIdFalse;
    }
}

void MakeNumberLiteralNode(CPrgElement* node, int typeId, const FOLD_NUMBER& value) {
    // The buffer lives until the call returns, which is enough because MakeLiteralNode copies the
    // text.
    CWString text;
    MakeLiteralNode(node, typeId, FormatFoldNumber(typeId, value, text));
}

void MakeBoolLiteralNode(CPrgElement* node, bool value) {
    MakeLiteralNode(node, kBasicBool, value ? u"真" : u"假");
}
