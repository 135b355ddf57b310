// Parsing a statement line into a statement tree: tokens, the parenthesised operator applications,
// then recursive descent into a plan of operands, from which the elements are made in one go; and
// re-parsing statements that are held as raw text or flagged for it, and parsing those read with their
// texts kept apart.
#include "base/name_rules.h"
#include "base/ptr_array.h"
#include "model/compile/compile_message_ids.h"
#include "model/nesting_limit.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/scratch_array.h"
#include "model/statements/deferred_statements.h"
#include "model/statements/operator_text.h"
#include "model/statements/statement_plan.h"
#include "model/statements/statement_tokens.h"

namespace {

using NodeIndex = std::int32_t;
constexpr NodeIndex kRoot = 0;
constexpr NodeIndex kNoNode = CStatementPlan::kNoNode;

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The keyword-table row of a node's name, as CPrgElement::LookupBuiltinName finds it: a name is the text
// of a row only when it came from a token of that row (the table's texts are distinct, and every other
// token text is one the tokeniser found in no row).
const KEYWORD_INFO* BuiltinRowOf(const CStatementPlan::NODE& node) {
    return node.keyword >= 0 ? &KeywordInfoTable[node.keyword] : nullptr;
}

// The node's name becomes the token's text.
void NameAfter(CStatementPlan::NODE& node, const STATEMENT_TOKEN& token) {
    node.name = token.text;
    node.keyword = token.id;
}

// A leaf of one name without dots, of at most 64 characters; a leaf holding a number (digits first, or "-"
// and digits). For elements and plan nodes alike.
bool IsShortNameLeaf(int methodType, const WCHAR* name) {
    return methodType == kPrgStatementLeaf && IsValidName(name ? name : kEmptyText);
}

bool IsNumberLeaf(int methodType, const WCHAR* name) {
    if (!name) name = kEmptyText;
    return methodType == kPrgStatementLeaf && (IsDigit(name[0]) || (name[0] == u'-' && IsDigit(name[1])));
}

// Builds the plan from tokens in which every operator application is parenthesised. Each operand takes
// the document's next id when it is made, dissolved ones too, as if it were an element: a document's
// ids follow from its text alone.
class CStatementTreeBuilder {
public:
    CStatementTreeBuilder(const STATEMENT_TOKEN* tokens, std::int64_t count, CStatementPlan& plan,
                          CPrgDocData* document)
        : m_tokens(tokens), m_end(count), m_plan(plan), m_document(document) {}

    // One operand, or two joined by an operator, into node; *outNext is the token after them.
    int ParseExpressionSequence(NodeIndex node, std::int64_t pos, std::int64_t* outNext);

private:
    bool IsPunctAt(std::int64_t i, WCHAR c) const {
        return i < m_end && m_tokens[i].kind == kStmtTokPunct && m_tokens[i].text[0] == c;
    }
    NodeIndex NewOperand(NodeIndex node) {
        return m_plan.AppendOperand(node, m_document ? m_document->NextElementId() : 0);
    }
    // A parenthesised sequence, a literal, a unary operator application, a name or a call, into node.
    int ParseOperand(NodeIndex node, std::int64_t pos, std::int64_t* outNext);
    int ParseParenthesised(NodeIndex node, std::int64_t pos, std::int64_t* outNext);
    int ParseUnary(NodeIndex node, std::int64_t pos, std::int64_t* outNext);
    int ParseArguments(NodeIndex node, std::int64_t pos, std::int64_t* outNext);
    void MergeOperands(NodeIndex node);

    const STATEMENT_TOKEN* m_tokens;
    std::int64_t m_end;
    CStatementPlan& m_plan;
    CPrgDocData* m_document;
    int m_depth = 0;
};

int CStatementTreeBuilder::ParseExpressionSequence(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    if (int result = ParseOperand(NewOperand(node), pos, &pos)) return result;
    if (pos < m_end && !IsPunctAt(pos, u')') && !IsPunctAt(pos, u',')) {
        if (m_tokens[pos].kind != kStmtTokOperator) return kCompileMsgMisplacedChar;
        NameAfter(m_plan.At(node), m_tokens[pos]);
        if (int result = ParseOperand(NewOperand(node), pos + 1, &pos)) return result;
    }
    *outNext = pos;
    MergeOperands(node);
    return 0;
}

// A single operand becomes the node itself; operands of a chained operator that apply the same
// operator are dissolved into the node (only the first for the operators that do not associate).
void CStatementTreeBuilder::MergeOperands(NodeIndex node) {
    CStatementPlan::NODE& owner = m_plan.At(node);
    if (owner.count == 1) {
        const NodeIndex only = owner.first;
        owner.name = m_plan.At(only).name;
        owner.keyword = m_plan.At(only).keyword;
        owner.methodType = m_plan.At(only).methodType;
        m_plan.Dissolve(node, kNoNode, only);
        return;
    }
    const KEYWORD_INFO* entry = BuiltinRowOf(owner);
    if (!entry || GetOperatorOperandKind(entry->id) != 3) return;
    const int id = entry->id;
    const bool firstOnly =
        id == kLangIdIndex || id == kLangIdDivide || id == kLangIdModulo || id == kLangIdSubtract;
    NodeIndex previous = kNoNode;
    for (NodeIndex i = owner.first; i != kNoNode;) {
        const CStatementPlan::NODE& operand = m_plan.At(i);
        const NodeIndex next = operand.next;
        if (operand.methodType == kPrgMethodTypeNone && operand.count > 0 &&
            operand.keyword == owner.keyword) {
            const NodeIndex last = operand.last;
            m_plan.Dissolve(node, previous, i);
            previous = last;
        } else {
            previous = i;
        }
        if (firstOnly) break;
        i = next;
    }
}

int CStatementTreeBuilder::ParseOperand(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    const STATEMENT_TOKEN& token = m_tokens[pos];
    if (IsPunctAt(pos, u'(')) return ParseParenthesised(node, pos, outNext);
    if (token.kind >= kStmtTokNumber && token.kind <= kStmtTokBool) {
        m_plan.At(node).methodType = kPrgStatementLeaf;
        NameAfter(m_plan.At(node), token);
        *outNext = pos + 1;
        return 0;
    }
    if (token.kind == kStmtTokOperator && KeywordInfoTable[token.id].operandCount == 1)
        return ParseUnary(node, pos, outNext);
    if (token.kind != kStmtTokName) return kCompileMsgMisplacedChar;
    NameAfter(m_plan.At(node), token);
    if (pos + 1 < m_end && IsCallOpening(m_tokens[pos + 1])) return ParseArguments(node, pos + 1, outNext);
    m_plan.At(node).methodType = kPrgStatementLeaf;
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseParenthesised(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    int result = ParseExpressionSequence(node, pos + 1, &pos);
    --m_depth;
    if (result) return result;
    if (!IsPunctAt(pos, u')')) return kCompileMsgBracketMismatch;
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseUnary(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    const STATEMENT_TOKEN& token = m_tokens[pos];
    NameAfter(m_plan.At(node), token);
    if (!IsPunctAt(pos + 1, u'(')) return kCompileMsgBadSyntax;
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    const NodeIndex operand = NewOperand(node);
    int result = ParseExpressionSequence(operand, pos + 2, &pos);
    --m_depth;
    if (result) return result;
    if (!IsPunctAt(pos, u')')) return kCompileMsgMisplacedChar;
    *outNext = pos + 1;
    if (token.id == kLangIdNegate && IsNumberLeaf(m_plan.At(operand).methodType, m_plan.At(operand).name)) {
        // The negation of a number is the negative number, a leaf.
        const WCHAR* digits = m_plan.At(operand).name;
        CWString flipped;
        if (digits[0] == u'-') {
            flipped.Assign(digits + 1);
        } else {
            flipped.Assign(u"-");
            flipped.Append(digits);
        }
        m_plan.DropOperands(node);
        m_plan.At(node).methodType = kPrgStatementLeaf;
        m_plan.At(node).name = m_plan.KeepText(flipped.GetText());
        m_plan.At(node).keyword = -1;
    }
    return 0;
}

// The arguments of a call from its "(": "," after "(" or "," gives an empty argument, as does a ","
// right before ")"; "()" gives none.
int CStatementTreeBuilder::ParseArguments(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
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
    *outNext = pos + 1;
    return 0;
}

// A bare name, or a statement keyword, standing as a whole statement is a call without arguments.
void MakeCallOfBareName(CStatementPlan::NODE& node) {
    const KEYWORD_INFO* entry = BuiltinRowOf(node);
    const bool isStatementKeyword = entry && entry->id >= kLangIdFirstStatement;
    if (node.methodType == kPrgStatementLeaf &&
        ((IsShortNameLeaf(node.methodType, node.name) && !entry) || isStatementKeyword))
        node.methodType = kPrgMethodTypeNone;
}

// Makes the elements of the node's operands in group 0 of element, all in one insertion, and theirs
// below them.
void MakeOperandElements(const CStatementPlan& plan, NodeIndex node, CPrgElement& element) {
    std::int64_t count = 0;
    for (NodeIndex i = plan.At(node).first; i != kNoNode; i = plan.At(i).next) ++count;
    if (count == 0) return;
    CScratchArray<std::uint64_t> ids(count);
    std::int64_t k = 0;
    for (NodeIndex i = plan.At(node).first; i != kNoNode; i = plan.At(i).next) ids[k++] = plan.At(i).id;
    CPrgElementGroup* operands = element.GetChildGroup(0);
    const std::int64_t first = operands->GetCount();
    operands->AppendNewElementsWithIds(kPrgKindStatement, ids.Get(), count);
    k = first;
    for (NodeIndex i = plan.At(node).first; i != kNoNode; i = plan.At(i).next) {
        const CStatementPlan::NODE& operand = plan.At(i);
        CPrgElement* made = operands->GetAt(k++);
        made->SetMethodType(operand.methodType);
        made->SetName(operand.name);
        MakeOperandElements(plan, i, *made);
    }
}

// What one parse works with, kept from statement to statement by whoever parses many.
class CStatementParser {
public:
    // Parses the text into the plan; the root holds what the statement gets. 0 or a message id; on
    // failure the plan holds what was built up to the fault.
    // length: the text's units.
    int Build(const WCHAR* text, std::int64_t length, bool isExpressionPart, CPrgDocData* document) {
        m_plan.Reset();
        m_comment = kEmptyText;
        if (!text) text = kEmptyText, length = 0;
        const WCHAR* start = text;
        while (*start && *start <= 0x20) ++start;
        length -= start - text;
        if (start[0] == u'@' && start[1] <= 0x20) {  // a line of target code, kept as written
            m_plan.At(kRoot).methodType = kPrgStatementLeaf;
            m_plan.At(kRoot).name = m_plan.KeepText(start);  // the text may be the statement's own
            return 0;
        }
        // Most lines are in the language's own forms already: they are tokenised as they are.
        const WCHAR* line = start;
        if (FindOperatorRewrite(start, 0, length) < length) {
            m_line.Assign(start);
            NormalizeOperatorText(m_line);
            line = m_line.GetText();
            length = m_line.GetLength();
        }
        if (int result = m_tokens.Tokenize(line, length, isExpressionPart)) return result;
        if (m_tokens.Count() > 0) {
            m_tokens.ParenthesiseKeywordOperands();
            if (int result = m_tokens.WrapOperators()) return result;
            CStatementTreeBuilder builder(m_tokens.Begin(), m_tokens.Count(), m_plan, document);
            std::int64_t next = 0;
            if (int result = builder.ParseExpressionSequence(kRoot, 0, &next)) return result;
            if (next < m_tokens.Count()) return kCompileMsgBadSyntax;
            if (!isExpressionPart) {
                CStatementPlan::NODE& root = m_plan.At(kRoot);
                if (root.keyword == kLangIdMember && root.count > 0)
                    MakeCallOfBareName(m_plan.At(root.last));
                else
                    MakeCallOfBareName(root);
            }
        }
        m_comment = m_tokens.GetComment();
        return 0;
    }

    const WCHAR* Comment() const { return m_comment; }

    // Replaces the statement's name and operands by the parse of the text (its block stays) and folds it;
    // 0, or a message id with the statement unchanged.
    int SetStatement(CPrgElement& statement, const WCHAR* text, std::int64_t length) {
        if (statement.GetKind() != kPrgKindStatement) return kCompileMsgNotStatement;
        // The statement is parsed as a separate element first: that element takes an id of its own.
        CPrgDocData* document = statement.GetDocument();
        if (document) document->NextElementId();
        int result = Build(text, length, statement.IsInParentGroup0(), document);
        // Operands that would put the statement past the document nesting limit are refused like a line
        // nested too deeply: no form could save it to be read back.
        if (result == 0 && OperandsExceedNestingLimit(GetNestingLevel(&statement) + 1))
            result = kCompileMsgBadSyntax;
        if (result != 0) return result;
        statement.ResetStatement();
        TakeRoot(statement);
        statement.SetLineText(m_comment);
        statement.SetEditFlags(statement.GetEditFlags() | PRG_EDIT_FOLDED);
        return 0;
    }

    // Renders the statement with its comment and parses the text back into it. A raw statement without a
    // comment renders as its text, which is parsed as it is.
    int Reparse(CPrgElement& statement) {
        if (statement.GetKind() != kPrgKindStatement) return kCompileMsgNotStatement;
        if (statement.GetMethodType() == kPrgStatementRawText && IsEmptyText(statement.GetLineText()))
            return SetStatement(statement, statement.GetValueText(), WideLength(statement.GetValueText()));
        m_rendered.EmptyKeepingBlock();
        statement.RenderStatementText(m_rendered, 0);
        if (!IsEmptyText(statement.GetLineText())) {
            m_rendered.AppendText(u"  //");
            m_rendered.AppendText(statement.GetLineText());
        }
        const WCHAR terminator = 0;
        m_rendered.Append(&terminator, sizeof terminator);
        const auto* rendered = reinterpret_cast<const WCHAR*>(m_rendered.GetBlock());
        return SetStatement(statement, rendered, WideLength(rendered));
    }

    // The root's name and method type and the operand elements, into the statement.
    void TakeRoot(CPrgElement& statement) const {
        statement.SetMethodType(m_plan.At(kRoot).methodType);
        statement.SetName(m_plan.At(kRoot).name);
        MakeOperandElements(m_plan, kRoot, statement);
    }

private:
    // Whether the plan's operands, as a list at the level given, reach past the nesting limit.
    bool OperandsExceedNestingLimit(int level) const {
        if (level - 1 > kMaxNestingDepth) return true;
        // No deeper than there are nodes: most plans need no walk.
        const int limit = kMaxNestingDepth - level + 2;
        return m_plan.NodeCount() - 1 >= limit && m_plan.MeasureDepth(kRoot, limit) >= limit;
    }

    CWString m_line;
    CStatementTokens m_tokens;
    CStatementPlan m_plan;
    const WCHAR* m_comment = kEmptyText;  // the tokens' comment; empty for a line of target code
    CMMem m_rendered;
};

}  // namespace

bool CPrgElement::IsShortNameLeaf() const { return ::IsShortNameLeaf(m_methodType, GetName()); }

bool CPrgElement::IsNumberLeaf() const { return ::IsNumberLeaf(m_methodType, GetName()); }

int CPrgElement::ParseStatementText(const WCHAR* text, bool isExpressionPart) {
    if (m_kind != kPrgKindStatement) return kCompileMsgNotStatement;
    ResetStatement();
    CStatementParser parser;
    const int result = parser.Build(text, WideLength(text), isExpressionPart, GetDocument());
    // A failed parse leaves what it built up to the fault.
    parser.TakeRoot(*this);
    if (result == 0) SetLineText(parser.Comment());
    return result;
}

int CPrgElement::SetStatementFromText(const WCHAR* text) {
    CStatementParser parser;
    return parser.SetStatement(*this, text, WideLength(text));
}

int CPrgElement::ReparseStatement() {
    CStatementParser parser;
    return parser.Reparse(*this);
}

namespace {

// Walks the element and the blocks below it in order: the statement at the front of the deferred
// queue (when one is given) is parsed from its waiting text, any other flagged statement again.
void ParseStatementsBelow(CStatementParser& parser, CPrgElement& root, CDeferredStatements* deferred) {
    CMPtrArray pending;
    pending.Append(&root);
    while (pending.GetCount() > 0) {
        auto* e = static_cast<CPrgElement*>(pending.GetAt(pending.GetCount() - 1));
        pending.SetSize(pending.GetSize() - CMPtrArray::kItemSize);
        if (deferred && deferred->Front() == e) {
            const WCHAR* text = deferred->FrontText();
            if (parser.SetStatement(*e, text, deferred->FrontLength()) != 0) e->SetValueText(text);
            deferred->Pop();
        } else if (e->ContainsFlaggedStatement()) {
            parser.Reparse(*e);
        }
        if (const CPrgElementGroup* block = e->GetChildGroupIfAny(1))
            for (std::int64_t i = block->GetCount() - 1; i >= 0; --i) pending.Append(block->GetAt(i));
    }
}

}  // namespace

void CPrgElement::ReparseFlaggedStatements() {
    CStatementParser parser;
    ParseStatementsBelow(parser, *this, nullptr);
}

void ParseDeferredStatements(CPrgElementGroup& group, CDeferredStatements& deferred) {
    CStatementParser parser;
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i)
        ParseStatementsBelow(parser, *group.GetAt(i), &deferred);
}
