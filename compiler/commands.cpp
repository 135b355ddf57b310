// The built-in commands: argument counts and omitted arguments with their defaults (the generated loop
// variable among them), each argument compiled against the command's parameter descriptor, and the
// placement rules of 否则, 到循环尾 and 跳出循环 and 编译出错.
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/command_folding.h"
#include "compiler/compile_context.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Compiles one built-in command whose node and id are given. CompileCommand builds a
// CCommandCompiler for the node, and Compile runs the steps in a fixed order: use as an argument,
// argument count, defaults for omitted arguments, compiling and converting the arguments, then the
// rules and folds of the single command. Each step relies on the one before, since conversion
// expects the defaults in place and folding expects typed arguments. The first failure is reported
// and ends the work with 0; changes made to the tree up to then stay.
constexpr int kWhile = 42, kFor = 43, kIf = 44, kElse = 45, kContinue = 46, kBreak = 47, kReturn = 48,
              kNot = 49, kBitNot = 50, kShiftRight = 55, kCompileError = 56, kAssert = 57, kIsDebug = 58,
              kHookEvent = 59, kUnhookEvent = 60;
constexpr int kTypeInt = 3;

// This relies on the bit commands having consecutive ids, 50 to 55.
bool IsBitCommand(int id) { return id >= kBitNot && id <= kShiftRight; }

bool IsOmitted(const CPrgElement* argument) {
    if (!argument) return true;
    const WCHAR* text = argument->GetName();
    // An argument position that holds only a comment counts as omitted.
    return IsEmptyText(text) || (text[0] == u'/' && text[1] == u'/');
}

// The lowest count of arguments: the parameters without the trailing omittable ones.
std::int64_t RequiredCount(const KEYWORD_INFO& entry) {
    // Only omittable parameters at the end lower the count: required, optional, optional needs 1,
    // but optional, required needs 2.
    std::int64_t n = entry.operandCount;
    while (n > 0 && (entry.operands[n - 1].flags & KWOF_OPTIONAL)) --n;
    return n;
}

// The literal is judged by its text, because this is asked before the arguments are compiled and
// have types. Literals too wide for the plain integer class are not accepted.
bool IsIntegerLiteral(const CPrgElement* node, std::int32_t* value) {
    std::int64_t wide = 0;
    const WCHAR* text = node->GetName();
    if (node->GetMethodType() != kPrgStatementLeaf ||
        ClassifyLiteralText(text, std::char_traits<char16_t>::length(text), 0, value, &wide, nullptr) !=
            kLiteralInt)
        return false;
    return true;
}

// Whether the statement lies in a loop: a 判断循环 or 循环, or a call of an embedded method with a loop
// body.
bool IsInLoop(const CPrgElement* statement) {
    // The climb ends at the first parent that is no statement, so it does not leave the method
    // body.
    for (const CPrgElement* p = statement->GetParent(); p && p->GetKind() == kPrgKindStatement;
         p = p->GetParent())
        if (IsLoopStatement(p)) return true;
    return false;
}

// The nearest statement before this one in its block that is not empty or a comment.
const CPrgElement* PreviousStatement(const CPrgElement* statement) {
    const CPrgElementGroup* group = statement->GetGroup();
    for (std::int64_t i = statement->GetIndexInGroup() - 1; i >= 0; --i) {
        const CPrgElement* e = group->GetAt(i);
        if (e->GetKind() == kPrgKindStatement && !IsEmptyOrCommentStatement(e)) return e;
        // A declaration or other element is returned as it is, so one standing between 如果 and 否则
        // breaks the pair.
        if (e->GetKind() != kPrgKindStatement) return e;
    }
    return nullptr;
}

// Lives for one command only. It edits the node in place and keeps nothing that a later command
// could need, apart from the counter for generated names in the context.
class CCommandCompiler {
public:
    // The id indexes the keyword table directly, so it has to be a valid entry.
    CCommandCompiler(CPrgCompileContext& context, CPrgElement* node, int id)
        : m_context(context), m_node(node), m_id(id), m_entry(KeywordInfoTable[id]) {}

    int Compile() {
        // Bit commands are exempt because their result type comes from their operands in
        // FoldBitCommand and not from the table.
        if (!IsBitCommand(m_id) && IsEmptyText(m_entry.resultType) && m_node->IsInParentGroup0()) {
            ReportCompileMessage(m_context, m_node, kCompileMsgNoValueAsArgument, m_entry.name);
            return 0;
        }
        // Outside debug builds the command is emptied before its arguments are looked at, so
        // mistakes in them are not reported there.
        if (m_id == kAssert && !m_context.environment->debugBuild) {
            EmptyStatement(m_node);
            return 1;
        }
        if (!CheckCount()) return 0;
        if (m_id == kFor && IsOnePassLoop()) return 1;
        if (!FillOmittedArguments() || !CompileArguments()) return 0;
        return Finish();
    }

private:
    bool CheckCount() {
        // Omitted arguments that still have a place in the list are counted as given here;
        // FillOmittedArguments deals with them later.
        const std::int64_t given = m_node->GetGroup0Count(), required = RequiredCount(m_entry),
                           maximum = m_entry.operandCount;
        if (given >= required && given <= maximum) return true;
        // When nothing can be omitted the message names one expected count, otherwise the range.
        if (required == maximum)
            ReportCompileMessage(m_context, m_node, kCompileMsgArgumentCountNotEqual, m_entry.name,
                                 static_cast<int>(given), static_cast<int>(required));
        else
            ReportCompileMessage(m_context, m_node, kCompileMsgArgumentCountOutOfRange, m_entry.name,
                                 static_cast<int>(given), static_cast<int>(required),
                                 static_cast<int>(maximum));
        return false;
    }

    // 循环 (a) or 循环 (a, b) of integer literals describing one pass loses its arguments.
    bool IsOnePassLoop() {
        const std::int64_t given = m_node->GetGroup0Count();
        if (given == 0 || given > 2) return false;
        std::int32_t values[2] = {0, 1};
        for (std::int64_t i = 0; i < given; ++i)
            if (!IsIntegerLiteral(m_node->GetGroup0ElementAt(i), &values[i])) return false;
        // The sum is done in 64 bits, as adding 1 to 2147483647 would overflow a 32-bit integer.
        if (static_cast<std::int64_t>(values[1]) != static_cast<std::int64_t>(values[0]) + 1) return false;
        m_node->GetChildGroup(0)->RemoveElements(0, given);
        m_node->ReleaseEmptyChildGroup(0);
        return true;
    }

    bool FillOmittedArguments() {
        if (m_id == kFor && m_node->GetGroup0Count() == 0) return true;  // 循环 () loops until it is left
        // The loop runs over the parameters and not over the arguments given, so that missing ones
        // at the end, seen as null, get their defaults too.
        for (std::int64_t i = 0; i < m_entry.operandCount; ++i) {
            CPrgElement* argument = i < m_node->GetGroup0Count() ? m_node->GetGroup0ElementAt(i) : nullptr;
            if (!IsOmitted(argument)) continue;
            const KEYWORD_OPERAND_INFO& parameter = m_entry.operands[i];
            if (!(parameter.flags & KWOF_OPTIONAL)) {
                // The message counts positions from 1.
                ReportCompileMessage(m_context, m_node, kCompileMsgRequiredArgumentOmittedAt, m_entry.name,
                                     static_cast<int>(i + 1), parameter.name);
                return false;
            }
            if (!FillOmitted(i, argument)) return false;
        }
        return true;
    }

    bool FillOmitted(std::int64_t i, CPrgElement* argument) {
        // These arguments have no default: the later ones of an assertion and those of 返回 and 否则
        // may stay absent, so a placeholder is taken out and not filled.
        if ((m_id == kAssert && i > 0) || m_id == kReturn || m_id == kElse) {
            // Leaving out the value of 返回 is fine only in a method without a return type.
            if (m_id == kReturn && HasReturnType()) {
                CWString typeName;
                // HasReturnType has just found the method and its data, so neither is tested for
                // null again.
                const CPrgElement* method = m_node->FindEnclosingMethod();
                method->GetCompilingData()->dataType.GetNameWithDims(typeName);
                ReportCompileMessage(m_context, m_node, kCompileMsgReturnValueMissing, method->GetName(),
                                     typeName.GetText(), m_entry.name);
                return false;
            }
            if (argument) argument->RemoveFromGroup();
            return true;
        }
        const WCHAR* text = DefaultText(i);
        // This is declared out here because text may point into it until the node has been given
        // its name.
        CWString generated;
        // The loop variable has no fixed default; the text chosen above is replaced by the name of
        // a new variable.
        if (m_id == kFor && i == 2) text = DeclareLoopVariable(generated);
        // A placeholder is reused, while a missing argument gets a new node at its own position.
        if (argument)
            argument->ResetWithName(text);
        else
            InsertNode(m_node->GetChildGroup(0), i, text, kPrgStatementLeaf, m_node);
        return true;
    }

    const WCHAR* DefaultText(std::int64_t i) const {
        // Start falls back to 0, target and step to 1.
        if (m_id == kFor) return i == 0 ? u"0" : u"1";
        // Only the condition of an assertion gets here, as FillOmitted removes the later
        // arguments.
        if (m_id == kAssert) return u"假";
        return u"0";
    }

    // Code outside a method, or in one without compiling data, counts as having no return type.
    bool HasReturnType() const {
        const CPrgElement* method = m_node->FindEnclosingMethod();
        const CPrgElementCompilingData* data = method ? method->GetCompilingData() : nullptr;
        return data && !data->dataType.IsNone();
    }

    // "rg_" and the next generated number, declared as an 整数 directly before the statement.
    const WCHAR* DeclareLoopVariable(CWString& name) {
        // The counter belongs to the context, so loops compiled with the same context get
        // different names: at 7 the name is rg_7 and the next loop gets rg_8.
        name.Format(u"rg_%I64u", m_context.generatedNameCounter++);
        CPrgElementGroup* block = m_node->GetGroup();
        // Inserting at the index of the statement puts the declaration in front and moves the
        // statement one place on, so an index read earlier would be out of date.
        CPrgElement* variable = block->InsertNewElement(kPrgKindVariable, m_node->GetIndexInGroup());
        if (const CPrgElement* owner = block->GetParent(); owner && owner->GetKind() == kPrgKindStatement)
            ForgetFlatBody(variable);  // a declaration inside a block now
        variable->SetName(name.GetText());
        variable->SetDataTypeText(u"整数");
        variable->CopySourcePosition(m_node);
        // The type is written into the node data at once, because CompileArguments compiles the
        // new name as an argument right after this.
        CPrgElementCompilingData* data = EnsureNodeData(variable);
        data->flags |= PECD_MADE_BY_COMPILER;
        data->dataType.basicTypeId = kTypeInt;
        return name.GetText();
    }

    bool CompileArguments() {
        // Both limits matter: 返回 or 否则 may have fewer arguments than parameters, and a 循环 without
        // any skips the loop.
        for (std::int64_t i = 0; i < m_node->GetGroup0Count() && i < m_entry.operandCount; ++i) {
            CPrgElement* argument = m_node->GetGroup0ElementAt(i);
            const KEYWORD_OPERAND_INFO& parameter = m_entry.operands[i];
            // CompileExprNode takes the address of the pointer and may put another node there, so
            // the checks below have to use argument as it stands after the call.
            const int compiled =
                (parameter.flags & KWOF_TYPE_NAME)
                    ? m_context.CompileTypeArgument(argument, parameter.flags & KWOF_TYPE_NAME)
                    : m_context.CompileExprNode(&argument, nullptr, false, nullptr, false);
            if (!compiled) return false;
            // A command that writes to its argument needs a target that can be assigned, so a
            // plain value is refused.
            if ((parameter.flags & KWOF_VARIABLE) && !GetWritableTarget(argument, false)) {
                ReportCompileMessage(m_context, m_node, kCompileMsgArgumentNotWritable, m_entry.name,
                                     parameter.name);
                return false;
            }
            // Being an immediate is not enough here, it has to be numeric as well. This can be
            // tested only after compiling, when folding may have turned an expression into a
            // literal.
            if ((parameter.flags & KWOF_IMMEDIATE) &&
                !(IsImmediateNode(argument) && IsNumericBasicNode(argument))) {
                ReportCompileMessage(m_context, m_node, kCompileMsgArgumentImmediateOnly, m_entry.name,
                                     parameter.name);
                return false;
            }
            if (!ConvertArgument(argument, parameter)) return false;
        }
        return true;
    }

    bool ConvertArgument(CPrgElement* argument, const KEYWORD_OPERAND_INFO& parameter) {
        // Arguments that have to be a variable or an immediate are checked with converting off;
        // the others ask for a conversion.
        const bool converting = !(parameter.flags & (KWOF_VARIABLE | KWOF_IMMEDIATE));
        // A type named in the table decides first. Only parameters without one reach the rules for
        // single commands below.
        if (!IsEmptyText(parameter.typeName)) {
            const KEYWORD_INFO* type = LookupLangTableEntryByName(parameter.typeName, nullptr);
            // A type name the table does not know falls back to 整数.
            const CDataTypeRef target{type ? m_context.ReadVariableInteger(type->id) : kTypeInt};
            return m_context.CheckValueConversion(target, &argument, m_node, converting) != 0;
        }
        if (m_id == kReturn) {
            const CPrgElement* method = m_node->FindEnclosingMethod();
            const CPrgElementCompilingData* data = method ? method->GetCompilingData() : nullptr;
            // With no method to compare with, the value of 返回 is accepted as it is.
            if (!data) return true;
            return m_context.CheckValueConversion(data->dataType, &argument, m_node, true) != 0;
        }
        if (m_id == kHookEvent || m_id == kUnhookEvent) {
            // Hooking and unhooking events is refused in a static method, whatever the argument
            // is.
            const CPrgElement* method = m_node->FindEnclosingMethod();
            if (method && method->IsStatic()) {
                ReportCompileMessage(m_context, m_node, kCompileMsgEventHookInStaticMethod);
                return false;
            }
            // The argument has to be an object of a class; for anything else, arrays included, the
            // message shows the type found.
            if (GetNodeType(argument).GetPlainClass()) return true;
            CWString name;
            ReportCompileMessage(m_context, m_node, kCompileMsgTypeNotConvertibleToNonArray,
                                 GetNodeType(argument).GetNameWithDims(name));
            return false;
        }
        if (IsBitCommand(m_id)) {
            // Integer operands keep their own type, which FoldBitCommand needs to choose the type
            // of the result. Other values are converted to 整数.
            if (GetNodeType(argument).IsIntegralValueType()) return true;
            return m_context.CheckValueConversion(CDataTypeRef{kTypeInt}, &argument, m_node, true) != 0;
        }
        // Getting here means that the table gives a parameter no type and no branch above knows
        // the command. A new command with such a parameter needs a branch of its own.
        ReportCompileMessage(m_context, m_node, kCompileMsgPreprocessorInternalError, 3);
        return false;
    }

    int Finish() {
        switch (m_id) {
            case kWhile:
            case kIf:
                return FoldConstantCondition(m_context, m_node, m_id);
            case kElse:
                // The position is checked before folding, because folding may remove the statement
                // or take its condition away.
                if (!FollowsCondition()) return 0;
                return FoldConstantCondition(m_context, m_node, m_id);
            case kFor:
                return FoldLoop(m_context, m_node);
            case kContinue:
            case kBreak:
                // The loop is looked for before anything is removed, so a misplaced jump leaves
                // the statements behind it in place.
                if (!IsInLoop(m_node)) {
                    ReportCompileMessage(m_context, m_node, kCompileMsgStatementOutsideLoop, m_entry.name);
                    return 0;
                }
                RemoveStatementsAfterJump(m_node);
                return 1;
            case kReturn:
                // 返回 ends the method wherever it stands, so it needs no loop around it.
                RemoveStatementsAfterJump(m_node);
                return 1;
            case kCompileError:
                return ReportUserError();
            case kIsDebug:
                // The node becomes a literal, which lets a 如果 around it fold: when debugBuild is
                // false, 如果 on this command is removed at compile time.
                MakeBoolLiteralNode(m_node, m_context.environment->debugBuild);
                return 1;
            case kNot:
                return FoldNot(m_context, m_node);
            default:
                break;
        }
        // The bit commands are tested as a range after the switch. Commands with no rule of their
        // own fall through to success.
        if (IsBitCommand(m_id)) return FoldBitCommand(m_context, m_node, m_id);
        return 1;
    }

    bool FollowsCondition() {
        const CPrgElement* previous = PreviousStatement(m_node);
        const int id = previous ? previous->GetKeywordId() : -1;
        // An 否则 may follow another one only if that one has a condition, since a plain 否则 closes
        // the chain. Folding fits in with this: a true branch removes the 否则 behind it, and a
        // false 如果 makes the next one a 如果.
        if (id == kIf || (id == kElse && previous->GetGroup0Count() == 1)) return true;
        ReportCompileMessage(m_context, m_node, kCompileMsgStatementMustFollow, u"否则", u"如果", u"否则");
        return false;
    }

    int ReportUserError() {
        CPrgElement* argument = m_node->GetGroup0ElementAt(0);
        // The text has to be known now, as it is shown while compiling and not at run time.
        if (!IsImmediateNode(argument) || GetNodeType(argument).basicTypeId != kBasicText) {
            ReportCompileMessage(m_context, m_node, kCompileMsgTextImmediateRequired, m_entry.name);
            return 0;
        }
        CWString text;
        const WCHAR* literal = argument->GetName();
        UnquoteTextLiteral(literal, std::char_traits<char16_t>::length(literal), text);
        ReportCompileMessage(m_context, m_node, kCompileMsgUserCompileError, text.GetText());
        // This command fails even when its text is valid, since raising an error is its purpose.
        return 0;
    }

    CPrgCompileContext& m_context;
    CPrgElement* m_node;
    int m_id;
    // Refers to the table row itself, so the parameter flags and names are read from the table and
    // not copied.
    const KEYWORD_INFO& m_entry;
};

}  // namespace

// The node is changed in place or taken out of its block, and the slot itself is not updated;
// after a fold that removes the statement it still holds the old pointer.
int CPrgCompileContext::CompileCommand(CPrgElement** slot, int id) {
    CCommandCompiler compiler(*this, *slot, id);
    return compiler.Compile();
}
