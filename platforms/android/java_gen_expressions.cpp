// Java expressions: operators with the parentheses Java's precedence needs, String comparisons, casts,
// calls with their argument lists, names, static members, literals and embedded Java templates.
#include <string>
#include <string_view>

#include "base/lang_table.h"
#include "compiler/type_helpers.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/java_text_rules.h"
#include "platforms/android/pa_compiler.h"

using namespace gen_facts;

namespace {

// Marks an operand's place in an embedded Java template; Template fills the places from left to
// right.
constexpr WCHAR kOperandMarker[] = u"@<-=!p!=->";
// May directly follow an operand marker and is itself followed by one more character; Template
// drops both from the output.
constexpr WCHAR kOptionMarker[] = u"@<-=!op!=->";

// The Java precedence of an element's keyword; -1 for none.
std::int64_t JavaPrecedence(const CPrgElement* element) {
    const JavaKeywordRow* row = FindJavaKeyword(Keyword(element));
    return row ? row->precedence : -1;
}

// The bounds are inclusive, so passing the same number twice tests for a single type. Arrays and
// class types fail whatever their basic id.
bool IsPlainBasic(const CDataTypeRef& type, int first, int last) {
    return type.dimensionCount == 0 && !type.classElement && type.basicTypeId >= first &&
           type.basicTypeId <= last;
}

// Keyword 37 or 38 over two non-array String operands.
bool IsTextComparison(const CPrgElement* element) {
    const int keyword = Keyword(element);
    return (keyword == 37 || keyword == 38) && OperandCount(element) == 2 &&
           IsPlainBasic(TypeOf(Operand(element, 0)), 9, 9) && IsPlainBasic(TypeOf(Operand(element, 1)), 9, 9);
}

// Whether an operator element stands in parentheses as the operand of its parent.
bool NeedsParentheses(const CPrgElement* element, std::int64_t precedence) {
    const CPrgElement* parent = OperandParent(element);
    const std::int64_t outer = parent ? JavaPrecedence(parent) : -1;
    // Without a parent operator nothing can regroup the text. A keyword 37 comparison of Strings
    // becomes an equals call, which binds tightly enough on its own; keyword 38 ends in "== false"
    // and goes on to the tests below.
    if (outer < 0 || (IsTextComparison(element) && Keyword(element) == 37)) return false;
    const bool first = OperandIndex(element) == 0;
    // Under a String comparison the first operand stands before ".equals" and must be closed off,
    // while the second already lies within the call's parentheses.
    if (IsTextComparison(parent)) return first;
    const int t = Keyword(parent);
    // Index operands are enclosed by their square brackets.
    if (t == 24 && !first) return false;
    // A smaller number binds tighter. An operand of precedence 4 under a parent of 3 gets
    // parentheses, and one of 3 under 4 does not. At equal precedence just a later operand of
    // keywords 28, 29 and 31 gets them, since x - (y - z) without them would be read as (x - y) -
    // z.
    if (outer >= precedence && !(outer == precedence && !first && (t == 28 || t == 29 || t == 31))) return false;
    return true;
}

// Tells Term to write the member through GetStaticMemberRef. That holds for constants and static
// variables of a class, except to the right of a member access (keyword 23), where the left
// operand already says whose member it is.
bool IsStaticMemberReference(const CPrgElement* referenced, const CPrgElement* term) {
    const int kind = referenced->GetKind();
    const bool member = referenced->GetParent() && referenced->GetParent()->GetKind() == kPrgKindClass;
    if (!member || (kind != kPrgKindConstant && !(kind == kPrgKindVariable && referenced->IsStatic()))) return false;
    const CPrgElement* parent = OperandParent(term);
    return !(parent && Keyword(parent) == 23 && OperandIndex(term) > 0);
}

bool EndsWithLongSuffix(const CWString& text) { return text.EndsWithChar(u'L') || text.EndsWithChar(u'l'); }

// The last non-blank character of text, 0 for none.
WCHAR LastNonBlank(const CWString& text) {
    for (std::int64_t i = text.GetLength(); i > 0; --i)
        if (text.GetText()[i - 1] != u' ' && text.GetText()[i - 1] != u'\t') return text.GetText()[i - 1];
    return 0;
}

// Whether the quote before the placeholder opens a quoted part (it has no backslash before it).
bool IsUnescapedQuote(const CWString& text, WCHAR quote) {
    std::int64_t end = text.GetLength();
    while (end > 0 && (text.GetText()[end - 1] == u' ' || text.GetText()[end - 1] == u'\t')) --end;
    // A quote at the very start of the text has nothing before it to escape it, hence the length
    // test ahead of the look back.
    return end > 0 && text.GetText()[end - 1] == quote && (end < 2 || text.GetText()[end - 2] != u'\\');
}

// True when the template itself already encloses the operand, as in "f (" before and ")" after, so
// that more parentheses would be redundant. Quotes must be the same on both sides, and the opening
// one unescaped.
bool FormsPair(const CWString& before, WCHAR next) {
    const WCHAR last = LastNonBlank(before);
    if (last == u'"' || last == u'\'') return next == last && IsUnescapedQuote(before, last);
    return (last == u'(' && next == u')') || (last == u'[' && next == u']') || (last == u'{' && next == u'}');
}

}  // namespace

// The parts of GenerateExpression, by the kind of element.
class JavaExpressionWriter {
public:
    // Serves a single element. Operands go back through the generator's GenerateExpression, which
    // makes a new writer for each, so e never changes during the recursion.
    JavaExpressionWriter(CJavaClassGenerator& generator, CPrgElement* element, CWString& out)
        : g(generator), e(element), out(out) {}

    void Template(const WCHAR* text, CPrgElement* method, bool asOperand);
    void Operator(int keyword);
    void Term();

private:
    void Literal();

    CJavaClassGenerator& g;
    CPrgElement* e;
    // Text is added to what the caller has already collected. Where an operand has to be inspected
    // or joined without a gap, it is first generated into a local string.
    CWString& out;
};

void JavaExpressionWriter::Template(const WCHAR* text, CPrgElement* method, bool asOperand) {
    // The Java text may use classes that need imports, so those of the method behind it are
    // collected along with it.
    if (method) g.m_compiler->CollectImportsOf(method, g.m_imports);
    CWString result;
    const std::size_t markerLength = std::char_traits<char16_t>::length(kOperandMarker);
    const std::size_t optionLength = std::char_traits<char16_t>::length(kOptionMarker);
    std::int64_t index = 0;
    const WCHAR* p = text;
    // Ends when either operands or markers run out; whatever follows p is then copied as it
    // stands.
    for (std::size_t found; index < OperandCount(e) &&
                            (found = std::u16string_view(p).find(kOperandMarker)) != std::u16string_view::npos;) {
        result.AppendN(p, static_cast<std::int64_t>(found));
        const WCHAR* after = p + found + markerLength;
        // The test for a character after the option marker keeps the skip from running past the
        // end of the text.
        if (std::u16string_view(after).substr(0, optionLength) == kOptionMarker && after[optionLength])
            after += optionLength + 1;
        CPrgElement* operand = Operand(e, index++);
        CWString value;
        // Generated as a non-operand, because the parentheses are decided below from the
        // template's surroundings and not from the parent element.
        g.GenerateExpression(operand, value, false);
        const WCHAR* next = after;
        while (*next == u' ' || *next == u'\t') ++next;
        // The order matters: FormsPair must see the result before the value is added. A value also
        // stays bare if it is a literal or ends the statement.
        const bool bare = IsConstantLiteral(operand) || *next == u';' || FormsPair(result, *next) ||
                          !NeedsOperandParens(value.GetText(), *next);
        if (bare)
            result.AppendBuffer(value);
        else
            result.AppendFormat(u"(%s)", value.GetText());
        // Continues from after, not next, so blanks behind the marker are kept.
        p = after;
    }
    result.Append(p);
    const CPrgElement* parent = OperandParent(e);
    // The finished template is opaque to NeedsParentheses, so its text is examined instead. The
    // dot tells the test that a member access follows.
    if (asOperand && parent &&
        NeedsOperandParens(result.GetText(), Keyword(parent) == 23 ? u'.' : 0)) {
        CWString wrapped;
        wrapped.Format(u"(%s)", result.GetText());
        result = std::move(wrapped);
    }
    AppendSpaced(out, result.GetText());
}

void JavaExpressionWriter::Operator(int keyword) {
    const std::int64_t count = OperandCount(e);
    // An operator whose operand count does not fit its keyword writes nothing, and the branches
    // below can rely on the operands they read.
    if (!OperandCountFits(keyword, count)) return;
    const JavaKeywordRow& row = JavaKeywordTable[keyword];
    const bool parens = NeedsParentheses(e, row.precedence);
    if (parens) AppendCharSpaced(out, u'(');
    if (IsTextComparison(e)) {
        g.GenerateExpression(Operand(e, 0), out, true);
        out.Append(u".equals (");
        g.GenerateExpression(Operand(e, 1), out, false);
        // Inequality is the same call compared with false: a and b give "a.equals (b) == false".
        out.Append(keyword == 38 ? u") == false" : u")");
    } else if (keyword == 24) {
        // Operand 0 is the array and each further one an index, so operands a, 1 and 2 come out as
        // a[1][2].
        g.GenerateExpression(Operand(e, 0), out, true);
        for (std::int64_t i = 1; i < count; ++i) {
            out.AddChar(u'[');
            g.GenerateExpression(Operand(e, i), out, false);
            AppendSpaced(out, u"]");
        }
    } else if (keyword == 26) {
        // Operand 0 is the target type and operand 1 the value. Both are built apart so that the
        // cast is joined directly to its value.
        CWString type;
        g.GenerateExpression(Operand(e, 0), type, false);
        CWString operand;
        g.GenerateExpression(Operand(e, 1), operand, true);
        CWString text;
        text.Format(u"(%s)%s", type.GetText(), operand.GetText());
        AppendSpaced(out, text.GetText());
    } else if (count >= 2) {
        // The operator's text goes between neighbours, so three operands share one chain with two
        // operators.
        for (std::int64_t i = 0; i < count; ++i) {
            if (i > 0) AppendSpaced(out, row.text);
            g.GenerateExpression(Operand(e, i), out, true);
        }
    } else {
        CWString operand;
        g.GenerateExpression(Operand(e, 0), operand, true);
        CWString text;
        // Keyword 25 writes a minus of its own instead of the text in its table row.
        text.Format(u"%s%s", keyword == 25 ? u"-" : row.text, operand.GetText());
        AppendSpaced(out, text.GetText());
    }
    if (parens) AppendSpaced(out, u")");
}

void JavaExpressionWriter::Literal() {
    CWString text(e->GetName());
    const CDataTypeRef type = TypeOf(e);
    const int b = type.basicTypeId;
    // Numeric literals are fitted to the type that receives them; others are written unchanged.
    if (IsPlainBasic(type, 0, 7)) {
        const CPrgElementCompilingData* data = Data(e);
        const CPrgElement* receiver = data ? data->boundParameter : nullptr;
        const CDataTypeRef received = TypeOf(receiver);
        const CPrgElement* parent = OperandParent(e);
        if (receiver && IsPlainBasic(received, 0, 7) && received.basicTypeId != b) {
            const int r = received.basicTypeId;
            // Java does not convert a double literal to float by itself, so it gets the f suffix:
            // 1.5 becomes 1.5f.
            if (r == 6 && b == 7) {
                // Types 0 to 7 double as rows of the keyword table, which supplies the cast's type
                // name. A receiving type below the literal's needs a cast, e.g. 1 receiving 3; a
                // higher one is left to Java's widening, except type 2, which needs it unless the
                // literal starts with a single quote.
                text.AddChar(u'f');
            } else if ((r == 2 && text.GetText()[0] != u'\'') || r < b) {
                CWString cast;
                cast.Format(u"(%s)%s", JavaKeywordTable[r].text, text.GetText());
                text = std::move(cast);
            }
        } else if (!receiver && b == 7 && parent && Keyword(parent) == 41 && OperandIndex(e) == 1 &&
                   IsPlainBasic(TypeOf(Operand(parent, 0)), 6, 6)) {
            text.AddChar(u'f');
        }
        // Java reads an integer literal without a suffix as int and rejects one that is too large.
        // The original name is tested because text may already carry a cast; the suffix check
        // prevents a doubled L.
        if (!EndsWithLongSuffix(text) && IsInt64LiteralText(e->GetName(), std::char_traits<char16_t>::length(e->GetName())))
            text.AddChar(u'L');
    }
    AppendSpaced(out, text.GetText());
}

void JavaExpressionWriter::Term() {
    const int keyword = Keyword(e);
    CWString text;
    if (IsTypeReference(e)) {
        const CPrgElement* parent = OperandParent(e);
        // The left side of a member access asks GetTypeText for the other form of the type name.
        const bool accessed = parent && Keyword(parent) == 23 && OperandIndex(e) == 0;
        AppendSpaced(out, g.GetTypeText(TypeOf(e), !accessed, text));
    } else if (keyword >= 18 && keyword <= 22) {
        AppendSpaced(out, JavaKeywordTable[keyword].text);
    } else if (keyword >= 0) {
        // Other keywords have no text as a term. Returning here keeps them from being treated as
        // names or literals below.
        return;
    } else if (const CPrgElement* referenced = Resolved(e)) {
        AppendSpaced(out, IsStaticMemberReference(referenced, e) ? g.GetStaticMemberRef(referenced, text)
                                                                 : OutNameOf(referenced));
    } else if (IsConstantLiteral(e)) {
        Literal();
    }
}

// The order of the tests matters: embedded Java wins over the keyword, and operators are split
// from commands by having a precedence. Only templates use asOperand; operators look at their
// parent instead.
void CJavaClassGenerator::GenerateExpression(CPrgElement* element, CWString& out, bool asOperand) {
    JavaExpressionWriter writer(*this, element, out);
    const CPrgElementCompilingData* data = Data(element);
    const int keyword = Keyword(element);
    CPrgElement* referenced = Resolved(element);
    if (data && (data->flags & PECD_EMBEDDED_CALL)) {
        // The declaration's related element, if there is one, takes the place of the resolved
        // method as the source of imports.
        writer.Template(
            element->GetName(),
            data->Declaration().relatedElement2 ? data->Declaration().relatedElement2 : referenced,
            asOperand);
    } else if (element->GetMethodType() == kPrgStatementRawText || (data && (data->flags & PECD_EMBEDDED_CODE))) {
        AppendSpaced(out, *element->GetValueText() ? element->GetValueText() : element->GetName());
    } else if (keyword >= 0 && keyword < kJavaKeywordCount && JavaKeywordTable[keyword].precedence >= 0) {
        writer.Operator(keyword);
    } else if (keyword >= 42 && keyword < kJavaKeywordCount) {
        WriteCommand(element, keyword, out);
    } else if (keyword < 0 && referenced && referenced->GetKind() == kPrgKindMethod && !IsTypeReference(element)) {
        AppendSpaced(out, OutNameOf(referenced));
        WriteArgumentList(element, out);
    } else {
        writer.Term();
    }
}

void CJavaClassGenerator::WriteArgumentList(CPrgElement* element, CWString& out) {
    const std::int64_t count = OperandCount(element);
    if (count == 0) {
        const JavaKeywordRow* row = FindJavaKeyword(Keyword(element));
        // An ordinary call has no keyword row and so keeps its empty parentheses; a flagged
        // keyword stands bare.
        if (!row || !(row->flags & kJavaKeywordBareWithoutArguments)) AppendSpaced(out, u"()");
        return;
    }
    AppendCharSpaced(out, u'(');
    for (std::int64_t i = 0; i < count; ++i) {
        if (i > 0) AppendSpaced(out, u",");
        // Commas already separate the arguments, so none needs parentheses as an operand.
        GenerateExpression(Operand(element, i), out, false);
    }
    AppendSpaced(out, u")");
}
