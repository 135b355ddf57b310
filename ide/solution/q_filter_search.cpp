// Searches and collections over a solution tree: by name, project file and document path, own
// children first and then each subtree in order, and the unique child names of a folder.
#include <algorithm>
#include <cstdlib>

#include "base/file_name_parts.h"
#include "base/string_sort_array.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "port/wide_crt.h"

namespace {

// Searches walk the tree recursively through m_children and m_docFiles. The finders test a node's
// own entries before entering any child, so a match near the top wins over a deeper one. The
// collectors append to what the caller's container already holds, and the nodes they hand out stay
// owned by the tree. The two helpers at the top read the number behind a base name, from which
// MakeUniqueChildName picks the next one.
bool IsAsciiDigits(const WCHAR* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < u'0' || *text > u'9') return false;
    return true;
}

// 0 when text is base itself, its number when base is followed by digits only, else -1.
std::int64_t NumberAfterBase(const WCHAR* text, const WCHAR* base, std::size_t n) {
    // Passing this test means text has at least n characters, so rest points at the terminator at
    // the furthest. Case is ignored: "form2" counts as number 2 of "Form".
    if (wcslen(text) < n || _wcsnicmp(text, base, n) != 0) return -1;
    const WCHAR* rest = text + n;
    // "Form" and "Form0" both give 0, so either one leads to "Form1" as the next name.
    if (!*rest) return 0;
    if (!IsAsciiDigits(rest)) return -1;
    std::int64_t value = 0;
    // The bound ends the loop before value can overflow: it is below 1000000000 before each step,
    // so it never exceeds 9999999999. Digits after that point are ignored.
    for (; *rest && value < 1000000000; ++rest) value = value * 10 + (*rest - u'0');
    return value;
}

}  // namespace

CQFilter* CQFilter::FindChildByName(const WCHAR* name, int kind, const CQFilter* skip) const {
    // An empty name gives null without a search, so callers may pass an unset name. The search
    // starts at the children, never at this node.
    return IsEmptyText(name) ? nullptr : m_children.FindInSubtree(name, kind, skip);
}

CQProject* CQFilter::FindProjectByFile(const WCHAR* path, bool nameOnly) const {
    // With nameOnly both sides are cut to their file name. The recursion below passes the uncut
    // path on, and each level cuts it again.
    const WCHAR* wanted = nameOnly ? GetFileNamePart(path) : path;
    for (const auto& child : m_children) {
        if (child->GetKind() != kKindProject) continue;
        auto* project = static_cast<CQProject*>(child.get());
        const WCHAR* file = project->GetProjectFilePath();
        if (_wcsicmp(nameOnly ? GetFileNamePart(file) : file, wanted) == 0) return project;
    }
    for (const auto& child : m_children)
        if (CQProject* found = child->FindProjectByFile(path, nameOnly)) return found;
    return nullptr;
}

CQProject* CQFilter::FindFirstChildProject() const {
    // The kind test is what makes the downcast valid.
    for (const auto& child : m_children)
        if (child->GetKind() == kKindProject) return static_cast<CQProject*>(child.get());
    for (const auto& child : m_children)
        if (CQProject* found = child->FindFirstChildProject()) return found;
    return nullptr;
}

CQProject* CQFilter::FindFilterOfDocFile(const WCHAR* path, const CQFilter* skip) {
    // Reaching skip cuts off its whole subtree, not just the node.
    if (this == skip) return nullptr;
    CQProject* project = GetOwningProject();
    // The result is the project that owns the node holding the document, not that node. A node
    // outside any project is not tested itself, but its children still are.
    if (project && FindDocFileIndex(path, nullptr) >= 0) return project;
    for (const auto& child : m_children)
        if (CQProject* found = child->FindFilterOfDocFile(path, skip)) return found;
    return nullptr;
}

std::int64_t CQFilter::FindObjectIndex(const void* object, bool* isDocument) const {
    // The object is compared by address only and never dereferenced, so it may be a document or a
    // child node. The index counts within the list of the node that holds it, which may be a
    // descendant, and isDocument tells which list. When nothing matches, isDocument keeps its
    // value.
    for (std::size_t i = 0; i < m_docFiles.size(); ++i) {
        if (m_docFiles[i].get() != object) continue;
        if (isDocument) *isDocument = true;
        return static_cast<std::int64_t>(i);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() != object) continue;
        if (isDocument) *isDocument = false;
        return static_cast<std::int64_t>(i);
    }
    for (const auto& child : m_children) {
        const std::int64_t index = child->FindObjectIndex(object, isDocument);
        if (index >= 0) return index;
    }
    return -1;
}

// Looks at this node's own documents only. Passing an entry as skip finds a second entry with the
// same path.
std::int64_t CQFilter::FindDocFileIndex(const WCHAR* path, const CQDocFile* skip) const {
    const WCHAR* wanted = path ? path : kEmptyText;
    for (std::size_t i = 0; i < m_docFiles.size(); ++i)
        if (m_docFiles[i].get() != skip && _wcsicmp(m_docFiles[i]->GetPath(), wanted) == 0)
            return static_cast<std::int64_t>(i);
    return -1;
}

CQDocFile* CQFilter::FindDocFile(const WCHAR* path, const CQDocFile* skip) const {
    const std::int64_t index = FindDocFileIndex(path, skip);
    if (index >= 0) return GetDocFileAt(index);
    for (const auto& child : m_children)
        if (CQDocFile* found = child->FindDocFile(path, skip)) return found;
    return nullptr;
}

std::int64_t CQFilter::FindPlainChildIndex(const WCHAR* name) const {
    return m_children.FindOwn(name, kKindFolder, nullptr);
}

// Children and documents share one set of names here: a document counts by the file name of its
// path, so it can clash with a child node. An item passed as skip does not clash with itself.
bool CQFilter::HasChildNamed(const WCHAR* nameOrPath, const void* skip) const {
    const WCHAR* name = GetFileNamePart(nameOrPath ? nameOrPath : kEmptyText);
    for (const auto& child : m_children)
        if (child.get() != skip && _wcsicmp(child->GetName(), name) == 0) return true;
    for (const auto& entry : m_docFiles)
        if (entry.get() != skip && _wcsicmp(GetFileNamePart(entry->GetPath()), name) == 0) return true;
    return false;
}

// Takes the highest number in use plus one and leaves gaps unfilled. With children "Form" and
// "Form3", best becomes 3 and the result is "Form4". Without a match best stays -1 and base is
// returned unchanged. Own documents are not considered; further names to avoid come in through
// extraNames.
const WCHAR* CQFilter::MakeUniqueChildName(const WCHAR* base, CWString& out,
                                           const CMTextArray* extraNames) const {
    const WCHAR* stem = base ? base : kEmptyText;
    const std::size_t n = wcslen(stem);
    std::int64_t best = -1;
    auto consider = [&](const WCHAR* name) {
        const std::int64_t number = NumberAfterBase(name, stem, n);
        if (number > best) best = number;
    };
    for (const auto& child : m_children) consider(child->GetName());
    if (extraNames)
        for (std::int64_t i = 0; i < extraNames->GetCount(); ++i) consider(extraNames->GetAt(i));
    // Built in a local so that out stays untouched while stem is still read; base may therefore
    // point at out's own text.
    CWString result(stem);
    if (best >= 0) result.AppendInt64(best + 1);
    out.Assign(result.GetText());
    return out.GetText();
}

// The node itself is not counted. The kind limits what is counted, not where the walk goes, so
// projects inside folders are found too.
std::int64_t CQFilter::CountDescendants(int kind) const {
    std::int64_t count = 0;
    for (const auto& child : m_children)
        count += (kind == kAnyKind || child->GetKind() == kind ? 1 : 0) + child->CountDescendants(kind);
    return count;
}

std::int64_t CQFilter::CollectChildren(std::vector<CQFilter*>& out, int kind, bool unique) const {
    for (const auto& child : m_children) {
        if (kind != kAnyKind && child->GetKind() != kind) continue;
        // Compares with everything in out, including what the caller put there before the call.
        if (unique && std::find(out.begin(), out.end(), child.get()) != out.end()) continue;
        out.push_back(child.get());
    }
    for (const auto& child : m_children) child->CollectChildren(out, kind, unique);
    // This is the total size of out, not the number added by this call.
    return static_cast<std::int64_t>(out.size());
}

std::int64_t CQFilter::CollectProjectNames(CMTextArray& out) const {
    for (const auto& child : m_children) {
        // Each name is added before its subtree is entered, unlike in CollectChildren. For a
        // folder holding P1 followed by a project P2 the order here is P1, P2, while
        // CollectChildren gives P2, P1.
        if (child->GetKind() == kKindProject) out.Add(child->GetName());
        child->CollectProjectNames(out);
    }
    return out.GetCount();
}

std::int64_t CQFilter::CollectDocFileEntries(std::vector<CQDocFile*>& out) const {
    for (const auto& entry : m_docFiles) out.push_back(entry.get());
    for (const auto& child : m_children) child->CollectDocFileEntries(out);
    return static_cast<std::int64_t>(out.size());
}

std::int64_t CQFilter::CollectDocFiles(const std::function<void(const WCHAR*)>& visit,
                                       const WCHAR* skipFolder) const {
    std::int64_t count = 0;
    // A null or empty skipFolder gives length 0, which turns the filter off.
    const std::size_t skipLength = skipFolder ? wcslen(skipFolder) : 0;
    for (const auto& entry : m_docFiles) {
        if (skipLength && _wcsnicmp(entry->GetPath(), skipFolder, skipLength) == 0) continue;
        // The document list is being walked during this call, so visit must not add or remove
        // documents.
        visit(entry->GetPath());
        ++count;
    }
    for (const auto& child : m_children) count += child->CollectDocFiles(visit, skipFolder);
    // Counts only the documents visited, unlike the collectors above that return the container's
    // size.
    return count;
}
