// ILibraryManualService: what the plug-in owner asks of the library manual's pane for the plug-ins
// (slots 20 and 40): whether a file lies in a basic module, and a search on the find page; and the
// manual's hook for package installations. One per program, set while the main window hosts the manual.
#pragma once

#include "port/win_types.h"

class ILibraryManualHook;

class ILibraryManualService {
public:
    // Whether the first module whose file list holds path is a basic module.
    virtual bool IsFileInBasicModule(const WCHAR* path) = 0;
    // Lists the matches of text in the first library whose project type fits the identifier.
    virtual bool SearchLibrary(const WCHAR* text, const WCHAR* projectTypeId) = 0;

protected:
    ~ILibraryManualService() = default;
};

// Null (no manual) until the main window sets it and after it goes; with it the hook that shows a module
// a package installed.
void SetLibraryManualService(ILibraryManualService* service, ILibraryManualHook* installHook);
ILibraryManualHook* GetLibraryManualHook();
