// CFrameFileDrop: files dropped on the main window open one by one as the command line opens them
// (a solution or project, a package, any other file as a document).
#pragma once

#include <wx/dnd.h>

#include <functional>

#include "base/wstring.h"

class CFrameFileDrop : public wxFileDropTarget {
public:
    using Opener = std::function<bool(const WCHAR* path)>;
    explicit CFrameFileDrop(Opener opener) : m_opener(std::move(opener)) {}

    // True when one of the files opened.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    Opener m_opener;
};
