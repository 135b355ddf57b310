// CModuleListPanes: what the module selection and module uninstall windows share: their module list's
// column beside a divider and the description of the selected module. Dragging the divider moves the
// column's width within its bounds; the width and the dialog's size are kept for the program's run.
#pragma once

#include <functional>

#include "ui/track_bar.h"

class CHTMLViewWnd;
class CQComInfo;
class wxSizer;
class wxTopLevelWindow;

class CModuleListPanes : private ITrackBarNotify {
public:
    // sizeColumn gives the column's controls the width; the divider reports dividerId as its value.
    CModuleListPanes(wxTopLevelWindow& dialog, int defaultListWidth, int dividerId, std::function<void(int)> sizeColumn);
    ~CModuleListPanes();
    CModuleListPanes(const CModuleListPanes&) = delete;
    CModuleListPanes& operator=(const CModuleListPanes&) = delete;

    // The row of the column, the divider and the description.
    wxSizer* Arrange(wxSizer* column);
    // The column at its width within the bounds, and the dialog laid out again.
    void Relayout();
    // The module's description; an empty view for none.
    void ShowModule(const CQComInfo* record);

private:
    void OnTrackBarMoved(bool vertical, int oldPosition, int newPosition, std::int64_t userValue) override;

    wxTopLevelWindow& m_dialog;
    std::function<void(int)> m_sizeColumn;
    CTrackBar* m_divider;
    CHTMLViewWnd* m_view;
    int m_listWidth;
};
