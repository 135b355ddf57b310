// Element tests the editor asks while drawing and editing.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/attr_words.h"
#include "base/text_property_table.h"
#include "model/literal_classify.h"
#include "model/name_lookup_result.h"
#include "model/outline_attributes.h"
#include "model/class_index.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

// Answers questions about one program element from its kind, method type, attributes and parents:
// what role it plays, whether its name is usable, and what type, value or package text to show for
// it. Element tests do not change the element; texts that must be built go into a caller's string,
// while others are returned as borrowed pointers. NameLookupResult carries the outcome of a name
// search and holds a counted reference on its document list, so its set and reset steps depend on
// order. The group searches at the end climb from a class to its bases, or use the class index to
// find the classes deriving from it.
bool CPrgElement::IsBuiltinStatement(int index) const {
    if (m_kind != kPrgKindStatement || index < 0 || index >= kLangTableSize) return false;
    const KEYWORD_INFO& entry = KeywordInfoTable[index];
    if (m_methodType != kPrgStatementRawText) return HasName(entry.name, entry.hash);
    const WCHAR* text = GetValueText();
    while (*text && *text <= u' ') ++text;
    // A text shorter than the name differs at its terminator, so the loop stops there and reads
    // nothing past it.
    for (std::int64_t i = 0; i < entry.length; ++i)
        if (text[i] != entry.name[i]) return false;
    // The name must end where the word ends: for a name "ab", the text "  ab (1)" matches and
    // "abc" does not.
    return !IsIdentifierChar(text[entry.length]);
}

bool CPrgElement::IsGlobalClass() const {
    if (m_kind != kPrgKindClass) return false;
    const CPrgAttribute* record = FindAttribute(kAttrNameGlobalClass.text, kAttrNameGlobalClass.hash);
    return record && record->GetBoolValue();
}

// Among methods only setters, getters and event definitions count; an element of another kind is
// left to IsPropertyVariable.
bool CPrgElement::IsInterfaceMember() const {
    if (m_kind == kPrgKindMethod)
        return m_methodType == kPrgMethodPropertySetter || m_methodType == kPrgMethodEventDefinition ||
               m_methodType == kPrgMethodPropertyGetter;
    return IsPropertyVariable();
}

int CPrgElement::GetVirtualMethodIndex() const {
    if (m_kind != kPrgKindMethod) return -1;
    return VirtualMethodIndexOf(FindAttribute(kAttrNameVirtualMethod.text, kAttrNameVirtualMethod.hash));
}

// Only the immediate parent is asked, with no climb to an outer class as in IsTemplateMethod.
// IsGlobalClass itself rejects a parent that is not a class.
bool CPrgElement::IsGlobalMethod() const {
    if (m_kind != kPrgKindMethod || m_methodType != kPrgMethodTypeNone || !IsStatic() || !IsPublic()) return false;
    const CPrgElement* owner = GetParent();
    return owner && owner->IsGlobalClass();
}

const WCHAR* CPrgElement::GetDocCategory(CWString& out) const {
    return DocCategoryOf(FindAttribute(kAttrNameDocument.text, kAttrNameDocument.hash), out);
}

// True for a static method whose first group 0 element has as its type either the nearest
// enclosing class or a built-in type within the template range of the language table. The
// HasGroup0Children test must come first, since element 0 is used below without a null check.
bool CPrgElement::IsTemplateMethod() const {
    if (m_kind != kPrgKindMethod || !IsStatic() || !HasGroup0Children()) return false;
    const CPrgElement* owner = GetParent();
    while (owner && owner->m_kind != kPrgKindClass) owner = owner->GetParent();
    if (!owner) return false;
    const WCHAR* type = GetGroup0ElementAt(0)->GetDataTypeText();
    if (owner->MatchesQualifiedClassName(type)) return true;
    const KEYWORD_INFO* entry = LookupLangTableEntryByKey(type, HashWideText(type), kLangIdFirstTemplateType,
                                                          kLangIdLastTemplateType);
    // The entry found by key counts only if its full name equals the type text.
    return entry != nullptr && TextsEqual(entry->name, type);
}

// ---- texts derived from the element ----

const WCHAR* CPrgElement::GetDocPackageName() const {
    const CPrgElement* package = GetDocPackageElement();
    return package ? package->GetName() : kEmptyText;
}

// On success the result points into out, so it lasts only while the caller leaves out alone. The
// text and the table parsed from it are locals, which is why the name is copied before returning.
const WCHAR* CPrgElement::GetEmbeddedMethodName(CWString& out) const {
    out.Free();
    if (m_kind != kPrgKindMethod) return kEmptyText;
    const CPrgAttribute* record = FindAttribute(kAttrNameInlineMethod.text, kAttrNameInlineMethod.hash);
    if (!record) return kEmptyText;
    CWString text;
    const WCHAR* value = record->GetValue();
    UnquoteTextLiteral(value, static_cast<std::int64_t>(wcslen(value)), text);
    CNotSortedTextPropertyTable table;
    if (!table.ParseText(text.GetText(), text.GetText() + text.GetLength(), u"", 0, false)) return kEmptyText;
    const CTableStore* store = table.GetStore();
    for (std::int64_t i = 0, n = store->GetCount(); i < n; ++i) {
        // The first "name" key decides: if its value is unusable, the result is empty and no later
        // key is tried.
        if (!TextsEqual(store->GetKeyAt(i), u"name")) continue;
        const WCHAR* name = store->GetValueAt(i);
        const WCHAR* end = SkipAsciiIdentifier(name);
        // The identifier must reach the terminator and have at most 64 characters, so 64 pass and
        // 65 do not.
        if (!end || *end || end - name > 64) return kEmptyText;
        out.Assign(name);
        return out.GetText();
    }
    return kEmptyText;
}

const WCHAR* CPrgElement::GetInitialValueText() const {
    if (GetMemberCategory() != kPrgCatParameter) return kEmptyText;
    const WCHAR* value = FindAttributeText(kAttrNameDefaultValue.text, kAttrNameDefaultValue.hash);
    if (IsEmptyText(value)) return kEmptyText;
    const WCHAR* end = value + wcslen(value);
    // Reaching end means the whole text is one dotted name: "a.b" passes here, while "a.b+" would
    // have to be classified as a literal. Anything else gives the empty text.
    if (TextsEqual(value, u"空对象") || SkipDottedNameInRange(value, end) == end || ClassifyValueText(value) != 0)
        return value;
    return kEmptyText;
}

// Zero stands for "no literal recognised", and null text gives it too; GetInitialValueText relies
// on this.
int ClassifyValueText(const WCHAR* text) {
    if (!text) return 0;
    return ClassifyLiteralText(text, static_cast<std::int64_t>(wcslen(text)), 0, nullptr, nullptr, nullptr);
}

const WCHAR* CPrgDataType::GetText(CWString& out, std::int64_t* typeNameLength) const {
    out.Free();
    // An index of -1 means the type is spelled by package and name; other indexes refer to the
    // language table, and one outside it leaves the type name empty.
    if (typeIndex == -1) {
        out.Assign(package.GetText());
        if (!package.IsEmpty()) out.AppendText(u".", 1);
        if (!name.IsEmpty()) out.AppendText(name.GetText(), name.GetLength());
    } else if (typeIndex >= 0 && typeIndex < kLangTableSize) {
        out.Assign(KeywordInfoTable[typeIndex].name);
    }
    // Taken before the dimensions are added, so it covers the type name alone. Package "a", name
    // "b" and dimensions 3 and 0 give "a.b [3][]" with a length of 3.
    if (typeNameLength) *typeNameLength = out.GetLength();
    if (dimensionCount > 0) out.AppendText(u" ", 1);
    // The second bound keeps the index inside the dimensions array even if the count is larger.
    for (std::int64_t i = 0; i < dimensionCount && i < kMaxTypeDimensions; ++i) {
        out.AppendText(u"[", 1);
        if (dimensions[i] != 0) {
            CWString size;
            size.AssignInt(dimensions[i]);
            out.AppendText(size.GetText(), size.GetLength());
        }
        out.AppendText(u"]", 1);
    }
    return out.GetText();
}

// ---- element tests ----

bool CPrgElement::IsPropertySetter() const {
    return m_kind == kPrgKindMethod && m_methodType == kPrgMethodPropertySetter;
}

bool CPrgElement::IsParameter() const {
    return m_kind == kPrgKindVariable && GetIndexInParent() == 0;
}

// Parameters are not among these categories; their value comes from an attribute through
// GetInitialValueText.
bool CPrgElement::CanHaveValueText() const {
    const int category = GetMemberCategory();
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

bool CPrgElement::HasValidName() const {
    const WCHAR* name = GetName();
    // A name starting with two slashes is refused. Reading name[1] is within the text because
    // name[0] is already known not to be the terminator.
    if (IsEmptyText(name) || (name[0] == u'/' && name[1] == u'/')) return false;
    const WCHAR* end = name + wcslen(name);
    return end - name <= 64 && SkipNameTokenInRange(name, end) == end;
}

// ---- searches ----

CPrgElement* CPrgElementGroup::FindEventByName(const WCHAR* name, std::uint32_t hash) const {
    // Only this group's own elements are looked at, and with duplicate names the first in order
    // wins.
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        CPrgElement* e = GetAt(i);
        if (e->GetKind() == kPrgKindMethod && e->GetMethodType() == kPrgMethodEventDefinition && e->HasName(name, hash))
            return e;
    }
    return nullptr;
}

// Returns the first entry in table order that begins the text, not the longest, and does not ask
// whether the word ends there. With "ab" listed before "abc", the text "abcd" gives "ab".
const KEYWORD_INFO* LookupBuiltinNamePrefix(const WCHAR* text, std::int64_t maxLength) {
    if (!text || maxLength <= 0) return nullptr;
    for (const KEYWORD_INFO& entry : KeywordInfoTable) {
        // Skipping longer entries keeps the comparison within maxLength characters, so the text
        // need not be terminated.
        if (entry.length > maxLength) continue;
        std::int64_t i = 0;
        while (i < entry.length && text[i] == entry.name[i]) ++i;
        if (i == entry.length) return &entry;
    }
    return nullptr;
}

// An untyped constant takes the name of its nearest enclosing class if that is a constant class;
// the climb stops at that class whatever the answer. A null type becomes the empty text, so
// callers can read the result directly.
const WCHAR* CPrgElement::GetEffectiveDataTypeText() const {
    const WCHAR* type = GetDataTypeText();
    if (!IsEmptyText(type) || m_kind != kPrgKindConstant) return type ? type : kEmptyText;
    for (const CPrgElement* p = GetParent(); p; p = p->GetParent())
        if (p->GetKind() == kPrgKindClass) return p->IsConstantClass() ? p->GetName() : kEmptyText;
    return kEmptyText;
}

// ---- name-resolution record ----

NameLookupResult* NameLookupResult::Init(NameLookupResult* record) {
    record->value = 0;
    record->index = -1;
    record->foundElement = nullptr;
    record->extra = 0;
    record->specialAttrId = 0;
    record->specialAttrText = nullptr;
    for (std::int64_t& word : record->resolutionState) word = 0;
    for (std::int64_t& word : record->resolutionPositions) word = -1;
    record->text.Free();
    record->text.SetStep(64);
    record->extra2 = 0;
    record->qualifiedText.Free();
    record->qualifiedText.SetStep(254);
    // Overwritten without a Release, so a record that still holds a list must go through Free
    // first.
    record->documents = nullptr;
    record->docData = nullptr;
    record->documentIndex = -1;
    record->holder = nullptr;
    record->description = CAttrValueDescription();
    return record;
}

// Clearing documents makes a second call harmless to the count. The element and document pointers
// keep their old values until Init.
void NameLookupResult::Free(NameLookupResult* record) {
    if (record->documents) record->documents->Release();
    record->documents = nullptr;
    record->text.Free();
    record->qualifiedText.Free();
}

void NameLookupResult::Reset() {
    // Free must precede Init, which would otherwise drop the list pointer and leak its reference.
    Free(this);
    Init(this);
}

void NameLookupResult::SetElement(CPrgElement* element, std::int64_t elementValue, CCommonRefBase* list,
                                  CPrgDocData* data, std::int64_t docIndex) {
    CCommonRefBase* previous = documents;
    // The new list is referenced before the old one is released: if both are the same object, its
    // count cannot reach zero in between.
    if (list) list->AddRef();
    documents = list;
    if (previous) previous->Release();
    holder = nullptr;
    description = CAttrValueDescription();
    value = kLookupElement;
    foundElement = element;
    extra = elementValue;
    specialAttrId = 0;
    specialAttrText = nullptr;
    for (std::int64_t& word : resolutionState) word = 0;
    for (std::int64_t& word : resolutionPositions) word = -1;
    text.Free();
    qualifiedText.Free();
    docData = data;
    documentIndex = docIndex;
}

void NameLookupResult::SetAttribute(CAttrValueDescription&& found, CPrgElement* holderElement, CPrgElement* element,
                                    CCommonRefBase* list, CPrgDocData* data, std::int64_t docIndex) {
    // SetElement clears holder and description and sets value, so the attribute's own fields must
    // follow it. For the same reason found must not refer to this record's description.
    SetElement(element, 0, list, data, docIndex);
    value = kLookupAttribute;
    holder = holderElement;
    description = std::move(found);
}

bool NameLookupResult::SetElementInGroup(CPrgElement* element, std::int64_t elementValue, CCommonRefBase* list,
                                         const CPrgDocDataGroup& group) {
    CPrgDocData* data = element ? element->GetDocument() : nullptr;
    const CPrgDocDataGroupEntry* entry = data ? group.FindEntryByDocData(data) : nullptr;
    // A null element, one without a document, or one whose document is outside the group leaves
    // the record untouched.
    if (!entry) return false;
    SetElement(element, elementValue, list, data, entry->index);
    return true;
}

// ---- searches across a project's documents ----

CPrgElement* CPrgDocDataGroup::FindMethodInClass(CPrgElement* cls, const WCHAR* name) const {
    if (!cls || IsEmptyText(name)) return nullptr;
    const std::uint32_t hash = HashWideText(name);
    // The chain is handed to each ResolveBaseClass step of one climb. A class is searched before
    // its base, so a redefined method is found ahead of the inherited one.
    CMPtrArray chain;
    for (; cls; cls = ResolveBaseClass(cls, chain))
        if (const CPrgElementGroup* members = cls->GetChildGroupIfAny(1))
            for (std::int64_t i = 0, n = members->GetCount(); i < n; ++i) {
                CPrgElement* e = members->GetAt(i);
                if (e->GetKind() == kPrgKindMethod && e->HasName(name, hash)) return e;
            }
    return nullptr;
}

namespace {

bool IsSamePackage(const CPrgElement* a, const CPrgElement* b) {
    // Two nulls count as the same package, a null and a package do not; otherwise equal names
    // suffice, even for different elements.
    return a == b || (a && b && a->HasName(b->GetName(), b->GetNameHash()));
}

}  // namespace

// Appends the direct derivers only, and keeps whatever out already holds. Nothing is added if the
// class has no package or its name or package name is not well formed.
void CPrgDocDataGroup::ScanDerivedClasses(const CPrgElement* cls, CMPtrArray& out) const {
    const CPrgElement* package = cls ? cls->GetDocPackageElement() : nullptr;
    if (!package || !cls->HasValidName()) return;
    const WCHAR* packageName = package->GetName();
    const WCHAR* packageEnd = packageName + wcslen(packageName);
    if (packageName == packageEnd || SkipDottedNameInRange(packageName, packageEnd) != packageEnd) return;
    CWString qualified;
    cls->GetQualifiedClassName(qualified);
    const ClassIndex& index = GetClassIndex();
    // A qualified base text names the class by its qualified name, a bare one by its name: the two lists
    // hold different texts, so no class is in both; they are merged back into document order.
    const ClassIndex::List byQualified = index.anyQualifiedBase && wcschr(qualified.GetText(), u'.')
                                             ? index.Deriving(qualified.GetText())
                                             : ClassIndex::List();
    const ClassIndex::List byName = index.Deriving(cls->GetName());
    std::vector<ClassIndex::Entry> candidates;
    candidates.reserve(byQualified.size() + byName.size());
    // The merge needs both lists already sorted by the entries' order.
    std::merge(byQualified.begin(), byQualified.end(), byName.begin(), byName.end(), std::back_inserter(candidates));
    for (const ClassIndex::Entry& candidate : candidates) {
        CPrgElement* e = candidate.element;
        if (e == cls) continue;
        const CPrgElement* docPackage = e->GetDocPackageElement();
        if (!docPackage) continue;
        const WCHAR* base = e->GetValueText();
        // A bare base name is looked for in the candidate's own package first. If class A of
        // package p is cls, a class in package q with base "A" counts only when q has no class A
        // of its own.
        const bool names = wcschr(base, u'.') ? TextsEqual(base, qualified.GetText())
                                              : IsSamePackage(docPackage, package) || !FindClassInPackage(base, docPackage);
        if (names) out.Append(e);
    }
}
