// Go names, types and literals of the class generator: temporaries, type texts, qualified class names,
// event slot names, static member names and the range check of numeric literals.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/text_escape.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_literal.h"
#include "platforms/server/go_vocabulary.h"
#include "platforms/server/ps_go_class_generator.h"
#include "platforms/server/server_message_table.h"

namespace {

// Turns program elements and literals into the Go text that the class generator writes. Names
// start from the output name in an element's compiling data, and a package prefix is added when
// the element lies outside the generator's own package. TypeText builds the array brackets and
// leaves the class part to ClassTypeName, which also records imports in the generation state. The
// literal check reports bad values but still returns text. Several functions return either their
// out buffer or a text they already had, so callers must use the returned pointer.
const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

// A null element or one without compiling data counts as category 0, so ClassTypeName and
// ObjectCreationKind treat it like a class of that category.
int CategoryOf(const CPrgElement* classElement) {
    const CPrgElementCompilingData* data = DataOf(classElement);
    return data ? data->Declaration().aliasCategory : 0;
}

const WCHAR* PackageOutName(const CPrgElement* element) {
    const CPrgElement* package = element ? element->GetDocPackageElement() : nullptr;
    return package ? GoOutName(package) : kEmptyText;
}

// Appends an output name without a generated "rX_" prefix, and without its leading "_" after a "_".
void AppendSlotPart(CWString& out, const WCHAR* name) {
    // name[1] is tested before name[2] so that a one-letter name is not read past its end. rA_Form
    // becomes Form, while run_x stays whole.
    if ((name[0] == u'r' || name[0] == u'R') && name[1] && name[2] == u'_') name += 3;
    if (out.EndsWithChar(u'_') && name[0] == u'_') ++name;
    out.Append(name);
}

// The code of a character literal holding one character (a surrogate pair counts as one).
bool ReadCharacterLiteral(const WCHAR* text, std::int64_t& value) {
    const WCHAR* end = text + std::char_traits<char16_t>::length(text);
    // Two quotes and at least one unit between them are needed, and the closing quote must end the
    // text.
    if (end - text < 3 || SkipQuotedLiteral(text, end) != end) return false;
    WCHAR first = 0;
    const WCHAR* next = ParseEscapedChar(text + 1, end - 1, first);
    value = first;
    if (next == end - 1) return true;
    WCHAR second = 0;
    if (first < 0xD800 || first > 0xDBFF || ParseEscapedChar(next, end - 1, second) != end - 1) return false;
    if (second < 0xDC00 || second > 0xDFFF) return false;
    // Joins the two surrogate halves: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    value = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    return true;
}

// A decimal integer of one to nine digits after an optional sign, without the leading zero that makes
// strtoll read octal: most literals are such, and their value is read without a narrow copy.
bool ReadPlainDecimal(const WCHAR* text, std::int64_t& value) {
    const bool negative = text[0] == u'-';
    const WCHAR* digits = text + (negative || text[0] == u'+');
    const WCHAR* p = digits;
    std::int64_t v = 0;
    // Reading at most ten digits keeps v far from overflow, and a count of ten is enough to refuse
    // the text. -42 is read here; 007 and 1234567890 return false and are left to strtoll.
    for (; p - digits < 10 && *p >= u'0' && *p <= u'9'; ++p) v = v * 10 + (*p - u'0');
    const std::int64_t count = p - digits;
    if (*p || count < 1 || count > 9 || (count > 1 && digits[0] == u'0')) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

const WCHAR* GoOutName(const CPrgElement* element) {
    const CPrgElementCompilingData* data = DataOf(element);
    return data ? data->Declaration().outName.GetText() : kEmptyText;
}

// Joins the owner class, the nearest enclosing method if there is one, and the event. Owner
// rA_Form, method _Button and event rB_Click give Re_Form_Button_Click. Without an owner class the
// bare output name is used.
const WCHAR* GoEventFieldName(const CPrgElement* eventMethod, CWString& out) {
    const CPrgElement* owner = eventMethod->GetOwnerClass();
    if (!owner) {
        out.Assign(GoOutName(eventMethod));
        return out.GetText();
    }
    out.Assign(u"Re_");
    AppendSlotPart(out, GoOutName(owner));
    for (const CPrgElement* p = eventMethod->GetParent(); p; p = p->GetParent()) {
        if (p->GetKind() != kPrgKindMethod) continue;
        out.AddChar(u'_');
        AppendSlotPart(out, GoOutName(p));
        break;
    }
    out.AddChar(u'_');
    AppendSlotPart(out, GoOutName(eventMethod));
    return out.GetText();
}

CPSGoClassGenerator::CPSGoClassGenerator(GoGenerationState& state, CPrgElement* classElement)
    : m_state(state), m_class(classElement), m_classData(DataOf(classElement)) {
    m_package = classElement ? classElement->GetDocPackageElement() : nullptr;
    m_packageName = GoOutName(m_package);
}

bool CPSGoClassGenerator::IsOwnPackage(const CPrgElement* element) const {
    // An element without a package counts as own when the generator's class has no package either.
    return m_packageName == PackageOutName(element);
}

// With tempCounter at 5 the name is rs_5 and 6 is left for the next call.
const WCHAR* CPSGoClassGenerator::MakeTempName(CWString& out) {
    out.Format(u"rs_%I64d", m_state.tempCounter++);
    return out.GetText();
}

int CPSGoClassGenerator::ObjectCreationKind(const CPrgElement* classElement) {
    switch (CategoryOf(classElement)) {
        case 0:
        case 4:
            return 2;
        case 1:
        case 2:
        case 3:
            return 3;
        case 7:
            return 5;
        default:
            return 4;
    }
}

const WCHAR* CPSGoClassGenerator::TypeNameOf(int basicTypeId, CPrgElement* classElement, bool pointer,
                                             CWString& out) {
    // An id inside the table wins over classElement, even where its entry is empty, as for id 10.
    // An internal error is reported when neither gives a name.
    if (basicTypeId >= 0 && basicTypeId < kGoVocabularySize) {
        out.Assign(GoVocabularyTable[basicTypeId].text);
    } else if (classElement) {
        ClassTypeName(pointer, classElement, true, out);
    } else {
        Report(m_class, kPsMsgInternalError, 4);
        out.Free();
    }
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::TypeText(bool pointer, const CDataTypeRef& type, bool qualify,
                                           bool fixedSize, CWString& out) {
    out.Free();
    // Dimensions 3 and 4 over basic type 5 give [3][4]int64 with fixedSize and [][]int64 without
    // it.
    for (std::int64_t i = 0; i < type.dimensionCount && i < kMaxArrayDimensions; ++i) {
        if (fixedSize)
            out.AppendFormat(u"[%d]", type.dimensions[i]);
        else
            out.Append(u"[]");
    }
    if (type.basicTypeId >= 0) {
        if (type.basicTypeId < kGoVocabularySize) out.Append(GoVocabularyTable[type.basicTypeId].text);
    } else if (type.classElement) {
        // Slices of objects hold pointers, fixed arrays the values themselves.
        const bool classPointer = type.dimensionCount > 0 ? !fixedSize : pointer && !fixedSize;
        CWString name;
        ClassTypeName(classPointer, type.classElement, qualify, name);
        out.AppendBuffer(name);
    } else {
        Report(m_class, kPsMsgInternalError, 4);
    }
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::ClassTypeName(bool pointer, CPrgElement* classElement, bool qualify,
                                                CWString& out) {
    const CPrgElementCompilingData* data = DataOf(classElement);
    const WCHAR* alias = data ? data->GetAltOutName() : kEmptyText;
    CWString name;
    // The alternative name is used only with qualify. Without it, a class of another package still
    // gets its package prefix.
    if (qualify && *alias) {
        name.Assign(alias);
    } else if (IsOwnPackage(classElement)) {
        name.Assign(GoOutName(classElement));
    } else {
        name.Format(u"%s.%s", PackageOutName(classElement), GoOutName(classElement));
    }
    if (qualify && *alias) {
        CWString stripped;
        // StripOwnPackage may return name's own buffer, so the text is copied to a temporary
        // before name is assigned.
        name.Assign(CWString(StripOwnPackage(name.GetText(), stripped)).GetText());
        if (m_state.imports) m_state.imports->AddElementImports(classElement);
        if (CategoryOf(classElement) == 0 && m_state.classChecks) m_state.classChecks->insert(name.GetText());
    }
    out.Free();
    // Classes of category 4 and above get no star, even when the caller asks for a pointer.
    if (pointer && CategoryOf(classElement) < 4) out.AddChar(u'*');
    out.AppendBuffer(name);
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::StripOwnPackage(const WCHAR* text, CWString& out) const {
    const WCHAR* dot = text;
    while (*dot && *dot != u'.') ++dot;
    if (!*dot || dot == text) return text;
    // Walks back from the first dot to the start of the package name, so that marks before it
    // survive: with own package pkg, []*pkg.Item becomes []*Item.
    const WCHAR* start = dot;
    while (start > text && (IsIdentifierChar(start[-1]))) --start;
    if (std::u16string(start, dot) != m_packageName) return text;
    out.AssignN(text, start - text);
    out.Append(dot + 1);
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::StaticMemberName(const CPrgElement* element, CWString& out) const {
    const int kind = element->GetKind();
    const bool inClass = element->GetOwnerClass() != nullptr;
    // Only class constants, static variables other than parameters, and static methods can take a
    // package prefix; other elements keep their bare output name.
    const bool qualifiable = (kind == kPrgKindConstant && inClass) ||
                             (kind == kPrgKindVariable && element->IsStatic() &&
                              element->GetMemberCategory() != kPrgCatParameter) ||
                             (kind == kPrgKindMethod && element->IsStatic());
    if (!qualifiable || IsOwnPackage(element) || !element->GetDocPackageElement()) return GoOutName(element);
    out.Format(u"%s.%s", PackageOutName(element), GoOutName(element));
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::CheckNumericLiteral(const WCHAR* literal, int basicTypeId,
                                                      CPrgElement* element, CWString& out) {
    CWString formatted;
    // The result may point into formatted, which ends with this call, so it is copied to out.
    out.Assign(CheckedLiteralText(literal, basicTypeId, element, formatted));
    return out.GetText();
}

const WCHAR* CPSGoClassGenerator::CheckedLiteralText(const WCHAR* literal, int basicTypeId,
                                                     CPrgElement* element, CWString& scratch) {
    const WCHAR* text = literal ? literal : kEmptyText;
    // Ids 0 to 7 are the number types, byte to float64 in the vocabulary table; other literals go
    // straight to formatting.
    if (basicTypeId >= 0 && basicTypeId <= 7) {
        bool isFloat = false;
        std::int64_t value = 0;
        bool valid = true;
        if (text[0] == u'\'') {
            valid = ReadCharacterLiteral(text, value);
        } else if (!ReadPlainDecimal(text, value)) {
            std::string narrow;
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would make a good integer look like a float.
            errno = 0;
            valid = go_gen::NarrowAscii(text, narrow) && !narrow.empty();
            // Base 0 accepts prefixes: 0x1F is 31 and 017 is 15. For 1.5 it stops at the dot, and
            // strtod then has to read the whole text.
            if (valid) value = std::strtoll(narrow.c_str(), &end, 0);
            if (valid && (*end || errno == ERANGE)) {
                std::strtod(narrow.c_str(), &end);
                isFloat = true;
                // Only decimal forms: strtod's "inf" and "nan" are no Go literals.
                valid = !*end && narrow.find_first_of("iInN") == std::string::npos;
            }
        }
        if (!valid) {
            Report(element, kPsMsgInvalidValueText, text);
        } else {
            // 300 for id 0 and 1.5 for id 3 are both reported as precision loss. Ids 4 to 7 have
            // no range test here.
            bool inRange = true;
            if (basicTypeId <= 3 && isFloat) inRange = false;
            if (basicTypeId == 0) inRange = inRange && value >= 0 && value <= 255;
            if (basicTypeId == 1) inRange = inRange && value >= -32768 && value <= 32767;
            if (basicTypeId == 2 || basicTypeId == 3)
                inRange = inRange && value >= -2147483648LL && value <= 2147483647LL;
            if (!inRange) Report(element, kPsMsgPrecisionLoss, text, KeywordInfoTable[basicTypeId].name);
        }
    }
    // Formatting follows even after a report. Without a helper the literal passes unchanged, and a
    // null from the helper becomes empty text, so the result is never null.
    const WCHAR* result = m_state.helper ? m_state.helper->FormatLiteral(basicTypeId, text, scratch) : text;
    return result ? result : kEmptyText;
}

ICompileHelper* CPSGoClassGenerator::MessageSink() const { return m_state.helper; }
