// A style sheet for the menus of the toolkit the program draws its windows with (GTK): the one place
// that talks to the toolkit's styling directly. Only the user-interface thread calls these.
#pragma once

#include <string>

// Replaces the program's menu style sheet with css for every window of the display; false when the
// toolkit is not loaded or refuses the sheet (nothing applied then).
bool SetToolkitMenuStyle(const std::string& css);
// Removes the sheet; nothing happens without one.
void RemoveToolkitMenuStyle();
// The sheet in force, empty when none.
const std::string& GetToolkitMenuStyle();
