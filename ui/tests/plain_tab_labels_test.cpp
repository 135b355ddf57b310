// The main window's tab arts label the active tab in the plain labels' font, whatever font the notebook
// hands them for it: a bold label would make every start load the bold faces of the interface's fonts.
#include "ui/plain_tab_labels.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>

#include <memory>

#include "ui/frame_looks.h"
#include "ui/tests/gui_test.h"

namespace {

// Reads the fonts an art draws and measures its tabs with.
template <class Art>
class CFontProbe : public Art {
public:
    bool ActiveIsPlain() const {
        return this->m_selectedFont == this->m_normalFont && this->m_measuringFont == this->m_normalFont;
    }
    const wxFont& Plain() const { return this->m_normalFont; }
};

// What a notebook does when its font is set: the plain font first, then a bold one for the active tab.
void SetFontsAsANotebook(wxAuiTabArt& art, const wxFont& plain) {
    art.SetNormalFont(plain);
    art.SetSelectedFont(plain.Bold());
    art.SetMeasuringFont(plain.Bold());
}

bool IsPlainLabelArt(wxAuiTabArt* art) {
    return dynamic_cast<CPlainTabLabels<wxAuiGenericTabArt>*>(art) ||
           dynamic_cast<CPlainTabLabels<wxAuiSimpleTabArt>*>(art);
}

}  // namespace

class PlainTabLabels : public GuiTest {};

TEST_F(PlainTabLabels, TheActiveLabelFollowsThePlainFont) {
    const wxFont first(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    const wxFont second(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    // The toolkit's own art keeps the bold font it is handed: the probe can tell the difference.
    CFontProbe<wxAuiGenericTabArt> toolkit;
    SetFontsAsANotebook(toolkit, first);
    EXPECT_FALSE(toolkit.ActiveIsPlain());

    CFontProbe<CPlainTabLabels<wxAuiGenericTabArt>> generic;
    CFontProbe<CPlainTabLabels<wxAuiSimpleTabArt>> simple;
    const auto check = [&](const wxFont& plain) {
        EXPECT_TRUE(generic.ActiveIsPlain());
        EXPECT_TRUE(simple.ActiveIsPlain());
        EXPECT_EQ(generic.Plain(), plain);
        EXPECT_EQ(simple.Plain(), plain);
    };
    for (auto* art : {static_cast<wxAuiTabArt*>(&generic), static_cast<wxAuiTabArt*>(&simple)})
        SetFontsAsANotebook(*art, first);
    check(first);
    // A bold font handed for the active tab alone changes nothing either.
    for (auto* art : {static_cast<wxAuiTabArt*>(&generic), static_cast<wxAuiTabArt*>(&simple)})
        art->SetSelectedFont(first.Bold());
    check(first);
    // A later plain font alone is the active label's too.
    for (auto* art : {static_cast<wxAuiTabArt*>(&generic), static_cast<wxAuiTabArt*>(&simple)})
        art->SetNormalFont(second);
    check(second);
}

TEST_F(PlainTabLabels, EveryLookAndStyleMakesPlainLabels) {
    const struct {
        int look;
        int style;
        bool autoColour;
    } cases[] = {
        {kLookDark, 0, false}, {kLookDark, 1, false}, {kLookDark, 2, false}, {kLookDark, 5, true},
        {kLookToolkit, 0, false}, {kLookToolkit, 1, false}, {3, 0, true}, {3, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << " style " << c.style);
        const std::unique_ptr<wxAuiTabArt> art(MakeTabArt(c.look, c.style, c.autoColour));
        EXPECT_TRUE(IsPlainLabelArt(art.get()));
        // Each tab row of a notebook draws with a copy of the art.
        const std::unique_ptr<wxAuiTabArt> copy(art->Clone());
        EXPECT_TRUE(IsPlainLabelArt(copy.get()));
    }
}
