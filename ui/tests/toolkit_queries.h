// What GUI tests ask the toolkit beyond the window layer (defined with the tests' start-up, in
// gui_test.cpp): a list's row height, and whether the display's clipboard is the tests' own.
#pragma once

class wxListBox;

// The height of a shown list's first row in pixels; 0 when the toolkit does not tell.
int ListRowHeight(wxListBox* list);
// True when the display's clipboard may be another program's: a clipboard manager runs, another program
// owns the clipboard, or the display is not an X display the tests can ask. Tests that write the
// clipboard skip then, so that they never take the user's clip; on a private display (Xvfb) they run.
// Asked once, before this process writes the clipboard.
bool ClipboardIsShared();
