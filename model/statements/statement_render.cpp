// Rendering a statement tree as one line of program text: the language's spacing, and parentheses only
// where the precedence of the operators asks for them.
#include "model/statements/statement_render.h"

#include "base/name_rules.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/statement_tokens.h"

namespace {

bool IsOperatorId(int id) { return id >= kLangIdFirstOperator && id <= kLangIdLastOperator; }
bool IsComparisonId(int id) { return id >= kLangIdFirstComparison && id <= kLangIdLastComparison; }

// Whether a blank goes between the buffer's last character and a token starting with first.
bool NeedsBlankBefore(std::int64_t startMark, const CMMem& buffer, WCHAR first) {
    const std::int64_t size = buffer.GetSize();
    if (size <= 1 || size == startMark) return false;
    const WCHAR last = reinterpret_cast<const WCHAR*>(buffer.GetEnd())[-1];
    if (last == u' ') return false;
    if (last == u',' || last == u'{') return true;
    if (first == u')' || first == u',' || first == u'.' || first == u']') return false;
    if (last == u'(' || last == u'.' || last == u'[') return false;
    return !(first == u'[' && last == u']');
}

void AppendText(std::int64_t startMark, CMMem& buffer, const WCHAR* text) {
    AppendTokenWithSpacing(startMark, buffer, text, WideLength(text));
}

bool OperandCountFits(int arity, std::int64_t count) {
    switch (arity) {
        case 1:
            return count == 1;
        case 2:
            return count == 2;
        case 3:
            return count > 1;
        default:
            return false;
    }
}

// Whether the element's text ends with a name or with a ")" (a call or parentheses): only after one of
// these does a "=" read back as an assignment.
bool EndsWithNameOrParenthesis(const CPrgElement* e) {
    for (;;) {
        if (e->GetMethodType() == kPrgStatementRawText) return true;
        const KEYWORD_INFO* entry = e->LookupBuiltinName();
        if (e->GetMethodType() == kPrgStatementLeaf) {
            const WCHAR first = e->GetName()[0];
            return IsIdentifierStartChar(first) &&
                   !(entry && (entry->id == kLangIdTrue || entry->id == kLangIdFalse));
        }
        const std::int64_t count = e->GetGroup0Count();
        if (!entry || !IsOperatorId(entry->id) || e->NeedsParentheses(*entry)) return true;
        if (entry->id == kLangIdIndex) return true;  // read as a call: "a[i]" ends as "...)" does
        if (count == 0) return false;
        e = e->GetGroup0ElementAt(count - 1);
    }
}

// An operand written inside parentheses of its own so that it reads back as itself: a number before
// "." (else "1.a" reads as one number), and the target of an assignment that would not end with a name
// or ")" (else "=" reads as a comparison).
bool NeedsProtectingParentheses(const CPrgElement& parent, int parentId, std::int64_t index) {
    if (index != 0) return false;
    const CPrgElement* operand = parent.GetGroup0ElementAt(0);
    if (parentId == kLangIdMember) return operand->IsNumberLeaf();
    return parentId == kLangIdAssign && !EndsWithNameOrParenthesis(operand);
}

}  // namespace

void AppendTokenWithSpacing(std::int64_t startMark, CMMem& buffer, const WCHAR* text, std::int64_t length) {
    if (!text || length <= 0) return;
    if (NeedsBlankBefore(startMark, buffer, text[0])) {
        const WCHAR blank = u' ';
        buffer.Append(&blank, 2);
    }
    buffer.Append(text, length * 2);
}

void AppendCharSpaced(std::int64_t startMark, CMMem& buffer, WCHAR c) {
    AppendTokenWithSpacing(startMark, buffer, &c, 1);
}

bool CPrgElement::NeedsParentheses(const KEYWORD_INFO& entry) const {
    const CPrgElement* parent = GetParentIfInGroup0();
    if (!parent) return false;
    const KEYWORD_INFO* parentEntry = parent->LookupBuiltinName();
    if (!parentEntry || !IsOperatorId(parentEntry->id)) return false;
    const bool isFirst = IsFirstInGroup();
    if (parentEntry->id == kLangIdIndex && !isFirst) return false;
    if (entry.precedence > parentEntry->precedence) return true;
    if (entry.precedence != parentEntry->precedence) return false;
    if (IsComparisonId(entry.id) && IsComparisonId(parentEntry->id)) return true;
    if (isFirst) return false;
    const int p = parentEntry->id;
    if (p == kLangIdDivide || p == kLangIdModulo || p == kLangIdSubtract) return true;
    // Another operator of the same left-to-right level on the right: a * (b % c) is not a * b % c.
    return entry.id != p && entry.precedence > 1 && (parentEntry->flags & KWF_RIGHT_TO_LEFT) == 0;
}

void CPrgElement::RenderStatementText(CMMem& buffer, std::int64_t startMark, const CPrgElement* target,
                                      std::int64_t* outPosition) const {
    if (this == target && outPosition) *outPosition = buffer.GetSize() / 2;
    if (m_methodType == kPrgStatementRawText) {
        AppendText(startMark, buffer, GetValueText());
        return;
    }
    if (m_methodType == kPrgStatementLeaf) {
        AppendText(startMark, buffer, GetName());
        return;
    }
    const std::int64_t count = GetGroup0Count();
    const KEYWORD_INFO* entry = LookupBuiltinName();
    const int id = entry ? entry->id : -1;
    auto operand = [&](std::int64_t i, std::int64_t mark) {
        const bool protect = NeedsProtectingParentheses(*this, id, i);
        if (protect) AppendCharSpaced(startMark, buffer, u'(');
        GetGroup0ElementAt(i)->RenderStatementText(buffer, mark, target, outPosition);
        if (protect) AppendCharSpaced(startMark, buffer, u')');
    };
    if (entry && IsOperatorId(entry->id)) {
        if (!OperandCountFits(GetOperatorOperandKind(entry->id), count)) return;
        const bool parenthesised = NeedsParentheses(*entry);
        if (parenthesised) AppendCharSpaced(startMark, buffer, u'(');
        if (entry->id == kLangIdIndex) {
            operand(0, startMark);
            for (std::int64_t i = 1; i < count; ++i) {
                AppendCharSpaced(startMark, buffer, u'[');
                operand(i, startMark);
                AppendCharSpaced(startMark, buffer, u']');
            }
        } else if (entry->id == kLangIdCast) {
            AppendCharSpaced(startMark, buffer, u'(');
            operand(0, startMark);
            AppendCharSpaced(startMark, buffer, u')');
            operand(1, buffer.GetSize());
        } else if (count == 1) {
            if (entry->id == kLangIdNegate)
                AppendCharSpaced(startMark, buffer, u'-');
            else
                AppendText(startMark, buffer, entry->name);
            operand(0, buffer.GetSize());
        } else {
            operand(0, startMark);
            for (std::int64_t i = 1; i < count; ++i) {
                AppendText(startMark, buffer, entry->name);
                operand(i, startMark);
            }
        }
        if (parenthesised) AppendCharSpaced(startMark, buffer, u')');
        return;
    }
    AppendText(startMark, buffer, GetName());
    if (count == 0) {
        // 返回 and the like stand alone as statements; as an operand they keep their "()".
        const bool isCommand = entry && entry->id >= kLangIdFirstStatement;
        const bool bare = isCommand && (entry->flags & KWF_OPTIONAL_OPERANDS) && !IsInParentGroup0();
        if (!bare && !IsEmptyText(GetName())) AppendText(startMark, buffer, u"()");
        return;
    }
    AppendCharSpaced(startMark, buffer, u'(');
    for (std::int64_t i = 0; i < count; ++i) {
        if (i > 0) AppendCharSpaced(startMark, buffer, u',');
        operand(i, startMark);
    }
    AppendCharSpaced(startMark, buffer, u')');
}
