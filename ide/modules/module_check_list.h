// CModuleCheckList: the module list of the selection dialog: CImageListBox rows with a check box
// drawn in the image column, items a few pixels higher than the font. A click on the box or Space
// toggles the row's tick, which the owner keeps.
#pragma once

#include <functional>
#include <memory>

#include "ui/image_list_box.h"

class wxImageList;

class CModuleCheckList : public CImageListBox {
public:
    // ticked answers a row's state; toggle changes it.
    CModuleCheckList(wxWindow* parent, wxWindowID id, std::function<bool(std::int64_t)> ticked,
                     std::function<void(std::int64_t)> toggle);
    ~CModuleCheckList() override;

protected:
    void DrawItemImage(std::int64_t index, IDrawSurface& surface, const UiRect& row, const UiRect& image,
                       std::int64_t imageIndex, bool grey, bool selected) override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void Toggle(std::int64_t row);

    std::function<bool(std::int64_t)> m_ticked;
    std::function<void(std::int64_t)> m_toggle;
    std::unique_ptr<wxImageList> m_box;
};
