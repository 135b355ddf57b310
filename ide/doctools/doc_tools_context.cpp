// The document tools' view of the IDE: document objects by path, output lines and output files.
#include "ide/doctools/doc_tools_context.h"

#include <string>
#include <vector>

#include "base/safe_file_save.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "plugin_api/com_q_document.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

// Gives the tools their access to documents, the output pane and files. OpenComDocument prefers
// the object of a document already open in the IDE and otherwise loads one, which the holder then
// releases at its next Reset or its end. The output functions write to the build channel, and the
// rest are small path, folder and text checks.
void CComQDocumentHolder::Reset(CComQDocument* document) {
    if (m_document) m_document->Release();
    m_document = document;
}

CComQDocument* OpenComDocument(CDocToolsContext& context, const WCHAR* path, CComQDocumentHolder& holder,
                               CWString* error, const CMMem* contents) {
    // Releases the document of an earlier call with this holder, so pointers to it end here. The
    // holder then stays empty when an open document is returned, which this code must not release.
    holder.Reset(nullptr);
    if (CAppDocuments* documents = context.host.GetDocuments())
        if (CQuarrDevDoc* open = documents->FindOpenDocument(path))
            if (CComQDocument* document = open->GetPluginDocument()) return document;
    CComQDocument* document = LoadDocumentFile(&context.host, path, error, contents);
    // A failed load stores null, which leaves the holder empty.
    holder.Reset(document);
    return document;
}

void BeginToolOutput(CDocToolsContext& context) { context.host.ActivateOutputTab(kChannelBuild, TRUE); }

void OutputToolLineV(CDocToolsContext& context, int kind, const WCHAR* file, int id, FormatArgs args) {
    CWString text;
    text.FormatV(GetIdeMessageText(id), args);
    context.host.AddOutputMessage(nullptr, file, kChannelBuild, kind, text.GetText(), 0, 0, 0, nullptr);
}

bool WriteToolFile(const WCHAR* path, const void* data, std::int64_t n, bool exclusive) {
    if (!exclusive) return SaveBytesToFileSafely(path, data, n);
    return WriteNewFileExclusive(ToOsPath(path), data, n, 0644);
}

bool IsExistingFolder(const WCHAR* path) {
    FileStatus status;
    return !IsEmptyText(path) && GetLinkStatus(ToOsPath(path), status) && status.kind == FileKind::Folder;
}

// A folder that can't be listed gives false as well, so false does not prove that it has entries.
bool IsEmptyFolder(const WCHAR* path) {
    std::vector<FolderEntry> entries;
    return ListFolder(ToOsPath(path), entries) && entries.empty();
}

void EnsureTrailingBackslash(CWString& folder) {
    if (!folder.IsEmpty() && !folder.EndsWithChar(u'\\')) folder.AddChar(u'\\');
}

// Null counts as the empty text, so null and "" are equal.
bool IsSameTextNoCase(const WCHAR* a, const WCHAR* b) { return _wcsicmp(a ? a : u"", b ? b : u"") == 0; }
