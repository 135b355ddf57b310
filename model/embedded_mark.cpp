// Embedded target code: text lines inside "@begin" ... "@end" regions, and the sub-properties of the
// embedded-method record.
#include "model/embedded_mark.h"

#include "base/attr_words.h"
#include "base/prop_value.h"
#include "base/text_property_table.h"
#include "model/literal_classify.h"
#include "model/name_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "port/wide_crt.h"

namespace {

// Ties the text of a flag sub-property to its bit in CPrgEmbeddedMark::flags; FlagOfKey searches
// the table, so a new flag needs only a row here.
struct FlagKey {
    const WCHAR* key;
    std::uint32_t bit;
};

constexpr FlagKey kFlagKeys[] = {
    {u"has_body", EMBED_MARK_HAS_BODY},
    {u"has_loop_body", EMBED_MARK_HAS_LOOP_BODY},
    {u"lineal_parent", EMBED_MARK_LINEAL_PARENT},
    {u"req_obj_param_pointer", EMBED_MARK_REQ_OBJ_PARAM_POINTER},
    {u"req_str_param_text_pointer", EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER},
    {u"no_end_sem", EMBED_MARK_NO_END_SEM},
    {u"req_str_param_text_pointer_u8", EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER_U8},
    {u"req_cpp_bool", EMBED_MARK_REQ_CPP_BOOL},
};

// The two bits that may not be set together; ApplySubProperty enforces this.
constexpr std::uint32_t kTextPointerBits =
    EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER | EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER_U8;

// Applies one key of the table; false with the error text when the key or its value is invalid.
bool ApplySubProperty(CPrgEmbeddedMark& mark, const WCHAR* key, const WCHAR* value, CWString& error) {
    if (wcscmp(key, u"name") == 0) return mark.SetNameSubProperty(value, error);
    // Zero from FlagOfKey means the key is no flag, and the tests for the remaining keys follow.
    if (const std::uint32_t bit = CPrgEmbeddedMark::FlagOfKey(key)) {
        if (!mark.SetBoolSubProperty(key, value, bit, error)) return false;
        // Tested after the new bit is stored, so the order of the two keys does not matter. A
        // false value clears its bit, so it takes two true values to fail.
        if ((bit & kTextPointerBits) && (mark.flags & kTextPointerBits) == kTextPointerBits) {
            error.Assign(
                u"嵌入式方法不能同时使用\"req_str_param_text_pointer\"和"
                u"\"req_str_param_text_pointer_u8\"属性");
            return false;
        }
        return true;
    }
    if (wcscmp(key, u"body_header") == 0) {
        mark.bodyHeader.Assign(value);
        return true;
    }
    if (wcscmp(key, u"body_tail") == 0) {
        mark.bodyTail.Assign(value);
        return true;
    }
    // SetListSubProperty refuses a key that names no list without an error text.
    error.Free();
    if (mark.SetListSubProperty(key, value, error)) return true;
    // An empty error means no list has this key, so the unknown-key message is written here; a bad
    // list item has already left its own message, which must not be overwritten.
    if (error.IsEmpty()) error.Format(u"未知的子属性名称\"%s\"", key);
    return false;
}

}  // namespace

// The line's own marks are tested first, so a line with a block mark counts as embedded code
// itself. Otherwise the group decides from the line's index, and a line without a group is not
// embedded code.
bool CPrgElement::IsEmbeddedCodeLine() const {
    if (m_kind != kPrgKindTextLine) return false;
    if (IsLoneAtSignLine() || GetBlockMark() != kPrgBlockMarkNone) return true;
    return m_group && m_group->IsInsideEmbeddedBlock(m_group->IndexOf(this));
}

// ParseEmbeddedMethodMark calls this before applying keys, so a mark object used for several
// methods carries no flags or names over from the previous one.
void CPrgEmbeddedMark::Reset() {
    flags = 0;
    name.Free();
    prevNames.RemoveAll();
    nextNames.RemoveAll();
    parentNames.RemoveAll();
    childNames.RemoveAll();
    bodyHeader.Free();
    bodyTail.Free();
}

// Compares whole keys with case significant; a null key gives 0, like an unknown one.
std::uint32_t CPrgEmbeddedMark::FlagOfKey(const WCHAR* key) {
    for (const FlagKey& entry : kFlagKeys)
        if (key && wcscmp(key, entry.key) == 0) return entry.bit;
    return 0;
}

// A refused value leaves the name as it was.
bool CPrgEmbeddedMark::SetNameSubProperty(const WCHAR* value, CWString& error) {
    if (!IsAsciiIdentifierText(value)) {
        error.Format(u"无效的嵌入式方法标记名称\"%s\",必须为有效的英文名称.", value ? value : kEmptyText);
        return false;
    }
    name.Assign(value);
    return true;
}

bool CPrgEmbeddedMark::SetListSubProperty(const WCHAR* key, const WCHAR* value, CWString& error) {
    CMTextArray* list = nullptr;
    if (key && wcscmp(key, u"prev") == 0) list = &prevNames;
    if (key && wcscmp(key, u"next") == 0) list = &nextNames;
    if (key && wcscmp(key, u"parent") == 0) list = &parentNames;
    if (key && wcscmp(key, u"child") == 0) list = &childNames;
    // Returns without touching error, which is how ApplySubProperty tells an unknown key from a
    // bad value.
    if (!list) return false;
    // The list is filled before its items are checked, so after a false return it can still hold
    // the refused item.
    SplitText(value, *list, u",", true, true);
    for (std::int64_t i = 0, n = list->GetCount(); i < n; ++i) {
        const WCHAR* item = list->GetAt(i);
        if (wcscmp(item, u"@none") != 0 && !IsAsciiIdentifierText(item)) {
            error.Format(u"\"%s\"子属性的属性值\"%s\"无效", key, item);
            return false;
        }
    }
    return true;
}

bool CPrgEmbeddedMark::SetBoolSubProperty(const WCHAR* key, const WCHAR* value, std::uint32_t bit,
                                          CWString& error) {
    bool truth = false;
    if (!ParseBoolWord(value, truth)) {
        error.Format(u"\"%s\"子属性的属性值\"%s\"无效", key ? key : kEmptyText, value ? value : kEmptyText);
        return false;
    }
    // Only this bit changes: with flags 5 and bit 4, a false value leaves 1.
    flags = truth ? flags | bit : flags & ~bit;
    return true;
}

// The three results differ in what happens to mark. Without the attribute, or when its text does
// not load as a table, mark keeps its earlier content; when a sub-property is refused, mark holds
// the keys applied up to then, so its content counts only with kEmbeddedMarkParsed.
int ParseEmbeddedMethodMark(const CPrgElement* method, CPrgEmbeddedMark& mark, CWString* error) {
    CWString localError;
    // The local string stands in when the caller wants no message, so the helpers can take a
    // reference.
    CWString& message = error ? *error : localError;
    message.Free();
    const CPrgAttribute* record =
        method && method->GetKind() == kPrgKindMethod
            ? method->FindAttribute(kAttrNameInlineMethod.text, kAttrNameInlineMethod.hash)
            : nullptr;
    if (!record) return kEmbeddedMarkNone;
    CWString text;
    UnquoteTextLiteral(record->GetValue(), static_cast<std::int64_t>(wcslen(record->GetValue())), text);
    CNotSortedTextPropertyTable table;
    // An empty value skips loading and leaves the table without keys, so the method still counts
    // as marked, with a freshly reset mark.
    if (!text.IsEmpty() && !table.LoadFromText(text.GetText())) {
        message.Assign(u"无效的值文本格式");
        return kEmbeddedMarkInvalid;
    }
    mark.Reset();
    const CTableStore* store = table.GetStore();
    // Keys are applied in the table's order and the first refused one ends the parse, so message
    // describes that key.
    for (std::int64_t i = 0, n = store->GetCount(); i < n; ++i)
        if (!ApplySubProperty(mark, store->GetKeyAt(i), store->GetValueAt(i), message))
            return kEmbeddedMarkInvalid;
    return kEmbeddedMarkParsed;
}
