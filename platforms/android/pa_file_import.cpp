// Import of the files a program or its settings name into the build's folders: resource files with
// their variants for other qualifiers (densities, languages, architectures) found the way Android
// arranges them, jar, aar and native libraries, whole resource and asset folders. Every source path is
// copied at most once a build, and two files under one reference name are refused.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "compiler/type_helpers.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_qualifiers.h"
#include "platforms/android/pa_compiler.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

namespace {

// Takes files named by the program or its settings into the active resource, library and asset
// folders. ImportResourceFile checks a file, splits its name into pure name and qualifiers, and
// claims its reference name. A qualified name then brings in its variants from the same folder, a
// file in a folder of its kind brings in those of the neighbouring folders, and another file is
// copied alone; all three ways end in CopyImportedFile. The records of what was imported are keyed
// by PathIdentity and filled before the copying, so a repeated request returns true without new
// work.
constexpr char16_t kDefaultArchitecture[] = u"armeabi-v7a";
constexpr char16_t kNativeLibraryFolderGradle[] = u"app\\src\\main\\jniLibs\\";
// Results of the sibling-folder rule.
constexpr int kNoSiblingRule = -1, kImportFailed = 0, kImportDone = 1;

// Changes A to Z and leaves other letters as they are, so the result does not depend on the
// locale.
std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c += 32;
    return text;
}

std::u16string Shown(const std::u16string& path) { return ToOsPathText(path.c_str()); }

// Accepts both separators, because absolute paths can reach it with their slashes unchanged. A
// path that ends in a separator gives an empty name.
std::u16string FileNameOf(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

// The separator stays at the end, so a name can be appended directly: "res\raw\a.txt" gives
// "res\raw\". A bare file name gives an empty text.
std::u16string ParentOf(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator + 1);
}

// symlink_status does not follow links, so a link to a folder gives false, as do a missing path
// and an error.
bool IsRealFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// The names of the entries of a folder (folders or files), links not taken for folders.
std::vector<std::u16string> ListEntries(const std::u16string& folder, bool folders) {
    std::vector<std::u16string> names;
    std::error_code error;
    // The error_code forms do not throw for a folder that cannot be read: the loop ends and the
    // names found so far are returned.
    for (fs::directory_iterator it(ToOsPath(folder.c_str()), error), end; !error && it != end; it.increment(error)) {
        const bool isFolder = IsRealFolder(it->path());
        if (isFolder == folders) names.push_back(FromOsPath(it->path().filename().string()));
    }
    // The file system gives entries in no fixed order; sorting keeps the order of copies and
    // messages the same from build to build.
    std::sort(names.begin(), names.end());
    return names;
}

// Expects the extension in lower case. "raw" takes any file and the other resource kinds take
// "xml"; "png" passes for "drawable" but not for "layout". "9.png" counts as one extension.
bool IsAllowedExtension(int kind, const std::u16string& folderKind, const std::u16string& ext) {
    switch (kind) {
    case kImportNativeLibrary:
        return ext == u"so";
    case kImportJar:
        return ext == u"jar";
    case kImportAar:
        return ext == u"aar";
    default:
        if (folderKind == u"raw") return true;
        if (ext == u"xml") return true;
        return folderKind == u"drawable" && (ext == u"png" || ext == u"9.png" || ext == u"jpg" || ext == u"gif");
    }
}

// One name token: a name without points, at most 64 units.
bool IsReferenceName(const std::u16string& name) {
    return !name.empty() && name.size() <= 64 && name.find(u'.') == std::u16string::npos &&
           IsValidNameText(name.c_str());
}

}  // namespace

// Two spellings of a path, or a link and its target, give the same identity. When the real path
// cannot be found, the text itself serves.
std::u16string CPACompiler::PathIdentity(const std::u16string& path) {
    const std::string real = GetRealPath(ToOsPath(path.c_str()));
    return real.empty() ? path : FromOsPath(real);
}

std::u16string CPACompiler::ResolveSourcePath(CPrgElement* element, const std::u16string& path) const {
    std::u16string text = path;
    std::replace(text.begin(), text.end(), u'/', u'\\');
    CWString out;
    // A leading "*" stands for the plug-in's data folder: "*lib\a.jar" is looked up as "lib\a.jar"
    // there.
    if (!text.empty() && text[0] == u'*') {
        MakeAbsolutePath(GetFolder(kBuildFolderPluginData), text.c_str() + 1, out);
        return out.GetText();
    }
    if (IsAbsolutePath(text.c_str())) return text;
    // A relative path counts from the folder of the element's document. Without an element, or
    // when the document has no path, it counts from the project folder.
    const CPrgDocDataGroupEntry* document = element ? m_documents->FindEntryByDocData(element->GetDocument()) : nullptr;
    const std::u16string base = document && !IsEmptyText(document->path) ? ParentOf(document->path)
                                                                         : std::u16string(GetFolder(kBuildFolderProject));
    MakeAbsolutePath(base.c_str(), text.c_str(), out);
    return out.GetText();
}

// Claims a reference name for a file. True means that the name is free or already belongs to this
// same file, and alreadyImported tells the two apart. False means that another file holds it,
// which is reported at both places.
bool CPACompiler::RegisterReferenceName(CPrgElement* element, const WCHAR* caption, const std::u16string& path,
                                        const std::u16string& folderKind, const std::u16string& pureName,
                                        bool* alreadyImported) {
    *alreadyImported = false;
    // The kind is part of the key, so "drawable.main" and "layout.main" can stand side by side.
    const std::u16string key = folderKind + u"." + pureName;
    const std::u16string identity = PathIdentity(path);
    // try_emplace leaves an existing entry alone, so the first file keeps the name and is the one
    // shown as the other place.
    auto [it, added] = m_referenceNames.try_emplace(key, ImportedReference{identity, path, element});
    if (added) return true;
    if (it->second.identity == identity) {
        *alreadyImported = true;
        return true;
    }
    OutputCatalogueMessage(this, element, kPaMsgFileReferenceNameExists, caption, Shown(path).c_str(), pureName.c_str());
    if (it->second.element)
        OutputCatalogueMessage(this, it->second.element, kPaMsgFileReferenceOtherPlace, pureName.c_str(),
                               Shown(it->second.path).c_str());
    else
        OutputCatalogueMessage(this, nullptr, kPaMsgFileReferenceOtherPlaceInOptions, pureName.c_str(),
                               Shown(it->second.path).c_str());
    return false;
}

// The order of the tests matters: resources ignore doNotPackage, and a library that is not
// packaged stays out of the Gradle folder even in a Gradle build.
std::u16string CPACompiler::ImportDestination(int kind, bool doNotPackage) const {
    if (kind == kImportResource) return m_activeFolders[kActiveResource].GetText();
    if (doNotPackage) return m_activeFolders[kActiveNotPackagedLibrary].GetText();
    if (kind == kImportNativeLibrary && m_useGradle)
        return std::u16string(GetFolder(kBuildFolderProjectOutput)) + kNativeLibraryFolderGradle;
    return m_activeFolders[kActiveLibrary].GetText();
}

// The checks come before any name or path is recorded, so a file they refuse leaves no claim that
// could block a later one.
bool CPACompiler::ImportResourceFile(CPrgElement* element, const WCHAR* caption, const std::u16string& path, int kind,
                                     const std::u16string& folderKind, std::u16string* referenceName,
                                     bool doNotPackage) {
    const std::u16string fileName = FileNameOf(path);
    const std::u16string ext = LowerAscii(std::u16string(ResourceFileExtension(fileName)));
    if (!IsAllowedExtension(kind, folderKind, ext)) {
        OutputCatalogueMessage(this, element, kPaMsgFileTypeUnsupported, caption, path.c_str(), ext.c_str());
        return false;
    }
    const std::u16string source = IsAbsolutePath(path.c_str()) ? path : ResolveSourcePath(element, path);
    if (!PathExists(source.c_str()) || IsRealFolder(ToOsPath(source.c_str()))) {
        OutputCatalogueMessage(this, element, kPaMsgSetFileMissing, caption, Shown(source).c_str());
        return false;
    }
    // Libraries carry at most an architecture; a name that is none is taken whole.
    CQualifierParts parts(kind == kImportResource ? kQualifierResource : kQualifierAbi);
    std::u16string pureName;
    // For the resource "icon-hdpi.png" the pure name is "icon" and the density goes to parts.
    // Whether parts is empty decides further down how variants are looked for.
    const std::u16string error = ParseResourceFolderName(parts, fileName, &pureName, nullptr, kind != kImportResource);
    if (!error.empty()) {
        OutputCatalogueMessage(this, element, kPaMsgFileQualifierInvalid, caption, path.c_str(), error.c_str());
        return false;
    }
    std::u16string suffix;
    if (kind == kImportResource) {
        if (!IsReferenceName(pureName)) {
            OutputCatalogueMessage(this, element, kPaMsgFileReferenceNameInvalid, caption, path.c_str(), pureName.c_str());
            return false;
        }
        // Values files claim no reference name, so files with equal names may come from different
        // elements. The suffix keeps their copies apart: with the scoped name "a.b", "strings.xml"
        // becomes "strings_a_b.xml", and from the settings it becomes "strings_prj_set.xml".
        if (folderKind == u"values") {
            CWString scoped;
            suffix = element ? std::u16string(u"_") + GetScopedOutName(element, nullptr, u".", false, scoped)
                             : std::u16string(u"_prj_set");
            std::replace(suffix.begin(), suffix.end(), u'.', u'_');
        }
    }
    // Set before the returns for repeated files, so the caller gets the name on every successful
    // call.
    if (referenceName) *referenceName = LowerAscii(pureName);
    if (folderKind == u"values") {
        if (!m_importedValuesFiles.insert(PathIdentity(source)).second) return true;
    } else {
        bool already = false;
        if (!RegisterReferenceName(element, caption, source, folderKind, pureName, &already)) return false;
        if (already) return true;
    }
    const std::u16string destination = ImportDestination(kind, doNotPackage);
    // Jar and aar files have no variants: they go straight into the destination under their own
    // name, without a subfolder.
    if (kind == kImportJar || kind == kImportAar)
        return CopyFileToFolder(element, caption, source.c_str(), destination.c_str(), fileName.c_str());
    const ResourceImport import{element, caption, kind, folderKind, ext, pureName, suffix, destination};
    if (!parts.IsEmpty()) return ImportQualifiedSiblings(import, source);
    // Three results are possible: the rule does not fit this folder, it was applied, or it failed.
    // Just the first leads on to the plain copy.
    const int bySiblings = ImportFromSiblingFolders(import, source);
    if (bySiblings != kNoSiblingRule) return bySiblings == kImportDone;
    // With no qualifier in the name or the folder, a resource goes into the plain folder of its
    // kind and a native library into that of the default architecture.
    const std::u16string folder = kind == kImportResource ? folderKind : std::u16string(kDefaultArchitecture);
    return CopyImportedFile(import, source, folder, fileName);
}

bool CPACompiler::CopyImportedFile(const ResourceImport& import, const std::u16string& source,
                                   const std::u16string& folder, const std::u16string& fileName) {
    std::u16string name = fileName;
    if (import.kind == kImportResource) {
        // Android allows no capitals in resource file names. Library names keep their case.
        name = LowerAscii(name);
        if (!import.suffix.empty()) {
            // The place just before the point of the extension: "strings.xml" has 11 units, less 3
            // and 1 gives 7, right after "strings". A suffix is set just for values files, which
            // must be "xml", so import.ext also fits the names of their variants.
            const std::size_t extAt = name.size() - import.ext.size() - (import.ext.empty() ? 0 : 1);
            name.insert(extAt, LowerAscii(import.suffix));
        }
    }
    const std::u16string target = import.destination + folder + u"\\";
    return CopyFileToFolder(import.element, import.caption, source.c_str(), target.c_str(), name.c_str());
}

// Rule of Android's folders: a file without qualifiers in "<kind>[-<qualifiers>]" (for a native library
// "<architecture>") has its variants in the sibling folders of that kind. kNoSiblingRule when the
// file's folder is no such folder.
int CPACompiler::ImportFromSiblingFolders(const ResourceImport& import, const std::u16string& source) {
    const std::u16string folder = ParentOf(source);
    // The closing separator is cut off first, as FileNameOf would otherwise return an empty name.
    // For "res\drawable-hdpi\icon.png" the folder name is "drawable-hdpi" and the parent "res\".
    // The size test covers a source without a folder.
    const std::u16string folderName = FileNameOf(folder.substr(0, folder.size() ? folder.size() - 1 : 0));
    const std::u16string parent = ParentOf(folder.substr(0, folder.size() ? folder.size() - 1 : 0));
    const std::u16string fileName = FileNameOf(source);
    const bool resource = import.kind == kImportResource;
    CQualifierParts parts(resource ? kQualifierResource : kQualifierAbi);
    std::u16string type;
    if (resource) {
        const std::u16string bad = ParseResourceFolderName(parts, folderName, &type);
        // Tested before the qualifier error, so a folder of another kind means that the rule does
        // not apply, not that the import fails.
        if (type != import.folderKind) return kNoSiblingRule;
        if (!bad.empty()) {
            OutputCatalogueMessage(this, import.element, kPaMsgSubfolderQualifierInvalid, import.caption,
                                   Shown(source).c_str(), folderName.c_str(), bad.c_str());
            return kImportFailed;
        }
    } else if (!ParseQualifierText(parts, folderName).empty()) {
        return kNoSiblingRule;
    }
    bool ok = true;
    // The list includes the file's own folder, so the named file is copied by this loop too, as
    // one of the variants.
    for (const std::u16string& sibling : ListEntries(parent, true)) {
        std::u16string target;
        if (resource) {
            std::u16string siblingType;
            const std::u16string bad = ParseResourceFolderName(parts, sibling, &siblingType);
            if (siblingType != import.folderKind) continue;
            if (!bad.empty()) {
                OutputCatalogueMessage(this, import.element, kPaMsgParentSubfolderQualifierInvalid, import.caption,
                                       Shown(source).c_str(), sibling.c_str(), bad.c_str());
                // One wrong qualifier ends the import here; variants from folders earlier in the
                // sorted list are already copied by then.
                return kImportFailed;
            }
            const std::u16string qualifier = parts.Compose();
            target = qualifier.empty() ? import.folderKind : import.folderKind + u"-" + qualifier;
        } else {
            // Folders beside the architectures that are named otherwise are passed over without a
            // message.
            if (!ParseQualifierText(parts, sibling).empty()) continue;
            target = parts.Compose();
        }
        const std::u16string siblingFolder = parent + sibling + u"\\";
        std::u16string candidate = siblingFolder + fileName;
        // A variant may be an XML file where the named one is an image: for "icon.png" a sibling
        // folder may hold "icon.xml". It is tried when the folder has no file of the same name.
        if (!PathExists(candidate.c_str()) && resource && import.ext != u"xml")
            candidate = siblingFolder + import.pureName + u".xml";
        if (!PathExists(candidate.c_str())) continue;
        // The copy stands before "&& ok", so it runs even after an earlier one failed and the
        // remaining variants are still tried.
        ok = CopyImportedFile(import, candidate, target, FileNameOf(candidate)) && ok;
    }
    return ok ? kImportDone : kImportFailed;
}

// A file whose name carries qualifiers: every file of its folder with the same pure name and extension
// (a resource's also with "xml") is a variant, copied under its qualifiers.
bool CPACompiler::ImportQualifiedSiblings(const ResourceImport& import, const std::u16string& source) {
    const std::u16string folder = ParentOf(source);
    const bool resource = import.kind == kImportResource;
    bool ok = true;
    for (const std::u16string& name : ListEntries(folder, false)) {
        // A quick test before the parsing. For "icon" it also lets "icon2.png" through, which the
        // comparison of the pure names below drops.
        if (name.compare(0, import.pureName.size(), import.pureName) != 0) continue;
        if (!resource && name.size() > import.pureName.size() && name[import.pureName.size()] != u'-') continue;
        CQualifierParts parts(resource ? kQualifierResource : kQualifierAbi);
        std::u16string pure;
        const std::u16string bad = ParseResourceFolderName(parts, name, &pure);
        const std::u16string ext = LowerAscii(std::u16string(ResourceFileExtension(name)));
        if (pure != import.pureName || (ext != import.ext && !(resource && ext == u"xml"))) continue;
        if (!bad.empty()) {
            if (resource)
                OutputCatalogueMessage(this, import.element, kPaMsgSiblingQualifierInvalid, import.caption,
                                       Shown(source).c_str(), name.c_str(), bad.c_str());
            // A resource with a wrong qualifier is reported and makes the import fail, while the
            // loop goes on with the other files. For a library such a file is no variant and
            // leaves the result as it was.
            ok = !resource && ok;
            continue;
        }
        const std::u16string qualifier = parts.Compose();
        std::u16string target;
        if (resource)
            target = qualifier.empty() ? import.folderKind : import.folderKind + u"-" + qualifier;
        else
            target = qualifier.empty() ? std::u16string(kDefaultArchitecture) : qualifier;
        // The qualifiers move from the file name to the folder: "icon-hdpi.png" of the kind
        // "drawable" is copied as "drawable-hdpi\icon.png".
        ok = CopyImportedFile(import, folder + name, target, pure + u"." + ext) && ok;
    }
    return ok;
}

bool CPACompiler::ImportAssets(CPrgElement* element, const std::u16string& path) {
    const std::u16string source = ResolveSourcePath(element, path);
    // Recorded before the file is looked for, so a missing asset that is named several times is
    // reported once.
    if (!m_importedAssetPaths.insert(PathIdentity(source)).second) return true;
    if (!PathExists(source.c_str())) {
        OutputCatalogueMessage(this, element, kPaMsgAssetMissing, Shown(source).c_str());
        return false;
    }
    const CWString& assets = m_activeFolders[kActiveAsset];
    // For a folder its content is copied, not the folder itself, so its entries land directly in
    // the asset folder.
    if (IsRealFolder(ToOsPath(source.c_str()))) {
        const std::u16string folder = source.back() == u'\\' ? source : source + u"\\";
        return CopyFolderContent(element, folder.c_str(), assets.GetText());
    }
    return CopyFileToFolder(element, u"@安卓.外部资产", source.c_str(), assets.GetText(), FileNameOf(source).c_str());
}

bool CPACompiler::ImportResourceFolder(CPrgElement* element, const std::u16string& path) {
    std::u16string source = ResolveSourcePath(element, path);
    // Added before the identity is taken, so "res" and "res\" count as one request even when
    // PathIdentity falls back to the text.
    if (source.back() != u'\\') source += u'\\';
    if (!m_importedResourceFolders.insert(PathIdentity(source)).second) return true;
    if (!IsRealFolder(ToOsPath(source.c_str()))) {
        OutputCatalogueMessage(this, element, kPaMsgResourceFolderMissing, Shown(source).c_str());
        return false;
    }
    // The content is expected to be arranged in resource folders already: no qualifiers are parsed
    // and no reference names are claimed here.
    return CopyFolderContent(element, source.c_str(), m_activeFolders[kActiveResource].GetText());
}
