// Taller rows for a toolkit list box: the text and check cells of every row get extra padding, so that
// each row is the given number of pixels taller than the toolkit's default.
#pragma once

class wxListBox;

// Call before the list is filled. False when the toolkit's list has no cells to pad (the list stays as
// it was).
bool AddListRowHeight(wxListBox* list, int pixels);
