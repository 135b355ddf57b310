// Tab art whose active tab is labelled in the same font as the others. The toolkit's arts set it bold,
// and a bold label is the only text of the main window that needs the bold faces of its fonts: with
// Chinese labels those are files of tens of megabytes, of which every start would map some megabytes.
#pragma once

#include <wx/aui/tabart.h>
#include <wx/font.h>

template <class Base>
class CPlainTabLabels : public Base {
public:
    CPlainTabLabels() { FollowNormalFont(); }
    wxAuiTabArt* Clone() override { return new CPlainTabLabels(*this); }
    void SetNormalFont(const wxFont& font) override {
        Base::SetNormalFont(font);
        FollowNormalFont();
    }
    // The active label and the measure of the tab row are always the plain labels' font.
    void SetSelectedFont(const wxFont&) override { FollowNormalFont(); }
    void SetMeasuringFont(const wxFont&) override { FollowNormalFont(); }

private:
    void FollowNormalFont() {
        Base::SetSelectedFont(this->m_normalFont);
        Base::SetMeasuringFont(this->m_normalFont);
    }
};
