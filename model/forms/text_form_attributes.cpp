// Reading attribute lists of the program text form and applying their items to an element: modifiers,
// method kinds, type, values, explanations, editing state, and attribute records for any other name.
#include "model/forms/text_form_attributes.h"

#include "base/number_text.h"
#include "base/text_array.h"
#include "model/compile/compile_message_ids.h"
#include "model/forms/text_form_scan.h"
#include "model/forms/text_form_words.h"
#include "model/literal_classify.h"
#include "model/number_parse.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// Turns an angle-bracket list into changes on one program element, in two passes.
// ParseAttributeList first reads the complete list into ATTRIBUTE_ITEM objects, with the name and
// value readers moving one shared position forward. ApplyTextAttributes then gives the items, in
// written order, to a single TextAttributeApplier and calls its Finish last, because hidden-record
// numbers may come before the records they mean. Functions that return a number use -1 for success
// and a message number for a fault. A fault in reading leaves the element untouched, whereas an
// item refused while applying leaves the earlier ones in effect.
bool IsListEnd(const WCHAR* p, const WCHAR* end) {
    return *p == u'>' || (*p == u'/' && p + 1 < end && p[1] == u'>');
}

// The item's name at p: a quoted text, or a dotted name after an optional "@".
int ParseItemName(const WCHAR*& p, const WCHAR* end, ATTRIBUTE_ITEM& item) {
    if (*p == u'"') {
        const WCHAR* next = nullptr;
        if (!ParseQuotedTextLiteral(p, end, item.name, &next)) return kCompileMsgMissingDoubleQuote;
        // The mark makes ClassifyItem pass over the reserved words, so a record really named type
        // can be written as "type" in quotes.
        item.nameQuoted = true;
        p = next;
        return -1;
    }
    // The "@" is stepped over only to find the end of the name. The copy below starts at p, so
    // "@type" keeps its "@" and cannot be confused with the word type.
    const WCHAR* nameEnd = SkipDottedNameInRange(*p == u'@' ? p + 1 : p, end);
    if (!nameEnd) return kCompileMsgBadAttrName;
    item.name.AssignN(p, nameEnd - p);
    p = nameEnd;
    return -1;
}

// The item's value at p (after "=" and blanks). On failure p is the fault's position.
int ParseItemValue(const WCHAR*& p, const WCHAR* end, ATTRIBUTE_ITEM& item) {
    const WCHAR* next = nullptr;
    if (*p == u'"' || *p == u'\'') {
        // For a reserved word other than value the quotes are mere delimiters: explain = "a"
        // stores a. For value and for records the literal is kept as written: value = "q r" stores
        // the text with its quotes, which is how a text constant stays distinct from other values.
        const bool decoded = !item.nameQuoted && IsReservedAttributeWord(item.name.GetText(), 0) &&
                             !MatchTextFormWord(item.name.GetText(), 0, kTextWordValue);
        if (decoded) {
            // A decoded text has to be in double quotes. Single quotes are accepted only where the
            // literal is kept as written.
            if (*p == u'\'') return kCompileMsgBadSyntax;
            if (!ParseQuotedTextLiteral(p, end, item.value, &next)) return kCompileMsgMissingDoubleQuote;
        } else {
            next = SkipQuotedLiteral(p, end);
            if (!next) return kCompileMsgMissingDoubleQuote;
            item.value.AssignN(p, next - p);
        }
    } else if (*p == u'@') {
        // The form @"..." is decoded for any name, which allows a value that would otherwise end
        // at a blank or an angle: @"a b" stores a b without quotes.
        if (p + 1 < end && p[1] == u'"') {
            if (!ParseQuotedTextLiteral(p + 1, end, item.value, &next)) return kCompileMsgMissingDoubleQuote;
        } else {
            next = SkipDottedNameInRange(p + 1, end);
            if (!next) return kCompileMsgBadSyntax;
            // Here the "@" is part of the value, so the copy starts at p and not after it.
            item.value.AssignN(p, next - p);
        }
    } else if (*p == u'{') {
        // The brackets are matched over the full text, so blanks and angles inside {1, 2} do not
        // end the value. Comments inside are skipped for the matching and left out of the stored
        // text.
        next = SkipBracketedTextWithComments(p, end);
        if (!next) return kCompileMsgBracketMismatch;
        CollectTextWithoutComments(p, next, item.value);
    } else {
        // A bare value runs up to a blank, a control character, ">" or "/>". A slash followed by
        // something else belongs to the value. The result may be empty, as in "public = >", and an
        // empty text then counts as true.
        next = p;
        while (next<end&& * next> 0x20 && !IsListEnd(next, end)) ++next;
        // A bare value that reaches the end of the range means that no closing angle follows, so
        // the fault is reported for the list and not for the item.
        if (next >= end) return kCompileMsgAttrTableEnd;
        CollectTextWithoutComments(p, next, item.value);
    }
    p = next;
    return -1;
}

// ---- applying items ----

enum class TextAttribute {
    kPublic,
    kStatic,
    kRef,
    // This word and the next three set the same method type, so when several are switched on in
    // one list the last one wins.
    kEvent,
    kReceiver,
    kGetter,
    kSetter,
    kType,
    kBaseClass,
    kValue,
    kExplain,
    kResExplain,
    kCollapsed,
    kCollapsed2,
    kHiddenValueAttr,
    kEditInfo,
    // Stands for a quoted name or a name outside the word table. It has no row there, and
    // ClassifyItem returns it when nothing else matches.
    kCustom,
};

struct TEXT_ATTRIBUTE_WORD {
    const TEXT_FORM_WORD* word;
    TextAttribute attribute;
};

// The table decides only what an item does. Whether its quoted value is decoded is settled earlier
// by IsReservedAttributeWord in ParseItemValue, so a new word has to be known in both places.
constexpr TEXT_ATTRIBUTE_WORD kTextAttributeWords[] = {
    {&kTextWordPublic, TextAttribute::kPublic},
    {&kTextWordStatic, TextAttribute::kStatic},
    {&kTextWordRef, TextAttribute::kRef},
    {&kTextWordEvent, TextAttribute::kEvent},
    {&kTextWordReceiver, TextAttribute::kReceiver},
    {&kTextWordGetter, TextAttribute::kGetter},
    {&kTextWordSetter, TextAttribute::kSetter},
    {&kTextWordType, TextAttribute::kType},
    {&kTextWordBaseClass, TextAttribute::kBaseClass},
    {&kTextWordValue, TextAttribute::kValue},
    {&kTextWordExplain, TextAttribute::kExplain},
    {&kTextWordResExplain, TextAttribute::kResExplain},
    {&kTextWordCollapsed, TextAttribute::kCollapsed},
    {&kTextWordCollapsed2, TextAttribute::kCollapsed2},
    {&kTextWordHiddenValueAttr, TextAttribute::kHiddenValueAttr},
    {&kTextWordEditInfo, TextAttribute::kEditInfo},
};

TextAttribute ClassifyItem(const ATTRIBUTE_ITEM& item) {
    if (item.nameQuoted) return TextAttribute::kCustom;
    const WCHAR* name = item.name.GetText();
    std::int64_t length = 0;
    // The hash and length are computed once and passed to each comparison, so the name is not
    // measured again for every row.
    const std::uint32_t hash = HashWideText(name, &length);
    for (const TEXT_ATTRIBUTE_WORD& entry : kTextAttributeWords)
        if (MatchTextFormWordN(name, length, hash, *entry.word)) return entry.attribute;
    return TextAttribute::kCustom;
}

// Empty, 真 or "true" read as true; 假 or "false" as false.
bool ReadBoolValue(const WCHAR* value, bool& out) {
    // A bare word has an empty value, which is why "<public>" switches the modifier on. The
    // comparison is exact, so "True" is refused, and out then keeps its former content.
    if (!*value || !wcscmp(value, u"真") || !wcscmp(value, u"true")) {
        out = true;
        return true;
    }
    if (!wcscmp(value, u"假") || !wcscmp(value, u"false")) {
        out = false;
        return true;
    }
    return false;
}

// Only constants and variables of these four categories can take a value item; for anything else
// the item is refused as unsuitable.
bool IsValueCategory(int category) {
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

// "a, b, c, d": four hexadecimal numbers; any other shape is ignored.
void ReadEditInfo(const WCHAR* value, std::uint32_t* info) {
    CMTextArray parts;
    // A wrong count leaves all the numbers as they were, and the item still counts as applied, so
    // damaged editing data does not stop the reading of a program.
    if (SplitText(value, parts, u",", true, false) != kPrgEditInfoWords) return;
    // The parts are read as hexadecimal and cut to 32 bits: "1A" becomes 26 and "FF" becomes 255.
    for (int i = 0; i < kPrgEditInfoWords; ++i)
        info[i] = static_cast<std::uint32_t>(HexTextToUInt64(parts.GetAt(i)));
}

// Joins with a line feed alone. Adding an empty line to "a" gives "a\n", so an empty last
// explanation is not lost.
void AppendLine(CWString& text, const WCHAR* line) {
    text.AddChar(u'\n');
    text.Append(line);
}

// What one list does to an element beyond single items: repeated explanations and hidden records.
struct ApplyState {
    bool explainSeen = false;
    bool resExplainSeen = false;
    // Collects the numbers of all hidden-value items in the list, since the word may occur more
    // than once.
    CMMem hiddenIndices;  // int32 entries
    // Holds the numbers of one item until they are appended to the collection above.
    CMMem parsed;
};

// Lives for one list only. Its state tells a first explanation from a further one, so using it for
// a second list would add to the old text instead of replacing it.
class TextAttributeApplier {
public:
    explicit TextAttributeApplier(CPrgElement& element) : m_e(element), m_kind(element.GetKind()) {}

    // False when the item does not suit the element or needs a truth value it does not have.
    bool Apply(const ATTRIBUTE_ITEM& item) {
        const WCHAR* value = item.value.GetText();
        const TextAttribute attribute = ClassifyItem(item);
        const bool declaration = IsPrgDeclarationKind(m_kind);
        const bool method = m_kind == kPrgKindMethod;
        bool flag = false;
        switch (attribute) {
            case TextAttribute::kPublic: {
                const int category = m_e.GetMemberCategory();
                // The tests come before the change in the chain, so a refused item alters nothing.
                // Local constants and variables fail here because only member categories are
                // accepted. The word with a false value clears the bit.
                return ReadBoolValue(value, flag) &&
                       (m_kind == kPrgKindClass || method || category == kPrgCatMemberConstant ||
                        category == kPrgCatMemberVariable) &&
                       SetModifier(PRG_MOD_PUBLIC, flag);
            }
            case TextAttribute::kStatic:
                return ReadBoolValue(value, flag) && (method || m_e.IsNonParameterVariable()) &&
                       SetModifier(PRG_MOD_STATIC, flag);
            case TextAttribute::kRef:
                return ReadBoolValue(value, flag) && m_e.IsNonParameterVariable() &&
                       SetModifier(PRG_MOD_REFERENCE, flag);
            case TextAttribute::kEvent:
                return ReadBoolValue(value, flag) && method && SetMethodType(kPrgMethodEventDefinition, flag);
            case TextAttribute::kReceiver:
                return ReadBoolValue(value, flag) && method && SetMethodType(kPrgMethodEventReceiver, flag);
            case TextAttribute::kGetter:
                return ReadBoolValue(value, flag) && method && SetMethodType(kPrgMethodPropertyGetter, flag);
            case TextAttribute::kSetter:
                return ReadBoolValue(value, flag) && method && SetMethodType(kPrgMethodPropertySetter, flag);
            case TextAttribute::kType:
                if (!IsPrgTypedKind(m_kind)) return false;
                m_e.SetDataTypeText(value);
                return true;
            case TextAttribute::kBaseClass:
                if (m_kind != kPrgKindClass) return false;
                // Stored in the value text, the field that serves constants and variables as their
                // value and methods as the explanation of their result.
                m_e.SetValueText(value);
                return true;
            case TextAttribute::kValue:
                if (!IsValueCategory(m_e.GetMemberCategory())) return false;
                m_e.SetValueText(value);
                return true;
            case TextAttribute::kExplain:
                // The two kinds of explanation have a flag each, so a list may mix explain and
                // res_explain items and each text still grows by itself.
                return declaration && AddExplanation(value, m_state.explainSeen, false);
            case TextAttribute::kResExplain:
                return method && AddExplanation(value, m_state.resExplainSeen, true);
            case TextAttribute::kCollapsed:
                return ReadBoolValue(value, flag) && SetEditFlag(CollapsedFlag(), flag);
            case TextAttribute::kCollapsed2:
                return ReadBoolValue(value, flag) && declaration && SetEditFlag(PRG_EDIT_ONE_ROW, flag);
            case TextAttribute::kHiddenValueAttr:
                if (!declaration) return false;
                ParseIntListText(value, m_state.parsed);
                // GetSize counts bytes here, as the division in Finish confirms, so the parsed
                // int32 numbers are appended as one raw block.
                m_state.hiddenIndices.Append(m_state.parsed.GetData(), m_state.parsed.GetSize());
                return true;
            case TextAttribute::kEditInfo:
                if (!declaration) return false;
                ReadEditInfo(value, m_e.GetEditInfo());
                return true;
            case TextAttribute::kCustom:
                if (!declaration) return false;
                // A bare record name is stored with an empty text. Records are added in written
                // order, which is what their hidden-value numbers count.
                m_e.AddAttribute(item.name.GetText(), value);
                return true;
        }
        return false;
    }

    // Marks the records named by the hidden-value indices.
    void Finish() {
        const auto* indices = reinterpret_cast<const std::int32_t*>(m_state.hiddenIndices.GetData());
        const std::int64_t count =
            m_state.hiddenIndices.GetSize() / static_cast<std::int64_t>(sizeof(std::int32_t));
        for (std::int64_t i = 0; i < count; ++i) {
            // Numbers outside the element's records are passed over without a fault. They count
            // from the element's first record, including any it had before this list. With @a, @b
            // and @c as its records, "1, 2" marks @b and @c.
            if (indices[i] < 0 || indices[i] >= m_e.GetAttributeCount()) continue;
            CPrgAttribute* record = m_e.GetAttributeAt(indices[i]);
            record->SetFlags(record->GetFlags() | PRG_ATTR_RECORD_HIDDEN);
        }
    }

private:
    // The constant result lets the call stand last in a chain of tests.
    bool SetModifier(std::uint32_t bit, bool on) {
        m_e.SetModifiers(on ? m_e.GetModifiers() | bit : m_e.GetModifiers() & ~bit);
        return true;
    }
    bool SetMethodType(int type, bool on) {
        // Switching a kind off takes effect only when the method has that kind at the moment:
        // "setter getter = false" leaves a setter.
        if (on)
            m_e.SetMethodType(type);
        else if (m_e.GetMethodType() == type)
            m_e.SetMethodType(kPrgMethodTypeNone);
        return true;
    }
    bool SetEditFlag(std::uint32_t bit, bool on) {
        // A zero bit means that "collapsed" has no meaning for this element, and the item is then
        // reported as a bad attribute value.
        if (!bit) return false;
        m_e.SetEditFlags(on ? m_e.GetEditFlags() | bit : m_e.GetEditFlags() & ~bit);
        return true;
    }
    // The flag "collapsed" stands for on this kind of element; 0 where it does not apply.
    std::uint32_t CollapsedFlag() const {
        switch (m_kind) {
            case kPrgKindStatement:
                return m_e.GetIndexInParent() != 0 ? PRG_EDIT_BLOCK_COLLAPSED : 0;
            case kPrgKindConstant:
            case kPrgKindVariable:
                return PRG_EDIT_RUN_COLLAPSED;
            case kPrgKindClass:
            case kPrgKindMethod:
                return PRG_EDIT_FOLDED;
            default:
                return 0;
        }
    }
    // The first explanation replaces the text, each further one adds a line.
    bool AddExplanation(const WCHAR* value, bool& seen, bool returnValue) {
        // Works on a copy, because the text being extended is the one that the setter below
        // replaces.
        CWString text(returnValue ? m_e.GetValueText() : m_e.GetLineText());
        if (seen)
            AppendLine(text, value);
        else
            text.Assign(value);
        seen = true;
        if (returnValue)
            m_e.SetValueText(text.GetText());
        else
            m_e.SetLineText(text.GetText());
        return true;
    }

    CPrgElement& m_e;
    int m_kind;
    ApplyState m_state;
};

// The "<" that opens the range's attribute list after blanks and tabs, or null when none opens there.
const WCHAR* FindListOpening(const WCHAR* p, const WCHAR* end) {
    while (p < end && (*p == u' ' || *p == u'\t')) ++p;
    return p < end && *p == u'<' ? p : nullptr;
}

}  // namespace

int ParseAttributeList(const WCHAR*& begin, const WCHAR* end, CMObjArray& items) {
    const WCHAR* p = FindListOpening(begin, end);
    // Blanks were skipped on a local pointer, so begin still stands before them and the caller
    // sees the line as it was.
    if (!p) return -1;
    // Kept for a list that does not end, where the opening angle is a more useful place to point
    // at than the end of the range.
    const WCHAR* open = p++;
    for (;;) {
        p = SkipUpToBlank(p, end);
        if (p >= end) {
            begin = open;
            return kCompileMsgAttrTableEnd;
        }
        // A comment inside the list runs up to the line feed, so a ">" in it does not close the
        // list.
        if (p + 1 < end && p[0] == u'/' && p[1] == u'/') {
            while (p < end && *p != u'\n') ++p;
            continue;
        }
        if (IsListEnd(p, end)) {
            p += *p == u'>' ? 1 : 2;
            // One blank only is taken, the separator in "<> x = 1". Further blanks are left to the
            // text that follows.
            if (p < end && *p == u' ') ++p;
            begin = p;
            return -1;
        }
        auto* item = new ATTRIBUTE_ITEM;
        // Recorded before parsing moves p, so later faults, even those found while applying, can
        // point to the start of the item.
        item->position = p;
        items.Append(item);
        int result = ParseItemName(p, end, *item);
        if (result == -1) {
            p = SkipUpToBlank(p, end);
            // Blanks may stand on both sides of "=". Without it the item is a bare word, and p
            // stays at whatever comes next for the following round.
            if (p < end && *p == u'=') {
                p = SkipUpToBlank(p + 1, end);
                result = p < end ? ParseItemValue(p, end, *item) : kCompileMsgAttrTableEnd;
            }
        }
        if (result != -1) {
            // A fault in the value is also reported at the item's start, not at the place inside
            // it where reading stopped.
            begin = result == kCompileMsgAttrTableEnd ? open : item->position;
            return result;
        }
    }
}

int CPrgElement::ApplyTextAttributes(const WCHAR*& begin, const WCHAR* end) {
    if (!FindListOpening(begin, end)) return -1;  // most lines have no list: no item array is made
    CMObjArray items;
    // The complete list is read before anything is applied, so a syntax fault near its end cannot
    // leave the element half changed.
    const int result = ParseAttributeList(begin, end, items);
    if (result != -1 || items.GetCount() == 0) return result;  // a fault, or an empty list
    TextAttributeApplier applier(*this);
    for (std::int64_t i = 0, n = items.GetCount(); i < n; ++i) {
        const ATTRIBUTE_ITEM* item = GetAttributeItem(items, i);
        // On a refusal the function returns without Finish, so records already added by this list
        // do not get their hidden mark.
        if (!applier.Apply(*item)) {
            begin = item->position;
            return kCompileMsgBadAttrValue;
        }
    }
    applier.Finish();
    return -1;
}
