// IElementHelp: who shows the help of an element when a plug-in asks the owner (slot 34): the
// application's help pages once its main window exists. One per program.
#pragma once

#include <cstdint>

class IComViewerOwner;

class IElementHelp {
public:
    virtual bool ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                                   std::int64_t elementId, bool testOnly) = 0;

protected:
    ~IElementHelp() = default;
};

// The program's help pages; null (no help) until the main window sets them and after it goes.
void SetElementHelp(IElementHelp* help);
