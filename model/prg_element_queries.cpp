// Semantic queries on program elements: constant and alias classes, compile conditions, how a property's
// value is edited, local names in scope, members the compiler flagged, and attribute applicability.
#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "model/alias_type_attr.h"
#include "model/attr_applies.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/name_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "port/wide_crt.h"

namespace {

// Answers questions about an element from its attributes, its child groups and the data the
// compiler attached to it. Attribute queries look a record up by name and hash, unquote its value
// and, for lists, split it into items that are tested one by one. Queries about a data type go
// through the compiling data and treat its absence as having no class. Scope and content queries
// walk the element groups, where group 0 holds a method's parameters or a statement's operands and
// group 1 holds the members or the body.
constexpr HASHED_TEXT kAttrNameValueDetailType = MakeHashedText(u"@值细节类型");
constexpr HASHED_TEXT kAttrNameChoiceList = MakeHashedText(u"@列表选择项");
constexpr HASHED_TEXT kAttrNameExtraText = MakeHashedText(u"@附加文本");
constexpr int kBasicTypeText = 9;       // 文本型
constexpr int kBasicTypeTextToId = 10;  // 文本到ID: integer constants written as texts

const WCHAR* Unquote(const WCHAR* value, CWString& out) {
    return UnquoteTextLiteral(value, static_cast<std::int64_t>(wcslen(value)), out);
}

// The match is exact, case included. A null list counts as no words, and empty entries are passed
// over.
bool IsActiveWord(const WCHAR* word, const WCHAR* const* words, std::int64_t count) {
    for (std::int64_t i = 0; words && i < count; ++i)
        if (!IsEmptyText(words[i]) && wcscmp(words[i], word) == 0) return true;
    return false;
}

// -1 when an item is malformed (its word, when not empty, goes to outText), 1 when one is met, else 0.
int TestConditionRecord(const CPrgAttribute& record, const WCHAR* const* words, std::int64_t count,
                        CWString* outText) {
    CWString value;
    const WCHAR* list = Unquote(record.GetValue(), value);
    if (*list == u'@') ++list;
    CMTextArray items;
    SplitText(list, items, u";,\n", true, true);
    for (std::int64_t i = 0, n = items.GetCount(); i < n; ++i) {
        const WCHAR* item = items.GetAt(i);
        const bool negated = *item == u'!';
        const WCHAR* word = negated ? item + 1 : item;
        if (!IsAsciiIdentifierText(word)) {
            if (outText && *word) outText->Assign(word);
            return -1;
        }
        // A plain item is met when its word is active, a negated one when it is not: with only
        // "win" active, "win" and "!linux" are met and "!win" is not. The first item met decides,
        // so a malformed item after it goes unnoticed.
        if (IsActiveWord(word, words, count) != negated) return 1;
    }
    // A list without items also ends here, as not met.
    return 0;
}

// The unquoted value of the attribute on the element, else on the fallback (when given); false and an
// empty out when neither carries it.
bool ReadOwnOrFallback(const CPrgElement& own, const CPrgElement* fallback, const HASHED_TEXT& name,
                       CWString& out) {
    if (own.GetAttributeValueText(name.text, name.hash, out)) return true;
    return fallback && fallback->GetAttributeValueText(name.text, name.hash, out);
}

// The class's public constants with a plain name, one per line; false when it has none.
bool ListPublicConstantNames(const CPrgElement& cls, CWString& out) {
    out.Free();
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    bool found = false;
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() != kPrgKindConstant || !member->IsPublic() || member->IsCommentOrNoName() ||
            !IsValidName(member->GetName()))
            continue;
        // The separator goes before every name but the first, so the list has no trailing line
        // break.
        if (found) out.AddChar(u'\n');
        out.Append(member->GetName());
        found = true;
    }
    return found;
}

bool IsConstantOrVariableNamed(const CPrgElement* e, const WCHAR* name, std::uint32_t hash) {
    return (e->GetKind() == kPrgKindConstant || e->GetKind() == kPrgKindVariable) && e->HasName(name, hash);
}

// The first "@输出名" of the class, unquoted and without one leading "@", equals the name.
bool HasOutputName(const CPrgElement& cls, const WCHAR* name) {
    CWString value;
    if (!cls.GetAttributeValueText(kAttrNameOutputName.text, kAttrNameOutputName.hash, value)) return false;
    const WCHAR* text = value.GetText();
    if (*text == u'@') ++text;
    return wcscmp(text, name) == 0;
}

}  // namespace

// A non-empty value is enough here. GetConstClassType can still return false for such a class,
// when the value names no basic type.
bool CPrgElement::IsConstantClass() const {
    return m_kind == kPrgKindClass &&
           HasNonEmptyAttribute(kAttrNameConstantClass.text, kAttrNameConstantClass.hash);
}

// Both outputs may be null, and those given are written even on failure, as -1.
bool CPrgElement::GetConstClassType(int* outType, int* outValueType) const {
    int type = -1, valueType = -1;
    CWString value;
    if (m_kind == kPrgKindClass &&
        GetAttributeValueText(kAttrNameConstantClass.text, kAttrNameConstantClass.hash, value)) {
        const int index = GetBasicTypeIndexOfName(value.GetText());
        // The one case where the two types differ: the constants are integers to the program while
        // their values are written as texts. Any other basic type, such as 9, is returned as both.
        if (index == kBasicTypeTextToId) {
            type = kLangIdInt;
            valueType = kBasicTypeText;
        } else if (index >= 0) {
            type = valueType = index;
        }
    }
    if (outType) *outType = type;
    if (outValueType) *outValueType = valueType;
    return type >= 0;
}

int CPrgElement::GetClassPurpose() const {
    if (m_kind != kPrgKindClass) return -1;
    // An alias takes precedence: a class with both attributes is classified by its alias type and
    // never gets 4. An alias without a readable type, or with one outside 0 to 5, falls back to 0.
    if (!HasNonEmptyAttribute(kAttrNameAlias.text, kAttrNameAlias.hash)) {
        if (IsConstantClass()) return 4;
        return HasAttribute(kAttrNameNativeClass) ? 1 : 0;
    }
    int aliasType = 0;
    if (!GetNumberAttribute(kAttrNameAliasType.text, kAttrNameAliasType.hash,
                            LookupAttrDefById(kAliasTypeAttrId), &aliasType))
        return 0;
    return aliasType >= 0 && aliasType < 6 ? kAliasTypeCategories[aliasType] : 0;
}

// Items within one record are alternatives, but every condition record has to be met. With "linux"
// and "debug" active, the records "win,linux" and "!debug" give 1 and then 0, so the result is 0.
// The first record that fails or is malformed ends the walk, and an element without conditions, or
// one that is not a declaration, gives 1.
int CPrgElement::IsCompileConditionMet(const WCHAR* const* words, std::int64_t count,
                                       CWString* outText) const {
    if (!IsPrgDeclarationKind(m_kind)) return 1;
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute* record = GetAttributeAt(i);
        if (!record->HasName(kAttrNameCompileCondition.text, kAttrNameCompileCondition.hash)) continue;
        const int met = TestConditionRecord(*record, words, count, outText);
        if (met <= 0) return met;
    }
    return 1;
}

void CPrgElement::GetPropertyValueDetail(const CPrgElement* typeClass, int* outDetailType,
                                         CWString* outChoices, int* outFlag, CWString* outExtra) const {
    CWString text;
    if (outDetailType)
        *outDetailType = ReadOwnOrFallback(*this, typeClass, kAttrNameValueDetailType, text)
                             ? ParseValueDetailType(text.GetText())
                             : 0;
    // Cleared before the choices are read, because it is set only when the list comes from the
    // constants of the type class.
    if (outFlag) *outFlag = 0;
    if (outChoices) {
        ReadOwnOrFallback(*this, typeClass, kAttrNameChoiceList, *outChoices);
        // The constant names are a last resort, used when neither element nor type class supplies
        // a list. They also need outFlag: a caller that passes none gets attribute text only.
        if (outChoices->IsEmpty() && outFlag && typeClass && typeClass->IsConstantClass() &&
            ListPublicConstantNames(*typeClass, *outChoices))
            *outFlag = 1;
    }
    if (outExtra) ReadOwnOrFallback(*this, typeClass, kAttrNameExtraText, *outExtra);
}

// Looks outward from the element for the nearest constant or variable declared before it, then at
// the parameters of the enclosing method. Class members are not searched. An element inside an
// operand group starts from the root of its chain; any other must sit in group 1 of a parent that
// is not a class.
CPrgElement* CPrgElement::FindLocalInScope(const WCHAR* name, std::uint32_t hash) const {
    const CPrgElement* start = this;
    if (IsInParentGroup0()) {
        start = GetGroup0ChainRoot();
        if (!start) return nullptr;
    } else {
        const CPrgElement* parent = GetParent();
        if (!parent || parent->m_kind == kPrgKindClass || GetIndexInParent() != 1) return nullptr;
    }
    for (const CPrgElement* s = start;;) {
        const CPrgElementGroup* group = s->m_group;
        if (!group) return nullptr;
        // Scanning backwards from the position before s makes the closest earlier declaration win
        // and keeps later ones, and s itself, out of the result.
        for (std::int64_t i = group->IndexOf(s) - 1; i >= 0; --i)
            if (IsConstantOrVariableNamed(group->GetAt(i), name, hash)) return group->GetAt(i);
        const CPrgElement* outer = group->GetParent();
        if (!outer) return nullptr;
        if (outer->m_kind != kPrgKindMethod) {
            // Continues with the siblings before the enclosing element: from a statement in a
            // block at index 3, the elements at 2, 1 and 0 come next.
            s = outer;
            continue;
        }
        // Parameters come after the locals, so a local hides a parameter of the same name.
        const CPrgElementGroup* parameters = outer->GetChildGroupIfAny(0);
        for (std::int64_t i = 0, n = parameters ? parameters->GetCount() : 0; i < n; ++i)
            if (parameters->GetAt(i)->HasName(name, hash)) return parameters->GetAt(i);
        return nullptr;
    }
}

// What is collected are the classes of the flagged members' data types, not the members
// themselves. Each class appears once, in order of first use, and out is emptied first even when
// the element is not a class.
std::int64_t CPrgElement::CollectFlaggedClassMembers(CMPtrArray& out) const {
    out.SetSize(0);
    const CPrgElementGroup* members = m_kind == kPrgKindClass ? GetChildGroupIfAny(1) : nullptr;
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        const CPrgElementCompilingData* data = members->GetAt(i)->GetCompilingData();
        if (!data || !(data->flags2 & PECD_INTERFACE_DECLARATION)) continue;
        CPrgElement* cls = data->dataType.GetPlainClass();
        if (cls && out.IndexOfPtr(cls) < 0) out.Append(cls);
    }
    return out.GetCount();
}

bool CPrgElement::BodyHasDeclarations() const {
    const CPrgElementGroup* body = GetChildGroupIfAny(1);
    for (std::int64_t i = 0, n = body ? body->GetCount() : 0; i < n; ++i) {
        const CPrgElement* e = body->GetAt(i);
        // Any trace of content counts, tested before the commented-out check: a commented-out
        // element with a modifier or an attribute record still makes the body non-empty.
        if (e->m_modifiers != 0 || !IsEmptyText(e->GetDataTypeText()) || !e->GetValueField().IsEmpty() ||
            !e->GetLineTextField().IsEmpty() || e->GetAttributeCount() > 0 || !e->IsEmptyOrCommentedOut())
            return true;
    }
    return false;
}

bool CPrgElement::ContainsFlaggedStatement() const {
    if (m_kind != kPrgKindStatement) return false;
    if (m_methodType == kPrgStatementRawText || (m_modifiers & PRG_MOD_REPARSE)) return true;
    // Only operands are followed, not a statement's body. An operand that is not a statement
    // returns false at the top, which ends the recursion.
    const CPrgElementGroup* operands = GetChildGroupIfAny(0);
    for (std::int64_t i = 0, n = operands ? operands->GetCount() : 0; i < n; ++i)
        if (operands->GetAt(i)->ContainsFlaggedStatement()) return true;
    return false;
}

// The row's own test, its element kind and its class restriction must all agree. The restriction
// is skipped when no name list is given or reserved4 is -1; otherwise reserved4 is an index into
// the list, and an index out of range or an empty entry means the row does not apply.
bool AttrDefAppliesToElement(const CPrgAttrDef& row, const CPrgElement* element,
                             const CLASS_OUTPUT_NAME_LIST* names) {
    if (row.applicabilityTest && !row.applicabilityTest(element->GetKind(), element->GetMethodType(),
                                                        element->GetMemberCategory(), row.userData))
        return false;
    if (row.elementKind != kPrgKindAny && row.elementKind != element->GetKind()) return false;
    if (!names || row.reserved4 == -1) return true;
    if (row.reserved4 < 0 || row.reserved4 >= names->count) return false;
    const CLASS_OUTPUT_NAME* entry = names->entries[row.reserved4];
    if (!entry || IsEmptyText(entry->name)) return false;
    const CPrgElement* cls = element;
    // A class is tested by itself, any other element by the class of its data type. Without
    // compiling data there is no class, so the loop is skipped and the answer is false.
    if (element->GetKind() != kPrgKindClass) {
        const CPrgElementCompilingData* data = element->GetCompilingData();
        cls = data ? data->dataType.GetPlainClass() : nullptr;
    }
    // The base pointers come from the compiler; a repeated class ends the walk.
    CMPtrArray visited;
    while (cls && visited.IndexOfPtr(cls) < 0) {
        if (HasOutputName(*cls, entry->name)) return true;
        visited.Append(cls);
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        // An output name on a base class is enough, so a row restricted to a class also applies to
        // the classes derived from it.
        cls = data ? data->Declaration().baseClass : nullptr;
    }
    return false;
}

// The two outputs run in parallel: hashes entry k belongs to names entry k, so they must be
// emptied and appended to together.
std::int64_t CPrgElement::GetExternalPackageNames(CMTextArray& names, CMPtrArray& hashes) const {
    names.RemoveAll();
    hashes.SetSize(0);
    CWString value;
    CMTextArray items;
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute* record = GetAttributeAt(i);
        if (!record->HasName(kAttrNameExternalPackages.text, kAttrNameExternalPackages.hash)) continue;
        SplitText(Unquote(record->GetValue(), value), items, u",\n", true, true);
        for (std::int64_t j = 0, m = items.GetCount(); j < m; ++j) {
            const WCHAR* item = items.GetAt(j);
            const WCHAR* end = item + wcslen(item);
            const std::uint32_t hash = HashWideText(item);
            // Drops items that are not a complete dotted name, and the element's own name, so that
            // a package does not list itself as external.
            if (SkipDottedNameInRange(item, end) != end || HasName(item, hash)) continue;
            bool known = false;
            // Comparing hashes first keeps most text comparisons away; the text still decides,
            // since different names can share a hash. Duplicates are dropped across all records:
            // "a.b,c" and then "a.b" give two names.
            for (std::int64_t k = 0; k < names.GetCount() && !known; ++k)
                known = static_cast<std::uint32_t>(hashes.GetValueAt(k)) == hash &&
                        wcscmp(names.GetAt(k), item) == 0;
            if (known) continue;
            names.Add(item);
            hashes.AppendValue(hash);
        }
    }
    return names.GetCount();
}
