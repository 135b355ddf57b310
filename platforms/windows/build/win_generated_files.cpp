// The generated files of a Windows build: each encoded as its name says and written only when its bytes
// change, its line map recorded in the build's debug information, and the files an earlier build left
// in the sources' folder removed at the end of generation.
#include <string_view>

#include "base/file_name_parts.h"
#include "base/safe_file_save.h"
#include "compiler/compile_output.h"
#include "compiler/generated_files.h"
#include "model/gen_code_writer.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "base/prg_element_kind.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_orderings.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Generated files written in the system's character set: the application header, which the resource
// compiler reads too.
constexpr WCHAR kAppInfoHeader[] = u"quarr_user_app_info.h";

bool HasExtension(const WCHAR* name, const WCHAR* extension) {
    const WCHAR* dot = wcsrchr(name, u'.');
    return dot && _wcsicmp(dot + 1, extension) == 0;
}

// The bytes of the file: UTF-8 with its mark for C++ files, UTF-16 little-endian with its mark for the
// resource script, the system's character set for the rest.
std::string EncodeGeneratedText(const CWString& text, const WCHAR* name) {
    const std::u16string_view units(text.GetText(), static_cast<std::size_t>(text.GetLength()));
    if (_wcsicmp(name, kAppInfoHeader) != 0 && (HasExtension(name, u"h") || HasExtension(name, u"cpp")))
        return "\xEF\xBB\xBF" + Utf16ToUtf8(units.data(), units.size());
    if (HasExtension(name, u"rc")) {
        std::string bytes = "\xFF\xFE";
        for (char16_t unit : units) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }
    std::string narrow;
    Utf16ToSystemNarrow(units.data(), units.size(), narrow);
    return narrow;
}

}  // namespace

bool CPWCompiler::WriteGeneratedFile(const CWString& text, const WCHAR* path, CPrgElement* blame) {
    const std::string bytes = EncodeGeneratedText(text, GetFileNamePart(path));
    const bool unchanged = FileHoldsBytes(path, bytes);
    if (!unchanged && !SaveBytesToFileSafely(path, bytes.data(), static_cast<std::int64_t>(bytes.size()))) {
        OutputCatalogueMessage(this, blame, kPwMsgWriteFailed, ToOsPathText(path).c_str());
        return false;
    }
    m_lists.generatedFiles.Add(path);
    return !unchanged;
}

void CPWCompiler::RegisterLineMap(const CGenCodeWriter& writer, const WCHAR* path,
                                  const CPrgDocDataGroupEntry& document) {
    CPrgElementGroup& top = document.data->GetTopGroup();
    CPrgElement* package = top.GetCount() > 0 ? top.GetAt(0) : nullptr;
    if (!m_output->debugInfo || !package || package->GetKind() != kPrgKindPackage) return;
    RecordGeneratedFileLines(*m_output->debugInfo, writer, PackageOutNameOf(package), path, document.path,
                             GetFolder(kBuildFolderPluginData));
}

void CPWCompiler::DeleteStaleSourceFiles() {
    DeleteFilesNotListed(GetFolder(kBuildFolderProjectOutput), m_lists.generatedFiles);
}
