// Reading the elements of one group of the program text form, line by line: declarations with their
// names, types, attribute lists and values; statements; comment lines; nested groups in braces.
#include "base/name_rules.h"
#include "model/compile/compile_message_ids.h"
#include "model/forms/text_form_reader.h"
#include "model/forms/text_form_scan.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/nesting_limit.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/statements/deferred_statements.h"
#include "model/statements/statement_normalize.h"

namespace {

bool IsValueCategory(int category) {
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

// Texts of one line at a time that the readers of a text's groups share, so that their buffers are made
// once for the whole text.
struct LINE_SCRATCH {
    CWString collected;   // a statement's text without its comments
    CWString normalized;  // the same in the language's own forms
};

// The brace of a line that is a lone "{" or "}" (a "//" comment may follow), else 0. Only a line that
// starts with a brace is looked at further.
WCHAR LoneBraceOf(const TEXT_RANGE& line) {
    if (line.begin >= line.end || (*line.begin != u'{' && *line.begin != u'}')) return 0;
    return IsBraceLine(line, *line.begin) ? *line.begin : 0;
}

class GroupLineReader {
public:
    // level: the nesting level of the group's elements.
    GroupLineReader(CPrgElementGroup& group, int level, const WCHAR*& cursor, const WCHAR* textEnd,
                    LOAD_ERROR_LIST& errors, std::int64_t& lineCounter, TEXT_SCAN_MEMO& memo,
                    LINE_SCRATCH& scratch, CDeferredStatements& deferred)
        : m_group(group),
          m_level(level),
          m_parent(group.GetParent()),
          m_parentKind(m_parent ? m_parent->GetKind() : -1),
          m_statementContext(m_parentKind == kPrgKindStatement || m_parentKind == kPrgKindMethod),
          m_cursor(cursor),
          m_textEnd(textEnd),
          m_errors(errors),
          m_lineCounter(lineCounter),
          m_memo(memo),
          m_scratch(scratch),
          m_deferred(deferred) {}

    // True when a "}" closed the group, false when the text ended.
    bool Run() {
        while (m_cursor < m_textEnd) {
            const std::int64_t lineNumber = m_lineCounter;
            TEXT_RANGE line;
            KEYWORD_SCAN keyword;
            m_lineHasNoLineFeed =
                ReadLogicalLine(m_cursor, m_textEnd, line, m_statementContext, m_lineCounter, &m_memo, &keyword);
            const WCHAR brace = LoneBraceOf(line);
            if (line.begin >= line.end) {
                if (m_statementContext) m_last = AppendElement(kPrgKindStatement, lineNumber);
            } else if (brace == u'{') {
                if (!OpenBlock(line, lineNumber)) return false;
            } else if (brace == u'}') {
                if (m_parent) {
                    FixBlockRunFlags();
                    return true;
                }
                AddLoadError(m_errors, kCompileMsgMisplacedChar, line.begin);
            } else {
                ReadElementLine(line, keyword, lineNumber);
            }
        }
        if (m_parent) AddLoadError(m_errors, kCompileMsgMissingBlockEnd, m_textEnd);
        return false;
    }

private:
    // A block's run flags are fixed as it closes: nothing is read into it afterwards. Only an attribute
    // sets a collapsed run, so a block without one has none to fix.
    void FixBlockRunFlags() {
        if (m_runFlagRead) m_group.FixDeclarationRunFlags();
    }

    // An element of a block (or a parameter) is checked once its line is read, while it is at hand: what
    // follows in the block adds only what its place allows, a parameter or a block. Elements below the top
    // do not depend on topLevel; the top group is checked whole once the text is read. After a failure
    // nothing more is checked, since the whole tree is checked again for the report.
    void CheckReadElement(const CPrgElement& element) {
        if (!m_parent) return;
        if (element.GetEditFlags() & PRG_EDIT_RUN_COLLAPSED) m_runFlagRead = true;
        if (!m_errors.misplacedInBlock && !element.CheckPlacement(false)) m_errors.misplacedInBlock = true;
    }

    CPrgElement* AppendElement(int kind, std::int64_t lineNumber) {
        CPrgElement* element = m_group.InsertNewElement(kind, m_group.GetCount());
        element->SetTextFormLine(lineNumber);
        return element;
    }

    // A "{" line: the block of the element before it. False when the text ended inside the block. The
    // statements a top-level element's block leaves in the queue are its run there.
    bool OpenBlock(const TEXT_RANGE& line, std::int64_t lineNumber) {
        if (!m_last && m_statementContext) m_last = AppendElement(kPrgKindStatement, lineNumber);
        const int kind = m_last ? m_last->GetKind() : -1;
        if ((kind != kPrgKindClass && kind != kPrgKindMethod && kind != kPrgKindStatement) ||
            m_level + 1 > kMaxNestingDepth) {
            AddLoadError(m_errors, kCompileMsgBadGroupPlace, line.begin);
            return true;
        }
        CPrgElement* owner = m_last;
        m_last = nullptr;
        const bool closed = GroupLineReader(*owner->GetChildGroup(1), m_level + 1, m_cursor, m_textEnd,
                                            m_errors, m_lineCounter, m_memo, m_scratch, m_deferred)
                                .Run();
        owner->ReleaseEmptyChildGroup(1);
        if (!m_parent) m_deferred.EndRunOf(owner);
        return closed;
    }

    bool IsKindAllowed(int kind) const {
        if (m_parentKind == -1) return true;
        if (m_statementContext)
            return kind == kPrgKindStatement || kind == kPrgKindConstant || kind == kPrgKindVariable;
        return kind == kPrgKindTextLine || kind == kPrgKindConstant || kind == kPrgKindVariable ||
               kind == kPrgKindMethod;
    }

    // keyword: the line reader's scan of the line's start for a declaration keyword, when it made one
    // (made here otherwise). Taken where the reader left it: a copy would read its fields back at once
    // in wider words than the reader wrote them, and wait for those stores.
    void ReadElementLine(const TEXT_RANGE& line, KEYWORD_SCAN& keyword, std::int64_t lineNumber) {
        const WCHAR* p = line.begin;
        const WCHAR* end = line.end;
        int kind = kPrgKindStatement;
        int parameter = 0;
        if (*p == u'<') {
            kind = kPrgKindStatement;
        } else if (*p == u'#' || (!m_statementContext && IsCommentAt(p, end))) {
            kind = kPrgKindTextLine;
            p += *p == u'#' ? 1 : 2;
            if (p < end && *p == u' ') ++p;
        } else if ((kind = ScannedKeyword(keyword, p, end, &parameter)) >= 0) {
            p = keyword.end;
        } else {
            kind = kPrgKindStatement;
        }

        CPrgElement* element;
        if (parameter) {
            CPrgElement* target = m_last ? m_last : m_parent;
            if (!target || target->GetKind() != kPrgKindMethod) {
                AddLoadError(m_errors, kCompileMsgBadElementPlace, line.begin);
                return;
            }
            CPrgElementGroup* parameters = target->GetChildGroup(0);
            element = parameters->InsertNewElement(kPrgKindVariable, parameters->GetCount());
            element->SetTextFormLine(lineNumber);
        } else {
            if (!IsKindAllowed(kind)) {
                AddLoadError(m_errors, kCompileMsgBadElementPlace, line.begin);
                return;
            }
            element = m_last = AppendElement(kind, lineNumber);
        }

        // A statement line without attributes holds only its text, which the kind check placed: a
        // statement of a block may always hold one.
        const bool placedByKind = kind == kPrgKindStatement && *p != u'<';
        ReadElementRest(*element, kind, p, end, lineNumber);
        if (!placedByKind) CheckReadElement(*element);
    }

    // The element's line past its keyword: the declaration's name and type, the attribute list, then the
    // declaration's value, the statement's text or the comment line's text.
    void ReadElementRest(CPrgElement& element, int kind, const WCHAR* p, const WCHAR* end,
                         std::int64_t lineNumber) {
        if (IsPrgDeclarationKind(kind) && !ReadDeclarationHead(element, p, end)) return;
        // A statement's attribute list opens at the line's first unit, past its indentation, or not at
        // all: most statements need no look for one.
        if (kind != kPrgKindStatement || *p == u'<') {
            const int result = element.ApplyTextAttributes(p, end);
            if (result != -1) {
                AddLoadError(m_errors, result, p);
                return;
            }
        }
        if (IsPrgDeclarationKind(kind))
            ReadDeclarationRest(element, p, end, lineNumber);
        else if (kind == kPrgKindStatement)
            ReadStatementText(element, p, end);
        else
            element.SetLineText(p, end - p);
        if (kind == kPrgKindPackage) AdoptLeadingComments(element);
    }

    // The declaration keyword at the line's start as the scan found it, scanning now when it was not made.
    static int ScannedKeyword(KEYWORD_SCAN& scan, const WCHAR* p, const WCHAR* end, int* outParameterMarker) {
        if (!scan.made) {
            scan.kind = ScanDeclarationKeyword(p, end, &scan.end, &scan.parameterMarker);
            scan.made = true;
        }
        *outParameterMarker = scan.parameterMarker;
        return scan.kind;
    }

    static CWString CopyRange(const WCHAR* p, const WCHAR* end) {
        CWString text;
        text.AppendText(p, end - p);
        return text;
    }

    // The name, and for a constant or variable a type after "as" or "为".
    bool ReadDeclarationHead(CPrgElement& element, const WCHAR*& p, const WCHAR* end) {
        p = SkipUpToBlank(p, end);
        if (p >= end) return true;
        if (*p == u'"') {
            CWString name;
            const WCHAR* next = nullptr;
            if (!ParseQuotedTextLiteral(p, end, name, &next)) {
                AddLoadError(m_errors, kCompileMsgMissingDoubleQuote, p);
                return false;
            }
            element.SetName(name.GetText());
            p = next;
        } else {
            const WCHAR* nameEnd = SkipDottedNameInRange(p, end);
            if (!nameEnd) {
                AddLoadError(m_errors, kCompileMsgBadSyntax, p);
                return false;
            }
            element.SetName(p, nameEnd - p);
            p = nameEnd;
        }
        if (element.GetKind() != kPrgKindConstant && element.GetKind() != kPrgKindVariable) return true;
        const WCHAR* type = SkipTypeIntroducer(SkipUpToBlank(p, end), end);
        if (!type) return true;
        CWString typeText;
        const WCHAR* typeEnd = ScanDataTypeText(type, end, &typeText);
        if (!typeEnd) {
            AddLoadError(m_errors, kCompileMsgBadSyntax, SkipUpToBlank(type, end));
            return false;
        }
        element.SetDataTypeText(typeText.GetText());
        p = typeEnd;
        return true;
    }

    // After the attribute list: a trailing "//" comment, then an optional "= value".
    void ReadDeclarationRest(CPrgElement& element, const WCHAR* p, const WCHAR* end,
                             std::int64_t lineNumber) {
        const WCHAR* lastLine = end;
        while (lastLine > p && lastLine[-1] != u'\n') --lastLine;
        if (const WCHAR* comment = FindLineCommentStart(lastLine, end)) {
            const WCHAR* text = comment + 2;
            if (text < end && *text == u' ') ++text;
            CWString lineText(element.GetLineText());
            if (!lineText.IsEmpty()) lineText.AddChar(u'\n');
            lineText.AppendText(text, end - text);
            element.SetLineText(lineText.GetText());
            end = TrimEnd(p, comment);
        }
        p = SkipUpToBlank(p, end);
        if (p >= end) return;
        const WCHAR* value = p < end && *p == u'=' ? SkipUpToBlank(p + 1, end) : end;
        if (value >= end || !IsValueCategory(element.GetMemberCategory())) {
            AddLoadError(m_errors, kCompileMsgMisplacedChar, p);
            return;
        }
        if (*value == u'{') {
            CWString text;
            element.SetValueText(CollectTextWithoutComments(value, end, text));
        } else if (ClassifyLiteralText(value, end - value, 0, nullptr, nullptr, nullptr) != kLiteralNone) {
            element.SetValueText(CopyRange(value, end).GetText());
        } else if (m_statementContext) {
            // An initial value that is an expression becomes an assignment after the declaration; a
            // value over several lines is joined as a statement's text is.
            CWString text(element.GetName());
            text.Append(u" = ");
            text.Append(CollectTextWithoutComments(value, end, m_scratch.collected));
            m_last = AppendElement(kPrgKindStatement, lineNumber);
            SetRawStatementText(*m_last, text.GetText(), text.GetLength());
        } else {
            AddLoadError(m_errors, kCompileMsgMisplacedChar, value);
        }
    }

    void ReadStatementText(CPrgElement& statement, const WCHAR* p, const WCHAR* end) {
        p = SkipUpToBlank(p, end);
        if (p >= end) return;
        if (m_lineHasNoLineFeed) {  // the text of one line is itself, trimmed: no comment is dropped
            SetRawStatementText(statement, p, TrimEnd(p, end) - p);
            return;
        }
        CollectTextWithoutComments(p, end, m_scratch.collected);
        SetRawStatementText(statement, m_scratch.collected.GetText(), m_scratch.collected.GetLength());
    }

    // The statement keeps the text of length units, in the language's own forms, until it is parsed: one
    // in a method or block waits in the deferred queue, any other holds it as its value text. An
    // assignment made from a declaration's value goes the same way, so that "var i 为 整数 = 0;" reads as
    // typed. The text need not be terminated.
    void SetRawStatementText(CPrgElement& statement, const WCHAR* text, std::int64_t length) {
        statement.SetMethodType(kPrgStatementRawText);
        if (NormalizeStatementText(&statement, text, length, m_scratch.normalized)) {
            text = m_scratch.normalized.GetText();
            length = m_scratch.normalized.GetLength();
        }
        // No attribute of a statement line gives it a line text: every one in a block waits in the queue.
        if (m_statementContext)
            m_deferred.Add(&statement, m_level, text, length);
        else
            statement.SetValueText(CopyRange(text, text + length).GetText());
    }

    // Comment lines above the package line become the package's explanation.
    void AdoptLeadingComments(CPrgElement& package) {
        const std::int64_t count = m_group.GetCount() - 1;  // the package was just appended
        for (std::int64_t i = 0; i < count; ++i) {
            const int kind = m_group.GetAt(i)->GetKind();
            if (kind != kPrgKindTextLine && kind != kPrgKindStatement) return;
        }
        CWString joined;
        for (std::int64_t i = 0; i < count; ++i) {
            const CPrgElement* element = m_group.GetAt(i);
            const WCHAR* text =
                element->GetKind() == kPrgKindTextLine ? element->GetLineText() : element->GetValueText();
            if (element->GetKind() == kPrgKindStatement && text[0] == u'/' && text[1] == u'/')
                text += text[2] == u' ' ? 3 : 2;
            if (i) joined.AddChar(u'\n');
            joined.Append(text);
        }
        m_group.RemoveElements(0, count);
        if (joined.IsEmpty()) return;
        if (!IsEmptyText(package.GetLineText())) {
            joined.AddChar(u'\n');
            joined.Append(package.GetLineText());
        }
        package.SetLineText(joined.GetText());
    }

    CPrgElementGroup& m_group;
    int m_level;
    CPrgElement* m_parent;
    int m_parentKind;
    bool m_statementContext;
    const WCHAR*& m_cursor;
    const WCHAR* m_textEnd;
    LOAD_ERROR_LIST& m_errors;
    std::int64_t& m_lineCounter;
    TEXT_SCAN_MEMO& m_memo;
    LINE_SCRATCH& m_scratch;
    CDeferredStatements& m_deferred;
    CPrgElement* m_last = nullptr;     // the element most recently made in this group
    bool m_runFlagRead = false;        // an element read here, a parameter too, has a collapsed run
    bool m_lineHasNoLineFeed = false;  // the logical line being read
};

}  // namespace

bool CheckReadGroup(CPrgElementGroup& group, bool topLevel) {
    group.FixDeclarationRunFlags();
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        const CPrgElement* element = group.GetAt(i);
        if (!element->CheckPlacement(topLevel)) return false;
        const CPrgElementGroup* parameters = element->GetChildGroupIfAny(0);
        if (parameters && !parameters->CheckElements(topLevel, nullptr)) return false;
    }
    return true;
}

bool ReadTextFormLines(CPrgElementGroup& group, const WCHAR*& cursor, const WCHAR* textEnd,
                       LOAD_ERROR_LIST& errors, std::int64_t& lineCounter, CDeferredStatements& deferred) {
    TEXT_SCAN_MEMO memo(cursor, textEnd);
    LINE_SCRATCH scratch;
    return GroupLineReader(group, GetNestingLevel(group.GetParent()) + 1, cursor, textEnd, errors,
                           lineCounter, memo, scratch, deferred)
        .Run();
}
