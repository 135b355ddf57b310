// Stored document paths: relative to the owning project's file, "*" plus the rest below the
// installation root, or absolute.
#include "ide/solution/stored_doc_path.h"

#include "base/file_path.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_project.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

namespace {

// Converts document paths to their stored form and back. Storing tries a path relative to the
// project file, then "*" with the rest below the installation root, and otherwise keeps the text;
// resolving tells these forms apart by how the text begins. Both build the result in a local
// string and swap it into out at the end, so the input may point into out.
bool BeginsWithFolder(const WCHAR* path, const WCHAR* folder) {
    return !IsEmptyText(folder) && StartsWithNoCase(path, folder);
}

}  // namespace

const WCHAR* MakeStoredDocPath(const WCHAR* path, const CQProject* project, CWString& out) {
    const WCHAR* text = path ? path : kEmptyText;
    if (project) {
        CWString folder, relative;
        ExtractFolderPath(project->GetProjectFilePath(), folder);
        // Documents in the plug-in folder stay "*"-relative unless they lie beside the project.
        if (folder.IsEmpty() || StartsWithNoCase(text, folder.GetText()) ||
            !BeginsWithFolder(text, GetSolutionPluginsFolder())) {
            MakeRelativeFilePath(folder.GetText(), text, relative);
            // A result that is still absolute is not used, and the forms below are tried instead.
            if (!IsAbsoluteStoredPath(relative.GetText())) {
                out.SwapBlock(relative);
                return out.GetText();
            }
        }
    }
    const WCHAR* root = GetSolutionInstallRoot();
    if (BeginsWithFolder(text, root)) {
        CWString stored(u"*");
        // The root ends with "\", so the rest begins without one: with root "C:\Q\",
        // "C:\Q\samples\a.c" becomes "*samples\a.c".
        stored.Append(text + wcslen(root));
        out.SwapBlock(stored);
        return out.GetText();
    }
    CWString copy(text);
    out.SwapBlock(copy);
    return out.GetText();
}

bool ResolveStoredDocPath(const WCHAR* stored, const CQProject* project, CWString& out) {
    CWString resolved, joined;
    if (IsEmptyText(stored)) {
        out.Free();
        return false;
    }
    if (IsAbsoluteStoredPath(stored)) {
        resolved.Assign(stored);
    } else if (stored[0] == u'*') {
        const WCHAR* root = GetSolutionInstallRoot();
        // With no root known, the text after "*" is returned as it stands, and the call still
        // succeeds.
        resolved.Assign(IsEmptyText(root) ? stored + 1 : MakeAbsolutePath(root, stored + 1, joined));
    } else {
        if (!project || IsEmptyText(project->GetProjectFilePath())) {
            out.Free();
            return false;
        }
        CWString folder;
        ExtractFolderPath(project->GetProjectFilePath(), folder);
        resolved.Assign(folder.IsEmpty() ? stored : MakeAbsolutePath(folder.GetText(), stored, joined));
    }
    out.SwapBlock(resolved);
    return true;
}
