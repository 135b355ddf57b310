// The bookmark commands: toggle (33009) and add or edit (33014) in the active document at its caret
// element, previous (33010) and next (33011) across the solution from the caret or, without a
// document, from the solution's ends; the bookmark viewer (33012) while a solution is open.
#pragma once

class CAppDocuments;
struct CCommandState;
class wxWindow;

inline constexpr int kCmdToggleBookmark = 33009;
inline constexpr int kCmdPreviousBookmark = 33010;
inline constexpr int kCmdNextBookmark = 33011;
inline constexpr int kCmdViewBookmarks = 33012;
inline constexpr int kCmdEditBookmark = 33014;

// state null runs the command; false when the id is not one of these (or, for 33009 and 33014, when no
// plug-in document is active).
bool RunBookmarkCommand(CAppDocuments& documents, int id, CCommandState* state, wxWindow* dialogParent);
