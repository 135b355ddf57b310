// Where an element stands: its member category, its parents and neighbours in the tree, its package
// and qualified name, the language's names it matches, and the nearest element with a source position.
#include "base/hashed_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "port/wide_crt.h"

// Places an element by its kind, its parent and the child group that holds it. GetMemberCategory
// turns these into one category, on which the tests for parameters, variables and constants build.
// Upward searches follow GetParent, while NextInTreeOrder walks forward through the groups.
// FindNearestWithSourceLine uses both directions to reach an element whose ordinal is set, and
// CopySourcePosition gives an element without one the position of another.
const WCHAR* GetMemberCategoryWord(int category) {
    static const WCHAR* const kWords[] = {
        u"无效",         u"注释行",       u"语句",         u"包",       u"类",           u"系统全局类",
        u"用户全局类",   u"系统类",       u"用户类",       u"成员常量", u"局部常量",     u"成员变量",
        u"属性成员变量", u"局部变量",     u"方法参数",     u"通常方法", u"静态方法",     u"属性读方法",
        u"属性写方法",   u"事件定义方法", u"事件接收方法", u"虚拟方法", u"全局静态方法", u"类型转换方法"};
    constexpr int kCount = sizeof(kWords) / sizeof(kWords[0]);
    // The words are shifted by one: category -1 takes the first word, 0 the second, and 22 the
    // last of the 24. Values outside that range give the first word too.
    return category >= -1 && category + 1 < kCount ? kWords[category + 1] : kWords[0];
}

int CPrgElement::GetMemberCategory() const {
    const CPrgElement* parent = GetParent();
    switch (m_kind) {
        case kPrgKindTextLine:
        case kPrgKindStatement:
        case kPrgKindPackage:
        case kPrgKindClass:
            // The kind itself is returned as the category, so for these four kinds the two sets of
            // constants must keep equal values.
            return m_kind;
        case kPrgKindConstant:
            // A constant without a parent counts as a member; only a parent that is not a class
            // makes it local.
            return parent && parent->m_kind != kPrgKindClass ? kPrgCatLocalConstant : kPrgCatMemberConstant;
        case kPrgKindVariable:
            if (!parent || parent->m_kind == kPrgKindClass) return kPrgCatMemberVariable;
            // Under a parent other than a class, child group 0 holds the parameters and the other
            // group the locals.
            return GetIndexInParent() == 0 ? kPrgCatParameter : kPrgCatLocalVariable;
        case kPrgKindMethod:
            switch (m_methodType) {
                case kPrgMethodPropertySetter:
                    return kPrgCatPropertySetter;
                case kPrgMethodEventDefinition:
                    return kPrgCatEventDefinition;
                case kPrgMethodEventReceiver:
                    return kPrgCatEventReceiver;
                case kPrgMethodPropertyGetter:
                    return kPrgCatPropertyGetter;
                default:
                    return IsStatic() ? kPrgCatStaticMethod : kPrgCatMethod;
            }
        default:
            return kPrgCatNone;
    }
}

std::int64_t CPrgElement::GetIndexInGroup() const { return m_group ? m_group->IndexOf(this) : -1; }

bool CPrgElement::IsFirstInGroup() const {
    return m_group && !m_group->IsEmpty() && m_group->GetAt(0) == this;
}

bool CPrgElement::IsInParentGroup0() const { return m_kind == kPrgKindStatement && GetIndexInParent() == 0; }

CPrgElement* CPrgElement::GetParentIfInGroup0() const { return IsInParentGroup0() ? GetParent() : nullptr; }

CPrgElement* CPrgElement::GetGroup0ChainRoot() const {
    if (!IsInParentGroup0()) return nullptr;
    // Climbs as long as the element sits in group 0 of its parent. If statement c is in group 0 of
    // b, b in group 0 of a, and a in group 1 of a method, the climb stops at a. A climb that ends
    // at something other than a statement gives null.
    const CPrgElement* current = this;
    while (current->GetIndexInParent() == 0) current = current->GetParent();
    return current->m_kind == kPrgKindStatement ? const_cast<CPrgElement*>(current) : nullptr;
}

bool CPrgElement::IsTopLevelOrClassMember() const {
    const CPrgElement* parent = GetParent();
    return !parent || parent->m_kind == kPrgKindClass;
}

bool CPrgElement::IsNonParameterVariable() const {
    return m_kind == kPrgKindVariable && GetIndexInParent() != 0;
}

bool CPrgElement::IsConstOrNonParamVar() const {
    int category = GetMemberCategory();
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

CPrgElement* CPrgElement::GetOwnerClass() const {
    // The search starts at the element itself, so a class is its own owner class.
    for (const CPrgElement* e = this; e; e = e->GetParent())
        if (e->m_kind == kPrgKindClass) return const_cast<CPrgElement*>(e);
    return nullptr;
}

CPrgElement* CPrgElement::FindEnclosingMethod() const {
    for (const CPrgElement* e = this; e; e = e->GetParent())
        if (e->m_kind == kPrgKindMethod) return const_cast<CPrgElement*>(e);
    return nullptr;
}

CPrgElement* CPrgElement::GetOwnerMethod(bool parameterToo) const {
    if (!parameterToo && GetMemberCategory() == kPrgCatParameter) return nullptr;
    // Unlike FindEnclosingMethod, this starts at the parent, so a method does not give itself.
    for (CPrgElement* e = GetParent(); e; e = e->GetParent())
        if (e->m_kind == kPrgKindMethod) return e;
    return nullptr;
}

CPrgElement* CPrgElement::NextInTreeOrder() const {
    // A statement's group 0 is not entered on the way down, so the walk passes over its operands.
    // Other kinds visit group 0 before group 1: a method with parameters p and q and statement s
    // is followed by p, q and s.
    if (m_kind != kPrgKindStatement && HasChildrenInGroup(0)) return m_children[0]->GetAt(0);
    if (HasChildrenInGroup(1)) return m_children[1]->GetAt(0);
    for (const CPrgElement* current = this;;) {
        const CPrgElementGroup* group = current->m_group;
        if (!group) return nullptr;
        std::int64_t index = group->IndexOf(current);
        // An element that is last in its group, or not found in it, falls through to the parent.
        if (index >= 0 && index + 1 < group->GetCount()) return group->GetAt(index + 1);
        CPrgElement* parent = group->GetParent();
        if (!parent) return nullptr;
        // Leaving group 0 leads into the parent's group 1 before the walk climbs further; this
        // holds for a statement too when the walk began among its operands.
        if (parent->m_children[0] == group && parent->HasChildrenInGroup(1))
            return parent->m_children[1]->GetAt(0);
        // Both groups of the parent are done, so the parent's own next neighbour is sought.
        current = parent;
    }
}

CPrgElement* CPrgElement::GetDocPackageElement() const {
    const CPrgDocData* document = GetDocument();
    return document ? document->GetPackageElement() : nullptr;
}

bool CPrgElement::IsInSamePackage(const CPrgElement* other) const {
    const CPrgElement* mine = GetDocPackageElement();
    const CPrgElement* theirs = other ? other->GetDocPackageElement() : nullptr;
    // Packages are compared by name, not by identity. If either element has no package the answer
    // is false, even when both lack one.
    return mine && theirs && mine->HasName(theirs->GetName(), theirs->GetNameHash());
}

void CPrgElement::GetQualifiedClassName(CWString& out) const {
    out.Free();
    if (m_kind != kPrgKindClass) return;
    const CPrgElement* package = GetDocPackageElement();
    // A missing or nameless package adds no dot: class C gives "a.b.C" in package a.b and plain
    // "C" otherwise.
    if (package && !IsEmptyText(package->GetName())) {
        out.Assign(package->GetName());
        out.AddChar(u'.');
    }
    out.Append(GetName());
}

bool CPrgElement::MatchesQualifiedClassName(const WCHAR* text) const {
    if (m_kind != kPrgKindClass || IsEmptyText(text)) return false;
    // A text without a dot is held against the bare class name, so "C" matches class C of whatever
    // package.
    if (!wcschr(text, u'.')) return TextsEqual(GetName(), text);
    CWString qualified;
    GetQualifiedClassName(qualified);
    return TextsEqual(qualified.GetText(), text);
}

const KEYWORD_INFO* CPrgElement::LookupBuiltinName() const {
    if (GetNameHash() == 0) return nullptr;
    return LookupLangTableEntryByKey(GetName(), GetNameHash(), 0, kLangIdLast);
}

int CPrgElement::GetKeywordId() const {
    const KEYWORD_INFO* entry = LookupBuiltinName();
    return entry ? entry->id : -1;
}

bool CPrgElement::HasName(const WCHAR* name) const { return HasName(name, HashWideText(name)); }

bool CPrgElement::NameEquals(int keywordIndex) const {
    // The index is checked before it reaches the table; one out of range matches no name.
    if (keywordIndex < 0 || keywordIndex >= kLangTableSize) return false;
    const KEYWORD_INFO& entry = KeywordInfoTable[keywordIndex];
    return m_name.Equals(entry.name, entry.hash);
}

void CPrgElement::CopySourcePosition(const CPrgElement* other) {
    // A position already set is kept; only an ordinal of 0 is filled in.
    if (m_ordinal != 0 || !other) return;
    const CPrgDocData* document = GetDocument();
    // The walk number comes from this element's own document, not from that of the element copied.
    m_numberingWalk = document ? document->GetNumberingWalk() : 0;
    SetOrdinal(other->GetOrdinal());
    SetDisplayRow(other->GetDisplayRow());
    m_textFormLine = other->m_textFormLine;
}

CPrgElement* CPrgElement::FindFirstWithSourceLine() {
    if (m_ordinal > 0) return this;
    // Depth first and through group 0 only: the first operand's whole subtree is tried before the
    // second operand.
    for (std::int64_t i = 0, n = GetChildGroupCount(0); i < n; ++i)
        if (CPrgElement* found = m_children[0]->GetAt(i)->FindFirstWithSourceLine()) return found;
    return nullptr;
}

CPrgElement* CPrgElement::FindNearestWithSourceLine() {
    const CPrgDocData* document = GetDocument();
    if (document && (document->GetTopGroup().GetFlags() & PRG_GROUP_FLAG_PACKED)) {
        // In a packed document the search goes only upwards, and the package element is the last
        // resort.
        for (CPrgElement* e = this; e; e = e->GetParent())
            if (e->m_ordinal >= 1) return e;
        CPrgElement* package = document->GetPackageElement();
        return package && package->m_ordinal >= 1 ? package : nullptr;
    }
    for (CPrgElement* c = this; c; c = c->NextInTreeOrder()) {
        if (c->m_ordinal >= 1) return c;
        // The walk does not enter a statement's operands from above, so when it stands on one, the
        // whole expression is searched from its root. An operand with ordinal 0 under a root with
        // ordinal 12 gives the root.
        if (CPrgElement* root = c->GetGroup0ChainRoot())
            if (CPrgElement* found = root->FindFirstWithSourceLine()) return found;
    }
    return nullptr;
}
