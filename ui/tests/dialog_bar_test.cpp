// Dialog bars bound to a dialog class: the dialog fills its pane and follows its size; a pane whose
// dialog cannot be made is not made. A pane whose window is made when first needed makes it once: when
// it is first shown or asked for, at once when it is shown already, never when its maker gave nothing.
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

TEST_F(DialogBarImpl, WindowMadeWhenFirstNeeded) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    enum Need { kShown, kAsked, kShownAlready };
    for (Need need : {kShown, kAsked, kShownAlready}) {
        auto* bar = new CMDialogBar(frame, wxID_ANY);
        bar->SetSize(230, 170);
        if (need != kShownAlready) bar->Hide();
        int made = 0;
        bar->SetHostedWindowMaker([&made](CMDialogBar& pane) {
            ++made;
            return new wxPanel(&pane);
        });
        PumpEvents();
        EXPECT_EQ(made, need == kShownAlready ? 1 : 0) << need;
        EXPECT_TRUE(bar->HasOrMakesHostedWindow()) << need;
        if (need == kShown) bar->Show();
        wxWindow* hosted = need == kAsked ? bar->ProvideHostedWindow() : bar->GetHostedWindow();
        ASSERT_NE(hosted, nullptr) << need;
        EXPECT_EQ(hosted->GetParent(), bar) << need;
        EXPECT_EQ(hosted->GetSize(), bar->GetClientSize()) << need;
        bar->Hide();
        bar->Show();
        EXPECT_EQ(bar->ProvideHostedWindow(), hosted) << need;
        EXPECT_EQ(made, 1) << need;
        bar->Destroy();
    }
    // A maker that gives nothing leaves the pane empty, and it is not asked again.
    auto* bar = new CMDialogBar(frame, wxID_ANY);
    bar->Hide();
    int asked = 0;
    bar->SetHostedWindowMaker([&asked](CMDialogBar&) -> wxWindow* {
        ++asked;
        return nullptr;
    });
    bar->Show();
    EXPECT_EQ(bar->ProvideHostedWindow(), nullptr);
    EXPECT_FALSE(bar->HasOrMakesHostedWindow());
    EXPECT_EQ(asked, 1);
    frame->Destroy();
    PumpEvents();
}
