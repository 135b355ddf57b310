// Component programs: one file of one or several documents, and one per document into a folder.
#include "ide/doctools/component_programs.h"

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/target_planner.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/doc_extension.h"
#include "ide/solution/q_filter.h"
#include "plugin_api/com_q_document.h"

namespace {

// The bytes of the component program of the documents, or false with the reason in error.
bool MakeComponentBytes(CComQDocument* const* documents, std::int64_t count, const WCHAR* target,
                        CMMem& bytes, CWString& error) {
    // The first document does the merging and receives the others as a list: for three documents
    // the call is made on documents[0] with documents + 1 and a count of 2. A null result means
    // success; otherwise it is the reason, which goes into the message.
    if (count > 1) {
        const WCHAR* failure = documents[0]->MergeGenerateComponentData(
            const_cast<CComQDocument**>(documents + 1), count - 1, bytes);
        if (!failure) return true;
        FormatIdeMessage(error, kMsgCompMergeFailed, target, failure);
        return false;
    }
    // A single document reports just success or failure, so the message is picked by whether it
    // has a path.
    if (documents[0]->GenerateComponentData(&bytes)) return true;
    if (documents[0]->path.IsEmpty())
        FormatIdeMessage(error, kMsgCompNoPath);
    else
        FormatIdeMessage(error, kMsgCompNoData, documents[0]->path.GetText());
    return false;
}

// A target open in the IDE is closed when unchanged; false (with error) when it has unsaved changes.
bool ReleaseOpenTarget(CDocToolsContext& context, const WCHAR* target, CWString& error) {
    CAppDocuments* documents = context.host.GetDocuments();
    CQuarrDevDoc* open = documents ? documents->FindOpenDocument(target) : nullptr;
    if (!open) return true;
    CComQDocument* object = open->GetPluginDocument();
    // An open target without a plug-in document counts as unchanged and is closed too.
    if (object && object->IsModified()) {
        FormatIdeMessage(error, kMsgCompTargetModified, target);
        return false;
    }
    documents->CloseDocument(open, true);
    return true;
}

// The comparison ignores case, so "TCQ" matches as well.
bool IsComponentProgram(const WCHAR* path) { return IsSameTextNoCase(DocExtension(path), u"tcq"); }

}  // namespace

// The order protects the target: the bytes are made first, so a failed generation neither closes
// an open target nor touches its file. The target is released before the write, so a modified one
// stops the call while its file is still as it was.
bool GenerateComponentProgramFile(CDocToolsContext& context, CComQDocument* const* documents,
                                  std::int64_t count, const WCHAR* target, CWString& error) {
    // Cleared first because callers reuse one string over several calls; an earlier reason must
    // not be reported for this one.
    error.Assign(u"");
    if (count < 1) return false;
    CMMem bytes;
    if (!MakeComponentBytes(documents, count, target, bytes, error)) return false;
    if (!ReleaseOpenTarget(context, target, error)) return false;
    if (!WriteToolFile(target, bytes.GetBlock(), bytes.GetSize(), false)) {
        FormatIdeMessage(error, kMsgCompWriteFailed, target);
        return false;
    }
    return true;
}

CConversionCounts MakeComponentProgramsToFolder(CDocToolsContext& context,
                                                const std::vector<CComQDocument*>& documents,
                                                const WCHAR* folder) {
    CConversionCounts counts;
    // A null folder is treated like an empty one, and after trimming so is one of blanks alone:
    // the programs then go beside their documents.
    CWString outputFolder(folder ? folder : u"");
    outputFolder.Trim();
    if (outputFolder.IsEmpty()) {
        OutputToolLine(context, kOutputPlain, nullptr, kMsgCompStartBeside);
    } else {
        OutputToolLine(context, kOutputPlain, nullptr, kMsgCompStart, outputFolder.GetText());
        // Without the folder the run ends here with both counts zero, an error box and no summary
        // line.
        if (!CreateFolderTree(outputFolder.GetText())) {
            context.messages.ShowErrorBox(kMsgConvFolderNotCreated, outputFolder.GetText());
            return counts;
        }
        // File names are appended to this text directly, so it has to end with a backslash.
        EnsureTrailingBackslash(outputFolder);
    }
    // One planner serves the whole run, because it has to know the earlier targets: a\x.q and
    // b\x.q sent to one folder both start out as x.tcq there.
    CTargetPlanner planner;
    CWString target, replaced, error;
    for (CComQDocument* document : documents) {
        const WCHAR* path = document->path.GetText();
        // Skipped documents count neither as converted nor as failed, so the two counts may add up
        // to less than the list's size.
        if (IsEmptyText(path) || IsComponentProgram(path)) continue;
        ReplaceFileExt(replaced, path, u"tcq");
        target.Assign(outputFolder.GetText());
        // Beside the document the full path with the new extension is used; in a folder just its
        // file name.
        target.Append(outputFolder.IsEmpty() ? replaced.GetText() : GetFileNamePart(replaced.GetText()));
        planner.Plan(target);
        if (GenerateComponentProgramFile(context, &document, 1, target.GetText(), error)) {
            OutputToolLine(context, kOutputInfo, target.GetText(), kMsgCompDone, path,
                           GetFileNamePart(target.GetText()));
            ++counts.converted;
        } else {
            // The failure line is filed under the source document and the success line under the
            // new file.
            OutputToolLine(context, kOutputError, path, kMsgCompFailed, target.GetText(), error.GetText());
            ++counts.failed;
        }
    }
    OutputToolLine(context, kOutputPlain, nullptr, kMsgCompSummary, counts.converted, counts.failed);
    return counts;
}

std::vector<CComQDocument*> CollectComponentSources(CDocToolsContext& context, CQFilter& project) {
    std::vector<CComQDocument*> all, kept;
    project.CollectProgramDocuments(all, false, nullptr);
    for (CComQDocument* document : all) {
        const WCHAR* path = document->path.GetText();
        // The path test comes first, so the other two checks get a path that is not empty.
        if (IsEmptyText(path) || IsComponentProgram(path) || context.host.IsInPluginsFolder(path)) continue;
        kept.push_back(document);
    }
    return kept;
}
