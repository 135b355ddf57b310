// What the document tools use of the running IDE: the plug-in host (document types, the plug-ins
// folder, the output pane, the open documents) and the message table's boxes; a document object for a
// path; output lines that refer to a file; and the writing of the tools' files.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "ide/shell/app_messages.h"
#include "plugin_api/owner_interfaces.h"

class CComQDocument;
class CMMem;
class CQuarrDevHost;

struct CDocToolsContext {
    CQuarrDevHost& host;
    CAppMessages& messages;
};

// Holds a document object that a tool created, and releases it.
class CComQDocumentHolder {
public:
    CComQDocumentHolder() = default;
    ~CComQDocumentHolder() { Reset(nullptr); }
    CComQDocumentHolder(const CComQDocumentHolder&) = delete;
    CComQDocumentHolder& operator=(const CComQDocumentHolder&) = delete;
    void Reset(CComQDocument* document);
    CComQDocument* Get() const { return m_document; }

private:
    CComQDocument* m_document = nullptr;
};

// The document object of a path: a document open in the IDE yields its own object (with its unsaved
// state; the holder stays empty); otherwise a new object is made by the document manager of the
// path's extension and loaded from the file (or from its bytes, when the caller has read them as
// contents), and the holder owns it. Null (with the reason in error, when given) when neither works.
CComQDocument* OpenComDocument(CDocToolsContext& context, const WCHAR* path, CComQDocumentHolder& holder,
                               CWString* error, const CMMem* contents = nullptr);

// Clears the build channel of the output pane and brings its tab forward.
void BeginToolOutput(CDocToolsContext& context);

// Writes the formatted message to the build channel with the kind given (OutputKind); a file (may be
// null) makes the line refer to it.
void OutputToolLineV(CDocToolsContext& context, int kind, const WCHAR* file, int id, FormatArgs args);
template <typename... A>
void OutputToolLine(CDocToolsContext& context, int kind, const WCHAR* file, int id, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    OutputToolLineV(context, kind, file, id, FormatArgs(list, sizeof...(A)));
}

// Writes a tool's output file through the safe save (a replaced file is whole until the new one is in
// place); with exclusive the file must not exist yet and nothing at its name is replaced.
bool WriteToolFile(const WCHAR* path, const void* data, std::int64_t n, bool exclusive);

// True when the path names an existing folder (a trailing backslash is ignored).
bool IsExistingFolder(const WCHAR* path);
// True when the folder holds no entry at all.
bool IsEmptyFolder(const WCHAR* path);
// Appends a backslash unless the text is empty or ends with one.
void EnsureTrailingBackslash(CWString& folder);
// Compares two texts with A to Z and a to z taken as equal.
bool IsSameTextNoCase(const WCHAR* a, const WCHAR* b);
