// Element tests the editor asks while drawing and editing.
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/attr_words.h"
#include "base/text_property_table.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

bool CPrgElement::IsBuiltinStatement(int index) const {
    if (m_kind != kPrgKindStatement || index < 0 || index >= kLangTableSize) return false;
    const KEYWORD_INFO& entry = KeywordInfoTable[index];
    if (m_methodType != kPrgStatementRawText) return HasName(entry.name, entry.hash);
    const WCHAR* text = GetValueText();
    while (*text && *text <= u' ') ++text;
    for (std::int64_t i = 0; i < entry.length; ++i)
        if (text[i] != entry.name[i]) return false;
    return !IsIdentifierChar(text[entry.length]);
}

bool CPrgElement::IsGlobalClass() const {
    static constexpr HASHED_TEXT kGlobalClass = MakeHashedText(u"@全局类");
    if (m_kind != kPrgKindClass) return false;
    const CPrgAttribute* record = FindAttribute(kGlobalClass.text, kGlobalClass.hash);
    return record && record->GetBoolValue();
}

bool CPrgElement::IsInterfaceMember() const {
    if (m_kind == kPrgKindMethod)
        return m_methodType == kPrgMethodPropertySetter || m_methodType == kPrgMethodEventDefinition ||
               m_methodType == kPrgMethodPropertyGetter;
    return IsPropertyVariable();
}

int CPrgElement::GetVirtualMethodIndex() const {
    static constexpr HASHED_TEXT kVirtualMethod = MakeHashedText(u"@虚拟方法");
    if (m_kind != kPrgKindMethod) return -1;
    CWString value;
    if (!GetAttributeValueText(kVirtualMethod.text, kVirtualMethod.hash, value)) return -1;
    const WCHAR* text = value.GetText();
    if (TextsEqual(text, u"可覆盖") || TextsEqual(text, u"0")) return 0;
    if (TextsEqual(text, u"不可覆盖") || TextsEqual(text, u"1")) return 1;
    return -1;
}

bool CPrgElement::IsGlobalMethod() const {
    if (m_kind != kPrgKindMethod || m_methodType != kPrgMethodTypeNone || !IsStatic() || !IsPublic()) return false;
    const CPrgElement* owner = GetParent();
    return owner && owner->IsGlobalClass();
}

const WCHAR* CPrgElement::GetDocCategory(CWString& out) const {
    out.Free();
    const CPrgAttribute* record = FindAttribute(kAttrNameDocument.text, kAttrNameDocument.hash);
    if (!record) return kEmptyText;
    CWString text;
    const WCHAR* value = record->GetValue();
    UnquoteTextLiteral(value, static_cast<std::int64_t>(wcslen(value)), text);
    if (text.IsEmpty()) return kEmptyText;
    CNotSortedTextPropertyTable table;
    if (!table.ParseText(text.GetText(), text.GetText() + text.GetLength(), u"", 0, false)) return kEmptyText;
    const WCHAR* category = CTextPropertyTable::FindInParents(&table, u"category");
    if (IsEmptyText(category)) return kEmptyText;
    out.Assign(category);
    return out.GetText();
}

bool CPrgElement::IsTemplateMethod() const {
    if (m_kind != kPrgKindMethod || !IsStatic() || !HasGroup0Children()) return false;
    const CPrgElement* owner = GetParent();
    while (owner && owner->m_kind != kPrgKindClass) owner = owner->GetParent();
    if (!owner) return false;
    const WCHAR* type = GetGroup0ElementAt(0)->GetDataTypeText();
    if (owner->MatchesQualifiedClassName(type)) return true;
    const KEYWORD_INFO* entry = LookupLangTableEntryByKey(type, HashWideText(type), kLangIdFirstTemplateType,
                                                          kLangIdLastTemplateType);
    return entry != nullptr && TextsEqual(entry->name, type);
}
