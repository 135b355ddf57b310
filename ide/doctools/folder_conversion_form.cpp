// The folder conversion dialog's checks, describing lines and confirmation.
#include "ide/doctools/folder_conversion_form.h"

#include "base/file_path.h"
#include "base/folder_files.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/shell/app_messages.h"

// Checks what was entered for a folder conversion and turns it into a request that can be run.
// Start trims both folder texts, tests source, output, method and operations in that order, and
// stops at the first failure with the id of the control to focus. DescribeOperations supplies the
// text for its closing question. The remembered folder is one static string shared by all forms,
// so it outlives each of them.
CWString& CFolderConversionForm::RememberedFolder() {
    static CWString folder;
    return folder;
}

const WCHAR* CFolderConversionForm::DescribeOperations(int flags, int method, CWString& out) {
    // Parallel to kFolderConversionBoxes: the loop uses one index for both, so i = 2 pairs
    // kSolutionFilesToUtf8 with the solutions line. A box added or moved there needs the same
    // change here and in the loop's bound.
    static constexpr int kLines[] = {kMsgFolderConvLinePrograms,  kMsgFolderConvLineSuffixes,
                                     kMsgFolderConvLineSolutions, kMsgFolderConvLineProjects,
                                     kMsgFolderConvLineModules,   kMsgFolderConvLineConfigs,
                                     kMsgFolderConvLineTexts};
    const WCHAR* caption = GetIdeMessageText(GetMethodCaptionId(method));
    out.Assign(u"");
    CWString line;
    for (int i = 0; i < 7; ++i) {
        if (!(flags & kFolderConversionBoxes[i].flag)) continue;
        FormatIdeMessage(line, kLines[i], caption);
        if (kLines[i] == kMsgFolderConvLinePrograms) line.Append(caption);
        out.Append(line.GetText());
        out.Append(u"\r\n");
    }
    // The pointer belongs to out and is good only while out lives unchanged.
    return out.GetText();
}

int CFolderConversionForm::Start(const WCHAR* sourceText, const WCHAR* outputText, int method, int flags,
                                 CFolderConversionRequest& request) {
    CWString source(sourceText ? sourceText : u""), output(outputText ? outputText : u"");
    source.Trim();
    output.Trim();
    if (!IsAbsolutePath(source.GetText())) {
        m_messages.ShowErrorBox(kMsgFolderConvSourceNotAbsolute);
        return kFocusSourceFolder;
    }
    if (!IsExistingFolder(source.GetText())) {
        m_messages.ShowErrorBox(kMsgFolderConvSourceMissing, source.GetText());
        return kFocusSourceFolder;
    }
    // Stored before the output checks, so a later refusal or a No still keeps this source folder.
    RememberedFolder().Assign(source.GetText());
    if (!IsAbsolutePath(output.GetText())) {
        m_messages.ShowErrorBox(kMsgFolderConvOutputNotAbsolute);
        return kFocusOutputFolder;
    }
    // Only these copies lose the trailing backslash, so "C:\a\" and "c:\A" count as the same
    // folder while the request keeps the texts as entered.
    CWString bareSource(source.GetText()), bareOutput(output.GetText());
    if (IsSameTextNoCase(bareSource.RemoveTrailingBackslash().GetText(),
                         bareOutput.RemoveTrailingBackslash().GetText())) {
        m_messages.ShowErrorBox(kMsgFolderConvOutputIsSource);
        return kFocusOutputFolder;
    }
    // A missing output folder is created here, ahead of the remaining checks. After a later
    // refusal it stays on disk, and the next Start accepts it because it is empty.
    if (IsExistingFolder(output.GetText())) {
        if (!IsEmptyFolder(output.GetText())) {
            m_messages.ShowErrorBox(kMsgFolderConvOutputNotEmpty, output.GetText());
            return kFocusOutputFolder;
        }
    } else if (!CreateFolderTree(output.GetText())) {
        m_messages.ShowErrorBox(kMsgConvFolderNotCreated, output.GetText());
        return kFocusOutputFolder;
    }
    if (!GetMethodSourceExt(method)) {
        m_messages.ShowErrorBox(kMsgConvNoMethod);
        return kFocusMethodBox;
    }
    if ((flags & 127) == 0) {
        m_messages.ShowErrorBox(kMsgFolderConvNoOperation);
        return kStayInDialog;
    }
    CWString lines;
    if (!m_messages.AskYesNoDefaultNo(kMsgFolderConvConfirm, source.GetText(),
                                      DescribeOperations(flags, method, lines), output.GetText()))
        return kStayInDialog;
    // Filled only after a Yes; with another result the caller's request is untouched.
    request.sourceFolder.Assign(source.GetText());
    request.outputFolder.Assign(output.GetText());
    request.method = method;
    request.flags = flags & 127;
    return kFolderConversionStart;
}
