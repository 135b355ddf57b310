// CPluginUIWnd: a pane of the main window's left tabs that hosts one window a plug-in library made,
// with the library, the descriptor's flags and the pane's icon.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>

#include "ui/dialog_bar.h"

class IComLibInfo;

class CPluginUIWnd : public CMDialogBar {
public:
    CPluginUIWnd(wxWindow* parent, wxWindowID id, IComLibInfo* library, std::int64_t flags,
                 const wxBitmap& icon)
        : CMDialogBar(parent, id), m_library(library), m_flags(flags), m_icon(icon) {}

    IComLibInfo* GetLibrary() const { return m_library; }
    std::int64_t GetFlags() const { return m_flags; }
    const wxBitmap& GetIcon() const { return m_icon; }

private:
    IComLibInfo* m_library;
    std::int64_t m_flags;
    wxBitmap m_icon;
};
