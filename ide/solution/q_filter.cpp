// Edits of a solution tree's folder nodes: adding, moving, swapping, clearing, cloning and sorting
// children and document entries, with the limits a project file can hold.
#include "ide/solution/q_filter.h"

#include <string_view>
#include <utility>

#include "base/name_rules.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "port/wide_crt.h"

namespace {

// Entries by path: ASCII letters folded to lower case, then unit by unit.
int CompareDocPaths(const CQDocFile* a, const CQDocFile* b) {
    // Folding to lower case decides where signs between the two alphabets go: "_" (95) comes
    // before "B" folded to "b" (98), though it would follow the unfolded "B" (66).
    const WCHAR* x = a->GetPath();
    const WCHAR* y = b->GetPath();
    for (;; ++x, ++y) {
        WCHAR cx = *x >= u'A' && *x <= u'Z' ? *x + 32 : *x;
        WCHAR cy = *y >= u'A' && *y <= u'Z' ? *y + 32 : *y;
        // The ending zero takes part in the comparison, so a path that is the start of a longer
        // one comes first and neither is read past its end.
        if (cx != cy) return cx < cy ? -1 : 1;
        if (!cx) return 0;
    }
}

// The next part of a folder path: the text up to the next "/" without the units up to 32 at its ends;
// rest moves past the "/" (empty at the path's end).
std::u16string_view TakePathPart(std::u16string_view& rest) {
    // "/a / b" gives an empty part, then "a", then "b". Without a further "/" the part is all that
    // is left, and rest becomes empty, which ends the caller's loop.
    const std::size_t slash = rest.find(u'/');
    std::u16string_view part = rest.substr(0, slash);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    while (!part.empty() && part.front() <= u' ') part.remove_prefix(1);
    while (!part.empty() && part.back() <= u' ') part.remove_suffix(1);
    return part;
}

int CompareFilterNames(const CQFilter* a, const CQFilter* b) {
    return CompareTextUnits(a->GetName(), b->GetName());
}

// Shell sort with the gaps n/2, n/4, ... 1, as the tree's sorted arrays do.
template <typename T, typename Compare>
void ShellSort(std::vector<std::unique_ptr<T>>& items, Compare compare) {
    const std::size_t n = items.size();
    // Five items are sorted with the gaps 2 and 1; none or one gives the gap 0 and no pass. The
    // last pass is a plain insertion sort, which makes the order complete. Equal items may change
    // places in the wider passes.
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            // Taking the item out leaves an empty slot at j. The loop compares only the slot one
            // gap before it and then moves the empty slot there, so compare does not receive a
            // null pointer.
            std::unique_ptr<T> item = std::move(items[i]);
            std::size_t j = i;
            for (; j >= gap && compare(items[j - gap].get(), item.get()) > 0; j -= gap)
                items[j] = std::move(items[j - gap]);
            items[j] = std::move(item);
        }
    }
}

// Only the sign of direction counts: -5 moves one place, like -1.
template <typename T>
bool SwapWithNeighbour(std::vector<std::unique_ptr<T>>& items, const T* item, int direction) {
    if (direction == 0) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() != item) continue;
        // The ends are tested first, so the neighbour's index below is always valid.
        if (direction < 0 ? i == 0 : i + 1 == items.size()) return false;
        std::swap(items[i], items[direction < 0 ? i - 1 : i + 1]);
        return true;
    }
    return false;
}

template <typename T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& items, const T* item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->get() != item) continue;
        // Ownership must leave the slot before erase, which would otherwise destroy the object.
        // The other items keep their order.
        std::unique_ptr<T> taken = std::move(*it);
        items.erase(it);
        return taken;
    }
    return nullptr;
}

}  // namespace

// Records the parent only; the node is not yet in the parent's list.
CQFilter::CQFilter(const WCHAR* name, CQFilter* parent) : m_parent(parent) {
    if (!IsEmptyText(name)) m_name.Assign(name);
}

CQFilter::~CQFilter() = default;

void CQFilter::SetName(const WCHAR* name) {
    m_name.Assign(name);
    // The parent's child list keeps indexes that depend on names, so it must be told of the
    // change.
    if (m_parent) m_parent->m_children.Changed();
}

void CQFilter::CopyAttributesFrom(const CQFilter& other) {
    m_collapsed = other.m_collapsed;
    m_groupFile.Assign(other.m_groupFile.GetText());
    m_basicModule = other.m_basicModule;
    m_uniqueMark.Assign(other.m_uniqueMark.GetText());
    m_dependences.Texts().RemoveAll();
    m_dependences.Texts().AppendCopies(other.m_dependences.Texts());
}

// A folder keeps no project names itself and only passes the news down; projects can override this
// and react.
void CQFilter::OnProjectRenamed(const CQProject* project, const WCHAR* newName) {
    for (const auto& child : m_children) child->OnProjectRenamed(project, newName);
}

void CQFilter::OnProjectRemoved(const CQProject* project) {
    for (const auto& child : m_children) child->OnProjectRemoved(project);
}

// The search begins with this filter, so a project is its own owning project.
CQProject* CQFilter::GetOwningProject() {
    for (CQFilter* filter = this; filter; filter = filter->m_parent)
        if (filter->GetKind() == kKindProject) return static_cast<CQProject*>(filter);
    return nullptr;
}

CQFilter* CQFilter::AddChildFilter(const WCHAR* name) {
    if (!IsValidName(name) || GetChildCount() >= kMaxChildren) return nullptr;
    auto* child = new CQFilter(name, this);
    m_children.Append(std::unique_ptr<CQFilter>(child));
    return child;
}

void CQFilter::AppendChild(CQFilter* child) {
    // The child must not be held by another list or pointer, or it would be destroyed twice.
    child->m_parent = this;
    m_children.Append(std::unique_ptr<CQFilter>(child));
}

CQFilter* CQFilter::FindOrCreatePath(const WCHAR* path, bool* allExisted) {
    if (allExisted) *allExisted = true;
    // A null or empty path returns this filter itself, with allExisted true.
    CQFilter* current = this;
    // Read in place: empty and blank parts are skipped, so a leading "/" is too.
    for (std::u16string_view rest(path ? path : kEmptyText); !rest.empty();) {
        const std::u16string_view part = TakePathPart(rest);
        if (part.empty()) continue;
        // Only folders match, so with a project named "a" the path "/a" makes a folder "a" beside
        // it.
        const std::int64_t index = current->m_children.FindOwn(part, kKindFolder, nullptr);
        if (index >= 0) {
            current = current->GetChildAt(index);
            continue;
        }
        if (allExisted) *allExisted = false;
        CWString name;
        // The part is a view into the path without an ending zero, so it is copied before it
        // serves as a name.
        name.AssignN(part.data(), std::int64_t(part.size()));
        current = current->AddChildFilter(name.GetText());
        // The name was invalid or the folder was full. Folders made for earlier parts of the path
        // stay.
        if (!current) return nullptr;
    }
    return current;
}

CQDocFile* CQFilter::AddDocFile(const WCHAR* path) {
    if (IsEmptyText(path) || GetDocFileCount() >= kMaxDocFiles) return nullptr;
    auto* entry = new CQDocFile(path, this);
    m_docFiles.emplace_back(entry);
    return entry;
}

CQDocFile* CQFilter::FindOrAddDocFile(const WCHAR* path, bool* existed, CWString* error) {
    const std::int64_t index = FindDocFileIndex(path, nullptr);
    // Set before the add, so it is false for a new entry and for a failed add alike.
    if (existed) *existed = index >= 0;
    if (index >= 0) return GetDocFileAt(index);
    CQDocFile* entry = AddDocFile(path);
    if (!entry) AppendIdeMessageLine(error, kMsgDocFileNotAdded, path ? path : kEmptyText);
    return entry;
}

std::unique_ptr<CQFilter> CQFilter::TakeChild(CQFilter* child) {
    // Changes of the child list go through Rearrange, so that its indexes do not outlive the old
    // order.
    return m_children.Rearrange([&](CFilterChildren::List& children) { return TakeFrom(children, child); });
}

std::unique_ptr<CQDocFile> CQFilter::TakeDocFile(CQDocFile* entry) { return TakeFrom(m_docFiles, entry); }

// The returned pointer is dropped, which destroys the child with its subtree; for a filter that is
// not a child it is null and nothing happens.
void CQFilter::DeleteChild(CQFilter* child) { TakeChild(child); }

void CQFilter::DeleteDocFile(CQDocFile* entry) { TakeDocFile(entry); }

// newParent must lie outside the child's subtree, or that subtree would own itself. The child
// object stays the same, so pointers to it remain valid.
void CQFilter::MoveChildFilterTo(CQFilter* newParent, CQFilter* child) {
    std::unique_ptr<CQFilter> taken = TakeChild(child);
    if (!taken) return;
    taken->m_parent = newParent;
    newParent->m_children.Append(std::move(taken));
}

void CQFilter::MoveDocFileTo(CQFilter* newOwner, CQDocFile* entry) {
    std::unique_ptr<CQDocFile> taken = TakeDocFile(entry);
    if (!taken) return;
    taken->SetOwner(newOwner);
    newOwner->m_docFiles.push_back(std::move(taken));
}

bool CQFilter::MoveChildFilterBy(CQFilter* child, int direction) {
    return m_children.Rearrange(
        [&](CFilterChildren::List& children) { return SwapWithNeighbour(children, child, direction); });
}

bool CQFilter::MoveDocFileBy(CQDocFile* entry, int direction) {
    return SwapWithNeighbour(m_docFiles, entry, direction);
}

bool CQFilter::SwapContents(CQFilter& other) {
    // A project cannot be exchanged this way, and a common parent means that neither folder lies
    // inside the other.
    if (other.GetKind() != kKindFolder || other.m_parent != m_parent) return false;
    std::swap(m_collapsed, other.m_collapsed);
    std::swap(m_name, other.m_name);
    std::swap(m_groupFile, other.m_groupFile);
    std::swap(m_docFiles, other.m_docFiles);
    m_children.Exchange(other.m_children);
    if (m_parent) m_parent->m_children.Changed();  // the two names changed places
    // The exchanged entries and children still point to their former holder, so both sides must be
    // adopted again.
    AdoptChildren();
    other.AdoptChildren();
    return true;
}

void CQFilter::Clear() {
    // First, while the ancestors are known: their indexes name what goes.
    m_children.Rearrange([](CFilterChildren::List& children) { children.clear(); });
    m_parent = nullptr;
    m_collapsed = false;
    m_groupFile.Free();
    m_basicModule = false;
    m_uniqueMark.Free();
    m_dependences.Texts().RemoveAll();
    m_docFiles.clear();
}

// Fills an empty copy. On false the copy is only partly filled, and the caller is expected to
// destroy it.
bool CQFilter::CopyContentInto(CQFilter& copy) const {
    copy.CopyAttributesFrom(*this);
    for (const auto& entry : m_docFiles) copy.m_docFiles.emplace_back(entry->CloneInto(&copy));
    for (const auto& child : m_children) {
        CQFilter* childCopy = child->CloneInto(&copy);
        if (!childCopy) return false;
        // Appended before the next child is cloned, because each clone picks a name that is unique
        // among the children already there. As the copy starts empty, differing names stay
        // unchanged.
        copy.m_children.Append(std::unique_ptr<CQFilter>(childCopy));
    }
    return true;
}

CQFilter* CQFilter::CloneInto(CQFilter* newParent) const {
    CWString name;
    newParent->MakeUniqueChildName(GetName(), name, nullptr);
    auto copy = std::make_unique<CQFilter>(name.GetText(), newParent);
    // When something below cannot be copied, the unique pointer destroys the partial copy.
    return CopyContentInto(*copy) ? copy.release() : nullptr;
}

void CQFilter::SortChildren() {
    // Returns before the recursion too, so folders inside a module folder also keep their order.
    if (IsModuleFolder()) return;
    ShellSort(m_docFiles, CompareDocPaths);
    m_children.Rearrange([](CFilterChildren::List& children) { ShellSort(children, CompareFilterNames); });
    for (const auto& child : m_children) child->SortChildren();
}

// One level is enough: the child objects themselves do not move, so the links further down remain
// right.
void CQFilter::AdoptChildren() {
    for (const auto& entry : m_docFiles) entry->SetOwner(this);
    for (const auto& child : m_children) child->m_parent = this;
}
