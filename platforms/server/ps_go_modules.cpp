// The build's Go modules: the "@服务器.导入" imports of an element checked against the local modules
// by the seek mode, and the program's go.mod (one replace line per local module) written and tidied
// so that an unchanged module file keeps its time stamp.
#include <cstring>
#include <string>
#include <vector>

#include "base/safe_file_save.h"
#include "compiler/generated_files.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/server/go_import_rules.h"
#include "platforms/server/go_source_file.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/server_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Import attributes on program elements become entries of a GoImportSet, and the local modules
// found for the build become the replace lines of go.mod. Control goes from
// ProcessImportAttributes through RegisterImport to CheckImportLocality, each item being split,
// validated and registered before its locality is judged. WriteGoModAndTidy runs on the generated
// sources: it saves a finished text when GoModTextWithoutTidy can give one, and otherwise writes a
// draft for go mod tidy to complete. Both halves read m_localModules, so the locality check and
// the replace lines rest on the same list.
constexpr WCHAR kImportAttribute[] = u"@服务器.导入";
// The first SDK whose go directive carries the patch number; older ones refuse "go 1.19.8".
constexpr GoVersion kFirstPatchedGoDirective{1, 21, 0};

CPrgElement* Mutable(const CPrgElement* element) { return const_cast<CPrgElement*>(element); }

std::u16string Trimmed(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) return std::u16string();
    return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

// The items of an attribute value split at "," and line feeds, trimmed, empty ones dropped.
std::vector<std::u16string> SplitImportItems(const WCHAR* value) {
    // The value must not be null. The terminating zero is handled like a separator, so the last
    // item is flushed before the return: "a, b\n\nc" gives a, b and c. The carriage return of a
    // CRLF line end stays in the item until Trimmed removes it.
    std::vector<std::u16string> items;
    std::u16string item;
    for (const WCHAR* p = value;; ++p) {
        if (*p && *p != u',' && *p != u'\n') {
            item += *p;
            continue;
        }
        item = Trimmed(item);
        if (!item.empty()) items.push_back(item);
        item.clear();
        if (!*p) return items;
    }
}

// A folder as a Go string literal: the system path with quotes, backslashes and control bytes escaped.
std::string GoQuotedFolder(const WCHAR* folder) {
    const std::string path = ToOsPath(folder);
    std::string quoted = "\"";
    static const char kHex[] = "0123456789abcdef";
    for (const char c : path) {
        // Without the unsigned cast, bytes of 0x80 and above, as in UTF-8 folder names, could be
        // negative and would then pass for control bytes below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            // High half first: byte 0x1F gives kHex[1] and kHex[15], so the text becomes \x1f.
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace

void CPSCompiler::ProcessImportAttributes(const CPrgElement* element, GoImportSet& imports) {
    if (!element) return;
    // Hashed once, because the same name is compared with every attribute of the element.
    const std::uint32_t hash = HashWideText(kImportAttribute);
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        if (!record->HasName(kImportAttribute, hash)) continue;
        CWString value;
        // The quotes must go before the split, or they would stick to the first and last item and
        // fail the path check.
        UnquoteTextLiteral(record->GetValue(), static_cast<std::int64_t>(wcslen(record->GetValue())), value);
        for (const std::u16string& item : SplitImportItems(value.GetText()))
            RegisterImport(element, item, imports);
    }
}

void CPSCompiler::RegisterImport(const CPrgElement* element, const std::u16string& item,
                                 GoImportSet& imports) {
    // An item is "path" or "path > alias": "a/b > c" gives path a/b and alias c. Without an arrow
    // find answers npos, and substr(0, npos) then takes the whole item.
    const std::size_t arrow = item.find(u'>');
    const std::u16string path = Trimmed(item.substr(0, arrow));
    std::u16string alias;
    if (arrow != std::u16string::npos) {
        alias = item.substr(arrow + 1);
        // Only leading blanks need removing, since the item came in already trimmed at its end.
        // "a/b >" leaves an empty alias, which counts as no alias.
        alias.erase(0, alias.find_first_not_of(u" \t"));
    }
    // Both checks come before Register, so an invalid path or alias is reported and never enters
    // the set.
    if (!IsValidGoImportPath(path.c_str())) {
        ReportServerMessage(this, Mutable(element), kPsMsgInvalidImportPath, path.c_str());
        return;
    }
    if (!alias.empty() && !IsValidGoPackageAlias(alias.c_str())) {
        ReportServerMessage(this, Mutable(element), kPsMsgInvalidPackageAlias, alias.c_str());
        return;
    }
    const GoImportSet::Entry* existing = nullptr;
    switch (imports.Register(path.c_str(), alias.c_str(), element, &existing)) {
        case GoImportSet::kAdded:
            // Only a first registration is checked for locality; repeating an import with the same
            // alias costs nothing more.
            CheckImportLocality(element, path.c_str());
            return;
        case GoImportSet::kSameAlias:
            return;
        case GoImportSet::kOtherAlias:
            // A conflict takes two messages: one at this element with the alias it asks for, one
            // at the element that registered the path first with the alias it has. The first
            // registration stays in force.
            ReportServerMessage(this, Mutable(element), kPsMsgPackageAliasConflict, path.c_str(),
                                alias.c_str());
            ReportServerMessage(this, Mutable(existing->element), kPsMsgPackageAliasSecond,
                                existing->alias.c_str());
            return;
    }
}

void CPSCompiler::CheckImportLocality(const CPrgElement* element, const WCHAR* path) {
    const int mode = m_seekMode;
    // In these two modes nothing is recorded in m_nonLocalModules either.
    if (mode == CPSGlobalSetting::kSeekNormal || mode == CPSGlobalSetting::kSeekNoSharedModules) return;
    if (m_sdk.IsStandardPackage(path)) return;
    const LocalGoModule* module = m_localModules.FindModuleForPackage(path);
    if (!module) {
        // A negative answer from Add means the path was already recorded, so each missing package
        // is reported once however many elements import it. In a mode that is neither of the two
        // below, the path is recorded without a message.
        if (m_nonLocalModules.Add(path) < 0) return;
        if (mode == CPSGlobalSetting::kSeekDetailedRemoteWarning)
            ReportServerMessage(this, Mutable(element), kPsMsgPackageNotLocalWarning, path);
        else if (mode == CPSGlobalSetting::kSeekRemoteAsError)
            ReportServerMessage(this, Mutable(element), kPsMsgPackageNotLocal, path);
        return;
    }
    CUniqueStringArray dependencies;
    CollectNonLocalDependencies(*module, dependencies);
    CWString added;
    for (std::int64_t i = 0; i < dependencies.GetCount(); ++i) {
        // The package itself is local here, but its module may need others that are not. Only
        // those not yet recorded are named, joined by ", "; when all were known before, the
        // message is dropped.
        if (m_nonLocalModules.Add(dependencies.GetAt(i)) < 0) continue;
        if (!added.IsEmpty()) added.Append(u", ");
        added.Append(dependencies.GetAt(i));
    }
    if (added.IsEmpty()) return;
    if (mode == CPSGlobalSetting::kSeekDetailedRemoteWarning)
        ReportServerMessage(this, Mutable(element), kPsMsgIndirectRemoteWarning, path,
                            module->modulePath.GetText(), added.GetText());
    else if (mode == CPSGlobalSetting::kSeekRemoteAsError)
        ReportServerMessage(this, Mutable(element), kPsMsgIndirectRemote, path, module->modulePath.GetText(),
                            added.GetText());
}

// Holds the module, go and replace lines but no require lines; those come from RuntimeGoModText or
// from go mod tidy.
std::string CPSCompiler::BuildGoModText() const {
    const GoVersion& sdk = m_sdk.GetVersion();
    std::string text = "module " + Utf16ToUtf8(m_modulePath.GetText(), m_modulePath.GetLength()) +
                       "\r\n\r\ngo " + std::to_string(sdk.major) + '.' + std::to_string(sdk.minor);
    // SDK 1.20.5 gives "go 1.20", while 1.21.0 gives "go 1.21.0" with its zero patch number.
    if (CompareGoVersion(sdk, kFirstPatchedGoDirective) >= 0) text += '.' + std::to_string(sdk.patch);
    text += "\r\n";
    if (!m_localModules.IsEmpty()) text += "\r\n";
    for (std::int64_t i = 0; i < m_localModules.GetCount(); ++i) {
        const LocalGoModule& module = *m_localModules.GetAt(i);
        text += "replace " + Utf16ToUtf8(module.modulePath.GetText(), module.modulePath.GetLength()) +
                " => " + GoQuotedFolder(module.folder.GetText()) + "\r\n";
    }
    return text;
}

// An empty answer means that the text can't be told in advance: the runtime module is not among
// the local ones, or it has requirements of its own that would need further lines. The caller then
// falls back on go mod tidy.
std::string CPSCompiler::RuntimeGoModText() const {
    LocalGoModule* runtime = nullptr;
    if (m_localModules.FindByPath(kGoRuntimeModulePath, &runtime) < 0 || !runtime->requirements.empty())
        return {};
    // What go mod tidy writes for a module that is replaced by a folder and has no version of its own.
    return BuildGoModText() + "\r\nrequire " + Utf16ToUtf8(kGoRuntimeModulePath, wcslen(kGoRuntimeModulePath)) +
           " v0.0.0-00010101000000-000000000000\r\n";
}

std::string CPSCompiler::GoModTextWithoutTidy() const {
    // Files waiting for goimports may still gain imports, so no require list can be fixed while
    // there are any.
    if (!m_importsOfBuildOnly || !m_goFilesToFormat.empty()) return {};
    return m_importsRuntime ? RuntimeGoModText() : BuildGoModText();
}

// The order matters: goimports settles the imports first, because go mod tidy derives the
// requirements from the imports it finds in the sources. The proxy goes into the environment
// before either tool is started.
void CPSCompiler::WriteGoModAndTidy(EnvTable& environment) {
    GoSdkInfo::SetGoProxy(environment, m_goProxy.GetText());
    // goimports decides the imports the generator left open and formats; only the files that need it.
    if (!m_goFilesToFormat.empty()) {
        const CBuildStepTimes::CStep step(m_stepTimes, "goimports");
        std::u16string arguments = u"-w";
        for (const std::u16string& file : m_goFilesToFormat) arguments += u" " + QuoteArgument(file);
        RunStep(kGoToolGoimports, GetServerMessageText(kPsMsgStepTidySources), nullptr, arguments.c_str(),
                environment);
    }

    const CWString sourceFolder(GetFolder(kBuildFolderProjectOutput));
    CWString goModPath, backupPath, goSumPath;
    goModPath.InitConcatText(sourceFolder, u"go.mod");
    backupPath.InitConcatText(goModPath, u".bak");
    goSumPath.InitConcatText(sourceFolder, u"go.sum");
    // Both names are recorded ahead of the early returns, so they are listed on every path. No
    // code here writes go.sum; that is left to the go tool.
    m_writtenFiles.Add(goModPath.GetText());
    m_writtenFiles.Add(goSumPath.GetText());
    const std::string whole = GoModTextWithoutTidy();
    if (!whole.empty()) {
        // An unchanged module file keeps its time stamp.
        if (sourceFolder.IsEmpty() ||
            (!FileHoldsBytes(goModPath.GetText(), whole) &&
             !SaveRemadeFileBytes(goModPath.GetText(), whole.data(), static_cast<std::int64_t>(whole.size()))))
            ReportServerMessage(this, nullptr, kPsMsgModFileNotWritten, ShownPath(goModPath.GetText()).c_str());
        return;
    }
    const std::string osGoMod = ToOsPath(goModPath.GetText()), osBackup = ToOsPath(backupPath.GetText());
    // A backup left by an earlier run has to go first, because the move below does not replace an
    // existing file. Without an old go.mod the move fails, backedUp stays false and the comparison
    // at the end is skipped.
    RemoveFileEntry(osBackup);
    const bool backedUp = !sourceFolder.IsEmpty() && MoveWithoutReplacing(osGoMod, osBackup);

    const std::string text = BuildGoModText();
    if (sourceFolder.IsEmpty() ||
        !SaveRemadeFileBytes(goModPath.GetText(), text.data(), static_cast<std::int64_t>(text.size()))) {
        ReportServerMessage(this, nullptr, kPsMsgModFileNotWritten, ShownPath(goModPath.GetText()).c_str());
        return;
    }
    {
        const CBuildStepTimes::CStep step(m_stepTimes, "go mod tidy");
        RunStep(kGoToolGo, GetServerMessageText(kPsMsgStepTidyModFile),
                GetServerMessageText(kPsMsgRemoteModulesNote), u"mod tidy", environment);
    }

    std::string tidied, previous;
    // The old file is put back only if tidying gave exactly its bytes. Moving it, rather than
    // writing it again, is what keeps its time stamp; in any other case the newly tidied go.mod
    // stays.
    if (!backedUp || !ReadWholeFile(osGoMod, tidied) || !ReadWholeFile(osBackup, previous) ||
        tidied != previous)
        return;
    if (!RemoveFileEntry(osGoMod) || !MoveWithoutReplacing(osBackup, osGoMod))
        ReportServerMessage(this, nullptr, kPsMsgModFileNotWritten, ShownPath(goModPath.GetText()).c_str());
}
