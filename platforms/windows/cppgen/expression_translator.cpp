// Expression translation: a statement's tree of nodes into one C++ text. Operators get the parentheses
// C++ precedence needs, templates of class-library definitions get their operands adapted to what the
// definition takes, leaves become names and literals, and null objects take the form of their type.
#include <string>
#include <string_view>

#include "base/bracket_group.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_code_text.h"
#include "platforms/windows/cppgen/cpp_keyword_table.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/win_name_tables.h"

using namespace gen_facts;

namespace {

// Turns one statement tree into C++ text by recursion. TranslateExpression picks the form of a
// node and hands embedded templates, operators and leaves to a CppExpressionWriter, whose methods
// call back into TranslateExpression for their operands; both append to the caller's text. Two
// settings travel down with each call: whether a node may wrap itself in parentheses, and whether
// its result is used as an object whose member or address is taken. Leaves also look up at their
// parent's flags and bound parameter, because the same null or literal is written differently
// depending on what receives it.
constexpr WCHAR kOperandMarker[] = u"@<-=!p!=->";
// May directly follow an operand marker in a template, and is then skipped together with the one
// character after it.
constexpr WCHAR kOptionMarker[] = u"@<-=!op!=->";
// These ids are compared by order as well as by value: up to kBasicDouble, Literal takes a lower
// target id as calling for a conversion of the literal.
constexpr int kBasicFloat = 6;
constexpr int kBasicDouble = 7;
constexpr int kBasicBool = 8;
constexpr int kBasicText = 9;
constexpr int kKeywordMember = 23;
constexpr int kKeywordSubscript = 24;
constexpr int kKeywordNull = 22;

bool IsPlainText(const CDataTypeRef& type) { return type.dimensionCount == 0 && type.basicTypeId == kBasicText; }
bool IsNullNode(const CPrgElement* node) { return Keyword(node) == kKeywordNull; }

// The pass kind of a plain class type, 0 for anything else.
int ClassKindOf(const CDataTypeRef& type) {
    // 0 lies outside CppPassKind, so arrays and basic types fail every comparison with a pass
    // kind.
    return type.dimensionCount == 0 && type.classElement ? GetClassPassKind(type.classElement) : 0;
}

int Precedence(const CPrgElement* node) { return CppKeyword(Keyword(node)).precedence; }

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p == u' ' || *p == u'\t') ++p;
    return p;
}

// The last character of the text before trailing blanks, 0 for none.
WCHAR LastNonBlank(const CWString& text) {
    for (std::int64_t i = text.GetLength(); i > 0; --i)
        if (text.GetText()[i - 1] != u' ' && text.GetText()[i - 1] != u'\t') return text.GetText()[i - 1];
    return 0;
}

// Whether the quote character that the text so far ends with opens a quoted run.
bool OpensQuotedRun(const CWString& text, WCHAR quote) {
    // Replays the quotes from the start, because the last character alone does not tell an opening
    // quote from a closing one. After f (" no run is open, so the last quote opens one and the
    // result is true; after f ("a" the run opened before a is still open, so the last quote closes
    // it and the result is false. The text must not be empty, which the EndsWithChar test in
    // ClosesGroup ensures.
    WCHAR inside = 0;
    const WCHAR* units = text.GetText();
    const std::int64_t end = text.GetLength() - 1;
    for (std::int64_t i = 0; i < end; ++i) {
        if (inside) {
            if (units[i] == u'\\')
                ++i;
            else if (units[i] == inside)
                inside = 0;
        } else if (units[i] == u'"' || units[i] == u'\'') {
            inside = units[i];
        }
    }
    return inside == 0 && units[end] == quote;
}

// The text so far ends (blanks skipped) with what next closes.
bool ClosesGroup(const CWString& text, WCHAR next) {
    // An operand that already fills a bracket pair or a quoted run of the template needs no
    // parentheses of its own, and inside quotes they would become part of the text.
    const WCHAR last = LastNonBlank(text);
    if ((last == u'(' && next == u')') || (last == u'[' && next == u']') || (last == u'{' && next == u'}')) return true;
    return (next == u'"' || next == u'\'') && text.EndsWithChar(next) && OpensQuotedRun(text, next);
}

// Whether a single group spans the whole text: "(a) " passes, but "(a) + (b)" does not, since "+
// (b)" remains after the first group.
bool IsOneBracketedGroup(const WCHAR* text) {
    const WCHAR* p = SkipBlanks(text);
    if (*p != u'(' && *p != u'[' && *p != u'{') return false;
    const WCHAR* end = SkipBracketedGroup(p);
    return end && !*SkipBlanks(end);
}

bool IsPlainNamePath(const WCHAR* text) {
    const WCHAR* end = SkipCppNamePath(text);
    return end && !*SkipBlanks(end);
}

void Parenthesise(CWString& text) {
    CWString wrapped;
    wrapped.Format(u"(%s)", text.GetText());
    text = std::move(wrapped);
}

bool FitsIn32Bits(const WCHAR* literal) {
    std::int32_t v32 = 0;
    std::int64_t v64 = 0;
    // Only the 64-bit integer class counts as not fitting, so a literal of another class, such as
    // a real, also returns true and gets no "ll".
    return ClassifyLiteralText(literal, std::char_traits<char16_t>::length(literal), 0, &v32, &v64, nullptr) !=
           kLiteralInt64;
}

}  // namespace

// The parts of TranslateExpression by node kind, with the facts they share.
class CppExpressionWriter {
public:
    // The node's operands and parent are read from the tree on demand; the writer holds references
    // only, so the context and the output text must outlive it.
    CppExpressionWriter(CClassGenContext& context, CPrgElement* node, CWString& out, bool autoParen, bool member)
        : c(context), e(node), out(out), autoParen(autoParen), member(member) {}

    void Template(const WCHAR* text, const CPrgElement* definition);
    void Operator(int keyword);
    void Leaf();

private:
    void Binary(int keyword);
    void MemberAccess();
    bool NullAssignment();
    bool NullComparison(int keyword);
    void InstanceTest();
    void NullObject();
    void Literal();
    void AdaptTemplateOperand(CPrgElement* operand, CWString& value, const CPrgElement* definition, bool memberNext,
                              bool addressTaken, bool needsParentheses);
    // The definition of the call that the node is an operand of, and its flags.
    const CPrgElement* ParentDefinition() const {
        const CPrgElement* parent = OperandParent(e);
        return parent ? EmbeddedCallee(parent) : nullptr;
    }
    std::uint32_t ParentFlags() const { return Flags(ParentDefinition()); }
    std::uint32_t ParentFlags2() const {
        const CPrgElementCompilingData* data = Data(ParentDefinition());
        return data ? data->flags2 : 0;
    }
    void Translate(CPrgElement* node, CWString& text, bool paren, bool memberNext) {
        c.TranslateExpression(node, text, paren, memberNext);
    }
    const WCHAR* TypeName(const CDataTypeRef& type, CWString& buffer) const { return type.GetName(buffer); }
    void Report(int id, const WCHAR* text) { c.ReportAtStatement(e, id, text); }

    CClassGenContext& c;
    CPrgElement* e;
    // Results are added at the end; what is already there belongs to the caller.
    CWString& out;
    // Lets the node wrap itself when its parent binds tighter. Callers pass false where they
    // bracket the text themselves, as for a subscript index or an argument.
    bool autoParen;
    // Set when a member access follows or the address is taken, so a text literal or null has to
    // be an object and not a bare character pointer.
    bool member;
};

// Copies the template and replaces each operand marker with the next operand, in order. Without
// operands the template is copied whole. What surrounds a marker decides how its operand is
// written, so the characters on both sides are examined before the operand is added.
void CppExpressionWriter::Template(const WCHAR* text, const CPrgElement* definition) {
    if (!IsOperand(e)) text = StripStatementCast(text);
    const std::int64_t count = OperandCount(e);
    const std::size_t markerLength = std::char_traits<char16_t>::length(kOperandMarker);
    const std::size_t optionLength = std::char_traits<char16_t>::length(kOptionMarker);
    CWString result;
    const WCHAR* p = text;
    std::int64_t index = 0;
    for (std::size_t found; count > 0 && (found = std::u16string_view(p).find(kOperandMarker)) != std::u16string_view::npos;) {
        result.AppendN(p, static_cast<std::int64_t>(found));
        const WCHAR* marker = p + found;
        const WCHAR* after = marker + markerLength;
        if (std::u16string_view(after).substr(0, optionLength) == kOptionMarker && after[optionLength])
            after += optionLength + 1;
        if (index >= count) {
            // More markers than operands: the surplus marker stays in the text as it is.
            result.AppendN(marker, after - marker);
            p = after;
            continue;
        }
        CPrgElement* operand = Operand(e, index++);
        const WCHAR* nextPos = SkipBlanks(after);
        const WCHAR next = *nextPos, following = next ? nextPos[1] : 0;
        const bool memberNext = next == u'.' || (next == u'-' && following == u'>');
        const bool afterAddress = result.EndsWithChar(u'&');
        CWString value;
        // The operand is told not to wrap itself, because the parentheses are decided below from
        // the template text around the marker.
        Translate(operand, value, false, memberNext || afterAddress);
        const bool addressTaken = afterAddress || value.GetText()[0] == u'&';
        // A following ";" or an enclosing pair already delimits the operand. Otherwise
        // NeedsParentheses decides from the finished text and the two characters after the marker.
        const bool needs = next != u';' && !ClosesGroup(result, next) && NeedsParentheses(value.GetText(), next, following);
        if (IsTypeReference(operand)) {
            if (needs) Parenthesise(value);
        } else {
            AdaptTemplateOperand(operand, value, definition, memberNext, addressTaken, needs);
        }
        result.AppendBuffer(value);
        p = after;
    }
    result.Append(p);
    if (autoParen && IsOperand(e)) {
        const CPrgElement* parent = OperandParent(e);
        // Any operand of a member access but the last is followed by an access operator, so the
        // expanded template is checked as if "." came next.
        const bool accessed = Keyword(parent) == kKeywordMember && OperandIndex(e) + 1 < OperandCount(parent);
        if (NeedsParentheses(result.GetText(), accessed ? u'.' : 0, 0)) Parenthesise(result);
    }
    AppendCodeText(out, result.GetText());
}

// Fits one translated operand to the flags of the called definition. The prefix is chosen first
// but put on last, so it applies to the finished value with its parentheses or conversion.
// Constant literals skip the text and bool conversions, because Literal reads the parent's flags
// itself.
void CppExpressionWriter::AdaptTemplateOperand(CPrgElement* operand, CWString& value, const CPrgElement* definition,
                                               bool memberNext, bool addressTaken, bool needsParentheses) {
    const std::uint32_t flags = Flags(definition);
    const CPrgElementCompilingData* data = Data(definition);
    const CDataTypeRef type = TypeOf(operand);
    const bool array = type.dimensionCount > 0;
    const bool constant = IsConstantLiteral(operand);
    const bool text = IsPlainText(type) && !constant;
    const bool converts = (flags & (PECD_EMBED_TEXT_POINTER | PECD_EMBED_TEXT_POINTER_U8)) != 0;
    CWString prefix;
    if ((flags & PECD_EMBED_OBJ_PARAM_POINTER) && !array && !memberNext && !addressTaken) {
        const int kind = ClassKindOf(type);
        // A text that is also converted to a character pointer gets no "&", since the pointer is
        // already what is passed.
        if ((kind >= kPassProgramObject && kind <= kPassNativeStruct) || (text && !converts)) prefix.AddChar(u'&');
    }
    if (data && (data->flags2 & PECD2_EMBED_CPP_BOOL) && !constant && !array && type.basicTypeId == kBasicBool)
        prefix.Append(u"(bool)");
    if (text && (flags & PECD_EMBED_TEXT_POINTER_U8)) {
        CWString wrapped;
        // The constructor call brackets the value, so needsParentheses can be ignored here.
        // GetText () is left off when the template goes on with a member or takes the address,
        // both of which need the object.
        wrapped.Format(u"CU8String (%s)%s", value.GetText(), memberNext || addressTaken ? u"" : u".GetText ()");
        value = std::move(wrapped);
    } else if (text && (flags & PECD_EMBED_TEXT_POINTER) && !memberNext && !addressTaken) {
        // ".GetText ()" binds tighter than any operator in the value, so a + b becomes (a +
        // b).GetText (), while a plain path or a value that is already one group stays as it is.
        if (needsParentheses || !(IsPlainNamePath(value.GetText()) || IsOneBracketedGroup(value.GetText())))
            Parenthesise(value);
        value.Append(u".GetText ()");
    } else if (needsParentheses) {
        Parenthesise(value);
    }
    if (!prefix.IsEmpty()) {
        prefix.AppendBuffer(value);
        value = std::move(prefix);
    }
}

// An operator with an operand count that does not fit its keyword writes nothing.
void CppExpressionWriter::Operator(int keyword) {
    if (!OperandCountFits(keyword, OperandCount(e))) return;
    const CPrgElement* parent = OperandParent(e);
    bool paren = false;
    if (autoParen && parent && Precedence(parent) >= 0) {
        const int t = Precedence(parent), k = CppKeyword(keyword).precedence;
        const int parentKeyword = Keyword(parent);
        const bool first = OperandIndex(e) == 0;
        // A larger precedence number binds more loosely: under a parent of 5, an operator of 6 is
        // wrapped, and one of 4 is not. Parents 50 to 55 wrap an operand of any differing
        // precedence. Under 28, 29 and 31 an operand after the first is wrapped at equal
        // precedence too, since C++ would otherwise regroup it to the left. A subscript index
        // never needs wrapping, as its brackets delimit it.
        paren = (parentKeyword != kKeywordSubscript || first) &&
                (t < k || (t != k && parentKeyword >= 50 && parentKeyword <= 55) ||
                 (!first && t == k && (parentKeyword == 28 || parentKeyword == 29 || parentKeyword == 31)));
    }
    CWString text;
    // Works on the same node but writes to the local text, so that the parentheses chosen above
    // can go around the complete operator.
    CppExpressionWriter inner(c, e, text, autoParen, member);
    switch (keyword) {
        case kKeywordSubscript:
            Translate(Operand(e, 0), text, true, false);
            for (std::int64_t i = 1; i < OperandCount(e); ++i) {
                AppendCodeChar(text, u'[');
                Translate(Operand(e, i), text, false, false);
                text.AddChar(u']');
            }
            break;
        case 26: {  // cast
            AppendCodeChar(text, u'(');
            Translate(Operand(e, 0), text, false, false);
            const CDataTypeRef target = TypeOf(e);
            const int kind = ClassKindOf(target);
            // Casting to a reference keeps referring to the operand's own object, where a cast to
            // the plain type would create a converted copy. Numbers, native integers and native
            // references take the plain cast.
            text.Append(IsPlainText(target) || (kind >= kPassProgramObject && kind <= kPassNativeStruct) ? u"&)" : u")");
            CWString operand;
            Translate(Operand(e, 1), operand, true, false);
            text.AppendBuffer(operand);
            break;
        }
        case 25:
        case 49:
        case 50: {
            AppendCodeText(text, keyword == 25 ? u"-" : CppKeyword(keyword).text);
            CWString operand;
            Translate(Operand(e, 0), operand, true, false);
            text.AppendBuffer(operand);
            break;
        }
        case 36:
            inner.InstanceTest();
            break;
        case 41:
            // The null forms are tried first. They return true once they have dealt with the node,
            // even if only by a message, and Binary must then not write it again.
            if (!inner.NullAssignment()) inner.Binary(keyword);
            break;
        case 37:
        case 38:
            if (!inner.NullComparison(keyword)) inner.Binary(keyword);
            break;
        case kKeywordMember:
            inner.MemberAccess();
            break;
        default:
            inner.Binary(keyword);
            break;
    }
    if (paren) Parenthesise(text);
    AppendCodeText(out, text.GetText());
}

// Joins however many operands there are with the operator's text. Each operand may wrap itself, so
// no precedence is looked at here.
void CppExpressionWriter::Binary(int keyword) {
    for (std::int64_t i = 0; i < OperandCount(e); ++i) {
        if (i > 0) AppendCodeText(out, CppKeyword(keyword).text);
        Translate(Operand(e, i), out, true, false);
    }
}

void CppExpressionWriter::MemberAccess() {
    const std::int64_t count = OperandCount(e);
    const CPrgElement* last = Resolved(Operand(e, count - 1));
    // A constant with an inlined value replaces the whole path, qualifiers included: a class name
    // followed by a constant worth 5 becomes just the value.
    if (last && c.TryInlineConstant(out, last)) return;
    for (std::int64_t i = 0; i < count; ++i) {
        CPrgElement* operand = Operand(e, i);
        const bool lastOperand = i + 1 == count;
        // Keyword 19 before another operand is written as the fixed name BaseClass and followed by
        // "::", as a type name is.
        if (Keyword(operand) == 19 && !lastOperand)
            AppendCodeText(out, u"BaseClass");
        else
            Translate(operand, out, true, !lastOperand || member);
        // The last operand gets no separator, and above it inherits the member setting of the
        // whole access instead of having it forced on.
        if (lastOperand) break;
        if (Keyword(operand) == 19 || IsTypeReference(operand))
            out.Append(u"::");
        else if (ClassKindOf(TypeOf(operand)) == kPassNativeReference)
            out.Append(u"->");
        else
            out.AddChar(u'.');
    }
}

// Null has no single C++ form, so the target's type picks one: a reset call for objects and texts,
// 0 for native integers, NULL for native references. Other types are reported. Returns false only
// if the right operand is not null, which leaves the assignment to Binary.
bool CppExpressionWriter::NullAssignment() {
    if (!IsNullNode(Operand(e, 1))) return false;
    CPrgElement* target = Operand(e, 0);
    Translate(target, out, true, false);
    const CDataTypeRef type = TypeOf(target);
    const int kind = ClassKindOf(type);
    if (kind == kPassProgramObject || IsPlainText(type)) {
        out.Append(u".ResetToNullObject ()");
    } else if (kind == kPassNativeInteger) {
        out.Append(u" = 0");
    } else if (kind == kPassNativeReference) {
        out.Append(u" = NULL");
    } else {
        CWString name;
        Report(kPwMsgNullAssignUnsupported, TypeName(type, name));
    }
    return true;
}

bool CppExpressionWriter::NullComparison(int keyword) {
    const bool equal = keyword == 37;
    CPrgElement* left = Operand(e, 0);
    CPrgElement* right = Operand(e, 1);
    if (IsNullNode(left) || IsNullNode(right)) {
        // Null may stand on either side; the operand that is not null is written first and its
        // type picks the test, so null == x also becomes x.IsNullObject ().
        CPrgElement* value = IsNullNode(left) ? right : left;
        Translate(value, out, true, false);
        const CDataTypeRef type = TypeOf(value);
        const int kind = ClassKindOf(type);
        if (kind == kPassProgramObject || IsPlainText(type)) {
            out.Append(equal ? u".IsNullObject ()" : u".IsNotNullObject ()");
        } else if (kind == kPassNativeInteger) {
            out.Append(equal ? u" == 0" : u" != 0");
        } else if (kind == kPassNativeReference) {
            out.Append(equal ? u" == NULL" : u" != NULL");
        } else {
            CWString name;
            Report(kPwMsgNullCompareUnsupported, TypeName(type, name));
        }
        return true;
    }
    // Without a null the left operand's type alone decides.
    const CDataTypeRef type = TypeOf(left);
    const int kind = ClassKindOf(type);
    if (kind == kPassNativeStruct) {
        CWString x, y, name;
        Translate(left, x, false, false);
        Translate(right, y, false, false);
        c.GetTypeClassName(type, true, false, name);
        CWString text;
        // Structures are compared as bytes over the size of their type, for example memcmp (&a,
        // &b, sizeof (S)) == 0 for equality and != 0 for the opposite.
        text.Format(u"memcmp (&%s, &%s, sizeof (%s)) %s 0", x.GetText(), y.GetText(), name.GetText(),
                    equal ? u"==" : u"!=");
        AppendCodeText(out, text.GetText());
        return true;
    }
    if (kind == kPassNativeClass) {
        CWString name;
        Report(kPwMsgCompareUnsupported, TypeName(type, name));
        // Returning true stops the caller from writing an ordinary comparison after the message.
        return true;
    }
    return false;
}

void CppExpressionWriter::InstanceTest() {
    const CDataTypeRef type = TypeOf(Operand(e, 0));
    // The test exists only for texts and program objects; for other types a message is given and
    // nothing is written.
    if (!IsPlainText(type) && ClassKindOf(type) != kPassProgramObject) {
        CWString name;
        Report(kPwMsgInstanceTestUnsupported, TypeName(type, name));
        return;
    }
    CWString first, second;
    Translate(Operand(e, 0), first, false, false);
    Translate(Operand(e, 1), second, false, false);
    CWString text;
    text.Format(u"IS_QUARR_INSTANCE_OF (%s, %s)", first.GetText(), second.GetText());
    AppendCodeText(out, text.GetText());
}

void CppExpressionWriter::Leaf() {
    const int keyword = Keyword(e);
    CWString text;
    // The order of these tests matters: type and method references are settled by their marks
    // before the keyword is looked at, and Literal gets only what has no keyword and resolves to
    // nothing.
    if (IsTypeReference(e)) {
        const CDataTypeRef type = TypeOf(e);
        const CPrgElement* parent = OperandParent(e);
        const bool accessed = parent && Keyword(parent) == kKeywordMember;
        if (type.basicTypeId >= 0)
            text.Assign(CppKeyword(type.basicTypeId).text);
        else
            c.GetTypeClassName(type, !accessed, false, text);
    } else if (Flags(e) & PECD_METHOD_REFERENCE) {
        if (Resolved(e)) c.GetMemberRefName(Resolved(e), text);
    } else if (keyword == kKeywordNull) {
        return NullObject();
    } else if (keyword >= 18 && keyword <= 21) {
        const bool cppBool = (ParentFlags2() & PECD2_EMBED_CPP_BOOL) != 0;
        // Keywords 20 and 21 become the C++ bool literals only as operands of a call flagged for
        // C++ bool; elsewhere the keyword table supplies the text.
        text.Assign(keyword == 20 && cppBool ? u"true" : keyword == 21 && cppBool ? u"false" : CppKeyword(keyword).text);
    } else if (keyword >= 0) {
        return;
    } else if (const CPrgElement* referenced = Resolved(e)) {
        // On success the value is already in out, so returning here prevents the name from being
        // added as well.
        if (c.TryInlineConstant(out, referenced)) return;
        text.Assign(OutNameOf(referenced));
    } else {
        return Literal();
    }
    AppendCodeText(out, text.GetText());
}

// Finds the type the null stands for, then writes that type's null. The type comes from the bound
// parameter or, without one, from the enclosing method, and the latter only under a parent with
// keyword 48. A null anywhere else is reported.
void CppExpressionWriter::NullObject() {
    const CPrgElementCompilingData* data = Data(e);
    const CPrgElement* target = data ? data->boundParameter : nullptr;
    CDataTypeRef type;
    if (target) {
        const CPrgElementCompilingData* targetData = Data(target);
        if (targetData && (targetData->flags2 & 0x40)) return AppendCodeText(out, u"NULL");
        type = TypeOf(target);
        // A parameter of a template type has no class of its own to name, so the general
        // CQuarrObject null is used.
        if (type.basicTypeId >= kLangIdFirstTemplateType && type.basicTypeId <= 17)
            return AppendCodeText(out, u"_NULL_QUARR_OBJECT (CQuarrObject)");
    } else {
        const CPrgElement* parent = OperandParent(e);
        const CPrgElement* method = e->GetOwnerMethod(false);
        if (!parent || Keyword(parent) != 48 || !method) return Report(kPwMsgNullPlaceInvalid, nullptr);
        type = TypeOf(method);
    }
    CWString text;
    if (IsPlainText(type)) {
        const std::uint32_t flags = ParentFlags();
        // Member use and a null without a parameter need the object itself, so the call's pointer
        // flags apply only after this test.
        if (member || !target)
            text.Assign(u"_NULL_QUARR_OBJECT (CQuarrString)");
        else if (flags & PECD_EMBED_TEXT_POINTER)
            text.Assign(u"_NULL_QUARR_OBJECT (CQuarrString).GetText ()");
        else if (flags & PECD_EMBED_TEXT_POINTER_U8)
            text.Assign(u"_NULL_QUARR_OBJECT (CU8String).GetText ()");
        else if (flags & PECD_EMBED_OBJ_PARAM_POINTER)
            text.Assign(u"&_NULL_QUARR_OBJECT (CQuarrString)");
        else
            text.Assign(u"_NULL_QUARR_OBJECT (CQuarrString)");
    } else if (const int kind = ClassKindOf(type); kind == kPassProgramObject) {
        CWString name;
        text.Format(u"_NULL_QUARR_OBJECT (%s)", c.GetTypeClassName(type, true, false, name));
    } else if (kind == kPassNativeInteger) {
        text.Assign(u"0");
    } else if (kind == kPassNativeReference) {
        text.Assign(u"NULL");
    } else {
        CWString name;
        // Arrays, native classes and structures, and basic types other than text have no null
        // form.
        return Report(kPwMsgNullToTypeInvalid, type.GetNameWithDims(name));
    }
    AppendCodeText(out, text.GetText());
}

void CppExpressionWriter::Literal() {
    const WCHAR* literal = e->GetName();
    if (!IsConstantLiteral(e)) return AppendCodeText(out, literal);
    const CDataTypeRef type = TypeOf(e);
    const int k = type.dimensionCount == 0 ? type.basicTypeId : -1;
    const CPrgElementCompilingData* data = Data(e);
    const CPrgElement* target = data ? data->boundParameter : nullptr;
    const CDataTypeRef targetType = TypeOf(target);
    // -1 for both ids means that no plain basic type is known, which keeps the conversion below
    // from applying.
    const int o = target && targetType.dimensionCount == 0 && !targetType.classElement ? targetType.basicTypeId : -1;
    CWString text;
    // Converts a literal to a parameter type with a lower id. A double for a float parameter gets
    // "f", so 1.5 becomes 1.5f; other cases get a cast, with "ll" if the number needs 64 bits. A
    // character literal is handled here only for type 0 and otherwise falls through to
    // FormatAttributeValue.
    if (k >= 0 && k <= kBasicDouble && o >= 0 && o < k && !(literal[0] == u'\'' && o != 0)) {
        if (literal[0] == u'\'')
            text.Format(u"_T (%s)", literal);
        else if (k == kBasicDouble && o == kBasicFloat)
            text.Format(u"%sf", literal);
        else
            text.Format(u"(%s)%s%s", CppKeyword(o).text, literal, FitsIn32Bits(literal) ? u"" : u"ll");
        return AppendCodeText(out, text.GetText());
    }
    const CPrgElement* parent = OperandParent(e);
    const int parentKeyword = parent ? Keyword(parent) : -1;
    const std::int64_t index = OperandIndex(e);
    // An assignment binds no parameter, so the left operand's type is looked up to give a double
    // literal the "f" of a float target.
    if (k == kBasicDouble && !target && parentKeyword == 41 && index == 1) {
        const CDataTypeRef left = TypeOf(Operand(parent, 0));
        if (left.dimensionCount == 0 && left.basicTypeId == kBasicFloat) {
            text.Format(u"%sf", literal);
            return AppendCodeText(out, text.GetText());
        }
    }
    if (k != kBasicText) {
        const std::u16string value = FormatAttributeValue(literal, k, false, false);
        return AppendCodeText(out, value.c_str());
    }
    const std::uint32_t flags = ParentFlags();
    std::u16string value;
    // The literal becomes the constructor's argument and is cut into pieces if long; this form
    // takes priority over the choices below.
    if (flags & PECD_EMBED_TEXT_POINTER_U8) {
        value = u"CU8String (";
        AppendTextLiteral(literal, value);
        value += u").GetText ()";
        return AppendCodeText(out, value.c_str());
    }
    const bool byAddress = (flags & PECD_EMBED_OBJ_PARAM_POINTER) != 0;
    // Decides whether the literal must be a text object and not a bare character pointer. When
    // both sides of a comparison are constants, the first is made an object, because C++ would
    // otherwise compare two pointers and not the characters.
    const bool asObject = member || byAddress || target || (parentKeyword == 30 && index == 0) ||
                          ((parentKeyword == 37 || parentKeyword == 38) && index == 0 &&
                           IsConstantLiteral(Operand(parent, 1)));
    // A call that takes a character pointer gets the plain literal, even where an object was asked
    // for, and then without "&".
    const bool setter = asObject && !(flags & PECD_EMBED_TEXT_POINTER);
    if (setter && byAddress) value = u"&";
    value += FormatAttributeValue(literal, kBasicText, setter, false);
    AppendCodeText(out, value.c_str());
}

void CClassGenContext::TranslateExpression(CPrgElement* node, CWString& out, bool autoParen, bool memberContext) {
    CppExpressionWriter writer(*this, node, out, autoParen, memberContext);
    const int keyword = Keyword(node);
    // Embedded calls come first, since their template replaces whatever their keyword or leaf form
    // would give.
    if (Flags(node) & PECD_EMBEDDED_CALL) {
        const CPrgElementCompilingData* data = Data(node);
        // The related element, if set, is the definition whose flags steer the operands; the
        // resolved element is the fallback.
        return writer.Template(node->GetName(), data->Declaration().relatedElement2
                                                    ? data->Declaration().relatedElement2
                                                    : Resolved(node));
    }
    if (IsRawTextNode(node))
        return AppendCodeText(out, *node->GetValueText() ? node->GetValueText() : node->GetName());
    if (node->GetMethodType() == kPrgStatementLeaf) return writer.Leaf();
    if (node->GetMethodType() != kPrgMethodTypeNone) return;
    // Must precede the range test below, because keywords such as 49 and 50 lie in that range but
    // are operators when their precedence is not negative. Keyword 36 is let through whatever its
    // precedence.
    if (keyword == 36 || CppKeyword(keyword).precedence >= 0) return writer.Operator(keyword);
    if (keyword >= 42 && keyword <= 60) return TranslateStatementKeyword(node, keyword, out);
    const CPrgElement* referenced = Resolved(node);
    if (keyword < 0 && referenced) {
        // What remains is a call by name; a node with a keyword or without a resolved element
        // writes nothing.
        AppendCodeText(out, OutNameOf(referenced));
        AppendArgumentList(node, out);
    }
}

void CClassGenContext::AppendArgumentList(CPrgElement* node, CWString& out) {
    const std::int64_t count = OperandCount(node);
    // A jump keyword without operands stands alone, whereas other nodes without operands still get
    // "()".
    if (count == 0 && (CppKeyword(Keyword(node)).flags & kCppKeywordJump)) return;
    AppendCodeChar(out, u'(');
    for (std::int64_t i = 0; i < count; ++i) {
        if (i > 0) AppendCodeChar(out, u',');
        TranslateExpression(Operand(node, i), out, false, false);
    }
    AppendCodeChar(out, u')');
}

// Writes a constant's value in place of its name. Arrays, texts, class types and constants without
// a value return false and leave out untouched, so the caller goes on to write the name.
bool CClassGenContext::TryInlineConstant(CWString& out, const CPrgElement* element) {
    const CDataTypeRef type = TypeOf(element);
    if (element->GetKind() != kPrgKindConstant || type.dimensionCount > 0 || type.basicTypeId < 0 ||
        type.basicTypeId == kBasicText)
        return false;
    CWString value;
    // The suffix is forced because the inlined number no longer has a declaration to give it its
    // type.
    GetInitialValueText(element, true, value);
    if (value.IsEmpty()) return false;
    AppendCodeText(out, value.GetText());
    return true;
}

// The result points into the caller's buffer, so it is valid only while that buffer lives
// unchanged. An element without a value gives an empty text.
const WCHAR* CClassGenContext::GetInitialValueText(const CPrgElement* element, bool forceSuffix, CWString& buffer) {
    buffer.Free();
    const std::u16string text = element->GetValueText();
    if (text.empty()) return buffer.GetText();
    const CPrgElementCompilingData* data = Data(element);
    const CDataTypeRef type = TypeOf(element);
    if (data && (data->flags2 & PECD2_EMBEDDED_VALUE_TEXT)) {
        // A value marked as embedded is already C++ and is taken word for word.
        buffer.Assign(text.c_str());
    } else if (type.dimensionCount == 0 && type.basicTypeId >= 0) {
        buffer.Assign(FormatAttributeValue(text, type.basicTypeId, false, forceSuffix).c_str());
    } else if (type.dimensionCount == 0 && type.classElement &&
               GetClassPassKind(type.classElement) == kPassNativeInteger) {
        // Values of a native integer class: 'a' becomes _T ('a'), 5000000000 becomes 5000000000ll,
        // and 5 gets a cast to the class's name.
        CWString name;
        if (text[0] == u'\'')
            buffer.Format(u"_T (%s)", text.c_str());
        else if (!FitsIn32Bits(text.c_str()))
            buffer.Format(u"%sll", text.c_str());
        else
            buffer.Format(u"(%s)%s", GetTypeClassName(type, true, false, name), text.c_str());
    } else {
        // Arrays and remaining classes have no basic type, which the -1 tells
        // FormatAttributeValue.
        buffer.Assign(FormatAttributeValue(text, -1, false, forceSuffix).c_str());
    }
    return buffer.GetText();
}

// Climbs to the topmost node, so a message about a nested operand is attached to the whole
// statement. A null text selects the message form without an argument.
void CClassGenContext::ReportAtStatement(CPrgElement* node, int id, const WCHAR* text) {
    CPrgElement* statement = node;
    while (OperandParent(statement)) statement = OperandParent(statement);
    if (text)
        OutputCatalogueMessage(&m_compiler, statement, id, text);
    else
        OutputCatalogueMessage(&m_compiler, statement, id);
}
