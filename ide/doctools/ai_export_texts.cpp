// The AI knowledge-base export over a folder tree (program texts and interface descriptions).
#include "ide/doctools/ai_export_texts.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/output_stream.h"
#include "base/string_sort_array.h"
#include "base/text_property_table.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/program_text.h"
#include "plugin_api/com_q_document.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "ui/edit_log_buffer.h"

namespace {

// Growth steps of the merge buffers and the interface texts.
constexpr std::int64_t kMergeStep = 16384;
constexpr std::int64_t kInterfaceStep = 8192;

bool IsProgramFileName(const WCHAR* name) {
    return TextEndsWithNoCase(nullptr, name, u".tsq") || TextEndsWithNoCase(nullptr, name, u".q");
}

// A folder entry with its name in the stored form.
struct NamedEntry {
    std::u16string name;
    FileKind kind;
};

// The folder's entries in ordinal order of their system names, so that every run sees the same order.
std::vector<NamedEntry> ListNamedEntries(const WCHAR* folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToOsPath(folder), entries)) return {};
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    std::vector<NamedEntry> named;
    named.reserve(entries.size());
    for (const FolderEntry& entry : entries) named.push_back({FromOsPath(entry.name), entry.kind});
    return named;
}

// The (file name, module name) pairs of the folder's own module definition files that are not basic.
void CollectModulePairs(const WCHAR* folder, const std::vector<NamedEntry>& entries,
                        std::vector<std::pair<CWString, CWString>>& pairs) {
    // In name order, so that the first pair that names a file is the same on every run.
    CMStringSortArray moduleFiles;
    for (const NamedEntry& entry : entries) {
        if (entry.kind == FileKind::Folder || !TextEndsWithNoCase(nullptr, entry.name.c_str(), u".qgrp"))
            continue;
        CWString path(folder);
        path.Append(entry.name.c_str());
        moduleFiles.Add(path.GetText());
    }
    for (std::int64_t i = 0; i < moduleFiles.GetCount(); ++i) {
        CNotSortedTextPropertyTable table;
        if (!table.LoadFile(moduleFiles.GetAt(i)) || table.GetBool(u"base")) continue;
        const WCHAR* name = table.GetValue(u"name", kEmptyText);
        if (IsEmptyText(name)) continue;
        const CTableStore& store = *table.GetStore();
        for (std::int64_t k = 0; k < store.GetCount(); ++k)
            if (wcscmp(store.GetKeyAt(k), u"file.name") == 0 && !IsEmptyText(store.GetValueAt(k)))
                pairs.emplace_back(CWString(store.GetValueAt(k)), CWString(name));
    }
}

// The header of an output file in UTF-8: CR LF, the prefix, the module note, CR LF CR LF; nothing when
// both are empty.
void AppendHeader(CMMem& out, const CWString& prefix, const WCHAR* moduleName) {
    if (prefix.IsEmpty() && IsEmptyText(moduleName)) return;
    CWString header(u"\r\n");
    header.Append(prefix.GetText());
    if (!IsEmptyText(moduleName)) {
        CWString note;
        header.Append(FormatIdeMessage(note, kMsgAiExportModuleNote, moduleName));
    }
    header.Append(u"\r\n\r\n");
    AppendWideAsUtf8(header.GetText(), header.GetLength(), out);
}

// Writes the bytes, built whole, to a new file with one write and feeds the merge buffer; false for no
// bytes or a failed write.
bool WriteExportFile(const WCHAR* path, const CMMem& bytes, const CMMem& separator, CMMem* merge) {
    if (bytes.GetSize() == 0 || !WriteToolFile(path, bytes.GetBlock(), bytes.GetSize(), true)) return false;
    if (merge) {
        if (merge->GetSize() > 0) merge->Append(separator.GetBlock(), separator.GetSize());
        merge->Append(bytes.GetBlock(), bytes.GetSize());
    }
    return true;
}

// The text form of a structured document.
bool SaveTextForm(CComQDocument& document, CMMem& bytes) {
    CMemoryOutputStream stream(bytes);
    CWString error;
    return document.SaveToStream(&stream, u"tsq", error) && stream.Flush();
}

// The names the export may not take in the destination folder: those there when the run starts (one
// listing, not a look-up per document) and those the run has chosen since. Names are only added, so each
// base's search resumes at the counter it stopped at before.
class COutputNames {
public:
    explicit COutputNames(const CWString& destination) : m_destination(destination) {
        std::vector<FolderEntry> entries;
        ListFolder(ToOsPath(destination.GetText()), entries);
        for (FolderEntry& entry : entries) m_taken.insert(std::move(entry.name));
    }

    // The first free output name of the base: destination + base + (l > 0 ? l : ""), neither of whose
    // files exists; both are taken from then on.
    void Choose(const WCHAR* base, bool withInterface, CWString& programPath, CWString& interfacePath) {
        std::int64_t& l = m_nextCounter[std::u16string(base)];
        for (;; ++l) {
            CWString candidate(base);
            if (l > 0) candidate.AppendFormat(u"%I64d", l);
            const std::string program = ToOsPath(candidate.GetText()) + "_p.txt";
            const std::string interface =
                withInterface ? ToOsPath(candidate.GetText()) + "_j.txt" : std::string();
            if (m_taken.count(program) || (withInterface && m_taken.count(interface))) continue;
            m_taken.insert(program);
            if (withInterface) m_taken.insert(interface);
            programPath.Format(u"%s%s_p.txt", m_destination.GetText(), candidate.GetText());
            interfacePath.Assign(u"");
            if (withInterface)
                interfacePath.Format(u"%s%s_j.txt", m_destination.GetText(), candidate.GetText());
            return;
        }
    }

private:
    const CWString& m_destination;
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::u16string, std::int64_t> m_nextCounter;
};

}  // namespace

void CollectModuleSourceFiles(const WCHAR* folder, CMTextArray& paths, CMTextArray& moduleNames) {
    const std::vector<NamedEntry> entries = ListNamedEntries(folder);
    std::vector<std::pair<CWString, CWString>> pairs;
    CollectModulePairs(folder, entries, pairs);
    for (const NamedEntry& entry : entries) {
        const WCHAR* name = entry.name.c_str();
        if (entry.kind == FileKind::Folder) {
            CWString path(folder);
            path.Append(name);
            path.AddChar(u'\\');
            CollectModuleSourceFiles(path.GetText(), paths, moduleNames);
        } else if (entry.kind == FileKind::File && IsProgramFileName(name)) {
            const WCHAR* module = kEmptyText;
            for (const auto& pair : pairs)
                if (IsSameTextNoCase(pair.first.GetText(), name)) {
                    module = pair.second.GetText();
                    break;
                }
            CWString path(folder);
            path.Append(name);
            paths.Add(path.GetText());
            moduleNames.Add(module);
        }
    }
}

const WCHAR* MakeAIExportBaseName(const WCHAR* path, CWString& out) {
    const WCHAR* start = path;
    int separators = 0;
    for (const WCHAR* p = path + wcslen(path); p > path; --p)
        if (p[-1] == u'\\' || p[-1] == u':') {
            if (++separators == 3) {
                start = p;
                break;
            }
        }
    const WCHAR* end = start;
    while (*end && *end != u'.') ++end;
    out.AssignN(start, end - start);
    out.ReplaceAll(u"\\", u"_");
    if (out.IsEmpty()) out.Assign(u"quarrprg");
    return out.GetText();
}

bool ExportOneProgramForAI(CDocToolsContext& context, const WCHAR* source, const WCHAR* moduleName,
                           const WCHAR* programPath, const WCHAR* interfacePath,
                           const CAIExportTextsRequest& request, const CMMem& separator, CMMem* mergeP,
                           CMMem* mergeJ) {
    // A text-form file is read once: its bytes are the program text as stored and, when the interface
    // is asked for, what the document is loaded from.
    const bool textForm = TextEndsWithNoCase(nullptr, source, u".tsq");
    CMMem stored;
    if (textForm && stored.LoadFile(source) < 0) return false;
    CComQDocumentHolder holder;
    CComQDocument* document = nullptr;
    if (!textForm || !IsEmptyText(interfacePath)) {
        document = OpenComDocument(context, source, holder, nullptr, textForm ? &stored : nullptr);
        if (!document) return false;
    }
    if (!textForm && !SaveTextForm(*document, stored)) return false;
    CMMem bytes;
    AppendHeader(bytes, request.programPrefix, moduleName);
    AppendProgramTextAsUtf8(stored.GetBlock(), stored.GetSize(), bytes);
    if (!WriteExportFile(programPath, bytes, separator, mergeP)) return false;
    if (IsEmptyText(interfacePath)) return true;
    CWString description;
    description.SetStep(kInterfaceStep);
    document->GetInterfaceDescription(description, nullptr);
    if (description.IsEmpty()) return true;
    bytes.EmptyKeepingBlock();
    AppendHeader(bytes, request.interfacePrefix, moduleName);
    AppendWideAsUtf8(description.GetText(), std::int64_t(wcslen(description.GetText())), bytes);
    return WriteExportFile(interfacePath, bytes, separator, mergeJ);
}

void ExportProgramTextsForAI(CDocToolsContext& context, const CAIExportTextsRequest& request,
                             const bool* stop, const std::function<void()>& yield, CEditLogBuffer* log) {
    if (log) log->Clear();
    if (request.sourceFolder.IsEmpty() || request.destinationFolder.IsEmpty()) {
        AddLogMessage(log, kMsgAiFoldersEmpty);
        return;
    }
    CWString destination(request.destinationFolder.GetText());
    EnsureTrailingBackslash(destination);
    CWString mergePathP, mergePathJ;
    if (!request.mergeName.IsEmpty()) {
        mergePathP.Format(u"%s%s_p.txt", destination.GetText(), request.mergeName.GetText());
        if (request.withInterface)
            mergePathJ.Format(u"%s%s_j.txt", destination.GetText(), request.mergeName.GetText());
    }
    if (IsExistingFolder(destination.GetText())) {
        if (!IsEmptyFolder(destination.GetText()) &&
            !context.messages.AskYesNoDefaultNo(kMsgAiDestinationNotEmpty, destination.GetText()))
            return;
    } else if (!CreateFolderTree(destination.GetText())) {
        AddLogMessage(log, kMsgAiFolderNotCreated, destination.GetText());
        return;
    }
    for (const CWString* merge : {&mergePathP, &mergePathJ})
        if (!merge->IsEmpty() && PathExists(merge->GetText())) {
            AddLogMessage(log, kMsgAiMergeFileExists, merge->GetText());
            return;
        }
    CMMem mergeP, mergeJ;
    mergeP.SetStep(kMergeStep);
    mergeJ.SetStep(kMergeStep);
    CWString source(request.sourceFolder.GetText());
    EnsureTrailingBackslash(source);
    CMTextArray paths, modules;
    CollectModuleSourceFiles(source.GetText(), paths, modules);
    const int total = static_cast<int>(paths.GetCount());
    AddLogMessage(log, kMsgAiExportStart, total, source.GetText(), destination.GetText());
    CMMem separator;
    if (!request.separator.IsEmpty()) {
        separator.Append("\r\n", 2);
        AppendWideAsUtf8(request.separator.GetText(), request.separator.GetLength(), separator);
        separator.Append("\r\n\r\n", 4);
    }
    int succeeded = 0, failed = 0;
    CWString base, programPath, interfacePath;
    COutputNames outputNames(destination);
    for (std::int64_t i = 0; i < paths.GetCount() && !(stop && *stop); ++i) {
        MakeAIExportBaseName(paths.GetAt(i), base);
        outputNames.Choose(base.GetText(), request.withInterface, programPath, interfacePath);
        if (ExportOneProgramForAI(context, paths.GetAt(i), modules.GetAt(i), programPath.GetText(),
                                  interfacePath.GetText(), request, separator,
                                  mergePathP.IsEmpty() ? nullptr : &mergeP,
                                  mergePathJ.IsEmpty() ? nullptr : &mergeJ)) {
            ++succeeded;
            AddLogMessage(log, kMsgAiExportFileDone, int(i + 1), total, paths.GetAt(i));
        } else {
            ++failed;
            AddLogMessage(log, kMsgAiExportFileFailed, int(i + 1), total, paths.GetAt(i));
        }
        if (yield) yield();
    }
    if (stop && *stop) {
        AddLogMessage(log, kMsgAiExportStopped);
        return;
    }
    const std::pair<const CWString*, const CMMem*> merges[] = {{&mergePathP, &mergeP},
                                                               {&mergePathJ, &mergeJ}};
    for (const auto& [path, bytes] : merges) {
        if (path->IsEmpty()) continue;
        const bool written = WriteToolFile(path->GetText(), bytes->GetBlock(), bytes->GetSize(), true);
        AddLogMessage(log, written ? kMsgAiExportMergeWritten : kMsgAiMergeWriteFailed, path->GetText());
    }
    AddLogMessage(log, kMsgAiExportFinished, total, succeeded, failed);
}
