// Parsing a statement line into a statement tree: tokens, then the elements made in one go, straight from
// a parse by precedence for the plain lines, else from a plan built over the parenthesised operator
// applications by a descent; and re-parsing statements that are held as raw text or flagged for it, and
// parsing those read with their texts kept apart.
#include <memory>
#include <vector>

#include "base/name_rules.h"
#include "model/compile/compile_message_ids.h"
#include "model/nesting_limit.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/deferred_statements.h"
#include "model/statements/operator_text.h"
#include "model/statements/statement_plan.h"
#include "model/statements/statement_precedence.h"
#include "model/statements/statement_tokens.h"
#include "model/statements/statement_tree_builder.h"

namespace {

constexpr std::int32_t kRoot = 0;

// A leaf of one name without dots, of at most 64 characters.
bool IsShortNameLeaf(int methodType, const WCHAR* name) {
    return methodType == kPrgStatementLeaf && IsValidName(name ? name : kEmptyText);
}

// A bare name, or a statement keyword, standing as a whole statement is a call without arguments.
void MakeCallOfBareName(CStatementPlan::NODE& node) {
    if (node.methodType == kPrgStatementLeaf && IsBareNameCall(node.name, node.nameLength, node.keyword))
        node.methodType = kPrgMethodTypeNone;
}

// What one parse works with, kept from statement to statement by whoever parses many.
class CStatementParser {
public:
    // Parses the text, by precedence or into the plan, whose root then holds what the statement gets. 0 or
    // a message id; on failure the plan holds what was built up to the fault.
    // length: the text's units.
    int Build(const WCHAR* text, std::int64_t length, bool isExpressionPart, CPrgDocData* document) {
        m_plan.Reset();
        m_byPrecedence = false;
        m_comment = kEmptyText;
        m_commentLength = 0;
        if (!text) text = kEmptyText, length = 0;
        const WCHAR* start = text;
        while (*start && *start <= 0x20) ++start;
        length -= start - text;
        if (start[0] == u'@' && start[1] <= 0x20) {  // a line of target code, kept as written
            m_plan.At(kRoot).methodType = kPrgStatementLeaf;
            m_plan.NameByCopy(kRoot, start);  // the text may be the statement's own
            return 0;
        }
        if (int result = Tokenize(start, length, isExpressionPart)) return result;
        if (m_tokens.Count() > 0) {
            m_tokens.ParenthesiseKeywordOperands();
            if (m_precedence.Parse(m_tokens)) {
                m_precedence.TakeIds(document);
                m_byPrecedence = true;
                m_bareNameCalls = !isExpressionPart;
            } else if (int result = BuildByBrackets(document)) {
                return result;
            } else if (!isExpressionPart) {
                CStatementPlan::NODE& root = m_plan.At(kRoot);
                if (root.keyword == kLangIdMember && root.count > 0)
                    MakeCallOfBareName(m_plan.At(root.last));
                else
                    MakeCallOfBareName(root);
            }
        }
        m_comment = m_tokens.GetComment();
        m_commentLength = m_tokens.GetCommentLength();
        return 0;
    }

    // Replaces the statement's name and operands by the parse of the text (its block stays) and folds it;
    // 0, or a message id with the statement unchanged. A copy of the text is parsed: the tokens point
    // into it, and it may be the statement's own, which the reset frees.
    int SetStatement(CPrgElement& statement, const WCHAR* text, std::int64_t length) {
        m_source.AssignN(text, length);
        return SetStatementAtLevel(statement, statement.GetDocument(), m_source.GetText(), m_source.GetLength(),
                                   GetNestingLevel(&statement), statement.IsInParentGroup0());
    }

    // The same for a statement of the document in the list of the nesting level given, an operand of its
    // parent or not; the text outlives the call and is not the statement's.
    int SetStatementAtLevel(CPrgElement& statement, CPrgDocData* document, const WCHAR* text,
                            std::int64_t length, int level, bool isOperand) {
        if (statement.GetKind() != kPrgKindStatement) return kCompileMsgNotStatement;
        // The statement is parsed as a separate element first: that element takes an id of its own.
        if (document) document->NextElementId();
        int result = Build(text, length, isOperand, document);
        // Operands that would put the statement past the document nesting limit are refused like a line
        // nested too deeply: no form could save it to be read back.
        if (result == 0 && OperandsExceedNestingLimit(level + 1)) result = kCompileMsgBadSyntax;
        if (result != 0) return result;
        statement.ResetStatement();
        TakeRoot(statement);
        SetComment(statement);
        // Most statements are folded already: a load makes them so.
        if (!(statement.GetEditFlags() & PRG_EDIT_FOLDED))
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

    // The comment of the line parsed last, into the statement just reset: most lines have none, and
    // the reset left the statement none.
    void SetComment(CPrgElement& statement) const {
        if (m_commentLength > 0) statement.SetLineText(m_comment, m_commentLength);
    }

    // The root's name and method type and the operand elements, into the statement.
    void TakeRoot(CPrgElement& statement) {
        if (m_byPrecedence) {
            m_precedence.MakeElements(statement, m_bareNameCalls);
            return;
        }
        statement.SetMethodType(m_plan.At(kRoot).methodType);
        statement.SetName(m_plan.At(kRoot).name, m_plan.At(kRoot).nameLength);
        if (m_plan.At(kRoot).count > 0) MakeOperandElements(m_plan, kRoot, statement);
    }

private:
    // Most lines are in the language's own forms already: they are tokenised as they are, and only a line
    // that fails or passes a unit the rewriting may change is looked at for a rewrite and tokenised again.
    int Tokenize(const WCHAR* start, std::int64_t length, bool isExpressionPart) {
        const int result = m_tokens.Tokenize(start, length, isExpressionPart);
        if ((result == 0 && !m_tokens.PassedRewritableUnit()) || FindOperatorRewrite(start, 0, length) >= length)
            return result;
        m_line.Assign(start);
        NormalizeOperatorText(m_line);
        return m_tokens.Tokenize(m_line.GetText(), m_line.GetLength(), isExpressionPart);
    }

    // The way for every line: the operator applications parenthesised, then the descent over the brackets.
    int BuildByBrackets(CPrgDocData* document) {
        if (int result = m_tokens.WrapOperators()) return result;
        CStatementTreeBuilder builder(m_tokens.Begin(), m_tokens.Count(), m_plan, document);
        std::int64_t next = 0;
        if (int result = builder.ParseExpressionSequence(kRoot, 0, &next)) return result;
        return next < m_tokens.Count() ? kCompileMsgBadSyntax : 0;
    }

    // Whether the plan's operands, as a list at the level given, reach past the nesting limit.
    bool OperandsExceedNestingLimit(int level) {
        if (level - 1 > kMaxNestingDepth) return true;
        // No deeper than there are nodes: most plans need no walk.
        const int limit = kMaxNestingDepth - level + 2;
        if (m_byPrecedence) return m_precedence.OperandsReach(limit);
        return m_plan.NodeCount() - 1 >= limit && m_plan.MeasureDepth(kRoot, limit) >= limit;
    }

    CWString m_source;  // the text SetStatement parses
    CWString m_line;    // a line rewritten to the language's own forms
    CStatementTokens m_tokens;
    CPrecedenceParser m_precedence;
    CStatementPlan m_plan;
    bool m_byPrecedence = false;   // the last line was parsed by precedence, not into the plan
    bool m_bareNameCalls = false;  // and not as an operand's text
    const WCHAR* m_comment = kEmptyText;  // the tokens' comment; empty for a line of target code
    std::int64_t m_commentLength = 0;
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
    if (result == 0) parser.SetComment(*this);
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

// Walks the element and the blocks below it in order, parsing every flagged statement again.
void ReparseStatementsBelow(CStatementParser& parser, CPrgElement& root) {
    std::vector<CPrgElement*> pending{&root};
    while (!pending.empty()) {
        CPrgElement* e = pending.back();
        pending.pop_back();
        if (e->ContainsFlaggedStatement()) parser.Reparse(*e);
        if (const CPrgElementGroup* block = e->GetChildGroupIfAny(1))
            for (std::int64_t i = block->GetCount() - 1; i >= 0; --i) pending.push_back(block->GetAt(i));
    }
}

}  // namespace

void CPrgElement::ReparseFlaggedStatements() {
    CStatementParser parser;
    ReparseStatementsBelow(parser, *this);
}

namespace {

// The parser a thread's documents are read with, lent to one reading at a time: a run of documents
// grows its buffers once, not once per document. It keeps what the longest line read on the thread
// needed.
class CLentParser {
public:
    CLentParser() : m_parser(tSpare ? std::move(tSpare) : std::make_unique<CStatementParser>()) {}
    ~CLentParser() { tSpare = std::move(m_parser); }
    CLentParser(const CLentParser&) = delete;
    CLentParser& operator=(const CLentParser&) = delete;
    CStatementParser& operator*() const { return *m_parser; }

private:
    static thread_local std::unique_ptr<CStatementParser> tSpare;
    std::unique_ptr<CStatementParser> m_parser;
};

thread_local std::unique_ptr<CStatementParser> CLentParser::tSpare;

}  // namespace

void ParseDeferredStatements(CPrgElementGroup& group, CDeferredStatements& deferred) {
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i)
        ParseDeferredStatementsBelow(*group.GetAt(i), deferred);
}

void ParseDeferredStatementsBelow(CPrgElement& element, CDeferredStatements& deferred) {
    const CLentParser lent;
    CStatementParser& parser = *lent;
    // A top-level element is never read into the queue; the statements below it are, in tree order.
    if (element.ContainsFlaggedStatement()) parser.Reparse(element);
    if (deferred.RunTop() != &element) return;
    CPrgDocData* document = element.GetDocument();
    for (; deferred.FrontInRun(); deferred.Pop()) {
        CPrgElement& statement = *deferred.Front();
        // The statements of a large document lie far apart: the next one is asked for while this one is
        // parsed, and this one's group, which its new name is told to, before the parse gets there.
        __builtin_prefetch(deferred.AfterFront());
        __builtin_prefetch(statement.GetGroup());
        // A waiting statement was read as a line of a block, never as an operand.
        const WCHAR* text = deferred.FrontText();
        if (parser.SetStatementAtLevel(statement, document, text, deferred.FrontLength(),
                                       deferred.FrontLevel(), false) != 0)
            statement.SetValueText(text);
    }
    deferred.NextRun();
}
