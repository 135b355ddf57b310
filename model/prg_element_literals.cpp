// Readings of element names and attribute values that understand the literal syntax: name identity,
// property variables and accessors, unquoted attribute texts and boolean attribute values.
#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

// Answers questions about an element or attribute from its stored name, kind and value text.
// Attribute values are kept as literal text and read anew on each call: GetBoolValue passes the
// text to ParseBoolText, and GetAttributeText passes it to UnquoteTextLiteral. IsPropertyVariable
// joins the member category with such a boolean attribute.
bool CPrgAttribute::IsEmptyOrCommentedOut() const {
    const WCHAR* name = GetName();
    return name[0] == 0 || (name[0] == u'/' && name[1] == u'/');
}

bool CPrgAttribute::GetBoolValue() const {
    const WCHAR* value = GetValue();
    // An attribute present without a value counts as true, so naming it is enough to switch it on.
    if (!*value) return true;
    int truth = 0;
    ParseBoolText(value, static_cast<std::int64_t>(wcslen(value)), &truth);
    return truth != 0;
}

bool CPrgElement::IsSameName(const HASHED_TEXT& name) const {
    // Hash and length are compared first, so the characters are read only for a likely match; a
    // null text is compared as empty.
    return GetNameHash() == name.hash && m_name.GetLength() == name.length &&
           wcsncmp(GetName(), name.text ? name.text : kEmptyText, static_cast<std::size_t>(name.length)) == 0;
}

bool CPrgElement::IsSameName(const CPrgElement* other) const {
    return other == this || (other && HasName(other->GetName(), other->GetNameHash()));
}

bool CPrgElement::IsPropertyVariable() const {
    if (GetMemberCategory() != kPrgCatMemberVariable) return false;
    const CPrgAttribute* record =
        FindAttribute(kAttrNamePropertyVariable.text, kAttrNamePropertyVariable.hash);
    return record && record->GetBoolValue();
}

bool CPrgElement::IsPropertyAccessor() const {
    return m_kind == kPrgKindMethod &&
           (m_methodType == kPrgMethodPropertySetter || m_methodType == kPrgMethodPropertyGetter);
}

const WCHAR* CPrgElement::GetAttributeText(const WCHAR* name, std::uint32_t hash, CWString& outText,
                                           std::int64_t* outIndex) const {
    const CPrgAttribute* record = FindAttribute(name, hash, outIndex);
    if (!record) {
        // Clears what an earlier call may have left in the caller's buffer.
        outText.Free();
        return kEmptyText;
    }
    const WCHAR* value = record->GetValue();
    return UnquoteTextLiteral(value, static_cast<std::int64_t>(wcslen(value)), outText);
}

bool CPrgElement::GetAttributeValueTextByName(const WCHAR* name, CWString& outText) const {
    // The index decides the result, not the text: an attribute with an empty value is still found.
    std::int64_t index = -1;
    GetAttributeText(name, HashWideText(name), outText, &index);
    return index >= 0;
}
