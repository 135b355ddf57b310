// Taller list rows: a padded check list's rows are exactly the asked pixels taller than a plain one's,
// whatever the toolkit's own row height; an odd count loses its last pixel.
#include "ui/list_row_height.h"

#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"

class ListRows : public GuiTest {};

TEST_F(ListRows, PaddedRowsAreTallerByThePixelsAsked) {
    if (IsSkipped()) return;
    const struct {
        int pixels, taller;
    } cases[] = {{6, 6}, {10, 10}, {7, 6}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(400, 300));
        auto* plain = new wxCheckListBox(frame, wxID_ANY);
        auto* padded = new wxCheckListBox(frame, wxID_ANY);
        EXPECT_TRUE(AddListRowHeight(padded, c.pixels));
        const wxString items[] = {"a", "b", "c"};
        for (wxCheckListBox* list : {plain, padded}) list->Append(3, items);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(plain, 1, wxEXPAND);
        sizer->Add(padded, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        PumpEvents();
        const int plainHeight = ListRowHeight(plain);
        EXPECT_GT(plainHeight, 0);
        EXPECT_EQ(ListRowHeight(padded), plainHeight + c.taller);
        frame->Destroy();
        PumpEvents();
    }
}
