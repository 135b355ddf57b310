// Program-model operations of the editor: navigation between an element and its neighbours, attribute
// record insertion, folding whole trees, raw-text conversion, deep copies, and moving or duplicating
// elements between groups and documents.
#include <cwchar>
#include <vector>

#include "base/output_stream.h"
#include "model/nesting_limit.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_fold_all.h"
#include "model/statements/statement_render.h"
#include "model/top_group_changes.h"

namespace {

// Calls visit on the element and on every element below it (both child groups), without recursion.
template <typename Visit>
void ForEachInSubtree(CPrgElement* root, Visit visit) {
    // An explicit stack replaces recursion, so deep trees cannot exhaust the call stack. Children
    // are pushed last to first, group 0 before group 1. An element with a, b in group 0 and c, d
    // in group 1 is thus followed by c, d, a, b, each with its own subtree. The root must not be
    // null.
    CMPtrArray pending;
    pending.Append(root);
    while (pending.GetCount() > 0) {
        auto* e = static_cast<CPrgElement*>(pending.GetAt(pending.GetCount() - 1));
        // SetSize counts bytes while GetCount counts items, so dropping the last item means
        // shrinking by one item size.
        pending.SetSize(pending.GetSize() - CMPtrArray::kItemSize);
        // The children are read only after the visit, so visit must leave the element alive.
        visit(e);
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* group = e->GetChildGroupIfAny(which))
                for (std::int64_t i = group->GetCount() - 1; i >= 0; --i) pending.Append(group->GetAt(i));
    }
}

bool IsAncestorOrSelf(const CPrgElement* ancestor, const CPrgElement* element) {
    // A null element, such as the parent of a top-level group, gives false.
    for (; element; element = element->GetParent())
        if (element == ancestor) return true;
    return false;
}

// These are the bits that expanding clears. Statements keep PRG_EDIT_FOLDED, which
// ConvertToRawTextStatement sets on them, and PRG_EDIT_RUN_COLLAPSED.
constexpr std::uint32_t kExpandStatementBits = PRG_EDIT_ONE_ROW | PRG_EDIT_BLOCK_COLLAPSED;
constexpr std::uint32_t kExpandOtherBits =
    PRG_EDIT_FOLDED | PRG_EDIT_ONE_ROW | PRG_EDIT_BLOCK_COLLAPSED | PRG_EDIT_RUN_COLLAPSED;

}  // namespace

// ---- navigation and tests ----

CPrgElement* CPrgElement::GetPrevSibling() const {
    const std::int64_t index = GetIndexInGroup();
    return index > 0 ? m_group->GetAt(index - 1) : nullptr;
}

bool CPrgElement::IsEmptyTextLine() const {
    return m_kind == kPrgKindTextLine && GetLineTextField().IsEmpty();
}

CPrgElement* CPrgElement::GetOutermostElement() {
    CPrgElement* e = this;
    while (CPrgElement* parent = e->GetParent()) e = parent;
    return e;
}

CPrgElement* CPrgElement::GetClassMemberAncestor() const {
    // The walk starts with the element itself and stops at the nearest one directly under a class.
    // A statement in a method of a class gives the method, or the innermost such member if classes
    // are nested; a top-level class gives null.
    for (const CPrgElement* e = this; e; e = e->GetParent()) {
        const CPrgElement* parent = e->GetParent();
        if (parent && parent->m_kind == kPrgKindClass) return const_cast<CPrgElement*>(e);
    }
    return nullptr;
}

int CPrgElementGroup::GetIndexInParent() const {
    // A top-level group has no parent and gives -1, so callers must test the result before using
    // it as a group index.
    if (!m_parent) return -1;
    for (int which = 0; which < 2; ++which)
        if (m_parent->GetChildGroupIfAny(which) == this) return which;
    return -1;
}

CPrgElement* CPrgElement::GetBlockEnd() {
    CPrgElement* e = this;
    // Goes down through the last child of each group 1 to the deepest one; an element without such
    // children is its own end. The loop test also ensures that count - 1 is a valid index.
    while (e->HasChildrenInGroup(1)) {
        const CPrgElementGroup* block = e->GetChildGroupIfAny(1);
        e = block->GetAt(block->GetCount() - 1);
    }
    return e;
}

bool CPrgElement::IsStatementInBlock() const { return m_kind == kPrgKindStatement && !IsInParentGroup0(); }

bool CPrgElement::IsMultiLineTextFolded() const {
    return HasMultiLineText() && (m_editFlags & PRG_EDIT_ONE_ROW) != 0;
}

bool CPrgElement::ContainsElementId(std::uint64_t id) const {
    bool found = false;
    // The walk has no early exit and visits the whole subtree even after a hit. The cast only
    // satisfies the helper's parameter type, as the visit just reads.
    ForEachInSubtree(const_cast<CPrgElement*>(this), [&](const CPrgElement* e) { found |= e->m_id == id; });
    return found;
}

// ---- attribute records ----

CPrgAttribute* CPrgElement::InsertAttributes(std::int64_t index, std::int64_t count) {
    const std::int64_t total = GetAttributeCount();
    if (index < 0 || index > total) return nullptr;
    // A count of zero or less changes nothing and returns the record already at the index, or null
    // at the end of the list.
    if (count <= 0) return index < total ? GetAttributeAt(index) : nullptr;
    NoteNumberingChange();
    NoteAttributeChange();
    return MakeExtras().attributes.Insert(index, count);
}

CPrgAttribute* CPrgElement::AppendAttributes(std::int64_t count) {
    return InsertAttributes(GetAttributeCount(), count);
}

// ---- folding ----

std::uint32_t ExpandedOrCollapsedFlags(const CPrgElement& e, bool expand) {
    const int kind = e.GetKind();
    std::uint32_t flags = e.GetEditFlags();
    if (expand) return flags & ~(kind == kPrgKindStatement ? kExpandStatementBits : kExpandOtherBits);
    // Collapsing only adds bits and leaves elements that are not declarations as they were.
    // Classes and methods fold only if they have children, and the one-row bit needs several
    // attribute records or a multi-line text.
    if (!IsPrgDeclarationKind(kind)) return flags;
    if ((kind == kPrgKindClass || kind == kPrgKindMethod) && (e.HasChildrenInGroup(0) || e.HasChildrenInGroup(1)))
        flags |= PRG_EDIT_FOLDED;
    if (e.GetAttributeCount() > 1 || e.HasMultiLineText()) flags |= PRG_EDIT_ONE_ROW;
    return flags;
}

bool ExpandOrCollapseGroup(CPrgElementGroup& group, bool expand) {
    bool changed = false;
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i)
        ForEachInSubtree(group.GetAt(i), [&](CPrgElement* e) {
            const std::uint32_t flags = ExpandedOrCollapsedFlags(*e, expand);
            // The comparison has to come before SetEditFlags, otherwise no difference would ever
            // be seen.
            changed |= flags != e->GetEditFlags();
            e->SetEditFlags(flags);
        });
    return changed;
}

void CPrgElementGroup::ExpandOrCollapseAll(bool expand) { ExpandOrCollapseGroup(*this, expand); }

// ---- statements ----

void CPrgElement::ConvertToRawTextStatement() {
    if (m_kind != kPrgKindStatement || m_methodType == kPrgStatementRawText) return;
    CMMem buffer;
    // The text must be rendered before ResetStatement, which clears the name, the line text and
    // child group 0.
    RenderStatementText(buffer, 0);
    if (const CCompactText& comment = GetLineTextField(); !comment.IsEmpty()) {
        // The two blanks only separate the comment from statement text before it; a statement that
        // renders to nothing starts directly with the slashes.
        if (buffer.GetSize() > 0) buffer.AppendText(u"  ");
        buffer.AppendText(u"//");
        AppendTokenWithSpacing(0, buffer, comment.GetText(), comment.GetLength());
    }
    const WCHAR terminator = 0;
    // The buffer is handed to SetValueText without a length, so it needs a terminating zero.
    buffer.Append(&terminator, sizeof terminator);
    ResetStatement();
    NoteNumberingChange();
    m_editFlags |= PRG_EDIT_FOLDED;
    // Set after the reset, which would clear it again. CheckPlacement allows a statement to hold a
    // value only with this method type. Children in group 1 are not touched by the conversion.
    m_methodType = kPrgStatementRawText;
    SetValueText(reinterpret_cast<const WCHAR*>(buffer.GetBlock()));
}

// ---- copies ----

void CPrgElement::DeepCopyFrom(const CPrgElement* src, int excludedKind) {
    // A copy into the source's own subtree would keep growing the tree it reads.
    if (!src || IsAncestorOrSelf(src, this)) return;
    // Counting starts at this element's own level, so the depth limit applies to the tree that
    // receives the copy and not to the source.
    DeepCopyLevel(src, excludedKind, GetNestingLevel(this));
}

void CPrgElement::DeepCopyLevel(const CPrgElement* src, int excludedKind, int level) {
    NoteNumberingChange();
    m_editFlags = src->m_editFlags;
    SetEditInfoWords(src->GetEditInfo());
    m_modifiers = src->m_modifiers;
    m_methodType = src->m_methodType;
    CopyStoredType(*src);
    m_name.CopyFrom(src->m_name);
    if (m_group) m_group->NoteChange();
    SetValueText(src->GetValueText());
    SetExtrasText(&CPrgElementExtras::lineText, src->GetLineText());
    SetBlockMark(src->GetBlockMark());
    // All records are copied, with no mask and no table look-up as in CopyFrom, and are added
    // after those already present.
    for (std::int64_t i = 0, n = src->GetAttributeCount(); i < n; ++i)
        InsertAttributeAt(GetAttributeCount())->CopyFrom(*src->GetAttributeAt(i));
    // Below the deepest level the readers take back, children are left out.
    if (level >= kMaxNestingDepth) return;
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* from = src->GetChildGroupIfAny(which);
        if (!from) continue;
        // GetChildGroup supplies the group before it is known whether a child will go in. If all
        // children are of the excluded kind it stays empty and is released after the loop.
        CPrgElementGroup* to = GetChildGroup(which);
        for (std::int64_t i = 0, n = from->GetCount(); i < n; ++i) {
            const CPrgElement* child = from->GetAt(i);
            // An excluded child is left out with everything below it. The kind of the topmost
            // source element is never tested.
            if (child->m_kind == excludedKind) continue;
            // The kind is passed at insertion because the copying itself does not transfer it. One
            // level is added per step: from kMaxNestingDepth - 1, the children are still copied
            // but their own children are not.
            to->InsertNewElement(child->m_kind, to->GetCount())->DeepCopyLevel(child, excludedKind, level + 1);
        }
        ReleaseEmptyChildGroup(which);
    }
}

// ---- groups ----

CPrgElement* CPrgElementGroup::InsertElementWithId(int kind, std::int64_t index, std::uint64_t id) {
    // Two elements under one id would break every look-up by id.
    if (m_document && m_document->FindElementById(id)) return nullptr;
    return InsertNewElementWithId(kind, index, id);
}

CPrgElement* CPrgElementGroup::MoveElementToGroup(std::int64_t index, CPrgElementGroup* target,
                                                  std::int64_t position) {
    return MoveElementsToGroup(index, 1, target, position);
}

CPrgElement* CPrgElementGroup::MoveElementsToGroup(std::int64_t index, std::int64_t count, CPrgElementGroup* target,
                                                   std::int64_t position) {
    // The target needs a document, because the moved elements get their new ids from it. Comparing
    // with GetCount() - index avoids an overflow of index + count.
    if (index < 0 || count <= 0 || count > GetCount() - index || !target || !target->m_document) return nullptr;
    for (std::int64_t i = index; i < index + count; ++i)
        if (IsAncestorOrSelf(GetAt(i), target->m_parent)) return nullptr;  // would make a cycle
    std::vector<CPrgElement*> moved(static_cast<std::size_t>(count));
    // The pointers are collected before the move, since afterwards the indexes in this group no
    // longer lead to these elements.
    for (std::int64_t i = 0; i < count; ++i) moved[static_cast<std::size_t>(i)] = GetAt(index + i);
    // Unregistering must happen while the elements still have their old ids, which are overwritten
    // below. A source group without a document skips this.
    if (m_document)
        for (CPrgElement* element : moved)
            ForEachInSubtree(element, [this](const CPrgElement* e) { m_document->UnregisterElement(e); });
    MoveElements(index, count, target, position);
    CPrgDocData* document = target->m_document;
    for (CPrgElement* element : moved) {
        ForEachInSubtree(element, [document](CPrgElement* e) {
            // Every element in the moved subtrees gets a new id, even within the same document, so
            // ids kept by callers are no longer valid. The id is set before registering, so that
            // the element is entered under the new one.
            e->m_id = document->NextElementId();
            document->RegisterElement(e);
        });
        for (int which = 0; which < 2; ++which)
            if (CPrgElementGroup* child = element->GetChildGroupIfAny(which)) child->SetDocumentDeep(document);
    }
    // The count was checked to be above 0, so there is a first element to return.
    return moved.front();
}

bool CPrgElementGroup::SaveLeadingToMemory(CMMem& out, std::int64_t count) {
    out.SetSize(0);
    CMemoryOutputStream stream(out);
    // Success needs both the save and the flush; the flush is not tried after a failed save.
    return SaveToStream(stream, count) && stream.Flush();
}

bool CPrgElementGroup::Duplicate(std::int64_t count, CPrgElementGroup** out) {
    *out = nullptr;
    CMMem buffer;
    buffer.SetStep(4096);
    // The copy is made by saving the leading elements to memory and loading them into a new group,
    // so it shares no elements with this one.
    if (!SaveLeadingToMemory(buffer, count)) return false;
    auto* copy = new CPrgElementGroup(nullptr, nullptr);
    if (!copy->LoadFromMemory(buffer.GetData(), buffer.GetSize())) {
        // A group that could not be fully loaded is released here. The caller receives a group
        // only together with true, and out stays null on every failure.
        copy->Release();
        return false;
    }
    *out = copy;
    return true;
}
