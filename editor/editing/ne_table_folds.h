// The fold flags of declaration runs follow the kinds and order of a group's elements; after an edit
// only the groups its undo records placed or moved elements in need them normalised.
#pragma once

class CNEPrgDocData;

// Normalises the run fold flags of every group the last applied undo group inserted into, removed from
// or moved between (and of the subtrees it inserted).
void NormaliseTableFoldsOfLastGroup(CNEPrgDocData& data);
