// The location of a new project or document.
#include "ide/new_items/new_item_location.h"

#include "base/folder_files.h"
#include "ide/shell/app_messages.h"
#include "ide/solution/full_path.h"

// Brings a typed location into its stored form, checking it on the way, and makes its folder once
// the user agrees. out may already be written when the result is false, so it counts only after
// true.
bool CheckNewItemLocation(CAppMessages& messages, const WCHAR* text, const WCHAR* programFolder,
                          CWString& lastUsed, CWString& out) {
    if (IsEmptyText(text)) {
        messages.ShowErrorBox(kMsgNewItemNoLocation);
        return false;
    }
    // A location typed as the system writes it ("/" between folders) is taken in the stored form.
    CWString typed(text);
    typed.ReplaceAll(u"/", u"\\");
    MakeFullPath(typed.GetText(), out);
    if (!IsAbsoluteStoredPath(out.GetText())) {
        messages.ShowErrorBox(kMsgNewItemLocationNotAbsolute, text);
        return false;
    }
    // Stored before the program-folder check, so a location refused there is still remembered.
    lastUsed.Assign(out.GetText());
    // The backslash comes before the prefix test: C:\ide\bin then matches a program folder
    // C:\ide\bin\, while C:\ide\bin2 does not.
    if (!out.EndsWithChar(u'\\')) out.AppendBackslash();
    if (!IsEmptyText(programFolder) && StartsWithNoCase(out.GetText(), programFolder)) {
        messages.ShowErrorBox(kMsgNewItemInProgramFolder, programFolder);
        return false;
    }
    return true;
}

bool EnsureNewItemFolder(CAppMessages& messages, const WCHAR* folder) {
    if (PathExists(folder)) return true;
    if (!messages.AskYesNoDefaultNo(kMsgNewItemAskCreateFolder, folder)) return false;
    if (CreateFolderTree(folder)) return true;
    messages.ShowErrorBox(kMsgPkgCannotCreateFolder, folder);
    return false;
}
