// Program-format conversion: methods, target planning, one document and the run over a list.
#include "ide/doctools/format_conversion.h"

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/output_stream.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/target_planner.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/doc_extension.h"
#include "plugin_api/com_q_document.h"

namespace {

// Converts program documents between forms chosen by a method number, which is an index into one
// table of extensions and captions. ConvertProgramFiles drives a run: it prepares the output
// folder, lets PlanConversionTargets fix a target for each file, asks once if some targets exist,
// then hands the files to ConvertOneDocument one at a time. The plan and the file list share their
// indexes, and an empty target marks a file that the method does not take. Outcomes go to the
// output pane and into the returned counts.
struct MethodRow {
    const WCHAR* source;
    const WCHAR* target;
    int caption;
};
// The row number is the method number, and the dialog fills its choice box in the same order, so
// moving a row changes what a stored method number means.
constexpr MethodRow kMethods[kConversionMethodCount] = {
    {u"q", u"tsq", kMsgConvMethodQToTsq},
    {u"q", u"tcq", kMsgConvMethodQToTcq},
    {u"tsq", u"q", kMsgConvMethodTsqToQ},
    {u"tsq", u"tcq", kMsgConvMethodTsqToTcq},
};

// Takes any number: -1, the value for no choice, and numbers from 4 up give null, which the
// getters below pass on as null or 0.
const MethodRow* FindMethod(int method) {
    return method >= 0 && method < kConversionMethodCount ? &kMethods[method] : nullptr;
}

// The target for one file before duplicates are resolved.
void MakeTarget(const WCHAR* path, const WCHAR* extension, const WCHAR* outputFolder, CWString& out) {
    CWString replaced;
    ReplaceFileExt(replaced, path, extension);
    if (IsEmptyText(outputFolder)) {
        out.Assign(replaced.GetText());
        return;
    }
    // Joined without a separator, so the folder must already end with a backslash. "D:\out\" and
    // "C:\a\x.q" under method 0 give "D:\out\x.tsq".
    out.Assign(outputFolder);
    out.Append(GetFileNamePart(replaced.GetText()));
}

}  // namespace

const WCHAR* GetMethodSourceExt(int method) {
    const MethodRow* row = FindMethod(method);
    return row ? row->source : nullptr;
}

const WCHAR* GetMethodTargetExt(int method) {
    const MethodRow* row = FindMethod(method);
    return row ? row->target : nullptr;
}

int GetMethodCaptionId(int method) {
    const MethodRow* row = FindMethod(method);
    return row ? row->caption : 0;
}

bool MatchesMethod(const WCHAR* path, int method) {
    const MethodRow* row = FindMethod(method);
    if (!row || IsEmptyText(path)) return false;
    // The dot is needed because "tsq" and "tcq" also end with "q": without it "x.tsq" would match
    // method 0.
    CWString suffix(u".");
    suffix.Append(row->source);
    return TextEndsWithNoCase(nullptr, path, suffix.GetText());
}

void PlanConversionTargets(const CMTextArray& files, int method, const WCHAR* outputFolder,
                           CConversionPlan& plan) {
    plan.targets.RemoveAll();
    plan.existing.RemoveAll();
    const MethodRow* row = FindMethod(method);
    // A fresh planner for each call, so names are kept apart within one run only.
    CTargetPlanner planner;
    CWString target;
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        const WCHAR* path = files.GetAt(i);
        if (!row || !IsSameTextNoCase(DocExtension(path), row->source)) {
            // The empty entry keeps targets parallel to files; leaving it out would shift the
            // targets of all later files.
            plan.targets.Add(kEmptyText);
            continue;
        }
        MakeTarget(path, row->target, outputFolder, target);
        // May change target in place. "C:\a\x.q" and "C:\b\x.q" sent to one output folder would
        // otherwise both become the same file. The existence test comes after this, so it looks at
        // the final name.
        planner.Plan(target);
        plan.targets.Add(target.GetText());
        if (PathExists(target.GetText())) plan.existing.Add(target.GetText());
    }
}

// The document is first saved to memory and reaches the disk only when that succeeded, so a
// failing save leaves an existing target as it was.
bool ConvertOneDocument(CDocToolsContext& context, const WCHAR* source, const WCHAR* target,
                        const WCHAR* targetExtension, bool exclusive) {
    CComQDocumentHolder holder;
    CWString error;
    CComQDocument* document = OpenComDocument(context, source, holder, &error);
    if (!document) {
        OutputToolLine(context, kOutputError, source, kMsgConvLoadFailed, source);
        return false;
    }
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    // Cleared so that the failure line below does not show text left from opening the document.
    error.Assign(u"");
    // Flush has to succeed before bytes is read, since the stream may still hold back data.
    bool written = document->SaveToStream(&stream, targetExtension, error) && stream.Flush();
    if (written) written = WriteToolFile(target, bytes.GetBlock(), bytes.GetSize(), exclusive);
    if (!written) {
        OutputToolLine(context, kOutputError, source, kMsgConvFailed, source, GetFileNamePart(target),
                       error.GetText());
        return false;
    }
    OutputToolLine(context, kOutputInfo, target, kMsgConvDone, source, target);
    return true;
}

namespace {

// The question before files are replaced: the header with the count, one numbered line per file and
// the closing text. True on Yes.
bool ConfirmReplacing(CDocToolsContext& context, const CMTextArray& existing) {
    CWString text, line;
    FormatIdeMessage(text, kMsgConvReplaceHeader, existing.GetCount());
    for (std::int64_t i = 0; i < existing.GetCount(); ++i)
        text.AppendFormat(u"%I64d. %s\r\n", i + 1, existing.GetAt(i));
    text.Append(GetIdeMessageText(kMsgConvReplaceClosing));
    // No is the default button, so pressing Enter at once replaces nothing.
    return context.messages.ShowMessageBox(text.GetText(), GetIdeMessageText(kMsgConvReplaceCaption),
                                           wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

}  // namespace

// Files of the wrong kind are reported and counted as failed, and the run goes on after a failure.
CConversionCounts ConvertProgramFiles(CDocToolsContext& context, const CMTextArray& files, int method,
                                      const WCHAR* outputFolder) {
    CConversionCounts counts;
    const MethodRow* row = FindMethod(method);
    // Tested before the output pane is touched, so a call with nothing to do keeps the pane's
    // earlier text.
    if (!row || files.GetCount() == 0) return counts;
    BeginToolOutput(context);
    OutputToolLine(context, kOutputPlain, nullptr, kMsgConvStart, GetIdeMessageText(row->caption));
    CWString folder(outputFolder ? outputFolder : u"");
    folder.Trim();
    // A blank folder stays empty, which MakeTarget takes as "beside the source"; a backslash added
    // to it would defeat that test.
    if (!folder.IsEmpty()) {
        if (!CreateFolderTree(folder.GetText())) {
            context.messages.ShowErrorBox(kMsgConvFolderNotCreated, folder.GetText());
            return counts;
        }
        EnsureTrailingBackslash(folder);
    }
    CConversionPlan plan;
    PlanConversionTargets(files, method, folder.GetText(), plan);
    // Answering No skips the loop for all files, also those without an existing target, and the
    // summary then shows 0 and 0.
    if (plan.existing.GetCount() == 0 || ConfirmReplacing(context, plan.existing)) {
        for (std::int64_t i = 0; i < files.GetCount(); ++i) {
            const WCHAR* path = files.GetAt(i);
            if (!IsSameTextNoCase(DocExtension(path), row->source)) {
                OutputToolLine(context, kOutputError, path, kMsgConvWrongKind, GetFileNamePart(path),
                               row->source);
                ++counts.failed;
            } else if (!IsEmptyText(plan.targets.GetAt(i))) {
                // The conditional picks which counter is incremented. Exclusive is false because
                // replacing has been agreed to above.
                ++(ConvertOneDocument(context, path, plan.targets.GetAt(i), row->target, false)
                       ? counts.converted
                       : counts.failed);
            }
        }
    }
    OutputToolLine(context, kOutputPlain, nullptr, kMsgConvSummary, counts.converted, counts.failed);
    return counts;
}
