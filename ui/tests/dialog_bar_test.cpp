// Dialog bars bound to a dialog class: the dialog fills its pane and follows its size; a pane whose
// dialog cannot be made is not made.
#include "ui/dialog_bar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "ui/tests/gui_test.h"

namespace {

class CGoodPane : public wxPanel {
public:
    bool Create(wxWindow* parent, int tag) {
        m_tag = tag;
        return wxPanel::Create(parent);
    }
    int m_tag = 0;
};

class CBrokenPane : public wxPanel {
public:
    bool Create(wxWindow*) { return false; }
};

}  // namespace

class DialogBarImpl : public GuiTest {};

TEST_F(DialogBarImpl, PaneMadeWithItsDialogOrNotAtAll) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    EXPECT_EQ(CMDialogBarImpl<CBrokenPane>::Create(frame, wxID_ANY), nullptr);
    PumpEvents();
    EXPECT_TRUE(frame->GetChildren().empty());

    auto* bar = CMDialogBarImpl<CGoodPane>::Create(frame, wxID_ANY, 7);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetDialog(), nullptr);
    EXPECT_EQ(bar->GetDialog()->m_tag, 7);
    EXPECT_EQ(bar->GetHostedWindow(), bar->GetDialog());
    EXPECT_EQ(bar->GetDialog()->GetParent(), bar);
    bar->SetSize(230, 170);
    PumpEvents();
    EXPECT_EQ(bar->GetDialog()->GetSize(), bar->GetClientSize());
    frame->Destroy();
    PumpEvents();
}
