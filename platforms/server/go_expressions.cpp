// Go expressions: operators with the parentheses Go needs, calls and their arguments, names of variables,
// members, parameters and statics, the conversions Go's typing asks for and embedded Go templates.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/bracket_group.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_vocabulary.h"
#include "platforms/server/ps_go_class_generator.h"
#include "platforms/server/server_message_table.h"

using namespace go_gen;

namespace {

// Translates expression elements into Go text that is appended to a string. TranslateExpression
// sorts an element by its kind and hands it to a GoExpressionWriter, whose methods come back for
// their operands through TranslateOperand, so the tree is walked recursively. ExpectedOperandType
// decides on the way whether an operand needs an explicit conversion, since Go does not convert
// between numeric types by itself. Spacing depends on the last character already written, so the
// pieces have to be appended from left to right.
constexpr WCHAR kOperandMarker[] = u"@<-=!p!=->";
// Stands directly behind an operand marker and is followed by one more character, the option
// itself.
constexpr WCHAR kOptionMarker[] = u"@<-=!op!=->";

bool IsBlankOrOpen(WCHAR c) { return c == u' ' || c == u'.' || c == u'(' || c == u'['; }

// Writes "(" with the blank rule of places that open a group themselves.
void OpenGroup(CWString& out) {
    if (!out.IsEmpty() && !IsBlankOrOpen(out.GetText()[out.GetLength() - 1])) out.AddChar(u' ');
    out.AddChar(u'(');
}

// Writes ")" or "," with their blank rule.
void AppendCloser(CWString& out, WCHAR c) {
    // Keeps a closer apart from a trailing comma or brace: "f(a," followed by ")" becomes "f(a,
    // )".
    if (out.EndsWithChar(u',') || out.EndsWithChar(u'{')) out.AddChar(u' ');
    out.AddChar(c);
}

// The operand count fits the keyword's parameter list.
bool FitsKeywordOperands(int keyword, std::int64_t count) {
    const KEYWORD_INFO& info = KeywordInfoTable[keyword];
    // Keywords 23 to 41 have looser rules: fewer than two listed parameters mean exactly one
    // operand, and a repeatable last parameter allows two or more. Other counts must match the
    // table exactly. The keyword must be a valid index into the table.
    if (keyword >= 23 && keyword <= 41) {
        if (info.operandCount < 2) return count == 1;
        if (info.operands[info.operandCount - 1].flags & KWOF_REPEATABLE) return count >= 2;
    }
    return count == info.operandCount;
}

// The text is one parenthesised group from its first to its last character.
bool IsOneGroup(const WCHAR* text, std::int64_t length) {
    if (length < 2 || text[0] != u'(' || text[length - 1] != u')') return false;
    int depth = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        if (text[i] == u'(') ++depth;
        // The first return to depth 0 must be at the last character. In "(a)+(b)" it comes at
        // index 2 of 6, so the text is not one group although it begins and ends with parentheses.
        if (text[i] == u')' && --depth == 0) return i == length - 1;
    }
    return false;
}

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p == u' ' || *p == u'\t') ++p;
    return p;
}

// Whether every quote of that kind before position is closed (by the rule of finding outside quotes).
bool QuotesClosedBefore(const WCHAR* text, const WCHAR* position, WCHAR quote) {
    WCHAR inside = 0;
    for (const WCHAR* p = text; p < position; ++p) {
        if (inside) {
            // A backslash escapes the next character except in a raw string between backquotes,
            // where it is plain text.
            if (inside != u'`' && *p == u'\\') {
                ++p;
            } else if (*p == inside) {
                inside = 0;
            }
        } else if (*p == u'"' || *p == u'\'' || *p == u'`') {
            inside = *p;
        }
    }
    // An open quote of another kind does not count as open here.
    return inside != quote;
}

const CDataTypeRef& Wider(const CDataTypeRef& a, const CDataTypeRef& b) {
    // A higher basic type id counts as wider and a class type ranks as 3. On a tie a is returned;
    // the result refers to one of the arguments, so both must outlive it.
    auto rank = [](const CDataTypeRef& t) { return t.basicTypeId >= 0 ? t.basicTypeId : 3; };
    return rank(b) > rank(a) ? b : a;
}

}  // namespace

// Tells whether the text can stand beside an operator without parentheses. "a.b(c)[0]", "*p" and a
// single literal pass; "a + b", "-x", "*p.x" and empty text do not.
bool IsSimpleGoExpression(const WCHAR* text) {
    const WCHAR* p = SkipBlanks(text);
    if (!*p) return false;
    if ((*p >= u'0' && *p <= u'9') || *p == u'"' || *p == u'\'') {
        if (*p != u'"' && *p != u'\'') {
            while (IsIdentifierChar(*p) || *p == u'.') ++p;
            return !*SkipBlanks(p);
        }
        const WCHAR quote = *p;
        // Steps over escaped characters so that an escaped quote does not end the literal. Text
        // after the closing quote, as in "a" + "b", makes the expression compound.
        for (++p; *p && *p != quote; ++p)
            if (*p == u'\\' && p[1]) ++p;
        return *p && !*SkipBlanks(p + 1);
    }
    if (*p == u'`') {
        const WCHAR* close = p + 1;
        while (*close && *close != u'`') ++close;
        return *close && !*SkipBlanks(close + 1);
    }
    if (*p == u'*') {
        ++p;
        if (!IsIdentifierChar(*p)) return false;
        while (IsIdentifierChar(*p)) ++p;
        return !*SkipBlanks(p);
    }
    // Set while a name or group must follow, at the start and after a dot, so a leading or
    // trailing dot is rejected.
    bool expectItem = true;
    while (*p) {
        if (IsIdentifierChar(*p)) {
            while (IsIdentifierChar(*p)) ++p;
            expectItem = false;
        } else if (*p == u'(' || *p == u'[' || *p == u'{') {
            // A bracketed group is skipped as a whole, whatever operators it contains; a null
            // result makes the text not simple.
            p = SkipBracketedGroup(p, u'`');
            if (!p) return false;
            expectItem = false;
        } else if (*p == u'.' && !expectItem) {
            ++p;
            expectItem = true;
        } else {
            return false;
        }
    }
    return !expectItem;
}

// Tokens are a few units: counted here and copied in one append, without a call to count them again.
void AppendGoToken(CWString& out, const WCHAR* token) {
    if (!token || !*token) return;
    std::int64_t length = 1;
    while (token[length]) ++length;
    if (!out.IsEmpty()) {
        const WCHAR last = out.GetText()[out.GetLength() - 1];
        const WCHAR first = token[0];
        bool blank;
        // Chooses the blank from the two characters that meet: "a" and "=" give "a =", "f(" and
        // "x" give "f(x", "]" and "[" give "][". The test for a comma or an opening brace comes
        // before the closing characters, so a closer after a comma still gets its blank.
        if (IsBlankOrOpen(last) || first == u' ')
            blank = false;
        else if (last == u',' || last == u'{')
            blank = true;
        else
            blank = !(first == u'.' || first == u',' || first == u')' || first == u']' ||
                      (first == u'[' && last == u']'));
        if (blank) out.AddChar(u' ');
    }
    out.AppendN(token, length);
}

namespace {

// The basic type the keyword table names for an operand of the keyword, or -1: read once per row and
// operand, since every operand of every statement asks.
int TableOperandBasicType(int keyword, std::int64_t index) {
    // Filled on the first call and kept. A missing type name or one beyond the last basic type is
    // stored as -1, which keeps the positions in the row equal to the operand indexes.
    static const std::vector<std::vector<int>> types = [] {
        std::vector<std::vector<int>> rows(kLangTableSize);
        for (int k = 0; k < kLangTableSize; ++k)
            for (std::int64_t i = 0; i < KeywordInfoTable[k].operandCount; ++i) {
                const WCHAR* typeName = KeywordInfoTable[k].operands[i].typeName;
                const KEYWORD_INFO* named =
                    typeName && *typeName ? LookupLangTableEntryByName(typeName, nullptr) : nullptr;
                rows[k].push_back(named && named->id <= kLangIdLastBasicType ? named->id : -1);
            }
        return rows;
    }();
    const std::vector<int>& row = types[keyword];
    // Operands past the listed parameters, as with a repeatable last one, have no type of their
    // own here.
    return index >= 0 && index < static_cast<std::int64_t>(row.size()) ? row[index] : -1;
}

// The basic type of an id from 0 to kLangIdLastBasicType as a type of its own, which lives for the run.
const CDataTypeRef& BasicType(int id) {
    static const std::array<CDataTypeRef, kLangIdLastBasicType + 1> types = [] {
        std::array<CDataTypeRef, kLangIdLastBasicType + 1> all{};
        for (int i = 0; i <= kLangIdLastBasicType; ++i) all[i].basicTypeId = i;
        return all;
    }();
    return types[id];
}

// The type an operand must have in Go when it is not an array: one of the tree's own types, or a basic
// type the keyword table names; null for none. Every operand asks, so no type is copied.
const CDataTypeRef* ExpectedOperandType(const CPrgElement* element) {
    const CDataTypeRef* type = nullptr;
    const CPrgElement* parent = OperandParent(element);
    if (!parent || IsTypeReference(element) || IsNullKeyword(element)) return nullptr;
    const CPrgElementCompilingData* data = Data(element);
    const int keyword = Keyword(parent);
    if (data && data->boundParameter) {
        type = &TypeOf(data->boundParameter);
        // Type ids in this range name no concrete Go type to convert to.
        if (type->basicTypeId >= kLangIdFirstTemplateType && type->basicTypeId <= 17) return nullptr;
    } else if (keyword == 26 || keyword == 41) {
        // The second operand has to take the type of the first, which itself expects nothing.
        if (OperandIndex(element) == 1) type = &TypeOf(Operand(parent, 0));
    } else if ((keyword >= 27 && keyword <= 31) || (keyword >= 51 && keyword <= 53)) {
        const CPrgElementGroup& operands = *parent->GetChildGroupIfAny(0);  // holds the element
        // One operand that is not plainly numeric switches the conversion off for all of them;
        // otherwise each is brought to the result type of the operation.
        for (std::int64_t i = 0, count = operands.GetCount(); i < count; ++i)
            if (!IsPlainNumeric(TypeOf(operands.GetAt(i)))) return nullptr;
        type = &TypeOf(parent);
    } else if ((keyword >= 32 && keyword <= 35) || keyword == 37 || keyword == 38) {
        // Go compares two numbers only when their types are equal, so the narrower side is
        // converted. With basic types 1 and 3 the expected type is 3 and the second operand stays
        // as it is.
        if (OperandCount(parent) != 2) return nullptr;
        const CDataTypeRef& a = TypeOf(Operand(parent, 0));
        const CDataTypeRef& b = TypeOf(Operand(parent, 1));
        if (IsPlainNumeric(a) && IsPlainNumeric(b)) type = &Wider(a, b);
    } else if (keyword == 48) {
        // The value must have the type of the method that contains it.
        if (const CPrgElement* method = element->GetOwnerMethod(false)) type = &TypeOf(method);
    } else if (keyword >= 0 && keyword < kLangTableSize) {
        const int basic = TableOperandBasicType(keyword, OperandIndex(element));
        if (basic >= 0) type = &BasicType(basic);
    }
    // Array types and the empty type ask for no conversion.
    return type && !type->IsNone() && type->dimensionCount == 0 ? type : nullptr;
}

}  // namespace

// When a type is expected, noPointer is not passed on, because ConvertOperand translates with it
// set to true.
void CPSGoClassGenerator::TranslateOperand(CPrgElement* element, CWString& out, bool wrap, bool noPointer) {
    if (const CDataTypeRef* expected = ExpectedOperandType(element))
        ConvertOperand(element, out, wrap, *expected);
    else
        TranslateExpression(element, out, wrap, noPointer);
}

// Writes the operand as T(operand) when its own type differs from the expected one. Null, untyped
// operands, arrays, equal types and expected classes of creation kind 5 are translated without a
// conversion.
void CPSGoClassGenerator::ConvertOperand(CPrgElement* element, CWString& out, bool wrap,
                                         const CDataTypeRef& expected) {
    const CDataTypeRef& own = TypeOf(element);
    if (IsNullKeyword(element) || own.IsNone() || own.dimensionCount > 0 ||
        (own.basicTypeId == expected.basicTypeId && own.classElement == expected.classElement) ||
        (expected.classElement && ObjectCreationKind(expected.classElement) == 5)) {
        return TranslateExpression(element, out, wrap, true);
    }
    const bool basicBoth = own.basicTypeId >= 0 && own.basicTypeId <= 7 && expected.basicTypeId >= 0 &&
                           expected.basicTypeId <= 7;
    // A literal between two basic types up to 7 is written by itself, checked against its own
    // type, instead of inside a conversion call.
    if (IsConstantLiteral(element) && basicBoth) {
        CWString scratch;
        AppendGoToken(out, CheckedLiteralText(element->GetName(), own.basicTypeId, element, scratch));
        return;
    }
    CWString operand;
    // Translated without outer parentheses, since the conversion supplies its own.
    TranslateExpression(element, operand, false, true);
    if (operand.IsEmpty()) return;
    CWString target;
    if (expected.classElement) {
        const int kind = ObjectCreationKind(expected.classElement);
        // Objects of kinds 2 and 3 go through the runtime helper quarr.CnvObj; other classes are
        // converted with their type name as numbers are.
        if (kind == 2 || kind == 3) {
            CWString name;
            target.Format(u"quarr.CnvObj[%s]", ClassTypeName(false, expected.classElement, true, name));
        } else {
            TypeNameOf(-1, expected.classElement, false, target);
        }
    } else {
        TypeNameOf(expected.basicTypeId, nullptr, false, target);
    }
    AppendGoToken(out, target.GetText());
    // Reuses parentheses that already enclose the whole operand: "(a + b)" becomes T(a + b) and
    // not T((a + b)).
    if (IsOneGroup(operand.GetText(), operand.GetLength())) {
        out.AppendBuffer(operand);
    } else {
        out.AddChar(u'(');
        out.AppendBuffer(operand);
        out.AddChar(u')');
    }
}

void CPSGoClassGenerator::AppendArguments(CPrgElement* element, CWString& out) {
    const GoVocabularyEntry* entry = FindGoVocabulary(Keyword(element));
    // A method call has no vocabulary entry and so gets parentheses; keywords flagged for bare
    // operands are followed by a blank instead.
    const bool bracketed = !entry || !(entry->flags & kGoVocabBareOperands);
    if (bracketed)
        OpenGroup(out);
    else
        out.AddChar(u' ');
    for (std::int64_t i = 0, count = OperandCount(element); i < count; ++i) {
        CPrgElement* operand = Operand(element, i);
        if (i > 0) AppendCloser(out, u',');
        const CPrgElementCompilingData* data = Data(operand);
        const CPrgElement* bound = data ? data->boundParameter : nullptr;
        // A reference parameter receives a pointer, so a variable is passed by its address, while
        // a reference parameter passed on is a pointer already. Both ways skip TranslateOperand,
        // since Go cannot take the address of a conversion result.
        if (!IsPointerParameter(bound)) {
            TranslateOperand(operand, out, false, true);
        } else if (IsPointerParameter(Resolved(operand))) {
            TranslateExpression(operand, out, false, true);  // already a pointer
        } else {
            AppendGoToken(out, u"&");
            TranslateExpression(operand, out, true, true);
        }
    }
    if (bracketed) AppendCloser(out, u')');
}

// Appends the source unchanged when the element has no owner class or the source already is of
// that class. An array source is treated as having no class and is converted.
void CPSGoClassGenerator::WrapObjectConversion(CWString& out, const WCHAR* source, const CPrgElement* element,
                                               const CDataTypeRef& sourceType) {
    CPrgElement* target = element->GetOwnerClass();
    const CPrgElement* sourceClass = sourceType.dimensionCount > 0 ? nullptr : sourceType.classElement;
    if (!target || target == sourceClass) return out.Append(source);
    CWString name;
    out.AppendFormat(u"quarr.CnvObj[%s](%s)", ClassTypeName(false, target, true, name), source);
}

// The parts of TranslateExpression, by the kind of element.
class GoExpressionWriter {
public:
    // Holds references to the generator and to out, so a writer must not outlive the call that
    // created it.
    GoExpressionWriter(CPSGoClassGenerator& generator, CPrgElement* element, CWString& out, bool wrap,
                       bool noPointer)
        : g(generator), e(element), out(out), wrap(wrap), noPointer(noPointer) {}

    void Operator(int keyword);
    void Call(CPrgElement* method);
    void Name();
    void Template(const WCHAR* text, const CPrgElement* method);

private:
    void Binary(int keyword, const WCHAR* text);
    void MemberAccess();
    void Assignment();
    void LocalMemberUse(CWString& access, const CPrgElement* member, bool indexed);
    bool TargetOfAssignment(const CPrgElement* element) const;
    // An indexing of a local class's object-array member whose element is used as a reference: not the
    // target of an assignment, nor the object of a further member access.
    bool IsIndexedLocalObject() const;

    CPSGoClassGenerator& g;
    CPrgElement* e;
    CWString& out;
    // Read by Template alone; operators decide on parentheses by precedence.
    bool wrap;
    // Read by Name alone, when it writes a type.
    bool noPointer;
};

// Looks at the direct parent only: in an assignment to a.b the whole member access is the target,
// not the name b inside it.
bool GoExpressionWriter::TargetOfAssignment(const CPrgElement* element) const {
    const CPrgElement* parent = OperandParent(element);
    return parent && Keyword(parent) == 41 && OperandIndex(element) == 0;
}

bool GoExpressionWriter::IsIndexedLocalObject() const {
    const CPrgElement* array = Operand(e, 0);
    // The array can be a plain name or a member access, whose last operand then is the member.
    const CPrgElement* member =
        Keyword(array) == 23 ? Resolved(Operand(array, OperandCount(array) - 1)) : Resolved(array);
    const CDataTypeRef type = TypeOf(member);
    if (!IsLocalClassMember(member) || TargetOfAssignment(e) || !type.classElement ||
        CPSGoClassGenerator::ObjectCreationKind(type.classElement) > 3)
        return false;
    const CPrgElement* parent = OperandParent(e);
    return !(parent && Keyword(parent) == 23 && OperandIndex(e) < OperandCount(parent) - 1);
}

void GoExpressionWriter::Operator(int keyword) {
    const GoVocabularyEntry& entry = GoVocabularyTable[keyword];
    const CPrgElement* parent = OperandParent(e);
    bool parens = false;
    if (parent && PrecedenceOf(parent) > 0) {
        const int own = entry.precedence;
        const int outer = PrecedenceOf(parent);
        const std::int64_t index = OperandIndex(e);
        const int parentKeyword = Keyword(parent);
        // A larger precedence number binds more loosely: an operator of 5 below one of 4 needs
        // parentheses. At equal precedence Go groups from the left, so a later operand under
        // keywords 28, 29 or 31 keeps its parentheses too. Index operands of keyword 24 already
        // stand in brackets.
        parens = (parentKeyword != 24 || index == 0) &&
                 (own > outer || (own == outer && index != 0 &&
                                  (parentKeyword == 28 || parentKeyword == 29 || parentKeyword == 31)));
    }
    if (parens) OpenGroup(out);
    const std::int64_t count = OperandCount(e);
    switch (keyword) {
        case 24: {
            // An element of a local class's object array is held by value: it is used by its address.
            const bool address = IsIndexedLocalObject();
            CWString indexing;
            // The indexing is collected apart because the address operator has to stand before the
            // whole of it.
            CWString& text = address ? indexing : out;
            g.TranslateOperand(Operand(e, 0), text, true, true);
            for (std::int64_t i = 1; i < count; ++i) {
                const WCHAR last = text.IsEmpty() ? u' ' : text.GetText()[text.GetLength() - 1];
                // A blank goes before the first bracket but not between two, as in "a [i][j]".
                if (last != u' ' && last != u'(' && last != u'.' && last != u'[' && last != u']')
                    text.AddChar(u' ');
                text.AddChar(u'[');
                g.TranslateOperand(Operand(e, i), text, false, true);
                text.AddChar(u']');
            }
            if (address) {
                CWString taken;
                AppendGoToken(out, taken.Format(u"&%s", indexing.GetText()).GetText());
            }
            break;
        }
        case 26:
            // The first operand is not written here: it only gives the type to which
            // ExpectedOperandType has the second one converted.
            if (IsNullKeyword(Operand(e, 1)))
                AppendGoToken(out, u"nil");
            else
                g.TranslateOperand(Operand(e, 1), out, true, true);
            break;
        case 36:
            // The operands change places, as the type is the type argument and the tested value
            // the call argument: quarr.IsInstanceOf[T](x).
            AppendGoToken(out, u"quarr.IsInstanceOf[");
            g.TranslateExpression(Operand(e, 1), out, false, true);
            out.Append(u"](");
            g.TranslateOperand(Operand(e, 0), out, false, true);
            out.AddChar(u')');
            break;
        case 37:
        case 38: {
            const CDataTypeRef left = TypeOf(Operand(e, 0));
            // Objects of creation kind 2 are compared by the runtime helper. Comparisons with null
            // stay ordinary operators, and inequality is expressed by appending "== false" to the
            // helper's call.
            if (!IsNullKeyword(Operand(e, 0)) && !IsNullKeyword(Operand(e, 1)) && left.dimensionCount == 0 &&
                left.classElement && CPSGoClassGenerator::ObjectCreationKind(left.classElement) == 2) {
                AppendGoToken(out, u"quarr.IsObjectEqual(");
                g.TranslateOperand(Operand(e, 0), out, false, true);
                AppendCloser(out, u',');
                g.TranslateOperand(Operand(e, 1), out, false, true);
                out.Append(keyword == 37 ? u")" : u") == false");
            } else {
                Binary(keyword, entry.text);
            }
            break;
        }
        case 41:
            Assignment();
            break;
        case 23:
            MemberAccess();
            break;
        case 25:
            AppendGoToken(out, u"-");
            g.TranslateOperand(Operand(e, 0), out, true, true);
            break;
        case 49:
        case 50:
            AppendGoToken(out, entry.text);
            g.TranslateOperand(Operand(e, 0), out, true, true);
            break;
        default:
            Binary(keyword, entry.text);
            break;
    }
    if (parens) AppendCloser(out, u')');
}

void GoExpressionWriter::Binary(int keyword, const WCHAR* text) {
    for (std::int64_t i = 0, count = OperandCount(e); i < count; ++i) {
        const std::int64_t before = out.GetLength();
        g.TranslateOperand(Operand(e, i), out, true, true);
        // The operator follows only an operand that produced text, so an empty one leaves no stray
        // operator behind it.
        if (i + 1 < count && out.GetLength() > before) AppendGoToken(out, text);
    }
}

void GoExpressionWriter::Assignment() {
    CPrgElement* target = Operand(e, 0);
    g.TranslateOperand(target, out, true, true);
    const CPrgElement* member =
        Keyword(target) == 23 ? Resolved(Operand(target, OperandCount(target) - 1)) : Resolved(target);
    const CDataTypeRef memberType = TypeOf(member);
    if (IsLocalClassMember(member) && memberType.dimensionCount == 0 && memberType.classElement &&
        CPSGoClassGenerator::ObjectCreationKind(memberType.classElement) <= 3) {
        // The pointed-to struct is copied into the member held by value.
        CWString value;
        // Collected separately, because its first characters decide how the value is copied.
        g.TranslateOperand(Operand(e, 1), value, false, true);
        const WCHAR* text = value.GetText();
        // Taking an address and following it again cancel out, so "&pobjThis.item" is assigned as
        // pobjThis.item. A pointer p is written as "*p", and a compound expression is put in
        // parentheses first so that the star applies to its whole result.
        if (text[0] == u'&')
            out.AppendFormat(u" =%s", text + 1);
        else if (!IsSimpleGoExpression(text))
            out.AppendFormat(u" = *(%s)", text);
        else
            out.AppendFormat(u" = *%s", text);
        return;
    }
    AppendGoToken(out, u"=");
    g.TranslateOperand(Operand(e, 1), out, true, true);
}

void GoExpressionWriter::MemberAccess() {
    // Built in a buffer of its own, since LocalMemberUse may have to put something before the
    // complete path.
    CWString access;
    const std::int64_t count = OperandCount(e);
    for (std::int64_t i = 0; i < count; ++i) {
        CWString part;
        g.TranslateOperand(Operand(e, i), part, true, true);
        // A class of the own package gives no text in Name; skipping it here also drops the dot,
        // leaving the bare member name.
        if (part.IsEmpty()) continue;
        if (!access.IsEmpty()) access.AddChar(u'.');
        access.AppendBuffer(part);
    }
    const CPrgElement* member = Resolved(Operand(e, count - 1));
    const CPrgElement* parent = OperandParent(e);
    const bool indexed = parent && Keyword(parent) == 24 && OperandIndex(e) == 0;
    // An assignment needs the member itself on its left side, so the target is not turned into an
    // address or a slice.
    if (IsLocalClassMember(member) && !TargetOfAssignment(e)) LocalMemberUse(access, member, indexed);
    AppendGoToken(out, access.GetText());
}

// A member of a local class is held by value: a reference to it takes its address or slices it.
void GoExpressionWriter::LocalMemberUse(CWString& access, const CPrgElement* member, bool indexed) {
    const CDataTypeRef type = TypeOf(member);
    const bool objects = type.classElement && CPSGoClassGenerator::ObjectCreationKind(type.classElement) <= 3;
    CWString result;
    // A single object becomes a pointer to the member, while a single basic value is used as it
    // is.
    if (type.dimensionCount == 0) {
        if (!objects) return;
        result.Format(u"&%s", access.GetText());
    } else if (indexed) {
        return;
    } else if (objects) {
        // Go copies an array when it is assigned or passed, whereas a slice refers to the member's
        // own elements. Object arrays go on to the helper as a slice.
        result.Format(u"quarr.ObjAry2RefAry(%s[:])", access.GetText());
    } else {
        result.Format(u"%s[:]", access.GetText());
    }
    access = std::move(result);
}

void GoExpressionWriter::Call(CPrgElement* method) {
    // True on the right side of a member access, where the object has already been written.
    const bool selected = IsInMemberAccess(e) && OperandIndex(e) > 0;
    CWString call;
    if (!selected && !method->IsStatic()) call.Append(u"pobjThis.");
    const CPrgElement* access = OperandParent(e);
    // A call through the parent object names the parent's method directly. The dispatch below
    // would start from QuarrGetThis again instead.
    const bool throughParent = selected && OperandIndex(e) == 1 && Keyword(Operand(access, 0)) == 19;
    CWString name;
    if ((Flags(method) & PECD_VIRTUAL) && !throughParent) {
        CWString signature;
        g.MethodSignature(method, signature);
        // A virtual method is looked up on the object that QuarrGetThis returns, by asserting an
        // interface with just this method's signature.
        call.AppendFormat(u"QuarrGetThis().(interface{ %s }).%s", signature.GetText(), GoOutName(method));
    } else {
        // A static method without a class before it needs its full static name; behind a dot the
        // output name is enough.
        call.Append(method->IsStatic() && !selected ? g.StaticMemberName(method, name) : GoOutName(method));
    }
    AppendGoToken(out, call.GetText());
    g.AppendArguments(e, out);
}

void GoExpressionWriter::Name() {
    const CPrgElementCompilingData* data = Data(e);
    const CPrgElement* access = OperandParent(e);
    const bool inAccess = access && Keyword(access) == 23 && OperandCount(access) >= 2;
    const std::int64_t index = inAccess ? OperandIndex(e) : -1;
    const bool isObject = inAccess && index == 0;
    const bool selected = inAccess && index > 0;
    const int keyword = Keyword(e);
    CWString text;
    if (IsTypeReference(e)) {
        CDataTypeRef type = TypeOf(e);
        CPrgElement* cls = type.classElement;
        if (isObject && cls) {
            const WCHAR* alias = Data(cls) ? Data(cls)->GetAltOutName() : kEmptyText;
            const CPrgElement* member = Resolved(Operand(access, 1));
            // For a member marked as belonging to the alias, the part of the class alias before
            // the first dot is the qualifier: "pkg.Type" gives "pkg".
            const bool packageLevel = member && Data(member) && (Data(member)->flags2 & PECD2_ALIAS_MEMBER);
            if (*alias && packageLevel) {
                const WCHAR* dot = alias;
                while (*dot && *dot != u'.') ++dot;
                text.AssignN(alias, dot - alias);
            } else if (!g.IsOwnPackage(cls)) {
                text.Assign(GoOutName(cls->GetDocPackageElement()));
            }
        } else {
            g.TypeText(!noPointer, type, !inAccess, false, text);
        }
    } else if (keyword == 18 || keyword == 20 || keyword == 21 || keyword == 22) {
        return AppendGoToken(out, GoVocabularyTable[keyword].text);
    } else if (keyword == 19) {
        // The parent object is a field of the current one. Without such a field the use is
        // reported and nothing is written.
        if (g.m_baseFieldName.empty())
            g.Report(e, kPsMsgNoParentObject, g.m_class ? g.m_class->GetName() : kEmptyText);
        else
            text.Format(u"pobjThis.%s", g.m_baseFieldName.c_str());
    } else if (CPrgElement* referenced = Resolved(e)) {
        CWString name;
        const WCHAR* own = g.StaticMemberName(referenced, name);
        const bool dynamicMember = referenced->GetOwnerClass() && !referenced->IsStatic() &&
                                   ((referenced->GetKind() == kPrgKindVariable &&
                                     referenced->GetMemberCategory() == kPrgCatMemberVariable) ||
                                    referenced->GetKind() == kPrgKindMethod);
        const bool localMemberUse = !inAccess && IsLocalClassMember(referenced) && !TargetOfAssignment(e);
        const CPrgElement* bound = data ? data->boundParameter : nullptr;
        // A reference parameter is a pointer in Go and is followed to reach its value, except
        // where it is handed to another reference parameter that wants the pointer.
        const bool dereferenced = IsPointerParameter(referenced) && !IsPointerParameter(bound);
        if (!localMemberUse && !dereferenced) {
            // Most names: the output name as it is, after "pobjThis." for a member of the object.
            if (!(dynamicMember && !selected)) return AppendGoToken(out, own);
            AppendGoToken(out, u"pobjThis.");
            return out.Append(own);
        }
        if (dynamicMember && !selected)
            text.Format(u"pobjThis.%s", own);
        else
            text.Assign(own);
        if (localMemberUse) {
            const CPrgElement* parent = OperandParent(e);
            const bool indexed = parent && Keyword(parent) == 24 && OperandIndex(e) == 0;
            LocalMemberUse(text, referenced, indexed);
        }
        if (dereferenced) {
            const int parentKeyword = access ? Keyword(access) : -1;
            CWString deref;
            // Selection and indexing bind tighter than the star in Go, so "*p[i]" would index the
            // pointer; "(*p)" is needed there.
            deref.Format(parentKeyword == 23 || parentKeyword == 24 ? u"(*%s)" : u"*%s", text.GetText());
            text = std::move(deref);
        }
    } else if (IsConstantLiteral(e) && TypeOf(e).dimensionCount == 0) {
        const int basic = TypeOf(e).basicTypeId;
        // A literal without a basic type is copied as written, the others pass the check for their
        // type.
        if (basic < 0) return AppendGoToken(out, e->GetName());
        return AppendGoToken(out, g.CheckedLiteralText(e->GetName(), basic, e, text));
    } else {
        return AppendGoToken(out, e->GetName());
    }
    AppendGoToken(out, text.GetText());
}

void GoExpressionWriter::Template(const WCHAR* text, const CPrgElement* method) {
    if (g.m_state.imports) g.m_state.imports->AddElementImports(method);
    CWString result;
    const std::size_t markerLength = std::char_traits<char16_t>::length(kOperandMarker);
    const std::size_t optionLength = std::char_traits<char16_t>::length(kOptionMarker);
    // Markers take the operands in order. A marker beyond the last operand is removed without a
    // replacement.
    std::int64_t operandIndex = 0;
    const WCHAR* p = text;
    for (std::size_t found;
         (found = std::u16string_view(p).find(kOperandMarker)) != std::u16string_view::npos;) {
        const WCHAR* marker = p + found;
        result.AppendN(p, marker - p);
        const WCHAR* after = marker + markerLength;
        bool noPointerOperand = false;
        if (std::u16string_view(after).substr(0, optionLength) == kOptionMarker && after[optionLength]) {
            // The option n asks for a type without its pointer form; it has no effect when the
            // operand is converted.
            noPointerOperand = after[optionLength] == u'n';
            after += optionLength + 1;
        }
        if (operandIndex < OperandCount(e)) {
            CPrgElement* operand = Operand(e, operandIndex);
            CWString value;
            if (const CDataTypeRef* expected = ExpectedOperandType(operand))
                g.ConvertOperand(operand, value, false, *expected);
            else
                g.TranslateExpression(operand, value, false, noPointerOperand);
            const WCHAR* next = SkipBlanks(after);
            std::int64_t back = result.GetLength();
            const WCHAR* units = result.GetText();
            while (back > 0 && (units[back - 1] == u' ' || units[back - 1] == u'\t')) --back;
            const WCHAR before = back > 0 ? units[back - 1] : 0;
            // The operand fills a pair of brackets by itself, so they do the work of parentheses:
            // "a + b" in "len(marker)" gives "len(a + b)", while "marker * 2" gives "(a + b) * 2".
            const bool alone = (before == u'(' && *next == u')') || (before == u'[' && *next == u']') ||
                               (before == u'{' && *next == u'}');
            // The marker stands inside a string of the template, where added parentheses would
            // become part of the string. The quote before it must be an opening one, hence the
            // check that earlier quotes are closed.
            const bool quoted = (before == u'"' || before == u'\'' || before == u'`') && *after == before &&
                                QuotesClosedBefore(units, units + back - 1, before);
            const bool bare = IsConstantLiteral(operand) || IsSimpleGoExpression(value.GetText()) ||
                              *next == u';' || alone || quoted;
            if (bare) {
                result.AppendBuffer(value);
            } else {
                result.AppendFormat(u"(%s)", value.GetText());
            }
        }
        ++operandIndex;
        p = after;
    }
    result.Append(p);
    const bool statement = !IsOperand(e);
    // Go does not accept every expression as a statement, so a result that is not used is assigned
    // to the blank name.
    if (statement && method && !TypeOf(method).IsNone()) {
        CWString discarded;
        discarded.Format(u"_ = %s", result.GetText());
        result = std::move(discarded);
    }
    // Protects an expanded template inside a larger expression, as its operators are unknown to
    // the precedence rule in Operator.
    if (!statement && wrap && !IsSimpleGoExpression(result.GetText())) {
        CWString wrapped;
        wrapped.Format(u"(%s)", result.GetText());
        result = std::move(wrapped);
    }
    AppendGoToken(out, result.GetText());
}

// The order of the tests matters: raw text and expanded calls are taken as text before their
// keyword or method is considered, and what fits no other case is written as a name.
void CPSGoClassGenerator::TranslateExpression(CPrgElement* element, CWString& out, bool wrap,
                                              bool noPointer) {
    GoExpressionWriter writer(*this, element, out, wrap, noPointer);
    const CPrgElementCompilingData* data = Data(element);
    const int keyword = Keyword(element);
    CPrgElement* referenced = Resolved(element);
    if (element->GetMethodType() == kPrgStatementRawText) {
        const WCHAR* raw = element->GetValueText();
        AppendGoToken(out, *raw ? raw : element->GetName());
    } else if (data && (data->flags & PECD_EMBEDDED_CALL)) {
        // The front end leaves an embedded method's expanded code as the call's text and the method
        // in the second related element.
        writer.Template(element->GetName(), data->Declaration().relatedElement2
                                                ? data->Declaration().relatedElement2
                                                : referenced);
    } else if (keyword >= 0 && keyword < kGoVocabularySize && GoVocabularyTable[keyword].precedence >= 0 &&
               !(keyword >= 18 && keyword <= 22)) {
        // Operator reads operands by fixed index, so it runs only when their count fits; otherwise
        // nothing is written.
        if (FitsKeywordOperands(keyword, OperandCount(element))) writer.Operator(keyword);
    } else if (keyword >= 42 && keyword <= 60) {
        // Reached by the keywords from 42 to 60 that the operator case above did not take.
        WriteKeywordStatement(element, keyword, out);
    } else if (keyword < 0 && referenced && referenced->GetKind() == kPrgKindMethod &&
               !IsTypeReference(element)) {
        writer.Call(referenced);
    } else {
        writer.Name();
    }
}
