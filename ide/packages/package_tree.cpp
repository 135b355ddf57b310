// Validation of package trees and the paths they plan.
#include "ide/packages/package_tree.h"

#include <string_view>
#include <unordered_set>

#include "base/text_convert.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_limits.h"
#include "port/os_path.h"

namespace {

// Checks a package tree by one recursive walk that either only validates or also collects the
// target path of each entry. ValidatePackedTree and PlanPackagePaths test the root themselves and
// then start a TreeWalk, whose node and byte totals run on through all levels. Each child passes
// the limits, the name rules, the duplicate test and the kind test before the walk goes down into
// it. Names are compared in upper-case ASCII, both for duplicates and for device names.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

std::u16string Folded(const WCHAR* text) {
    std::u16string folded;
    for (const WCHAR* p = text; *p; ++p) folded += FoldAscii(*p);
    return folded;
}

// Only the part before the first dot counts, less its trailing blanks: "nul .txt" folds to "NUL
// .TXT", is cut to "NUL " and then matches "NUL". COM1 to COM9 and LPT1 to LPT9 match; COM0 and
// COM10 do not.
bool IsDeviceName(const WCHAR* name) {
    std::u16string stem = Folded(name);
    stem = stem.substr(0, stem.find(u'.'));
    while (!stem.empty() && stem.back() == u' ') stem.pop_back();
    static const char16_t* const kDevices[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    for (const char16_t* device : kDevices)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.starts_with(u"COM") || stem.starts_with(u"LPT")) && stem[3] >= u'1' &&
           stem[3] <= u'9';
}

// The state of one walk. A null target means validation only; with a target, paths must be set
// too. Use a new object for each walk, as the totals are not reset.
struct TreeWalk {
    CWString* error;
    const std::string* target;
    std::vector<std::string>* paths;
    std::int64_t nodes = 0;
    std::int64_t bytes = 0;

    bool Fail(const std::u16string& where) {
        if (error) error->Assign(where.c_str());
        return false;
    }

    // depth is that of folder, 0 for the root. When it fails, paths may already hold entries from
    // before the fault, so the list counts only if the walk returned true.
    bool Walk(const CQComPackedFileInfo& folder, const std::u16string& inside, const std::string& base,
              int depth) {
        std::unordered_set<std::u16string> seen;
        seen.reserve(folder.children.size());
        for (const auto& child : folder.children) {
            const WCHAR* name = child->name.GetText();
            const std::u16string where = inside + u"\\" + name;
            // Tested before descending, so the depth limit also bounds the recursion.
            if (++nodes > kMaxPackageNodes || depth + 1 > kMaxPackageDepth) return Fail(where);
            // insert reports false for a name already seen: "Readme.txt" and "README.TXT" fold to
            // the same key.
            if (!IsValidPackedName(name) || !seen.insert(Folded(name)).second) return Fail(where);
            if (child->flags & ~kPackedFolderFlag) return Fail(where);
            // A folder may carry no data and a file no children.
            if (child->IsFolder() ? child->data.GetSize() != 0 : !child->children.empty()) return Fail(where);
            bytes += child->data.GetSize();
            if (bytes > kMaxPackageContentBytes) return Fail(where);
            std::string path;
            if (target) {
                path = base + "/" + ToOsPath(name);
                // Tests the converted name, since that is the text the path is built from.
                if (!IsPathBelow(path, *target)) return Fail(where);
                // Added before the recursion, which puts a folder ahead of its contents.
                paths->push_back(path);
            }
            if (child->IsFolder() && !Walk(*child, where, path, depth + 1)) return false;
        }
        return true;
    }
};

}  // namespace

bool IsValidPackedName(const WCHAR* name) {
    if (!name || !*name) return false;
    std::u16string_view text(name);
    if (text == u"." || text == u"..") return false;
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':') return false;
    // Windows drops a trailing dot or blank, so "a.txt." would end up as "a.txt" and could collide
    // with it.
    if (text.back() == u'.' || text.back() == u' ') return false;
    CMMem utf8;
    std::int64_t bytes = 0;
    ConvertWideToUtf8(name, -1, utf8, &bytes);
    // An unpaired surrogate does not survive the round trip.
    CWString back;
    ConvertUtf8ToWide(reinterpret_cast<const char*>(utf8.GetData()), back);
    if (bytes < 1 || bytes > 255 || std::u16string_view(back.GetText()) != text) return false;
    return !IsDeviceName(name);
}

bool ValidatePackedTree(const CQComPackedFileInfo& root, CWString* error) {
    TreeWalk walk{error, nullptr, nullptr};
    // The root has no place in the walk, so its kind, data and flags are tested here; a fault is
    // reported as "\".
    if (!root.IsFolder() || root.data.GetSize() || (root.flags & ~kPackedFolderFlag)) return walk.Fail(u"\\");
    return walk.Walk(root, std::u16string(), std::string(), 0);
}

bool PlanPackagePaths(const CQComPackedFileInfo& root, const std::string& target,
                      std::vector<std::string>& paths) {
    TreeWalk walk{nullptr, &target, &paths};
    if (!root.IsFolder() || root.data.GetSize() || (root.flags & ~kPackedFolderFlag)) return false;
    return walk.Walk(root, std::u16string(), target, 0);
}

// Compares text only. The '/' test after the prefix matters: "/opt/library/x" begins with
// "/opt/lib" but continues with 'r'.
bool IsPathBelow(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return false;
    // No step may climb: every component below folder is a plain name.
    std::size_t start = folder.size() + 1;
    // start may equal the size after a trailing '/'; the part is then empty and the path is
    // refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
