// Parsing a statement line into a statement tree: tokens, the parenthesised operator applications,
// then recursive descent; and re-parsing statements that are held as raw text or flagged for it.
#include "base/name_rules.h"
#include "base/ptr_array.h"
#include "model/compile/compile_message_ids.h"
#include "model/nesting_limit.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/operator_text.h"
#include "model/statements/statement_tokens.h"

namespace {

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

CPrgElement* NewOperand(CPrgElement* node) {
    CPrgElementGroup* operands = node->GetChildGroup(0);
    return operands->InsertNewElement(kPrgKindStatement, operands->GetCount());
}

// Puts the operands of the element at index of the group in its place and drops the element.
void DissolveInto(CPrgElementGroup* group, std::int64_t index) {
    CPrgElement* inner = group->GetAt(index);
    const std::int64_t count = inner->GetGroup0Count();
    if (count > 0) inner->GetChildGroupIfAny(0)->MoveElements(0, count, group, index);
    group->RemoveElements(index + count, 1);
}

// Builds the tree from tokens in which every operator application is parenthesised.
class CStatementTreeBuilder {
public:
    CStatementTreeBuilder(const STATEMENT_TOKEN* tokens, std::int64_t count)
        : m_tokens(tokens), m_end(count) {}

    // One operand, or two joined by an operator, into node; *outNext is the token after them.
    int ParseExpressionSequence(CPrgElement* node, std::int64_t pos, std::int64_t* outNext);
    // A parenthesised sequence, a literal, a unary operator application, a name or a call, into node.
    int ParseOperand(CPrgElement* node, std::int64_t pos, std::int64_t* outNext);

private:
    bool IsPunctAt(std::int64_t i, WCHAR c) const {
        return i < m_end && m_tokens[i].kind == kStmtTokPunct && m_tokens[i].text[0] == c;
    }
    int ParseParenthesised(CPrgElement* node, std::int64_t pos, std::int64_t* outNext);
    int ParseUnary(CPrgElement* node, std::int64_t pos, std::int64_t* outNext);
    int ParseArguments(CPrgElement* node, std::int64_t pos, std::int64_t* outNext);
    static void MergeOperands(CPrgElement* node);

    const STATEMENT_TOKEN* m_tokens;
    std::int64_t m_end;
    int m_depth = 0;
};

int CStatementTreeBuilder::ParseExpressionSequence(CPrgElement* node, std::int64_t pos,
                                                   std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    if (int result = ParseOperand(NewOperand(node), pos, &pos)) return result;
    if (pos < m_end && !IsPunctAt(pos, u')') && !IsPunctAt(pos, u',')) {
        if (m_tokens[pos].kind != kStmtTokOperator) return kCompileMsgMisplacedChar;
        node->SetName(m_tokens[pos].text);
        if (int result = ParseOperand(NewOperand(node), pos + 1, &pos)) return result;
    }
    *outNext = pos;
    MergeOperands(node);
    return 0;
}

// A single operand becomes the node itself; operands of a chained operator that apply the same
// operator are dissolved into the node (only the first for the operators that do not associate).
void CStatementTreeBuilder::MergeOperands(CPrgElement* node) {
    CPrgElementGroup* operands = node->GetChildGroup(0);
    const std::int64_t count = operands->GetCount();
    if (count == 1) {
        CPrgElement* only = operands->GetAt(0);
        node->SetName(only->GetName());
        node->SetMethodType(only->GetMethodType());
        DissolveInto(operands, 0);
    } else if (const KEYWORD_INFO* entry = node->LookupBuiltinName();
               entry && GetOperatorOperandKind(entry->id) == 3) {
        const int id = entry->id;
        const bool firstOnly =
            id == kLangIdIndex || id == kLangIdDivide || id == kLangIdModulo || id == kLangIdSubtract;
        for (std::int64_t i = firstOnly ? 0 : count - 1; i >= 0; --i) {
            const CPrgElement* e = operands->GetAt(i);
            if (e->GetMethodType() == kPrgMethodTypeNone && e->HasGroup0Children() &&
                e->HasName(node->GetName(), node->GetNameHash()))
                DissolveInto(operands, i);
        }
    }
    node->ReleaseEmptyChildGroup(0);
}

int CStatementTreeBuilder::ParseOperand(CPrgElement* node, std::int64_t pos, std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    const STATEMENT_TOKEN& token = m_tokens[pos];
    if (IsPunctAt(pos, u'(')) return ParseParenthesised(node, pos, outNext);
    if (token.kind >= kStmtTokNumber && token.kind <= kStmtTokBool) {
        node->SetMethodType(kPrgStatementLeaf);
        node->SetName(token.text);
        *outNext = pos + 1;
        return 0;
    }
    if (token.kind == kStmtTokOperator && KeywordInfoTable[token.id].operandCount == 1)
        return ParseUnary(node, pos, outNext);
    if (token.kind != kStmtTokName) return kCompileMsgMisplacedChar;
    node->SetName(token.text);
    if (pos + 1 < m_end && IsCallOpening(m_tokens[pos + 1])) return ParseArguments(node, pos + 1, outNext);
    node->SetMethodType(kPrgStatementLeaf);
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseParenthesised(CPrgElement* node, std::int64_t pos, std::int64_t* outNext) {
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    int result = ParseExpressionSequence(node, pos + 1, &pos);
    --m_depth;
    if (result) return result;
    if (!IsPunctAt(pos, u')')) return kCompileMsgBracketMismatch;
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseUnary(CPrgElement* node, std::int64_t pos, std::int64_t* outNext) {
    const STATEMENT_TOKEN& token = m_tokens[pos];
    node->SetName(token.text);
    if (!IsPunctAt(pos + 1, u'(')) return kCompileMsgBadSyntax;
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    CPrgElement* operand = NewOperand(node);
    int result = ParseExpressionSequence(operand, pos + 2, &pos);
    --m_depth;
    if (result) return result;
    if (!IsPunctAt(pos, u')')) return kCompileMsgMisplacedChar;
    *outNext = pos + 1;
    if (token.id == kLangIdNegate && operand->IsNumberLeaf()) {
        const WCHAR* digits = operand->GetName();
        CWString flipped;
        if (digits[0] == u'-') {
            flipped.Assign(digits + 1);
        } else {
            flipped.Assign(u"-");
            flipped.Append(digits);
        }
        node->ResetWithName(flipped.GetText());
    }
    return 0;
}

// The arguments of a call from its "(": "," after "(" or "," gives an empty argument, as does a ","
// right before ")"; "()" gives none.
int CStatementTreeBuilder::ParseArguments(CPrgElement* node, std::int64_t pos, std::int64_t* outNext) {
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    enum { kAfterOpen, kAfterComma, kAfterArgument } state = kAfterOpen;
    for (++pos;; ++pos) {
        if (pos >= m_end) return kCompileMsgMisplacedChar;
        if (IsPunctAt(pos, u')')) {
            if (state == kAfterComma) NewOperand(node);
            break;
        }
        if (IsPunctAt(pos, u',')) {
            if (state != kAfterArgument) NewOperand(node);
            state = kAfterComma;
            continue;
        }
        if (state == kAfterArgument) return kCompileMsgMisplacedChar;
        if (int result = ParseExpressionSequence(NewOperand(node), pos, &pos)) return result;
        state = kAfterArgument;
        --pos;  // the loop steps onto the token after the argument
    }
    --m_depth;
    node->ReleaseEmptyChildGroup(0);
    *outNext = pos + 1;
    return 0;
}

// Takes over the name, method type, comment and operands of a parsed statement; the block stays.
void TakeParsedContent(CPrgElement* statement, CPrgElement* parsed) {
    statement->ResetStatement();
    statement->SetMethodType(parsed->GetMethodType());
    statement->SetName(parsed->GetName());
    statement->SetValueText(parsed->GetValueText());
    statement->SetLineText(parsed->GetLineText());
    if (CPrgElementGroup* operands = parsed->GetChildGroupIfAny(0))
        operands->MoveElements(0, operands->GetCount(), statement->GetChildGroup(0), 0);
    statement->ReleaseEmptyChildGroup(0);
    statement->SetEditFlags(statement->GetEditFlags() | PRG_EDIT_FOLDED);
}

// A bare name, or a statement keyword, standing as a whole statement is a call without arguments.
void MakeCallOfBareName(CPrgElement* e) {
    const KEYWORD_INFO* entry = e->LookupBuiltinName();
    const bool isStatementKeyword = entry && entry->id >= kLangIdFirstStatement;
    if (e->GetMethodType() == kPrgStatementLeaf && ((e->IsShortNameLeaf() && !entry) || isStatementKeyword))
        e->SetMethodType(kPrgMethodTypeNone);
}

}  // namespace

bool CPrgElement::IsShortNameLeaf() const {
    return m_methodType == kPrgStatementLeaf && IsValidName(GetName());
}

bool CPrgElement::IsNumberLeaf() const {
    const WCHAR* name = GetName();
    return m_methodType == kPrgStatementLeaf && (IsDigit(name[0]) || (name[0] == u'-' && IsDigit(name[1])));
}

int CPrgElement::ParseStatementText(const WCHAR* text, bool isExpressionPart) {
    if (m_kind != kPrgKindStatement) return kCompileMsgNotStatement;
    ResetStatement();
    const WCHAR* start = text ? text : kEmptyText;
    while (*start && *start <= 0x20) ++start;
    if (start[0] == u'@' && start[1] <= 0x20) {  // a line of target code, kept as written
        ResetWithName(start);
        return 0;
    }
    CWString copy(start);
    NormalizeOperatorText(copy);
    CStatementTokens tokens;
    if (int result = tokens.Tokenize(copy.GetText(), isExpressionPart)) return result;
    if (tokens.Count() > 0) {
        tokens.ParenthesiseKeywordOperands();
        if (int result = tokens.WrapOperators()) return result;
        CStatementTreeBuilder builder(tokens.Begin(), tokens.Count());
        std::int64_t next = 0;
        if (int result = builder.ParseExpressionSequence(this, 0, &next)) return result;
        if (next < tokens.Count()) return kCompileMsgBadSyntax;
        if (!isExpressionPart) {
            if (NameEquals(kLangIdMember) && HasGroup0Children())
                MakeCallOfBareName(GetGroup0ElementAt(GetGroup0Count() - 1));
            else
                MakeCallOfBareName(this);
        }
    }
    SetLineText(tokens.GetComment());
    return 0;
}

int CPrgElement::SetStatementFromText(const WCHAR* text) {
    if (m_kind != kPrgKindStatement) return kCompileMsgNotStatement;
    auto* scratch = new CPrgElementGroup(GetDocument(), nullptr);
    CPrgElement* parsed = scratch->InsertNewElement(kPrgKindStatement, 0);
    int result = parsed->ParseStatementText(text, IsInParentGroup0());
    // Operands that would put the statement past the document nesting limit are refused like a line
    // nested too deeply: no form could save it to be read back.
    if (result == 0 && ExceedsNestingLimit(parsed->GetChildGroupIfAny(0), GetNestingLevel(this) + 1))
        result = kCompileMsgBadSyntax;
    if (result == 0) TakeParsedContent(this, parsed);
    scratch->Release();
    return result;
}

int CPrgElement::ReparseStatement() {
    if (m_kind != kPrgKindStatement) return kCompileMsgNotStatement;
    CMMem buffer;
    RenderStatementText(buffer, 0);
    if (!GetLineTextField().IsEmpty()) {
        buffer.AppendText(u"  //");
        buffer.AppendText(GetLineText());
    }
    const WCHAR terminator = 0;
    buffer.Append(&terminator, sizeof terminator);
    return SetStatementFromText(reinterpret_cast<const WCHAR*>(buffer.GetBlock()));
}

void CPrgElement::ReparseFlaggedStatements() {
    CMPtrArray pending;
    pending.Append(this);
    while (pending.GetCount() > 0) {
        auto* e = static_cast<CPrgElement*>(pending.GetAt(pending.GetCount() - 1));
        pending.SetSize(pending.GetSize() - CMPtrArray::kItemSize);
        if (e->ContainsFlaggedStatement()) e->ReparseStatement();
        if (const CPrgElementGroup* block = e->GetChildGroupIfAny(1))
            for (std::int64_t i = block->GetCount() - 1; i >= 0; --i) pending.Append(block->GetAt(i));
    }
}
