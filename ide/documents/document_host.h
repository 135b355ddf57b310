// IDocumentHost: what the open documents need of the main window and the application: the pages that
// show them, the status tip, the shared off-screen surface, the command menu a viewer asks for, the
// plug-ins' commands. The application implements it over its main window; tests
// fake it.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CMBaseDoc;
class CQuarrDevDoc;
class IComFunctionProcessor;
class wxMemoryDC;
struct CComCommandRecord;
struct CDocCommandEntry;

class IDocumentHost {
public:
    // Makes the page of the document with its views, shown and active; false when it could not.
    virtual bool CreateDocumentFrame(CMBaseDoc& document) = 0;
    // Brings the page forward and gives its first view the focus.
    virtual void ActivateDocumentFrame(CMBaseDoc& document) = 0;
    // Removes the page (the document itself stays with its owner).
    virtual void DestroyDocumentFrame(CMBaseDoc& document) = 0;
    // The document of the active page; null for none.
    virtual CMBaseDoc* GetActiveDocument() = 0;
    // Asks the main window to refresh its bars and title once the current work is done.
    virtual void PostFrameUpdate() = 0;

    // The status tip of a viewer owner in the output pane; an empty text clears it when it is that
    // owner's.
    virtual void ShowStatusTip(const void* owner, const WCHAR* text) = 0;
    virtual wxMemoryDC* GetScratchDC(int width, int height) = 0;
    virtual void ShowDocumentCommandMenu(CQuarrDevDoc& document, int x, int y, const CDocCommandEntry* entries) = 0;
    // A plug-in command's record and the function processor of its library; null when no loaded
    // plug-in defines the id.
    virtual const CComCommandRecord* FindPluginCommand(int id, IComFunctionProcessor** processor) = 0;

protected:
    ~IDocumentHost() = default;
};
