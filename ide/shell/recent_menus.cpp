// The recent-file and recent-solution menus: their entries replace the items that hold their place.
#include <wx/menu.h>

#include <algorithm>

#include "ide/shell/app_commands.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/menu_model.h"
#include "ui/wx_convert.h"

namespace {

constexpr std::size_t kMenuPathWidth = 30;

// Replaces the menu's items of the range by one entry per path; without paths one item keeps the
// place (disabled by its update).
void FillRecentEntries(wxMenu& menu, int first, int last, const std::vector<std::u16string>& paths,
                       const wxString& placeholder) {
    int place = -1;
    for (std::size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        const int id = FromMenuId(item->GetId());
        if (id < first || id > last) continue;
        place = static_cast<int>(i);
        menu.Destroy(item);
    }
    if (place < 0) return;
    if (paths.empty()) {
        menu.Insert(place, ToMenuId(first), placeholder);
        return;
    }
    const std::size_t count = std::min(paths.size(), static_cast<std::size_t>(last - first + 1));
    for (std::size_t i = 0; i < count; ++i) {
        const wxString text = wxString::Format("&%d %s", static_cast<int>(i + 1) % 10,
                                               ToWxString(ShortenPathForMenu(paths[i].c_str(), kMenuPathWidth).c_str()));
        menu.Insert(place + i, ToMenuId(first + static_cast<int>(i)), text);
    }
}

}  // namespace

void CMainFrame::UpdateRecentMenu(wxMenu& menu) {
    FillRecentEntries(menu, kCmdRecentFileFirst, kCmdRecentFileLast, m_host.GetRecentPaths(false),
                      wxString::FromUTF8("最近的文件"));
    FillRecentEntries(menu, kCmdRecentSolutionFirst, kCmdRecentSolutionLast, m_host.GetRecentPaths(true),
                      wxString::FromUTF8("最近的解决方案"));
}
