// Editing program elements in place (resets, copies, trimming, moving and removing), and the placement
// rules that decide whether an element's kind, children, method type, modifiers and texts fit where it
// stands.
#include "base/attr_table.h"
#include "base/ptr_array.h"
#include "model/pooled_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

bool IsStatementOrMethodBodyOwner(int kind) {
    return kind == kPrgKindClass || kind == kPrgKindMethod || kind == kPrgKindStatement;
}

// Position rules: the kind of the parent (none at the top level) and the child group holding the element.
bool IsValidPosition(int kind, const CPrgElement* parent, int group, bool isFirst, bool topLevel) {
    // Without a parent, text lines and classes always fit and a package fits only as the first
    // element. The kinds that otherwise need a parent fit only when the caller passes topLevel.
    if (!parent) {
        switch (kind) {
            case kPrgKindTextLine:
            case kPrgKindClass:
                return true;
            case kPrgKindPackage:
                return isFirst;
            case kPrgKindStatement:
            case kPrgKindConstant:
            case kPrgKindVariable:
            case kPrgKindMethod:
                return topLevel;
            default:
                return false;
        }
    }
    // Below a parent topLevel and isFirst no longer matter. A package reaches the default case
    // here, so it is refused under any parent.
    int parentKind = parent->GetKind();
    switch (kind) {
        case kPrgKindTextLine:
            return parentKind == kPrgKindClass && group == 1;
        case kPrgKindStatement:
            return (parentKind == kPrgKindMethod && group == 1) ||
                   (parentKind == kPrgKindStatement && (group == 0 || group == 1));
        case kPrgKindConstant:
            return group == 1 && IsStatementOrMethodBodyOwner(parentKind);
        case kPrgKindVariable:
            // Under a method both groups are open to variables, group 0 holding the parameters.
            // Under a class or a statement only group 1 is.
            return (group == 1 && (parentKind == kPrgKindClass || parentKind == kPrgKindStatement)) ||
                   (parentKind == kPrgKindMethod && (group == 0 || group == 1));
        case kPrgKindMethod:
            return parentKind == kPrgKindClass && group == 1;
        default:
            return false;
    }
}

const CPrgAttrDef* FindAttrDefByName(const WCHAR* name, std::uint32_t hash) {
    // The table ends at a row with an empty name. The hash is compared first to avoid most text
    // comparisons, and the text then settles equal hashes.
    for (const CPrgAttrDef* row = AttributeInfoTable; !IsEmptyText(row->name); ++row)
        if (row->hash == hash && TextsEqual(row->name, name)) return row;
    return nullptr;
}

}  // namespace

bool CPrgElement::CheckPlacement(bool topLevel) const {
    const CPrgElement* parent = GetParent();
    // The group index matters beyond the position rules: a variable in group 0 is a parameter,
    // which the modifier test below refuses as static.
    const int group = GetIndexInParent();
    // Only a top-level package needs to come first.
    const bool isFirst = !parent && m_kind == kPrgKindPackage && IsFirstInGroup();
    if (!IsValidPosition(m_kind, parent, group, isFirst, topLevel)) return false;
    const bool isMethod = m_kind == kPrgKindMethod, isStatement = m_kind == kPrgKindStatement;
    // Child groups.
    if (m_children[0] && !isMethod && !(isStatement && m_methodType == kPrgMethodTypeNone)) return false;
    // The test looks at the group pointer, not at its count, so even an empty group fails on a
    // kind that may not have one. Code that takes children out therefore has to release groups it
    // leaves empty.
    if (m_children[1] && !isMethod && !isStatement && m_kind != kPrgKindClass) return false;
    // Method types.
    switch (m_methodType) {
        case kPrgMethodPropertySetter:
        case kPrgMethodEventDefinition:
        case kPrgMethodEventReceiver:
        case kPrgMethodPropertyGetter:
            if (!isMethod) return false;
            break;
        case kPrgStatementLeaf:
        case kPrgStatementRawText:
            if (!isStatement) return false;
            break;
        // Method types not listed above are not tied to a kind and pass.
        default:
            break;
    }
    // Modifiers.
    if ((m_modifiers & PRG_MOD_STATIC) && !isMethod && !(m_kind == kPrgKindVariable && group != 0))
        return false;
    if ((m_modifiers & PRG_MOD_REFERENCE) && m_kind != kPrgKindVariable) return false;
    // Texts.
    if (!IsEmptyText(GetStoredTypeText()) && !IsPrgTypedKind(m_kind)) return false;
    if (m_extras && !m_extras->value.IsEmpty()) {
        // Raw text is kept in the value, so a statement may have a value only with that method
        // type; parameters may have none.
        bool valueAllowed = (isStatement && m_methodType == kPrgStatementRawText) ||
                            m_kind == kPrgKindClass || isMethod || IsConstOrNonParamVar();
        if (!valueAllowed) return false;
    }
    return true;
}

// The function has two modes. Without a report it returns at the first misplaced element. With one
// it appends each misplaced element, goes on into the children and returns false at the end if
// anything failed.
bool CPrgElement::CheckTree(bool topLevel, CMPtrArray* report, bool fixRunFlags) const {
    bool ok = CheckPlacement(topLevel);
    if (!ok) {
        if (!report) return false;
        report->Append(this);
    }
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* child = m_children[which];
        // The fixRunFlags request is handed down only to group 1; group 0 is always checked with
        // it off.
        if (child && !child->CheckElements(topLevel, report, fixRunFlags && which == 1)) {
            if (!report) return false;
            ok = false;
        }
    }
    return ok;
}

void CPrgElement::ResetContent() {
    NoteNumberingChange();
    m_methodType = kPrgMethodTypeNone;
    m_modifiers = 0;
    m_name.Clear();
    if (m_group) m_group->NoteChange();
    // What remains to be cleared (type, value, attribute records, line text and block mark) lies
    // in the extras, so an element without them is finished here.
    if (!m_extras) return;
    TakePooledType(nullptr, 0);
    m_extras->value.Free();
    RemoveAttributes(0, GetAttributeCount());
    m_extras->lineText.Free();
    SetBlockMark(kPrgBlockMarkNone);
    // This must come last: the calls above empty the extras that are released here, and m_extras
    // may be null afterwards.
    ReleaseEmptyExtras();
}

void CPrgElement::ResetStatement() {
    // A statement of a document being read that holds no more than a method type, as one whose text waits
    // to be parsed does, loses just that: the document hears of no change meanwhile.
    if (m_kind == kPrgKindStatement && !m_extras && !m_children[0] && m_modifiers == 0 && m_name.IsClear() &&
        GetDocument() && GetDocument()->IsLoading()) {
        m_methodType = kPrgMethodTypeNone;
        m_operandsHiddenNumbered = 1;
        return;
    }
    // In all other cases the full reset runs. Only a statement also loses child group 0; its group
    // 1 stays, so a nested block survives, and a method keeps its parameters.
    ResetContent();
    if (m_kind == kPrgKindStatement) ReleaseChildGroup(0);
}

// The element's own content is reset too, not just its children, so name, modifiers and attribute
// records are gone afterwards.
void CPrgElement::ReleaseChildren() {
    ResetStatement();
    ReleaseChildGroup(0);
    ReleaseChildGroup(1);
}

void CPrgElement::ResetWithName(const WCHAR* name) {
    ResetStatement();
    // The reset sets the method type to none, so this has to follow it. CheckPlacement accepts
    // this type on statements only.
    m_methodType = kPrgStatementLeaf;
    SetName(name);
}

// Copies the element's own data but neither its kind nor its children; DeepCopyFrom takes the
// children along. The source's attribute records are added after those already present, which are
// not removed.
void CPrgElement::CopyFrom(const CPrgElement* source, std::uint32_t attributeMask) {
    if (!source || source == this) return;
    NoteNumberingChange();
    m_methodType = source->m_methodType;
    m_editFlags = source->m_editFlags;
    SetEditInfoWords(source->GetEditInfo());
    m_modifiers = source->m_modifiers;
    CopyStoredType(*source);
    m_name.CopyFrom(source->m_name);
    if (m_group) m_group->NoteChange();
    // Only a method or a class passes its value on here. For a source of another kind this step is
    // skipped, whereas DeepCopyLevel copies the value for every kind.
    if (source->m_kind == kPrgKindMethod || source->m_kind == kPrgKindClass)
        SetValueText(source->GetValueText());
    SetLineText(source->GetLineText());
    for (std::int64_t i = 0, n = source->GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute* record = source->GetAttributeAt(i);
        if (IsEmptyText(record->GetName())) continue;
        const CPrgAttrDef* row = FindAttrDefByName(record->GetName(), record->GetNameHash());
        // A record is copied only if its name is in the table and its row shares at least one bit
        // with the mask: flags 6 pass with mask 2 but not with mask 1. A mask of 0 copies no
        // records.
        if (row && (row->flags & attributeMask)) InsertAttributeAt(GetAttributeCount())->CopyFrom(*record);
    }
}

void CPrgElement::MoveBodyTo(CPrgElement* destination) {
    if (!destination || destination == this) return;
    // The elements go in at position 0, so they stand before those the destination already has in
    // its group 1, in their old order.
    if (HasChildrenInGroup(1))
        m_children[1]->MoveElements(0, m_children[1]->GetCount(), destination->GetChildGroup(1), 0);
    ReleaseEmptyChildGroup(1);
    // GetChildGroup may have created this group for the move, so it is released again if nothing
    // came into it.
    destination->ReleaseEmptyChildGroup(1);
}

// Rows and their numbers follow the texts, so a change is noted, but only when a trim changed something
// (an element with attribute records counts as changed): the compile trims every element.
void CPrgElement::TrimTexts() {
    bool changed = m_name.Trim();
    if (!m_extras) {
        if (changed) NoteNumberingChange();
        return;
    }
    if (m_extras->typeText) {
        // Pooled text is not trimmed in place: a copy is trimmed and put back through
        // SetPooledText. If nothing is left the type becomes null. The hash is recomputed because
        // it must match the stored text.
        CWString type(m_extras->typeText);
        if (type.Trim()) {
            SetPooledText(&m_extras->typeText, type.IsEmpty() ? nullptr : type.GetText());
            m_extras->typeHash = HashWideText(m_extras->typeText);
            changed = true;
        }
    }
    // Trimming the value is limited to classes and to member and local constants and variables;
    // elsewhere the value keeps its outer blanks.
    int category = GetMemberCategory();
    if (m_kind == kPrgKindClass || category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
        category == kPrgCatMemberVariable || category == kPrgCatLocalVariable)
        changed |= m_extras->value.Trim();
    // Leading blanks of a line text are kept unless a text line has a block mark or passes
    // IsLoneAtSignLine. Trailing blanks are removed for every kind.
    if (m_kind == kPrgKindTextLine && (m_extras->blockMark != kPrgBlockMarkNone || IsLoneAtSignLine()))
        changed |= m_extras->lineText.TrimLeft();
    changed |= m_extras->lineText.TrimRight();
    const std::int64_t attributes = GetAttributeCount();
    for (std::int64_t i = 0; i < attributes; ++i) GetAttributeAt(i)->TrimTexts();
    if (changed || attributes > 0) NoteNumberingChange();
}

void CPrgElement::RemoveFromGroup() {
    CPrgElementGroup* group = m_group;
    std::int64_t index = GetIndexInGroup();
    if (index < 0) return;
    // Parent and child group index are read before the removal, because afterwards this element
    // may be gone and only the locals can still be used.
    CPrgElement* parent = group->GetParent();
    int which = GetIndexInParent();
    group->RemoveElements(index, 1);  // may destroy this element
    if (parent && which >= 0) parent->ReleaseEmptyChildGroup(which);
}
