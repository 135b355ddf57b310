// Folder conversion: the chosen files of a tree, each converted, updated or re-encoded into the mirror.
#include "ide/doctools/folder_conversion.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/number_text.h"
#include "base/text_convert.h"
#include "base/text_property_table.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/doc_extension.h"
#include "port/wide_crt.h"

namespace {

// Mirrors the wanted files of a source tree into an output tree, one file at a time. Run lists the
// files whose extensions the flags call for, and ConvertFile picks a kind and a target path for
// each. By kind, a program document is converted, the names recorded in a project or module file
// are rewritten, or the file is copied as UTF-8. A failed file is counted and the run goes on with
// the next one. CollectExtensions and KindOf test the same flags and must be changed together, or
// files are listed and then skipped, or not listed.
enum FileKindOfRun { kSkip, kProgramDocument, kProjectSuffixes, kModuleSuffixes, kUtf8Copy };

// The most document entries one folder node of a project file may record.
constexpr int kMaxRecordedFiles = 65535;

// Serves a single run, since the counts are never set back to zero. It keeps references to the
// context and the request, so both must outlive it.
class CFolderConversion {
public:
    CFolderConversion(CDocToolsContext& context, const CFolderConversionRequest& request)
        : m_context(context), m_request(request) {}

    CConversionCounts Run();

private:
    void CollectExtensions();
    int KindOf(const WCHAR* extension) const;
    bool Has(int flag) const { return (m_request.flags & flag) != 0; }
    void ConvertFile(const WCHAR* source);
    bool MakeTargetFolder(const WCHAR* source, const WCHAR* target);
    bool UpdateSuffixes(const WCHAR* source, const WCHAR* target, bool project, bool& changed);
    bool CopyAsUtf8(const WCHAR* source, const WCHAR* target);
    bool WriteTable(const CTextPropertyTable& table, const WCHAR* target);
    void Count(bool ok) { ++(ok ? m_counts.converted : m_counts.failed); }

    CDocToolsContext& m_context;
    const CFolderConversionRequest& m_request;
    CWString m_source, m_output;
    const WCHAR* m_sourceExt = nullptr;
    const WCHAR* m_targetExt = nullptr;
    std::vector<const WCHAR*> m_extensions;
    // The target folder made or confirmed last; it spares a creation attempt for each further file
    // of the same folder.
    CWString m_lastFolder;
    CConversionCounts m_counts;
};

// Filter for ListFolderFiles; data must point to the vector of wanted extensions that Run passes.
bool IsExtInList(const WCHAR*, const WCHAR* name, const void* data) {
    const auto& list = *static_cast<const std::vector<const WCHAR*>*>(data);
    const WCHAR* extension = DocExtension(name);
    for (const WCHAR* wanted : list)
        if (IsSameTextNoCase(extension, wanted)) return true;
    return false;
}

// Whether a project file key records a document's name: "root_filter." then any child folder nodes,
// then "files.file<n>.file_name". Every folder node's entries count, not only the root node's.
bool IsRecordedFileNameKey(const WCHAR* key) {
    static constexpr std::u16string_view kRoot = u"root_filter.";
    static constexpr std::u16string_view kTail = u".file_name";
    static constexpr std::u16string_view kFiles = u"files.file";
    const std::u16string_view text(key);
    // The text must be longer than both ends together, so that the prefix and the suffix can't
    // share characters.
    if (text.size() <= kRoot.size() + kTail.size() || text.substr(0, kRoot.size()) != kRoot ||
        text.substr(text.size() - kTail.size()) != kTail)
        return false;
    const std::u16string_view middle = text.substr(0, text.size() - kTail.size());
    // Searches from the end to pass over the child nodes. For "root_filter.files.file12.file_name"
    // the middle is "root_filter.files.file12", the match starts at 12 and the number is "12".
    const std::size_t files = middle.rfind(kFiles);
    // The dot before the match makes "files" a whole key part:
    // "root_filter.myfiles.file1.file_name" is refused.
    if (files == std::u16string_view::npos || (files > 0 && middle[files - 1] != u'.')) return false;
    const std::u16string_view number = middle.substr(files + kFiles.size());
    if (number.empty()) return false;
    for (char16_t c : number)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Tests only the end of the key, so the count of a folder node at any depth matches.
bool IsNodeCountKey(const WCHAR* key) {
    static constexpr std::u16string_view kCount = u"files.num_files";
    const std::u16string_view text(key);
    return text.size() >= kCount.size() && text.substr(text.size() - kCount.size()) == kCount;
}

}  // namespace

CConversionCounts CFolderConversion::Run() {
    m_source.Assign(m_request.sourceFolder.GetText());
    m_output.Assign(m_request.outputFolder.GetText());
    // With the closing backslash, the source length is exactly what ConvertFile cuts off to get a
    // relative path, and a sibling such as "C:\ab" does not pass as part of "C:\a".
    EnsureTrailingBackslash(m_source);
    EnsureTrailingBackslash(m_output);
    m_sourceExt = GetMethodSourceExt(m_request.method);
    m_targetExt = GetMethodTargetExt(m_request.method);
    BeginToolOutput(m_context);
    OutputToolLine(m_context, kOutputPlain, nullptr, kMsgFolderConvStart, m_source.GetText(),
                   m_output.GetText());
    // A method without a source extension or an empty folder text converts nothing, yet the
    // summary line is still written with zero counts.
    if (m_sourceExt && !m_source.IsEmpty() && !m_output.IsEmpty()) {
        CollectExtensions();
        CMTextArray files;
        if (!m_extensions.empty())
            ListFolderFiles(m_source.GetText(), true, files, IsExtInList, &m_extensions);
        for (std::int64_t i = 0; i < files.GetCount(); ++i) ConvertFile(files.GetAt(i));
    }
    OutputToolLine(m_context, kOutputPlain, nullptr, kMsgConvSummary, m_counts.converted, m_counts.failed);
    return m_counts;
}

// Adds each extension once, ignoring case, because several flags can ask for the same one.
void CFolderConversion::CollectExtensions() {
    const auto add = [this](const WCHAR* extension) {
        for (const WCHAR* present : m_extensions)
            if (IsSameTextNoCase(present, extension)) return;
        m_extensions.push_back(extension);
    };
    if (Has(kConvertProgramDocuments)) add(m_sourceExt);
    if (Has(kSolutionFilesToUtf8)) add(u"qsln");
    // Has is true when at least one of the combined bits is set: flags 8 against 2 | 8 gives 8, so
    // "qprj" is added.
    if (Has(kUpdateRecordedSuffixes | kProjectFilesToUtf8)) add(u"qprj");
    if (Has(kUpdateRecordedSuffixes | kModuleFilesToUtf8)) add(u"qgrp");
    if (Has(kConfigFilesToUtf8)) add(u"cfg");
    if (Has(kTextSourcesToUtf8)) add(u"tsq");
}

// The order decides when several flags fit. With both 2 and 8 set, a "qprj" file gets the suffix
// update, and ConvertFile falls back to the UTF-8 copy if no name changes.
int CFolderConversion::KindOf(const WCHAR* extension) const {
    const auto is = [extension](const WCHAR* wanted) { return IsSameTextNoCase(extension, wanted); };
    if (Has(kConvertProgramDocuments) && is(m_sourceExt)) return kProgramDocument;
    if (Has(kUpdateRecordedSuffixes) && is(u"qprj")) return kProjectSuffixes;
    if (Has(kUpdateRecordedSuffixes) && is(u"qgrp")) return kModuleSuffixes;
    if ((Has(kSolutionFilesToUtf8) && is(u"qsln")) || (Has(kProjectFilesToUtf8) && is(u"qprj")) ||
        (Has(kConfigFilesToUtf8) && is(u"cfg")) || (Has(kTextSourcesToUtf8) && is(u"tsq")) ||
        (Has(kModuleFilesToUtf8) && is(u"qgrp")))
        return kUtf8Copy;
    return kSkip;
}

void CFolderConversion::ConvertFile(const WCHAR* source) {
    // The prefix must match before its length is used as an offset into the source path below.
    if (!StartsWithNoCase(source, m_source.GetText())) return;
    const int kind = KindOf(DocExtension(source));
    if (kind == kSkip) return;
    CWString target(m_output.GetText());
    // With source folder "D:\src\" and output folder "E:\out\", "D:\src\lib\a.cfg" becomes
    // "E:\out\lib\a.cfg".
    target.Append(source + m_source.GetLength());
    if (kind == kProgramDocument) {
        CWString replaced;
        target.Assign(ReplaceFileExt(replaced, target.GetText(), m_targetExt));
    }
    // Checked after the extension change, on the final name. A target made earlier in this run
    // counts as existing too, so the second of two sources with one target fails.
    if (PathExists(target.GetText())) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvTargetExists, source, target.GetText());
        ++m_counts.failed;
        return;
    }
    // MakeTargetFolder has already reported and counted the failure; calling Count here would
    // count the file twice.
    if (!MakeTargetFolder(source, target.GetText())) return;
    switch (kind) {
        case kProgramDocument:
            Count(ConvertOneDocument(m_context, source, target.GetText(), m_targetExt, true));
            return;
        case kProjectSuffixes:
        case kModuleSuffixes: {
            bool changed = false;
            const bool ok = UpdateSuffixes(source, target.GetText(), kind == kProjectSuffixes, changed);
            // Success without a change means that nothing was written, so the file goes on to the
            // plain copy. A failure must stop here, or the file would be counted again.
            if (!ok || changed) {
                Count(ok);
                return;
            }
            break;
        }
        default:
            break;
    }
    Count(CopyAsUtf8(source, target.GetText()));
}

bool CFolderConversion::MakeTargetFolder(const WCHAR* source, const WCHAR* target) {
    CWString folder;
    ExtractFolderPath(target, folder);
    if (IsSameTextNoCase(folder.GetText(), m_lastFolder.GetText())) return true;
    if (!CreateFolderTree(folder.GetText())) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvFolderFailed, source, folder.GetText());
        ++m_counts.failed;
        return false;
    }
    // Set only after success, so the next file of a folder that failed tries again and reports its
    // own failure.
    m_lastFolder.Assign(folder.GetText());
    return true;
}

// Rewrites the recorded names in memory and writes the target only if at least one changed. The
// caller needs both results: changed stays true when the write then fails.
bool CFolderConversion::UpdateSuffixes(const WCHAR* source, const WCHAR* target, bool project,
                                       bool& changed) {
    CNotSortedTextPropertyTable table;
    if (!table.LoadFile(source)) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvUnreadable, source);
        return false;
    }
    const WCHAR* version = table.GetValue(u"doc_format_version", kEmptyText);
    // A file without the version key yields the empty text and is refused like one with a
    // different version.
    if (wcscmp(version, u"1") != 0) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvBadVersion, source, version);
        return false;
    }
    CTableStore& store = *table.GetStore();
    CWString replaced;
    for (std::int64_t i = 0; i < store.GetCount(); ++i) {
        const WCHAR* key = store.GetKeyAt(i);
        // A count of 65535 passes and 65536 is refused. Writing waits until the loop is over, so a
        // refusal leaves no partial target.
        if (project && IsNodeCountKey(key) && table.GetInt(key, 0) > kMaxRecordedFiles) {
            OutputToolLine(m_context, kOutputError, source, kMsgFolderConvTooManyFiles, source);
            return false;
        }
        // A project file can record many names, one for each matching key; in a module file only
        // the key "file.name" counts.
        const bool recorded = project ? IsRecordedFileNameKey(key) : wcscmp(key, u"file.name") == 0;
        const WCHAR* value = store.GetValueAt(i);
        // Names with an extension other than the method's source extension keep their text.
        if (!recorded || !IsSameTextNoCase(DocExtension(value), m_sourceExt)) continue;
        store.SetValueAt(i, ReplaceFileExt(replaced, value, m_targetExt));
        changed = true;
    }
    if (!changed) return true;
    if (!WriteTable(table, target)) {
        OutputToolLine(m_context, kOutputError, target, kMsgFolderConvWriteFailed, target);
        return false;
    }
    OutputToolLine(m_context, kOutputInfo, target, kMsgConvDone, source, target);
    return true;
}

// Turns the whole table into text and then UTF-8 before writing, with exclusive set so that a file
// that has appeared at the target is not replaced.
bool CFolderConversion::WriteTable(const CTextPropertyTable& table, const WCHAR* target) {
    CWString text;
    const CTableStore& store = *table.GetStore();
    if (!store.WriteText(text, 0, store.GetCount(), nullptr, 0, nullptr)) return false;
    CMMem utf8;
    std::int64_t length = 0;
    ConvertWideToUtf8(text.GetText(), text.GetLength(), utf8, &length);
    return WriteToolFile(target, utf8.GetBlock(), length, true);
}

bool CFolderConversion::CopyAsUtf8(const WCHAR* source, const WCHAR* target) {
    CMMem bytes;
    const std::int64_t size = bytes.LoadFile(source);
    // Only a negative size is a read failure; an empty file has size 0 and is mirrored as an empty
    // file.
    if (size < 0) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvUnreadable, source);
        return false;
    }
    const BYTE* data = bytes.GetBlock();
    // FF FE and FE FF are the UTF-16 byte order marks, little-endian and big-endian. The size test
    // comes first and guards the reads of the first two bytes.
    const bool utf16 =
        size > 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    if (!utf16) {
        // Already UTF-8 (or without a mark): the mirror still needs the file, unchanged.
        OutputToolLine(m_context, kOutputInfo, source, kMsgFolderConvAlreadyUtf8, source);
        if (WriteToolFile(target, data, size, true)) return true;
        OutputToolLine(m_context, kOutputError, target, kMsgFolderConvWriteFailed, target);
        return false;
    }
    CWString converted;
    const WCHAR* text = bytes.DecodeText(converted);
    CMMem utf8;
    std::int64_t length = 0;
    ConvertWideToUtf8(text, -1, utf8, &length);
    // A text that converts to nothing is a failure, and no target is made for it.
    if (length <= 0) {
        OutputToolLine(m_context, kOutputError, source, kMsgFolderConvEmptyText, source);
        return false;
    }
    if (!WriteToolFile(target, utf8.GetBlock(), length, true)) {
        OutputToolLine(m_context, kOutputError, target, kMsgFolderConvWriteFailed, target);
        return false;
    }
    OutputToolLine(m_context, kOutputInfo, target, kMsgConvDone, source, target);
    return true;
}

CConversionCounts BatchConvertDocumentFormat(CDocToolsContext& context,
                                             const CFolderConversionRequest& request) {
    return CFolderConversion(context, request).Run();
}
