// External Java source files named by "@java.外部源文件": copied into the Java source folder below
// their package, with a package statement put in front of a file that has none.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/plugin_file_helpers.h"
#include "system/plugin_system_helpers.h"

namespace {

// Brings one Java source file into the build's source tree. ImportExternalJavaSource reads the
// whole file, takes the package from its opening statement or else from the document of the naming
// element, and derives the destination folder from that package. m_externalJavaSources remembers
// source and destination of the accepted files, which is how a repeated request is told from two
// files that would overwrite each other. A file with its own statement is copied unchanged, while
// one without is written anew from the bytes already read.
constexpr WCHAR kExternalSourceCaption[] = u"@java.外部源文件";
// Counted in bytes after the blank that follows "package". A statement whose ";" lies further off
// counts as none.
constexpr std::size_t kPackageStatementReach = 128;

enum class PackageStatement { kNone, kValid, kInvalid };

bool IsBlankByte(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The position after the blanks and comments ("/* */" nested, "//" to the line's end) at the start.
std::size_t SkipBlanksAndComments(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlankByte(text[at])) {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            // Stops on the line break itself, which the next turn skips as a blank.
            at = text.find('\n', at);
            if (at == std::string_view::npos) return text.size();
        } else if (text.substr(at, 2) == "/*") {
            int depth = 0;
            do {
                if (text.substr(at, 2) == "/*") ++depth, at += 2;
                else if (text.substr(at, 2) == "*/") --depth, at += 2;
                else ++at;
            } while (depth > 0 && at < text.size());
        } else {
            break;
        }
    }
    return at;
}

// The package statement that opens the file: "package", a blank or tab, and a ";" within reach.
PackageStatement ReadPackageStatement(std::string_view bytes, std::u16string& name) {
    const std::size_t at = SkipBlanksAndComments(bytes);
    // The size test also keeps at + 8 within the bytes, since substr throws for a start past the
    // end.
    if (bytes.substr(at, 7) != "package" || at + 7 >= bytes.size() || (bytes[at + 7] != ' ' && bytes[at + 7] != '\t'))
        return PackageStatement::kNone;
    // The position found counts from at + 8. For "package a.b ;" it is 4, which cuts out "a.b "
    // and leaves "a.b" after trimming.
    const std::size_t semicolon = bytes.substr(at + 8, kPackageStatementReach).find(';');
    if (semicolon == std::string_view::npos) return PackageStatement::kNone;
    std::string_view text = bytes.substr(at + 8, semicolon);
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
    // Filled in for an invalid name as well, because the caller shows it in its message.
    name = Utf8ToUtf16(text.data(), text.size());
    return IsValidNameText(name.c_str()) ? PackageStatement::kValid : PackageStatement::kInvalid;
}

bool ReadFileBytes(const WCHAR* path, std::string& bytes) {
    std::ifstream in(ToOsPath(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

bool CPACompiler::ImportExternalJavaSource(CPrgElement* element, const WCHAR* path) {
    const WCHAR* extension = GetFileExtText(path);
    if (CompareTextNoCase(extension, u"java") != 0) {
        OutputCatalogueMessage(this, element, kPaMsgSourceFileTypeUnsupported, path, extension);
        return false;
    }
    CWString source;
    ResolveProjectPath(path, source);
    const std::u16string shownSource = ToOsPathText(source.GetText());
    std::string bytes;
    if (!ReadFileBytes(source.GetText(), bytes)) {
        OutputCatalogueMessage(this, element, kPaMsgJavaSourceUnreadable, shownSource.c_str());
        return false;
    }
    std::u16string packageName;
    const PackageStatement statement = ReadPackageStatement(bytes, packageName);
    if (statement == PackageStatement::kInvalid) {
        OutputCatalogueMessage(this, element, kPaMsgJavaSourcePackageInvalid, shownSource.c_str(), packageName.c_str());
        return false;
    }
    if (statement == PackageStatement::kNone) {
        // Without an element there is no document to take a package from, so such a file must
        // carry its own statement.
        const CPrgElement* package = element ? element->GetDocPackageElement() : nullptr;
        if (!package) {
            OutputCatalogueMessage(this, element, kPaMsgJavaSourceWithoutPackage, shownSource.c_str());
            return false;
        }
        packageName = OutNameOf(package);
    }
    CWString folder;
    MakeJavaPackageFolder(packageName.c_str(), folder);
    const WCHAR* fileName = GetFileNamePart(source.GetText());
    const std::u16string destination = std::u16string(folder.GetText()) + fileName;
    for (const ExternalJavaSource& other : m_externalJavaSources) {
        if (other.destination != destination) continue;
        // The same source again counts as done. A different source with this destination is an
        // error, reported at both places.
        if (CompareTextNoCase(other.source.c_str(), source.GetText()) == 0) return true;
        OutputCatalogueMessage(this, element, kPaMsgJavaSourceTargetExists, shownSource.c_str(),
                               ToOsPathText(destination.c_str()).c_str());
        const std::u16string otherSource = ToOsPathText(other.source.c_str());
        if (other.element)
            OutputCatalogueMessage(this, other.element, kPaMsgJavaSourceOtherPlace, otherSource.c_str());
        else
            OutputCatalogueMessage(this, nullptr, kPaMsgJavaSourceOtherPlaceInOptions, otherSource.c_str());
        return false;
    }
    // Recorded before anything is written, so a file that is named again after a failed copy is
    // not tried or reported a second time.
    m_externalJavaSources.push_back({destination, source.GetText(), element});
    if (!CreateFolderTree(folder.GetText())) {
        OutputCatalogueMessage(this, element, kPaMsgCreateFolderFailed, ToOsPathText(folder.GetText()).c_str());
        return false;
    }
    KeepGeneratedFile(destination.c_str());
    if (statement == PackageStatement::kValid)
        return CopyFileToFolder(element, kExternalSourceCaption, source.GetText(), folder.GetText(), fileName);
    std::string text = "\r\npackage " + Utf16ToUtf8(packageName.data(), packageName.size()) + ";\r\n";
    // Keeps one empty line between the statement and the code: "class A{}" gets a further line
    // break, a file that starts with one does not.
    if (bytes.empty() || (bytes[0] != '\r' && bytes[0] != '\n')) text += "\r\n";
    text += bytes;
    // The path comparison comes first, so when source and destination are the same file the
    // programmer's own source is not overwritten.
    if (CompareTextNoCase(destination.c_str(), source.GetText()) == 0 ||
        !WriteFileIfChanged(destination.c_str(), text.data(), static_cast<std::int64_t>(text.size()), true)) {
        OutputCatalogueMessage(this, element, kPaMsgCopyFileFailed, shownSource.c_str(),
                               ToOsPathText(destination.c_str()).c_str());
        return false;
    }
    return true;
}
