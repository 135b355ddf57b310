// Element groups: making, removing and moving elements, name look-up, the structure check over a
// group, and the collapsed-run flags of runs of constants and variables.
#include "model/prg_element_group.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/record_pool.h"
#include "model/scratch_array.h"
#include "model/top_group_changes.h"

namespace {

bool IsDeclarationRunKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// Stamps are unique, never 0, and compared only for equality: each thread takes a run of them from the
// shared counter at once, so that the groups a load makes take no atomic step each.
std::uint64_t NextChangeStamp() {
    constexpr std::uint64_t kStampsPerRun = 1024;
    static std::atomic<std::uint64_t> taken{0};
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = taken.fetch_add(kStampsPerRun, std::memory_order_relaxed) + 1;
        end = next + kStampsPerRun;
    }
    return next++;
}

// The pool's regions come from the heap, where they reuse what a load's scratch work freed: chunks of
// their own added about 3 % to a loaded program's peak. A region holds 512 groups (about 57 KB): a release
// hands each emptied region back to the heap, which merges it with its free neighbours, and with regions
// of 32 groups those returns took about 1 % of loading and releasing a program.
constexpr std::size_t kGroupsPerRegion = 512;

CRecordPool& Groups() {
    static CRecordPool* pool = new CRecordPool(sizeof(CPrgElementGroup), kGroupsPerRegion,
                                               BlockPoolRegions::kHeap);  // for the whole process
    return *pool;
}

// The blocks of the elements and groups destroyed by one release of a group's elements, the releases of
// the groups below it included, go back to their pools in runs: most groups hold one or two elements, and
// a return per group took the pools' locks for each of them. A run is short enough that its blocks are
// still in the first-level cache when the pool writes into them.
struct ReleasedRecords {
    static constexpr std::int64_t kRun = 32;
    struct Run {
        void* blocks[kRun] = {};  // initialised, so that the thread_local needs no first-use check
        std::int64_t count = 0;
        // Adds the block; true when the run is full.
        bool Add(void* block) {
            blocks[count++] = block;
            return count == kRun;
        }
    };
    Run elements, groups;
    int depth = 0;  // releases under way: the outermost returns what is left
};

thread_local ReleasedRecords t_released;

void ReturnGroupRecords(ReleasedRecords::Run& run) {
    Groups().FreeMany(run.blocks, static_cast<std::size_t>(std::exchange(run.count, 0)));
}

// The group's document is being read: it is told of no single change (see CPrgDocData::IsLoading).
bool IsInDocumentBeingRead(const CPrgElementGroup& group) {
    return group.GetDocument() && group.GetDocument()->IsLoading();
}

std::atomic<std::uint64_t> g_topGroupChanges{0};
std::atomic<std::uint64_t> g_classMemberChanges{0};

}  // namespace

std::uint64_t CountTopGroupChanges() { return g_topGroupChanges.load(std::memory_order_relaxed); }
std::uint64_t CountClassMemberChanges() { return g_classMemberChanges.load(std::memory_order_relaxed); }

// A load makes its groups one at a time, as their elements ask for them. The class is final: every
// request and return is of the pool's block size.
static_assert(std::is_final_v<CPrgElementGroup>);

namespace {

// A block of the groups' pool, from the thread's runs of them. Inline: the operand groups a load makes
// take their blocks here without a call.
[[gnu::always_inline]] inline void* TakeGroupRecord() {
    thread_local CRecordSpares spares(Groups());
    return spares.Take();
}

}  // namespace

void* CPrgElementGroup::operator new(std::size_t) { return TakeGroupRecord(); }

void CPrgElementGroup::operator delete(void* block, std::size_t) {
    ReleasedRecords& released = t_released;
    if (released.depth == 0) {
        Groups().Free(block);
        return;
    }
    if (released.groups.Add(block)) ReturnGroupRecords(released.groups);
}

CPrgElementGroup::CPrgElementGroup(CPrgDocData* document, CPrgElement* parent)
    : m_document(document), m_parent(parent), m_changeStamp(NextChangeStamp()) {}

// Beside the group's allocator and constructor, which then take no call: a load makes a group for about
// every other element, nearly all of them an operand's. The group is made in its block as operator new
// would take it, and goes back to the pool through operator delete as any other.
CPrgElementGroup* CPrgElement::GetChildGroup(int which) {
    CPrgElementGroup*& slot = m_children[which & 1];
    if (!slot) slot = ::new (TakeGroupRecord()) CPrgElementGroup(GetDocument(), this);
    return slot;
}

// Inline: a release counts for every group that goes.
inline void CPrgElementGroup::CountWatchedChange() const {
    if (m_document && this == &m_document->GetTopGroup())
        g_topGroupChanges.fetch_add(1, std::memory_order_relaxed);
    else
        CountClassMemberChange();
}

inline void CPrgElementGroup::CountClassMemberChange() const {
    if (m_parent && m_parent->m_kind == kPrgKindClass && m_parent->m_group && !m_parent->m_group->m_parent)
        g_classMemberChanges.fetch_add(1, std::memory_order_relaxed);
}

// A group that is going is held by no element's slot, so it is outside every document's tree: the element
// that let it go noted the change once for the whole subtree, the groups below note nothing, and no one
// asks for the stamp of a group that is gone. The class indexes still hear of a class's members going.
void CPrgElementGroup::LetGoOfAll() {
    if (!IsInDocumentBeingRead(*this)) CountWatchedChange();
    CPrgElementList going;
    going.Swap(m_elements);  // nothing released sees itself still in the group
    LetGo(going.GetData(), going.GetCount(), true);
}

const CComTypeId& CPrgElementGroup::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPrgElementGroup");
    return identity;
}

bool CPrgElementGroup::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectFS::IsKindOf(id));
}

void CPrgElementGroup::NoteChange() {
    if (IsInDocumentBeingRead(*this)) return;
    m_changeStamp = NextChangeStamp();
    CountWatchedChange();
}

bool CPrgElementGroup::IsInsideEmbeddedBlock(std::int64_t index) const {
    if (!m_insideBlock) m_insideBlock = std::make_unique<InsideBlockTable>();
    std::vector<bool>& inside = m_insideBlock->inside;
    if (m_insideBlock->stamp != m_changeStamp || std::int64_t(inside.size()) != GetCount()) {
        inside.assign(std::size_t(GetCount()), false);
        bool open = false;
        for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
            inside[std::size_t(i)] = open;
            const int mark = GetAt(i)->GetBlockMark();
            if (mark != kPrgBlockMarkNone) open = mark == kPrgBlockMarkBegin;
        }
        m_insideBlock->stamp = m_changeStamp;
    }
    return index >= 0 && index < std::int64_t(inside.size()) && inside[std::size_t(index)];
}

// Past 2^32 elements a group only loses the shortcut.
std::uint32_t CPrgElementGroup::IndexHint(std::int64_t index) {
    return static_cast<std::uint32_t>(std::min<std::int64_t>(index, kLeftGroupHint - 1));
}

void CPrgElementGroup::RememberIndex(const CPrgElement* element, std::int64_t index) {
    element->m_indexHint.store(IndexHint(index), std::memory_order_relaxed);
}

bool CPrgElementGroup::HasLeftGroup(const CPrgElement* element) {
    return element->m_indexHint.load(std::memory_order_relaxed) == kLeftGroupHint;
}

// The top group knows the document: a group's own document pointer is not changed when elements move in
// from a group of no document.
CPrgDocData* CPrgElementGroup::GetTreeDocument() const {
    const CPrgElementGroup* group = this;
    while (group->m_parent)
        if (!(group = group->m_parent->m_group)) return nullptr;
    CPrgDocData* document = group->m_document;
    return document && group == &document->GetTopGroup() ? document : nullptr;
}

CPrgDocData* CPrgElementGroup::GetNumberingDocument() const {
    CPrgDocData* document = GetTreeDocument();
    return document && document->IsNoteOfChangesWanted() ? document : nullptr;
}

void CPrgElementGroup::NoteContentChange() const {
    if (IsInDocumentBeingRead(*this)) return;
    if (CPrgDocData* document = GetTreeDocument()) document->NoteContentChange();
}

void CPrgElementGroup::NoteRename() {
    if (IsInDocumentBeingRead(*this)) return;
    NoteChange();
    NoteContentChange();
}

void CPrgElementGroup::NoteNumberingChange(std::int64_t index, std::int64_t inserted) {
    if (IsInDocumentBeingRead(*this)) return;
    NoteContentChange();
    if (CPrgDocData* document = GetNumberingDocument()) document->NoteChangedPlace(*this, index, inserted);
}

// An element that left its group (held by an undo record, say) is not in the document's numbering; the
// mark answers that without searching the group.
void CPrgElementGroup::NoteElementNumberingChange(const CPrgElement* element) {
    if (HasLeftGroup(element) || IsInDocumentBeingRead(*this)) return;
    NoteContentChange();
    CPrgDocData* document = GetNumberingDocument();
    const std::int64_t index = document ? IndexOf(element) : -1;
    if (index >= 0) document->NoteChangedPlace(*this, index, 0);
}

std::int64_t CPrgElementGroup::IndexOf(const CPrgElement* element) const {
    const std::int64_t count = GetCount();
    if (!element || count == 0) return -1;
    // The remembered index is right unless the group changed since.
    const std::uint32_t remembered = element->m_indexHint.load(std::memory_order_relaxed);
    if (remembered < count && GetAt(remembered) == element) return remembered;
    const std::int64_t hint = std::min<std::int64_t>(remembered, count - 1);
    for (std::int64_t distance = 0; distance < hint || hint + distance < count; ++distance) {
        for (const std::int64_t i : {hint + distance, hint - distance - 1}) {
            if (i < 0 || i >= count || GetAt(i) != element) continue;
            RememberIndex(element, i);
            return i;
        }
    }
    return -1;
}

void CPrgElementGroup::InsertElements(std::int64_t index, CPrgElement* const* elements, std::int64_t count) {
    if (index < 0 || index > GetCount()) index = GetCount();
    m_elements.Insert(index, elements, count);
    NotePlaced(index, count, false);
    for (std::int64_t i = 0; i < count; ++i) RememberIndex(elements[i], index + i);
}

// A group of a document being read notes no change (see IsInDocumentBeingRead), only the numbering's
// marks of what it places.
void CPrgElementGroup::NotePlaced(std::int64_t index, std::int64_t count, bool fresh) {
    CPrgElement* const* placed = m_elements.GetData() + index;
    const auto noteHiddenNumbering = [&] {
        if (CPrgDocData::MarkIfUnnumbered(*this, placed, count) || !fresh) ForgetHiddenNumbering();
    };
    if (IsInDocumentBeingRead(*this)) return noteHiddenNumbering();
    NoteChange();
    noteHiddenNumbering();
    NoteNumberingChange(index, count);
}

// Inline: a read makes every element here.
inline void CPrgElementGroup::NoteMade(std::int64_t index, std::int64_t count) {
    if (IsInDocumentBeingRead(*this) && !CPrgDocData::IsUnnumberedPlace(*this)) return;
    NotePlaced(index, count, true);
}

// Stops at a group that has forgotten already: so have the groups above it that reach it, since each
// forgetting went up until it met such a group, and a group learns it again only when made (empty) or
// when a whole numbering has walked it and everything below it.
void CPrgElementGroup::ForgetHiddenNumbering() const {
    for (const CPrgElementGroup* group = this; group && group->m_hiddenNumbered;) {
        group->m_hiddenNumbered = 0;
        const CPrgElement* parent = group->m_parent;
        if (!parent) return;
        if (parent->m_children[0] == group) parent->m_operandsHiddenNumbered = 0;
        group = parent->m_group;
    }
}

void CPrgElementGroup::LearnHiddenNumbering() const {
    m_hiddenNumbered = 1;
    if (m_parent && m_parent->m_children[0] == this) m_parent->m_operandsHiddenNumbered = 1;
}

CPrgElement* CPrgElementGroup::InsertNewElement(int kind, std::int64_t index) {
    return InsertNewElementWithId(kind, index, m_document ? m_document->NextElementId() : 0);
}

CPrgElement* CPrgElementGroup::InsertNewElementWithId(int kind, std::int64_t index, std::uint64_t id) {
    if (index < 0 || index > GetCount()) index = GetCount();
    auto* element = new CPrgElement(kind, id, this, IndexHint(index));
    m_elements.Insert(index, &element, 1);
    NoteMade(index, 1);
    if (m_document) m_document->RegisterElement(element);
    return element;
}

// The elements are made in the group's own slots, their records taken from the pool at once.
void CPrgElementGroup::AppendNewElementsWithIds(int kind, const std::uint64_t* ids, std::int64_t count) {
    if (count <= 0) return;
    const std::int64_t first = GetCount();
    CPrgElement** slots = m_elements.AppendSlots(count);
    CPrgElement::AllocRecords(reinterpret_cast<void**>(slots), count);
    for (std::int64_t i = 0; i < count; ++i)
        slots[i] = ::new (slots[i]) CPrgElement(kind, ids[i], this, IndexHint(first + i));
    NoteMade(first, count);
    if (m_document) m_document->RegisterElements(ids, slots, count);
}

CPrgElement* CPrgElementGroup::AppendTextLine(const WCHAR* text) {
    CPrgElement* element = InsertNewElement(kPrgKindTextLine, GetCount());
    element->SetLineText(text);
    return element;
}

CPrgElement* CPrgElementGroup::AddStatementFormatV(const WCHAR* format, FormatArgs args) {
    CWString text;
    text.FormatV(format, args);
    CPrgElement* element = InsertNewElement(kPrgKindStatement, GetCount());
    element->SetMethodType(kPrgStatementRawText);
    element->SetValueText(text.GetText());
    return element;
}

// The pointers leave the group before any element is released, so nothing released sees a stale group.
void CPrgElementGroup::RemoveElements(std::int64_t first, std::int64_t count) {
    std::int64_t total = GetCount();
    if (first < 0 || first >= total || count <= 0) return;
    if (count > total - first) count = total - first;
    CScratchArray<CPrgElement*> releasedCopy(count);
    CPrgElement** released = releasedCopy.Get();
    std::copy_n(m_elements.GetData() + first, count, released);
    if (CPrgDocData* document = GetTreeDocument()) document->SettleLeavingNumbers(released, count);
    m_elements.Remove(first, count);
    NoteChange();
    NoteNumberingChange(first);
    LetGo(released, count, false);
}

// An element the group held alone is destroyed in place and its block given back to the pool with those
// of the elements around it, so that the pool's lock is taken once for each run of them.
void CPrgElementGroup::LetGo(CPrgElement* const* elements, std::int64_t count, bool groupGoing) {
    ReleasedRecords& released = t_released;
    ++released.depth;
    const bool clearing = m_document && m_document->IsClearing();
    CPrgDocData* registry = clearing ? nullptr : m_document;
    for (std::int64_t i = 0; i < count; ++i) {
        CPrgElement* element = elements[i];
        element->m_indexHint.store(kLeftGroupHint, std::memory_order_relaxed);
        if (registry) registry->UnregisterElement(element);
        if (element->GetRefCount() > 1) {
            // An element held elsewhere outlives this release: it must not keep pointers to a group or
            // document that is going away.
            if (groupGoing || clearing) element->DetachFromContainer(clearing);
            element->Release();
            continue;
        }
        std::atomic_thread_fence(std::memory_order_acquire);  // what earlier holders wrote is seen
        element->ReleaseHoldings();  // releases below add their blocks meanwhile
        if (released.elements.Add(element))
            CPrgElement::FreeRecords(released.elements.blocks, std::exchange(released.elements.count, 0));
    }
    EndRelease();
}

void CPrgElementGroup::EndRelease() {
    ReleasedRecords& released = t_released;
    if (--released.depth > 0) return;
    CPrgElement::FreeRecords(released.elements.blocks, std::exchange(released.elements.count, 0));
    ReturnGroupRecords(released.groups);
}

// When its document is cleared, the whole tree goes at once: no element needs leaving the id map (which
// is emptied) or its group's list, and no group below the top notes a change (only a class's members
// going is counted for the class indexes), so the walk destroys each element and group in place and
// returns their blocks in runs. What is held elsewhere is cut loose, as LetGo does, and a group whose
// own document is another one (moved in from it) goes the way of any release. The step for an element is
// inline: the walk takes a call only for each group.
inline void CPrgElementGroup::TearDownElement(const CPrgDocData* document, CPrgElement* element) {
    if (element->GetRefCount() > 1) {
        element->m_indexHint.store(kLeftGroupHint, std::memory_order_relaxed);
        element->DetachFromContainer(true);
        element->Release();
        return;
    }
    std::atomic_thread_fence(std::memory_order_acquire);  // what earlier holders wrote is seen
    for (CPrgElementGroup*& child : element->m_children)
        if (child) TearDownGroup(document, std::exchange(child, nullptr));
    element->ReleaseOwnParts();
    ReleasedRecords& released = t_released;
    if (released.elements.Add(element))
        CPrgElement::FreeRecords(released.elements.blocks, std::exchange(released.elements.count, 0));
}

void CPrgElementGroup::TearDownTree() {
    if (IsEmpty()) return;
    CPrgElementList going;
    going.Swap(m_elements);  // nothing released sees itself still in the group
    NoteChange();
    NoteNumberingChange(0);
    ++t_released.depth;
    for (std::int64_t i = 0, n = going.GetCount(); i < n; ++i) TearDownElement(m_document, going.GetAt(i));
    EndRelease();
}

void CPrgElementGroup::TearDownGroup(const CPrgDocData* document, CPrgElementGroup* group) {
    if (group->GetRefCount() != 1 || group->m_document != document) {
        ReleaseHeld(group);
        return;
    }
    std::atomic_thread_fence(std::memory_order_acquire);  // what earlier holders wrote is seen
    // A child group is never a document's top group.
    if (!group->IsEmpty() && !document->IsLoading()) group->CountClassMemberChange();
    CPrgElement* const* elements = group->GetElements();
    for (std::int64_t i = 0, n = group->GetCount(); i < n; ++i) TearDownElement(document, elements[i]);
    group->m_elements.Free();
    group->~CPrgElementGroup();
    ReleasedRecords& released = t_released;
    if (released.groups.Add(group)) ReturnGroupRecords(released.groups);
}

void CPrgElementGroup::MoveElements(std::int64_t first, std::int64_t count, CPrgElementGroup* destination,
                                    std::int64_t destinationIndex) {
    std::int64_t total = GetCount();
    if (!destination || first < 0 || first >= total || count <= 0) return;
    if (count > total - first) count = total - first;
    if (destination == this && first <= destinationIndex && destinationIndex <= first + count) return;
    CMPtrArray run;
    run.CMMem::Append(m_elements.GetData() + first, count * CMPtrArray::kItemSize);
    auto* moved = reinterpret_cast<CPrgElement* const*>(run.GetBlock());
    if (CPrgDocData* document = GetTreeDocument()) document->SettleLeavingNumbers(moved, count);
    NoteNumberingChange(first);
    if (destination != this)
        for (std::int64_t i = 0; i < count; ++i) moved[i]->m_group = destination;
    destination->InsertElements(destinationIndex, moved, count);
    std::int64_t oldPlace = destination == this && destinationIndex < first ? first + count : first;
    m_elements.Remove(oldPlace, count);
    NoteChange();
}

CPrgElement* CPrgElementGroup::FindByName(const WCHAR* name, std::uint32_t hash, int kind,
                                          bool publicOnly) const {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        CPrgElement* element = GetAt(i);
        if (kind != kPrgKindAny && element->GetKind() != kind) continue;
        if (!element->HasName(name, hash)) continue;
        if (publicOnly && !element->IsPublic()) continue;
        return element;
    }
    return nullptr;
}

bool CPrgElementGroup::CheckElements(bool topLevel, CMPtrArray* report, bool fixRunFlags) const {
    bool ok = true;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        if (fixRunFlags) FixRunFlagAt(i);
        if (GetAt(i)->CheckTree(topLevel, report, fixRunFlags)) continue;
        if (!report) return false;
        ok = false;
    }
    return ok;
}

void CPrgElementGroup::FixRunFlagAt(std::int64_t index) const {
    CPrgElement* element = GetAt(index);
    const int kind = element->GetKind();
    if (!IsDeclarationRunKind(kind)) return;
    const bool continuesRun = index > 0 && GetAt(index - 1)->GetKind() == kind;
    const bool runOfOne = index + 1 == GetCount() || GetAt(index + 1)->GetKind() != kind;
    if (continuesRun || runOfOne) element->SetEditFlags(element->GetEditFlags() & ~PRG_EDIT_RUN_COLLAPSED);
}

void CPrgElementGroup::FixDeclarationRunFlags() {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) FixRunFlagAt(i);
}

void CPrgElementGroup::FixDeclarationRunFlagsDeep() {
    FixDeclarationRunFlags();
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (CPrgElementGroup* body = GetAt(i)->GetChildGroupIfAny(1)) body->FixDeclarationRunFlagsDeep();
}

void CPrgElementGroup::SetDocumentDeep(CPrgDocData* document) {
    m_document = document;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        for (int which = 0; which < 2; ++which)
            if (CPrgElementGroup* child = GetAt(i)->GetChildGroupIfAny(which))
                child->SetDocumentDeep(document);
}
