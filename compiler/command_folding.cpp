// Folding of command statements over immediates: constant conditions, loops, jumps, 取反 and the bit
// commands.
#include "compiler/command_folding.h"

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/element_helpers.h"
#include "compiler/node_folding.h"
#include "compiler/statement_nodes.h"
#include "compiler/type_helpers.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Simplifies commands whose outcome is already fixed by immediate operands. The statement folds
// change the block around a statement: they remove it, empty it, or turn a following 否则 into a 如果.
// The node folds set the result type of the node and, when the value is known, overwrite the node
// with a literal that an enclosing command can fold in turn. All of them read the types and
// immediates of the operands, so the arguments have to be compiled first.
constexpr int kWhile = 42, kIf = 44, kElse = 45, kBitNot = 50, kShiftLeft = 54, kShiftRight = 55;
// The checks below rely on the order of the type ids: 0 to 5 pass as integers and 0 to 7 as
// numbers, while negative ids are neither.
constexpr int kTypeInt = 3, kLastIntegerType = 5, kLastNumericType = 7;

bool IsElse(const CPrgElement* e) { return e->GetKind() == kPrgKindStatement && e->GetKeywordId() == kElse; }

// The next statement after this one in its block that is not empty or a comment, or null.
CPrgElement* NextStatement(const CPrgElement* statement) {
    const CPrgElementGroup* group = statement->GetGroup();
    for (std::int64_t i = statement->GetIndexInGroup() + 1; i < group->GetCount(); ++i) {
        CPrgElement* e = group->GetAt(i);
        // An element that is no statement is returned too, so a declaration in between ends a
        // chain of 否则.
        if (e->GetKind() != kPrgKindStatement || !IsEmptyOrCommentStatement(e)) return e;
    }
    return nullptr;
}

void RemoveFollowingElses(const CPrgElement* statement) {
    // The search starts again from the statement each time, because a removal shifts the indexes
    // behind it.
    for (CPrgElement* next = NextStatement(statement); next && IsElse(next); next = NextStatement(statement))
        RemoveStatement(next);
}

// The immediate integer argument i of a 循环, when it is one.
bool ReadLoopArgument(CPrgCompileContext& context, const CPrgElement* statement, std::int64_t i,
                      std::int32_t* value) {
    // False covers a missing argument, one that is no numeric immediate and one that does not
    // parse as an integer; FoldLoop decides whether that is an error.
    if (i >= statement->GetGroup0Count()) return false;
    const CPrgElement* argument = statement->GetGroup0ElementAt(i);
    const int type = GetNodeType(argument).basicTypeId;
    if (!IsImmediateNode(argument) || type < 0 || type > kLastNumericType) return false;
    FOLD_NUMBER number;
    if (!context.ParseNumberLiteralAs(type, argument->GetName(), kTypeInt, number, nullptr)) return false;
    *value = number.i32;
    return true;
}

bool IsIntegerImmediate(const CPrgElement* node) {
    const int type = GetNodeType(node).basicTypeId;
    return IsImmediateNode(node) && type >= 0 && type <= kLastIntegerType;
}

}  // namespace

int FoldConstantCondition(CPrgCompileContext& context, CPrgElement* statement, int id) {
    // An 否则 without a condition has nothing to fold.
    if (statement->GetGroup0Count() == 0) return 1;
    CPrgElement* condition = statement->GetGroup0ElementAt(0);
    const CDataTypeRef& type = GetNodeType(condition);
    // Conditions known only at run time stay as they are, which counts as success.
    if (!IsImmediateNode(condition) || type.IsArray() || type.basicTypeId != kBasicBool) return 1;
    bool value = false;
    if (!ParseBoolImmediate(context, statement, condition, &value)) return 0;
    if (id == kWhile) {
        // A loop on a true condition stays, since it can still be left from inside.
        if (!value) RemoveStatement(statement);
        return 1;
    }
    if (value) {
        // The branches after a true condition can never run. They go first, while the statement
        // still has its place in the block to search from.
        RemoveFollowingElses(statement);
        if (id == kIf) {
            // An emptied 如果 leaves a block that runs unconditionally.
            EmptyStatement(statement);
        } else {
            // Without its condition this 否则 becomes the last branch of its chain.
            condition->RemoveFromGroup();
        }
        return 1;
    }
    // The next statement has to be found before the removal, as this one has no place in the block
    // afterwards. A false 否则 needs no successor: the branches behind it simply follow the one
    // before it.
    CPrgElement* next = id == kIf ? NextStatement(statement) : nullptr;
    RemoveStatement(statement);
    if (next && IsElse(next)) {
        // The next branch takes over as head of the chain: a false 如果, then 否则 (x), then 否则
        // becomes 如果 (x), then 否则.
        if (next->GetGroup0Count() > 0) {
            next->SetName(u"如果");
            // The name and the node id change together, so that later steps see a 如果 whichever
            // they read.
            EnsureNodeData(next)->nodeId = kIf;
        } else {
            // A plain 否则 behind a false 如果 always runs, so only its block matters.
            EmptyStatement(next);
        }
    }
    return 1;
}

int FoldLoop(CPrgCompileContext& context, CPrgElement* statement) {
    // With all arguments present the order is start, target, variable, step. A 循环 without
    // arguments ends here.
    if (statement->GetGroup0Count() < 4) return 1;
    std::int32_t step = 0, target = 0, start = 0;
    if (!ReadLoopArgument(context, statement, 3, &step)) {
        ReportCompileMessage(context, statement, kCompileMsgCommandIntegerImmediate, u"循环", u"变量递增值");
        return 0;
    }
    if (step == 0) {
        ReportCompileMessage(context, statement, kCompileMsgCommandArgumentZero, u"循环", u"变量递增值");
        return 0;
    }
    if (!ReadLoopArgument(context, statement, 1, &target) || !ReadLoopArgument(context, statement, 0, &start))
        return 1;
    // The target itself is not reached: start 5 and target 5 means no pass for either sign of
    // step, while 0 to 5 by 1 stays.
    if ((step > 0 && start >= target) || (step < 0 && start <= target)) RemoveStatement(statement);
    return 1;
}

void RemoveStatementsAfterJump(CPrgElement* statement) {
    for (CPrgElement* current = statement; current && current->GetKind() == kPrgKindStatement;) {
        CPrgElementGroup* group = current->GetGroup();
        const std::int64_t index = current->GetIndexInGroup();
        // Going backwards keeps the remaining indexes valid. Elements that are no statements, such
        // as declarations, stay.
        for (std::int64_t i = group->GetCount() - 1; i > index; --i)
            if (group->GetAt(i)->GetKind() == kPrgKindStatement) group->RemoveElements(i, 1);
        CPrgElement* owner = current->GetParent();
        // The block of an empty statement runs straight through, so what follows it is cut off as
        // well. An owner such as 如果 may be skipped at run time, and the removal stops there.
        if (!owner || owner->GetKind() != kPrgKindStatement || !IsEmptyOrCommentStatement(owner)) return;
        current = owner;
    }
}

int FoldNot(CPrgCompileContext& context, CPrgElement* node) {
    // The type is set before the operand is examined, so a node that cannot be folded still has
    // one.
    EnsureNodeData(node)->dataType = CDataTypeRef{kBasicBool};
    CPrgElement* operand = node->GetGroup0ElementAt(0);
    if (!IsImmediateNode(operand)) return 1;
    bool value = false;
    if (!ParseBoolImmediate(context, node, operand, &value)) return 0;
    MakeBoolLiteralNode(node, !value);
    return 1;
}

int FoldBitCommand(CPrgCompileContext& context, CPrgElement* node, int id) {
    CPrgElement* first = node->GetGroup0ElementAt(0);
    const CDataTypeRef firstType = GetNodeType(first);
    if (id == kBitNot) {
        EnsureNodeData(node)->dataType = firstType;
        if (!IsIntegerImmediate(first)) return 1;
        FOLD_NUMBER value;
        if (!context.ParseNumberLiteral(firstType.basicTypeId, first->GetName(), value, node)) return 0;
        ComplementFoldNumber(firstType.basicTypeId, value);
        CWString text;
        MakeLiteralNode(node, firstType.basicTypeId, FormatBitResult(firstType.basicTypeId, value, text));
        return 1;
    }
    CPrgElement* second = node->GetGroup0ElementAt(1);
    const CDataTypeRef secondType = GetNodeType(second);
    const bool shift = id == kShiftLeft || id == kShiftRight;
    const bool unsignedBytes = context.GetTargetLanguage() == kTargetLanguageGo;
    // The shifts keep the first operand's type; the others take a type that holds both operands.
    EnsureNodeData(node)->dataType = shift ? firstType : WiderNumericType(firstType, secondType, unsignedBytes);
    // The node already has its type here, so operands known only at run time need nothing more.
    if (!IsIntegerImmediate(first) || !IsIntegerImmediate(second)) return 1;
    // The other commands compute in the operand type with the larger id: types 3 and 4 work in 4.
    const int working = shift ? firstType.basicTypeId
                              : (firstType.basicTypeId > secondType.basicTypeId ? firstType.basicTypeId
                                                                                : secondType.basicTypeId);
    FOLD_NUMBER value, other;
    if (!context.ParseNumberLiteralAs(firstType.basicTypeId, first->GetName(), working, value, node))
        return 0;
    // A shift count is read as a 整数 whatever the type of the value being shifted.
    if (!context.ParseNumberLiteralAs(secondType.basicTypeId, second->GetName(), shift ? kTypeInt : working,
                                      other, node))
        return 0;
    if (shift) {
        if (other.i32 < 0) {
            ReportCompileMessage(context, node, kCompileMsgNegativeShift);
            return 0;
        }
        // Lost bits lead to a message, but the node is still folded and does not fail.
        if (ShiftFoldNumber(id == kShiftLeft, working, value, other.i32).loss)
            ReportCompileMessage(context, node, kCompileMsgImmediateValueLoss);
    } else {
        ApplyBitwiseStep(id, working, value, other);
    }
    CWString text;
    MakeLiteralNode(node, working, FormatBitResult(working, value, text));
    return 1;
}
