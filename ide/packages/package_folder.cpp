// Folder trees into packages and back.
#include "ide/packages/package_folder.h"

#include <string>
#include <vector>

#include "base/folder_files.h"
#include "base/name_rules.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/package_tree.h"
#include "ide/shell/ide_messages.h"
#include "model/crypto/crypto_library.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

// Adds a message below those already in error, which may be null, and returns false so that a
// caller can report and leave in one statement. Because it appends, public entry points clear the
// text first.
template <typename... A>
bool Fail(CWString* error, int message, const A&... args) {
    if (error) {
        CWString text;
        FormatIdeMessage(text, message, args...);
        if (!error->IsEmpty()) error->Append(u"\r\n");
        error->Append(text.GetText());
    }
    return false;
}

std::u16string StoredPath(const std::string& osPath) { return FromOsPath(osPath); }

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool EndsWithModuleExtension(const std::string& name) {
    // Needs at least 5 characters, which keeps size() - 5 from wrapping around. The comparison is
    // case-sensitive.
    return name.size() > 4 && name.compare(name.size() - 5, 5, ".qgrp") == 0;
}

// One walk over a folder for counting and for packing: kinds, names and limits are checked the same
// way; node (when given) receives the entries with their data.
struct FolderWalk {
    CWString* error;
    PACK_FOLDER_COUNTS counts;
    std::int64_t nodes = 0;

    // Recurses into folders, with depth 0 for the starting folder. Children are attached as they
    // are met, so a failed walk leaves node partly filled.
    bool Walk(const std::string& folder, CQComPackedFileInfo* node, int depth) {
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder, entries)) return true;  // an empty or missing folder packs as nothing
        for (const FolderEntry& entry : entries) {
            const std::string path = folder + "/" + entry.name;
            const std::u16string stored = StoredPath(path);
            const std::u16string name = FromOsPath(entry.name);
            if (entry.kind != FileKind::File && entry.kind != FileKind::Folder)
                return Fail(error, kMsgPkgNotPlainFile, stored.c_str());
            if (!IsValidPackedName(name.c_str())) return Fail(error, kMsgPkgBadName, stored.c_str());
            // Checked before the entry is attached; depth + 1 is the entry's own level.
            if (++nodes > kMaxPackageNodes || depth + 1 > kMaxPackageDepth)
                return Fail(error, kMsgPkgTooLarge, stored.c_str());
            CQComPackedFileInfo* child = nullptr;
            if (node) {
                // Each child lives in its own heap block, so the pointer taken here stays valid
                // when the vector grows.
                node->children.push_back(std::make_unique<CQComPackedFileInfo>());
                child = node->children.back().get();
                child->name.Assign(name.c_str());
            }
            if (entry.kind == FileKind::Folder) {
                ++counts.folders;
                if (child) child->flags = kPackedFolderFlag;
                if (!Walk(path, child, depth + 1)) return false;
                continue;
            }
            FileStatus status;
            // The entry is looked at again, since it may have changed after the folder was listed.
            if (!GetLinkStatus(path, status) || status.kind != FileKind::File)
                return Fail(error, kMsgPkgCannotReadFile, stored.c_str());
            ++counts.files;
            if (EndsWithModuleExtension(entry.name)) ++counts.module_files;
            counts.total_bytes += status.size;
            // The running total is tested before the file is read, so a file over the limit is
            // never loaded.
            if (counts.total_bytes > kMaxPackageContentBytes)
                return Fail(error, kMsgPkgTooLarge, stored.c_str());
            // The loaded length must equal the size just counted, which catches a file that
            // changed in between. Empty files have nothing to load, and a counting walk reads no
            // data.
            if (child && status.size > 0 && child->data.LoadFile(stored.c_str()) != status.size)
                return Fail(error, kMsgPkgCannotReadFile, stored.c_str());
        }
        return true;
    }
};

// Eight random bytes as 16 hexadecimal digits. Empty text means no random source, and FreshSibling
// then gives up instead of using a predictable name.
std::string RandomSuffix() {
    unsigned char bytes[8];
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto || crypto->RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// A fresh hidden folder beside the target: ".<name>.<kind>-<random>".
std::string FreshSibling(const std::string& parent, const std::string& name, const char* kind, bool create) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string suffix = RandomSuffix();
        if (suffix.empty()) return {};
        std::string path = parent + "/." + name + "." + kind + "-" + suffix;
        FileStatus status;
        // Without create, the name is merely unused at this moment, so the caller must move onto
        // it without replacing. With create, making the folder is itself the test, and a taken
        // name leads to another try.
        if (!create) {
            if (!GetLinkStatus(path, status)) return path;
        } else if (CreateOneFolder(path) == CreateFolderResult::Created) {
            return path;
        }
    }
    return {};
}

bool ExtractChild(const std::string& folder, const CQComPackedFileInfo& child, CWString* error) {
    if (child.IsFolder()) return ExtractPackedNode(folder.c_str(), child, error);
    const std::string path = folder + "/" + ToOsPath(child.name.GetText());
    FileStatus status;
    // Looks first to give the clearer message; the exclusive write below still refuses a file that
    // appears in between.
    if (GetLinkStatus(path, status)) return Fail(error, kMsgPkgFileExists, StoredPath(path).c_str());
    if (!WriteNewFileExclusive(path, child.data.GetData(), child.data.GetSize(), 0644))
        return Fail(error, kMsgPkgCannotWriteFile, StoredPath(path).c_str());
    return true;
}

// Writes the children of node into folder, which exists.
bool WriteChildren(const std::string& folder, const CQComPackedFileInfo& node, CWString* error) {
    // Stops at the first failure and leaves what was written; ExtractPackageTo removes the whole
    // fresh folder in that case.
    for (const auto& child : node.children)
        if (!ExtractChild(folder, *child, error)) return false;
    return true;
}

void DeleteTree(const std::string& path) {
    const std::u16string stored = StoredPath(path);
    DeleteFolderTree(stored.c_str(), kDeleteFolderAndContents);
}

}  // namespace

// The source folder only has to be non-empty here. Whether it exists is not checked, and a missing
// one packs as nothing.
bool AreValidPackageParams(const WCHAR* identifier, const WCHAR* folder, const WCHAR* subFolder) {
    return !IsEmptyText(identifier) && IsDottedAsciiIdentifier(identifier) && !IsEmptyText(folder) &&
           !IsEmptyText(subFolder) && IsValidName(subFolder);
}

bool PackFolderIntoPackage(CQComInstallPackage& package, const WCHAR* identifier, const WCHAR* folder,
                           const WCHAR* subFolder, CWString* error) {
    if (error) error->Free();
    // Bad parameters return false with error left empty, and the package is not touched.
    if (!AreValidPackageParams(identifier, folder, subFolder)) return false;
    package.Clear();
    package.project_identifier.Assign(identifier);
    package.root.flags = kPackedFolderFlag;
    package.root.name.Assign(subFolder);
    CWString path(folder);
    if (!path.EndsWithChar(u'\\')) path.Append(u"\\");
    return PackFolderTree(path.GetText(), package.root, error);
}

bool PackFolderTree(const WCHAR* folder, CQComPackedFileInfo& node, CWString* error) {
    FolderWalk walk{error, {}};
    return walk.Walk(WithoutTrailingSlash(ToOsPath(folder)), &node, 0);
}

bool CountPackFolder(const WCHAR* folder, PACK_FOLDER_COUNTS& counts, CWString* error) {
    // Starts from the caller's counts, so calls over several folders add up and the byte limit
    // applies to their sum. The counts are written back even when the walk fails.
    FolderWalk walk{error, counts};
    const bool ok = walk.Walk(WithoutTrailingSlash(ToOsPath(folder)), nullptr, 0);
    counts = walk.counts;
    return ok;
}

bool ExtractPackedNode(const char* parent, const CQComPackedFileInfo& node, CWString* error) {
    const std::string folder = std::string(parent) + "/" + ToOsPath(node.name.GetText());
    // An existing folder is accepted and filled further. Names are taken as they are, so the tree
    // must have been validated before, as ExtractPackageTo does.
    const CreateFolderResult made = CreateOneFolder(folder);
    if (made != CreateFolderResult::Created && made != CreateFolderResult::AlreadyExists)
        return Fail(error, kMsgPkgCannotCreateFolder, StoredPath(folder).c_str());
    return WriteChildren(folder, node, error);
}

// Validates the tree and plans its paths before touching the disk, writes everything into a fresh
// sibling folder, and then swaps that in by renaming. Until the swap, an earlier install stays as
// it was.
bool ExtractPackageTo(const CQComInstallPackage& package, const WCHAR* userFolder, CWString* error) {
    if (error) error->Free();
    if (IsEmptyText(userFolder)) return false;
    const CQComPackedFileInfo& root = package.root;
    CWString where;
    if (!IsValidName(root.name.GetText()) || !ValidatePackedTree(root, &where))
        return Fail(error, kMsgPkgBadName, where.IsEmpty() ? root.name.GetText() : where.GetText());
    const std::string user = WithoutTrailingSlash(ToOsPath(userFolder));
    const std::string name = ToOsPath(root.name.GetText());
    const std::string target = user + "/" + name;
    std::vector<std::string> planned;
    if (!PlanPackagePaths(root, target, planned)) return Fail(error, kMsgPkgBadName, root.name.GetText());
    if (!CreateFolderTree(StoredPath(user).c_str()))
        return Fail(error, kMsgPkgCannotCreateFolder, userFolder);

    // Created beside the target, in the same parent, so the swap needs only renames there.
    const std::string fresh = FreshSibling(user, name, "new", true);
    if (fresh.empty()) return Fail(error, kMsgPkgCannotCreateFolder, StoredPath(target).c_str());
    // The fresh folder stands in for the target until every file is written.
    if (!WriteChildren(fresh, root, error)) {
        DeleteTree(fresh);
        return false;
    }
    FileStatus status;
    // Stays empty when nothing was at the target; the later steps use that to know whether there
    // is something to put back or delete.
    std::string old;
    if (GetLinkStatus(target, status)) {
        old = FreshSibling(user, name, "old", false);
        // The former target is set aside, not deleted, so that it can return if the next move
        // fails.
        if (old.empty() || !MoveWithoutReplacing(target, old)) {
            DeleteTree(fresh);
            return Fail(error, kMsgPkgOldFilesStay, StoredPath(target).c_str(), userFolder);
        }
    }
    if (!MoveWithoutReplacing(fresh, target)) {
        // Puts the former install back under its name before the fresh copy is thrown away.
        if (!old.empty()) MoveWithoutReplacing(old, target);
        DeleteTree(fresh);
        return Fail(error, kMsgPkgCannotCreateFolder, StoredPath(target).c_str());
    }
    if (!old.empty()) {
        // status still describes what was at the target before the move. Anything other than a
        // folder is removed as a single entry, and a failed removal does not turn the finished
        // install into an error.
        if (status.kind == FileKind::Folder)
            DeleteTree(old);
        else
            RemoveFileEntry(old);
    }
    return true;
}
