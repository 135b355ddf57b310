// The attribute items of an element's line in the program text form: modifiers, method kinds, types,
// values, explanations, editing state and the element's attribute records, each as "name" or
// "name = value".
#include "base/ptr_array.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/number_parse.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/forms/text_form_words.h"
#include "model/forms/text_form_writer.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// "★ 本例程由"Tolmi"编写。": a line that explanations of sample programs begin with.
constexpr WCHAR kAttributionLine[] = u"\u2605 本例程由\"Tolmi\"编写。";
// The array size counts the terminator, so one unit is taken off; the escaped quotes and the star
// are one unit each, which gives the 16 asserted below.
constexpr std::int64_t kAttributionLength = sizeof(kAttributionLine) / sizeof(WCHAR) - 1;
static_assert(kAttributionLength == 16);

// Decides whether a kPlain value can stand without quotes: a name, an integer or a real number.
// The parsed numbers are discarded, only the success of the parse counts.
bool IsPlainValueText(const WCHAR* value) {
    std::int64_t integer = 0;
    double real = 0;
    return IsValidNameText(value) || ParseIntegerText(value, integer) || ParseDoubleText(value, real);
}

// The kLiteral counterpart of IsPlainValueText. A leading "@" is skipped for the name test alone;
// the other tests see the whole value.
bool IsLiteralValueText(const WCHAR* value) {
    const WCHAR* name = value[0] == u'@' ? value + 1 : value;
    if (IsValidNameText(name)) return true;
    const std::int64_t length = wcslen(value);
    // The closing bracket must be the last unit: "{1, 2}" passes here, while "{1} x" goes on to
    // the literal test.
    if (value[0] == u'{' && SkipBracketedText(value, value + length) == value + length) return true;
    return ClassifyLiteralText(value, length, 0, nullptr, nullptr, nullptr) != kLiteralNone;
}

// The name of an attribute record: a dotted name (after one "@") that is no reserved word, or quoted.
const WCHAR* FormatRecordName(const WCHAR* name, CWString& out) {
    const WCHAR* bare = name[0] == u'@' ? name + 1 : name;
    // The name rule is tested without the "@", but the reserved word test gets the name as stored,
    // "@" included. The result may be the caller's own pointer, so both name and out have to
    // outlive its use.
    if (IsValidNameText(bare) && !IsReservedAttributeWord(name, 0)) return name;
    return QuoteTextLiteral(name, out);
}

void AddWord(const TEXT_FORM_WORD& word, int language, CMTextArray& items) {
    items.Add(TextFormWordIn(word, language).text);
}

// "name = "a, b"": a list of numbers already in double quotes, written without escaping.
void AddNumberListItem(const TEXT_FORM_WORD& word, int language, const CWString& quotedList,
                       CMTextArray& items) {
    // Built by hand because the list already carries its quotes: WriteAttributeAssignment would
    // not take it for a name or number and would quote it a second time.
    CWString item(TextFormWordIn(word, language).text);
    item.Append(u" = ");
    item.Append(quotedList.GetText());
    items.Add(item.GetText());
}

// The method kind word of a method type, or null.
const TEXT_FORM_WORD* MethodKindWord(int methodType) {
    switch (methodType) {
        case kPrgMethodPropertySetter:
            return &kTextWordSetter;
        case kPrgMethodEventDefinition:
            return &kTextWordEvent;
        case kPrgMethodEventReceiver:
            return &kTextWordReceiver;
        case kPrgMethodPropertyGetter:
            return &kTextWordGetter;
        default:
            return nullptr;
    }
}

// ReadDeclarationRest accepts "= value" for the same four categories through its own copy of this
// test; a change to one has to be made in the other.
bool IsValueCategory(int category) {
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

}  // namespace

const WCHAR* FormatTextFormName(const WCHAR* name, CWString& out) {
    if (IsValidNameText(name)) return name;
    return QuoteTextLiteral(name, out);
}

// Adds one item: the bare name when value is empty, else "name = value". A value that fails the
// test of its mode is quoted, as "v" in kPlain and as @"v" in kLiteral.
void WriteAttributeAssignment(const WCHAR* name, const WCHAR* value, CMTextArray& items,
                              TextFormValueMode mode) {
    CWString item(name);
    if (!IsEmptyText(value)) {
        item.Append(u" = ");
        const bool asIs =
            mode == TextFormValueMode::kPlain ? IsPlainValueText(value) : IsLiteralValueText(value);
        if (asIs) {
            item.Append(value);
        } else {
            CWString quoted;
            if (mode == TextFormValueMode::kLiteral) item.AddChar(u'@');
            item.Append(QuoteTextLiteral(value, quoted));
        }
    }
    items.Add(item.GetText());
}

// Adds one item for each line of text, all under the same name: "a\nb" gives two items, and an
// empty line between others still gives an item, so the line count is kept.
void WriteExplainAttribute(const WCHAR* name, const WCHAR* text, CMTextArray& items) {
    if (IsEmptyText(text)) return;
    const WCHAR* p = text;
    while (*p && *p <= 0x20) ++p;
    // Leading blanks are skipped only for this comparison. Without a match p goes back to the
    // start of text, so the first line keeps its indentation.
    if (wcsncmp(p, kAttributionLine, kAttributionLength) == 0) {
        p += kAttributionLength;
        // Only a CR LF pair is taken with the attribution. After a lone line feed the loop below
        // starts with an empty first line.
        if (p[0] == u'\r' && p[1] == u'\n') p += 2;
        if (!*p) return;
    } else {
        p = text;
    }
    CWString quoted, item;
    for (;;) {
        const WCHAR* lineEnd = wcschr(p, u'\n');
        const WCHAR* end = lineEnd ? lineEnd : p + wcslen(p);
        // Trimming the end of the line also drops the carriage return of a CR LF pair, since only
        // the line feed is searched for.
        const WCHAR* last = end;
        while (last > p && last[-1] <= 0x20) --last;
        CWString piece;
        piece.AssignN(p, last - p);
        item.Assign(name);
        item.Append(u" = ");
        item.Append(QuoteTextLiteral(piece.GetText(), quoted));
        items.Add(item.GetText());
        if (!lineEnd) break;
        p = lineEnd + 1;
    }
}

// Rebuilds items from nothing in a fixed order: modifiers, method kind, type, base class, value,
// explanations, editing state, then the attribute records. A flag or field that does not apply to
// the element's kind or category is left out rather than reported.
void CPrgElement::BuildAttributeList(std::uint64_t options, CMTextArray& items) const {
    items.RemoveAll();
    const int language = TextFormLanguageIndex(options);
    const int category = GetMemberCategory();
    const bool declaration = IsPrgDeclarationKind(m_kind);
    const bool isMethod = m_kind == kPrgKindMethod;
    const bool nonParameterVariable = IsNonParameterVariable();
    if ((m_modifiers & PRG_MOD_PUBLIC) &&
        (m_kind == kPrgKindClass || isMethod || category == kPrgCatMemberConstant ||
         category == kPrgCatMemberVariable))
        AddWord(kTextWordPublic, language, items);
    if ((m_modifiers & PRG_MOD_STATIC) && (isMethod || nonParameterVariable))
        AddWord(kTextWordStatic, language, items);
    if ((m_modifiers & PRG_MOD_REFERENCE) && nonParameterVariable) AddWord(kTextWordRef, language, items);
    if (const TEXT_FORM_WORD* kindWord = isMethod ? MethodKindWord(m_methodType) : nullptr)
        AddWord(*kindWord, language, items);
    if (IsPrgTypedKind(m_kind) && !HasNoDataType())
        WriteAttributeAssignment(TextFormWordIn(kTextWordType, language).text, GetDataTypeText(), items,
                                 TextFormValueMode::kPlain);
    if (m_kind == kPrgKindClass && !GetValueField().IsEmpty())
        WriteAttributeAssignment(TextFormWordIn(kTextWordBaseClass, language).text, GetValueText(), items,
                                 TextFormValueMode::kPlain);
    if (IsValueCategory(category) && !GetValueField().IsEmpty())
        WriteAttributeAssignment(TextFormWordIn(kTextWordValue, language).text, GetValueText(), items,
                                 TextFormValueMode::kLiteral);
    if (declaration)
        WriteExplainAttribute(TextFormWordIn(kTextWordExplain, language).text, GetLineText(), items);
    // For a method the value field holds explanation text, so it is split into lines here;
    // IsValueCategory keeps it out of the value item above.
    if (isMethod)
        WriteExplainAttribute(TextFormWordIn(kTextWordResExplain, language).text, GetValueText(), items);
    AddEditingStateItems(language, options, items);
    if (!declaration) return;
    CWString name;
    // Every record is written, in index order, which the hidden value indexes from
    // AddEditingStateItems refer to. The name buffer can be reused because each item copies its
    // text before the next round.
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute* record = GetAttributeAt(i);
        WriteAttributeAssignment(FormatRecordName(record->GetName(), name), record->GetValue(), items,
                                 TextFormValueMode::kLiteral);
    }
}

void CPrgElement::AddEditingStateItems(int language, std::uint64_t options, CMTextArray& items) const {
    const bool declaration = IsPrgDeclarationKind(m_kind);
    // The option suppresses only the two collapse words; the edit info and the hidden value
    // indexes below are written regardless.
    if (!(options & PRG_DOC_OPTION_NO_COLLAPSE_STATE)) {
        bool collapsed = false;
        // Which flag means collapsed depends on the kind. A statement also needs a child block and
        // must not be the first element of its group, otherwise its flag is not written.
        if (m_kind == kPrgKindClass || m_kind == kPrgKindMethod)
            collapsed = (m_editFlags & PRG_EDIT_FOLDED) != 0;
        else if (m_kind == kPrgKindStatement)
            collapsed =
                (m_editFlags & PRG_EDIT_BLOCK_COLLAPSED) && GetIndexInParent() != 0 && HasChildrenInGroup(1);
        else if (m_kind == kPrgKindConstant || m_kind == kPrgKindVariable)
            collapsed = (m_editFlags & PRG_EDIT_RUN_COLLAPSED) != 0;
        if (collapsed) AddWord(kTextWordCollapsed, language, items);
        // The one-row state is written only where there is more than one row to fold: at least two
        // attribute records, or a line text with a line feed.
        if (declaration && (m_editFlags & PRG_EDIT_ONE_ROW) &&
            (GetAttributeCount() > 1 || wcschr(GetLineText(), u'\n')))
            AddWord(kTextWordCollapsed2, language, items);
    }
    if (!declaration) return;
    const std::uint32_t* editInfo = GetEditInfo();
    // Edit info of four zero words is omitted. The test names the words one by one while the loop
    // runs to kPrgEditInfoWords, so the two must be changed together.
    if (editInfo[0] || editInfo[1] || editInfo[2] || editInfo[3]) {
        CWString numbers(u"\"");
        // Room for the eight hex digits of a 32-bit word and the terminator.
        WCHAR digits[9];
        for (int i = 0; i < kPrgEditInfoWords; ++i) {
            if (i) numbers.Append(u", ");
            numbers.Append(FormatHex32Digits(editInfo[i], 0, digits, 9));
        }
        numbers.AddChar(u'"');
        AddNumberListItem(kTextWordEditInfo, language, numbers, items);
    }
    // Collects the zero-based indexes of records with a hidden value: with records 0 and 2 hidden
    // the list becomes "0, 2" in quotes. The opening quote comes with the first index, so an empty
    // string afterwards means that none was found and no item is added.
    CWString hidden;
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        if (!GetAttributeAt(i)->IsValueHidden()) continue;
        hidden.Append(hidden.IsEmpty() ? u"\"" : u", ");
        hidden.AppendInt64(i);
    }
    if (!hidden.IsEmpty()) {
        hidden.AddChar(u'"');
        AddNumberListItem(kTextWordHiddenValueAttr, language, hidden, items);
    }
}
