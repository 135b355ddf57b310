// The IDE's own menus and tool bars as one table: the frame menu (130), the document-tab popup (323),
// the bars-and-panes popup (328), the output popup (407), the solution pane's popup (174) and the
// standard, debug and project tool bars (128, 384, 386). Each popup of the frame menu holds one "#"
// where plug-in commands go.
#pragma once

#include <vector>

#include "base/wstring.h"
#include "ide/shell/menu_model.h"

inline constexpr int kMenuFrame = 130;
inline constexpr int kMenuDocumentTab = 323;
inline constexpr int kMenuBars = 328;
inline constexpr int kMenuOutput = 407;
inline constexpr int kMenuSolution = 174;
inline constexpr int kToolbarStandard = 128;
inline constexpr int kToolbarDebug = 384;
inline constexpr int kToolbarProject = 386;

// Command ids the frame itself answers.
inline constexpr int kCmdWindowsDialog = 131;
inline constexpr int kCmdOutputPane = 132;
inline constexpr int kCmdSolutionPane = 133;
inline constexpr int kCmdFindPane = 149;
inline constexpr int kCmdWelcomePage = 33002;
// The application's find and replace commands: they show the find bar.
inline constexpr int kCmdFind = 57636;
inline constexpr int kCmdReplace = 57641;
// A document view's find previous (Shift+F3) and next (F3): the document's last search again.
inline constexpr int kCmdFindPrevious = 32816;
inline constexpr int kCmdFindNext = 32817;
inline constexpr int kCmdManualPane = 150;
inline constexpr int kCmdCloseAll = 32805;
inline constexpr int kCmdCloseOthers = 32806;
inline constexpr int kCmdCloseLeft = 32807;
inline constexpr int kCmdCloseRight = 32808;
inline constexpr int kCmdStandardBar = 59392;
inline constexpr int kCmdDebugBar = 32980;
inline constexpr int kCmdProjectBar = 32981;
inline constexpr int kCmdStatusBar = 59393;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdCopyAll = 33023;
inline constexpr int kCmdClear = 57632;
inline constexpr int kCmdGotoLine = 33025;

// A menu of the table; empty for an unknown id.
std::vector<CMenuItem> LoadIdeMenu(int id);

// One button of an IDE tool bar: the command, its image in the bar's bitmap, the tooltip.
struct CIdeToolbarButton {
    int id;  // 0: a separator
    int image;
    const WCHAR* tip;
};
// A tool bar of the table; empty for an unknown id.
std::vector<CIdeToolbarButton> LoadIdeToolbar(int id);
