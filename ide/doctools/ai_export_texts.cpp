// The AI knowledge-base export over a folder tree (program texts and interface descriptions).
#include "ide/doctools/ai_export_texts.h"

#include <algorithm>
#include <cstdint>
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
#include "ide/doctools/ai_export_writer.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/program_text.h"
#include "plugin_api/com_q_document.h"
#include "port/file_system.h"
#include "port/heapkit/heapkit.h"
#include "port/os_path.h"
#include "port/whole_file.h"
#include "port/wide_crt.h"
#include "ui/edit_log_buffer.h"

namespace {

// Growth steps of the merge buffers, and of the interface texts and output buffers.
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

// Appends the bytes of a written file to a merge buffer, after the separator unless it is the first.
void AppendMerged(CMMem& merge, const CMMem& separator, const CMMem& bytes) {
    if (merge.GetSize() > 0) merge.Append(separator.GetBlock(), separator.GetSize());
    merge.Append(bytes.GetBlock(), bytes.GetSize());
}

// Reads a source file whole into the buffer, with one open and one status call.
bool ReadSourceFile(const WCHAR* path, CMMem& bytes) {
    bytes.Free();
    return ReadWholeFile(ToOsPath(path), SIZE_MAX, [&bytes](std::size_t size) -> void* {
        // The size comes from outside: a file larger than memory is refused, never an abort.
        BYTE* block = size ? static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(size)) : nullptr;
        if (block) bytes.AttachBlock(block, std::int64_t(size));
        return block;
    });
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
    explicit COutputNames(const CWString& destination) : m_destination(ToOsPath(destination.GetText())) {
        std::vector<FolderEntry> entries;
        ListFolder(m_destination, entries);
        for (FolderEntry& entry : entries) m_taken.insert(std::move(entry.name));
    }

    // The first free output name of the base: destination + base + (l > 0 ? l : ""), neither of whose
    // files exists; both are taken from then on. The paths are in the system's form.
    void Choose(const WCHAR* base, bool withInterface, CAIExportOutputs& outputs) {
        std::int64_t& l = m_nextCounter[std::u16string(base)];
        for (;; ++l) {
            CWString candidate(base);
            if (l > 0) candidate.AppendFormat(u"%I64d", l);
            const std::string name = ToOsPath(candidate.GetText());
            const std::string program = name + "_p.txt";
            const std::string interface = withInterface ? name + "_j.txt" : std::string();
            if (m_taken.count(program) || (withInterface && m_taken.count(interface))) continue;
            m_taken.insert(program);
            outputs.programPath = m_destination + program;
            outputs.interfacePath.clear();
            if (withInterface) {
                m_taken.insert(interface);
                outputs.interfacePath = m_destination + interface;
            }
            return;
        }
    }

private:
    const std::string m_destination;  // with its trailing separator
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::u16string, std::int64_t> m_nextCounter;
};

// Reads and loads one document and builds its output files' bytes into outputs, whose paths are
// chosen; false when it cannot be read or loaded, and then nothing is to be written.
bool PrepareOneProgramForAI(CDocToolsContext& context, const WCHAR* source, const WCHAR* moduleName,
                            const CAIExportTextsRequest& request, CAIExportOutputs& outputs) {
    outputs.programBytes.EmptyKeepingBlock();
    outputs.interfaceBytes.EmptyKeepingBlock();
    outputs.programWritten = outputs.interfaceWritten = false;
    const bool withInterface = !outputs.interfacePath.empty();
    // A text-form file is read once: its bytes are the program text as stored and, when the interface
    // is asked for, what the document is loaded from.
    const bool textForm = TextEndsWithNoCase(nullptr, source, u".tsq");
    CMMem stored;
    if (textForm && !ReadSourceFile(source, stored)) return false;
    CComQDocumentHolder holder;
    CComQDocument* document = nullptr;
    if (!textForm || withInterface) {
        document = OpenComDocument(context, source, holder, nullptr, textForm ? &stored : nullptr);
        if (!document) return false;
    }
    if (!textForm && !SaveTextForm(*document, stored)) return false;
    AppendHeader(outputs.programBytes, request.programPrefix, moduleName);
    AppendProgramTextAsUtf8(stored.GetBlock(), stored.GetSize(), outputs.programBytes);
    // No program text: nothing is written, so the interface is not needed.
    if (!withInterface || outputs.programBytes.GetSize() == 0) return true;
    CWString description;
    description.SetStep(kInterfaceStep);
    document->GetInterfaceDescription(description, nullptr);
    if (description.IsEmpty()) return true;
    AppendHeader(outputs.interfaceBytes, request.interfacePrefix, moduleName);
    AppendWideAsUtf8(description.GetText(), std::int64_t(wcslen(description.GetText())),
                     outputs.interfaceBytes);
    return true;
}

// One document of the run: its index, whether it was prepared, and its outputs.
struct CExportJob {
    std::int64_t index = 0;
    bool prepared = false;
    CAIExportOutputs outputs;
};

// The documents of one run. Each document is read, loaded and built on this thread while the writer
// creates the previous document's files; a document's log line and its merge bytes follow only once
// its files are written, so the log, the merge files and the stop keep document order: the stop is
// seen at the same boundary, and a document prepared after it is dropped unwritten.
class CExportRun {
public:
    CExportRun(CDocToolsContext& context, const CAIExportTextsRequest& request, const bool* stop,
               const std::function<void()>& yield, CEditLogBuffer* log, const CMMem& separator,
               CMMem* mergeP, CMMem* mergeJ)
        : m_context(context), m_request(request), m_stop(stop), m_yield(yield), m_log(log),
          m_separator(separator), m_mergeP(mergeP), m_mergeJ(mergeJ) {
        // Kept from document to document: steps that let them grow without shrinking again.
        for (CExportJob& job : m_jobs) {
            job.outputs.programBytes.SetStep(kInterfaceStep);
            job.outputs.interfaceBytes.SetStep(kInterfaceStep);
        }
    }

    void ExportAll(const CMTextArray& paths, const CMTextArray& modules, COutputNames& outputNames) {
        m_paths = &paths;
        CWString base;
        CExportJob* previous = nullptr;
        for (std::int64_t i = 0; i < paths.GetCount() && !Stopped(); ++i) {
            CExportJob& job = m_jobs[i % 2];
            job.index = i;
            MakeAIExportBaseName(paths.GetAt(i), base);
            outputNames.Choose(base.GetText(), m_request.withInterface, job.outputs);
            job.prepared = PrepareOneProgramForAI(m_context, paths.GetAt(i), modules.GetAt(i), m_request,
                                                  job.outputs);
            if (previous) Finish(*previous);
            previous = nullptr;
            if (Stopped()) break;
            if (job.prepared) m_writer.Start(job.outputs);
            previous = &job;
        }
        if (previous) Finish(*previous);
    }

    bool Stopped() const { return m_stop && *m_stop; }
    int Succeeded() const { return m_succeeded; }
    int Failed() const { return m_failed; }

private:
    // Waits for the job's files, feeds the merge buffers with what was written, writes its log line and
    // lets the dialog handle its events.
    void Finish(CExportJob& job) {
        if (job.prepared) m_writer.Wait();
        const CAIExportOutputs& outputs = job.outputs;
        if (outputs.programWritten && m_mergeP) AppendMerged(*m_mergeP, m_separator, outputs.programBytes);
        if (outputs.interfaceWritten && m_mergeJ)
            AppendMerged(*m_mergeJ, m_separator, outputs.interfaceBytes);
        const bool exported = outputs.programWritten &&
                              (outputs.interfaceBytes.GetSize() == 0 || outputs.interfaceWritten);
        ++(exported ? m_succeeded : m_failed);
        AddLogMessage(m_log, exported ? kMsgAiExportFileDone : kMsgAiExportFileFailed, int(job.index + 1),
                      int(m_paths->GetCount()), m_paths->GetAt(job.index));
        if (m_yield) m_yield();
    }

    CDocToolsContext& m_context;
    const CAIExportTextsRequest& m_request;
    const bool* m_stop;
    const std::function<void()>& m_yield;
    CEditLogBuffer* m_log;
    const CMMem& m_separator;
    CMMem* m_mergeP;
    CMMem* m_mergeJ;
    const CMTextArray* m_paths = nullptr;
    int m_succeeded = 0, m_failed = 0;
    CExportJob m_jobs[2];    // the document being prepared and the one being written
    CAIExportWriter m_writer;  // after the jobs: it finishes its job before they go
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
    COutputNames outputNames(destination);
    CExportRun run(context, request, stop, yield, log, separator, mergePathP.IsEmpty() ? nullptr : &mergeP,
                   mergePathJ.IsEmpty() ? nullptr : &mergeJ);
    run.ExportAll(paths, modules, outputNames);
    if (run.Stopped()) {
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
    AddLogMessage(log, kMsgAiExportFinished, total, run.Succeeded(), run.Failed());
}
