// DocumentCommandTable: the commands of a plug-in document's window that concern the document file and
// its place in the solution (close, save, save as, copy the path, show it in the file manager, toggle
// read-only, select its project or entry in the solution tree, make its project active, generate its
// component program), answered from one static table over a small document interface and its host.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CComQDocument;
class CQProject;
class CQSolution;
class CSolutionView;

// The document of a window.
class ICommandDocument {
public:
    // The plug-in's document object; null when there is none.
    virtual CComQDocument* GetPluginDocument() = 0;
    virtual const WCHAR* GetPath() = 0;
    // The project of the open solution that holds the document; null for none.
    virtual CQProject* GetProject() = 0;
    // The document's own close (it may ask to save); false when it stays open.
    virtual bool Close() = 0;
    // The element shown as current (0 for none), and showing one.
    virtual std::int64_t GetCurrentElement() = 0;
    virtual void SelectElement(std::int64_t elementId) = 0;

protected:
    ~ICommandDocument() = default;
};

// What the commands need of the IDE.
class IDocumentCommandHost {
public:
    // Writes the document to the path through the save with backups; failures are reported there.
    virtual bool SaveFileWithBackup(CComQDocument& document, const WCHAR* path) = 0;
    // The save dialog (asking before overwriting): filter in "text|pattern|" form, proposed path and
    // starting folder; false when cancelled.
    virtual bool ChooseSaveAsPath(const WCHAR* filter, const WCHAR* proposed, const WCHAR* folder,
                                  CWString& path) = 0;
    // The open document of a path (without case); null for none.
    virtual ICommandDocument* FindOpenDocument(const WCHAR* path) = 0;
    // Opens a path as a document; null when it did not open.
    virtual ICommandDocument* OpenDocumentPath(const WCHAR* path) = 0;
    virtual void SetStatusText(const WCHAR* text) = 0;
    virtual bool IsEditingForbidden() = 0;
    // A build runs or a project is run or debugged.
    virtual bool IsBusyBuildingOrDebugging() = 0;
    // The open solution (a path and a name), or null.
    virtual CQSolution* GetOpenSolution() = 0;
    // Shows and focuses the solution pane; null when there is none.
    virtual CSolutionView* ShowSolutionPane() = 0;
    virtual bool CopyTextToClipboard(const WCHAR* text) = 0;
    virtual bool ShowFileInExplorer(const WCHAR* path) = 0;
    // Generates the component program of the document.
    virtual bool MakeComponentProgram(CComQDocument& document) = 0;

protected:
    ~IDocumentCommandHost() = default;
};

// The state word of a query.
inline constexpr std::uint64_t kCommandDisabled = 1;
inline constexpr std::uint64_t kCommandChecked = 2;
inline constexpr std::uint64_t kCommandUnchecked = 4;

// Runs the command (state null) or fills its state (set to 0 first); false for an id of the plug-ins'
// range 0x4000-0x7FFF or one the table does not hold.
bool DocumentCommandTable(ICommandDocument& document, IDocumentCommandHost& host, int id,
                          std::uint64_t* state);

// The save-as filter: the document's own type, the other types it saves as, then all files.
const WCHAR* MakeSaveAsFilter(CComQDocument& document, CWString& out);

// The status-bar prompt of a command ("prompt\ntool tip"); null for a command without one.
const WCHAR* GetDocumentCommandPrompt(int id);
