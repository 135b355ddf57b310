// Folding of operator nodes over immediates: negation, arithmetic with its loss and overflow checks,
// comparisons and logic; and the number parsers the folders read literals with.
#include "compiler/node_folding.h"

#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"

namespace {

// kTypeDouble is the highest type id that FoldComparison treats as a number.
constexpr int kOpAnd = 39, kTypeDouble = 7;

// The text must not be null; the length is counted up to the terminating zero.
std::int64_t Length(const WCHAR* text) { return std::char_traits<char16_t>::length(text); }

int TypeOf(const CPrgElement* node) { return GetNodeType(node).basicTypeId; }

CPrgElement* Operand(const CPrgElement* node, std::int64_t i) { return node->GetGroup0ElementAt(i); }

// The larger of two numeric type ids: the class both are compared or combined in.
int WorkingType(int a, int b) { return a > b ? a : b; }

// Each operand loses its quotes and the whole is quoted once: "ab" and "cd" give "abcd". Joining
// the quoted forms directly would leave quotes in the middle.
int FoldTextJoin(CPrgElement* node) {
    CWString joined, part, quoted;
    for (std::int64_t i = 0; i < node->GetGroup0Count(); ++i) {
        const WCHAR* text = Operand(node, i)->GetName();
        joined.Append(UnquoteTextLiteral(text, Length(text), part));
    }
    MakeLiteralNode(node, kBasicText, QuoteTextLiteral(joined.GetText(), quoted));
    return 1;
}

}  // namespace

// The type's value class decides which field of `value` is filled, so a reader must use the same
// class. Returns 0 on unreadable text; a message appears only when a node is given to report on.
int CPrgCompileContext::ParseNumberLiteral(int typeId, const WCHAR* text, FOLD_NUMBER& value,
                                           CPrgElement* node) {
    value = FOLD_NUMBER();
    bool parsed = false;
    switch (GetFoldValueClass(typeId)) {
        case kFoldInt32:
            parsed = ParseInt32LiteralText(text, Length(text), value.i32);
            break;
        case kFoldInt64:
            parsed = ParseInt64LiteralText(text, Length(text), value.i64);
            break;
        default:
            parsed = ParseDoubleLiteralText(text, Length(text), value.d);
            break;
    }
    if (!parsed && node) ReportCompileMessage(*this, node, kCompileMsgBadNumberText, text);
    return parsed ? 1 : 0;
}

// The text is read in its own type first and converted afterwards, so an integer 3 in a double sum
// is parsed as an integer and then becomes 3.0. On failure `value` is reset, not left as it was.
int CPrgCompileContext::ParseNumberLiteralAs(int sourceType, const WCHAR* text, int workingType,
                                             FOLD_NUMBER& value, CPrgElement* node) {
    FOLD_NUMBER parsed;
    if (!ParseNumberLiteral(sourceType, text, parsed, node)) {
        value = FOLD_NUMBER();
        return 0;
    }
    value = ConvertFoldNumber(parsed, GetFoldValueClass(sourceType), GetFoldValueClass(workingType));
    return 1;
}

int FoldNegation(CPrgCompileContext& context, CPrgElement* node) {
    CPrgElement* operand = Operand(node, 0);
    const int type = TypeOf(operand);
    FOLD_NUMBER value;
    if (!context.ParseNumberLiteral(type, operand->GetName(), value, node)) return 0;
    FOLD_NUMBER zero;
    FOLD_NUMBER result = zero;
    ApplyArithmeticStep(31, GetFoldValueClass(type), result, value);  // 0 - v wraps like the target
    // For doubles the subtraction is replaced by a true negation: 0 - 0.0 gives 0.0, while
    // negating 0.0 gives -0.0.
    if (GetFoldValueClass(type) == kFoldDouble) result.d = -value.d;
    MakeNumberLiteralNode(node, type, result);
    return 1;
}

// Folds from left to right in the result type: 10 - 3 - 2 runs through 7 to 5. Returns 0 and
// leaves the node unfolded if an operand cannot be read.
int FoldArithmetic(CPrgCompileContext& context, CPrgElement* node, int op, int resultType) {
    if (resultType == kBasicText) return FoldTextJoin(node);
    const int valueClass = GetFoldValueClass(resultType);
    FOLD_NUMBER running;
    bool loss = false, nonFinite = false;
    for (std::int64_t i = 0; i < node->GetGroup0Count(); ++i) {
        CPrgElement* operand = Operand(node, i);
        FOLD_NUMBER value;
        if (!context.ParseNumberLiteralAs(TypeOf(operand), operand->GetName(), resultType, value, node))
            return 0;
        // The first operand is the starting value. Starting from zero instead would give wrong
        // results for subtraction, multiplication and division.
        if (i == 0) {
            running = value;
            continue;
        }
        const FOLD_STEP step = ApplyArithmeticStep(op, valueClass, running, value);
        loss |= step.loss;
        // Reported at the first step that leaves the finite range; later steps usually stay there
        // and would only repeat the message.
        if (step.nonFinite && !nonFinite)
            ReportCompileMessage(context, node, kCompileMsgFloatImmediateFailed);
        nonFinite |= step.nonFinite;
    }
    // Loss is gathered over all steps and reported once. Neither message stops the folding; the
    // node still gets the computed value.
    if (loss) ReportCompileMessage(context, node, kCompileMsgImmediateValueLoss);
    MakeNumberLiteralNode(node, resultType, running);
    return 1;
}

int ConvertImmediateToText(CPrgCompileContext& context, CPrgElement* node) {
    const WCHAR* literal = node->GetName();
    CWString text, quoted;
    WCHAR character = 0;
    // Tested before the number parser, so a character literal turns into the character itself and
    // not into the digits of a number.
    if (IsCharLiteralText(literal, Length(literal), character)) {
        text.AddChar(character);
    } else {
        const int type = TypeOf(node);
        FOLD_NUMBER value;
        if (!context.ParseNumberLiteral(type, literal, value, node)) return 0;
        FormatFoldNumber(type, value, text);
    }
    MakeLiteralNode(node, kBasicText, QuoteTextLiteral(text.GetText(), quoted));
    return 1;
}

// Writes *out only on success. A failure is reported on the operator node, not on the operand.
int ParseBoolImmediate(CPrgCompileContext& context, CPrgElement* node, CPrgElement* value, bool* out) {
    int parsed = 0;
    if (!ParseBoolText(value->GetName(), Length(value->GetName()), &parsed)) {
        context.ReportTextConversionFailure(node, value->GetName(), u"逻辑型");
        return 0;
    }
    *out = parsed != 0;
    return 1;
}

int FoldComparison(CPrgCompileContext& context, CPrgElement* node, int op) {
    CPrgElement* a = Operand(node, 0);
    CPrgElement* b = Operand(node, 1);
    if (TypeOf(a) == kBasicBool && TypeOf(b) == kBasicBool) {
        bool va = false, vb = false;
        if (!ParseBoolImmediate(context, node, a, &va) || !ParseBoolImmediate(context, node, b, &vb))
            return 0;
        // Operator 37 asks for equality, and any other operator on two logical values is taken as
        // inequality. For true and true, operator 37 gives true and the other gives false.
        MakeBoolLiteralNode(node, (va == vb) == (op == 37));
        return 1;
    }
    // Operands above the numeric types are left alone. The result is still 1, because 0 stands for
    // an error; success does not mean the node was folded.
    if (TypeOf(a) > kTypeDouble || TypeOf(b) > kTypeDouble) return 1;
    // Both sides are brought to one type before comparing: an integer 3 against a double 2.5 is
    // compared as 3.0 against 2.5.
    const int working = WorkingType(TypeOf(a), TypeOf(b));
    FOLD_NUMBER va, vb;
    if (!context.ParseNumberLiteralAs(TypeOf(a), a->GetName(), working, va, node) ||
        !context.ParseNumberLiteralAs(TypeOf(b), b->GetName(), working, vb, node))
        return 0;
    MakeBoolLiteralNode(node, CompareFoldNumbers(op, GetFoldValueClass(working), va, vb));
    return 1;
}

int FoldLogic(CPrgCompileContext& context, CPrgElement* node, int op) {
    const bool deciding = op != kOpAnd;  // false decides "&&", true decides "||"
    bool allImmediate = true;
    for (std::int64_t i = 0; i < node->GetGroup0Count(); ++i) {
        CPrgElement* operand = Operand(node, i);
        // An operand known only at run time rules out the final fold below, but the scan goes on
        // because an immediate may still decide the result.
        if (!IsImmediateNode(operand)) {
            allImmediate = false;
            continue;
        }
        bool value = false;
        if (!ParseBoolImmediate(context, node, operand, &value)) return 0;
        // One deciding value settles the node whatever the rest hold: "false && x" becomes false.
        if (value == deciding) {
            MakeBoolLiteralNode(node, deciding);
            return 1;
        }
    }
    // No operand decided, so the result is the opposite value: "true && true" gives true and
    // "false || false" gives false. With a run-time operand among them, the node stays as it is
    // and 1 is returned.
    if (allImmediate) MakeBoolLiteralNode(node, !deciding);
    return 1;
}
