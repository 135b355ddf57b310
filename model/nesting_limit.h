// The one nesting limit of program documents: every reader takes trees back up to it, and the writers
// and the statement parser refuse to make a deeper one, so every saved document can be reopened.
#pragma once

#include "base/base_stream.h"

class CPrgElement;
class CPrgElementGroup;

// Levels of element lists, the document's top-level group being level 1; a statement's operands count
// as a level like a block does.
inline constexpr int kMaxNestingDepth = 1024;

// The level of the list that holds the element (1 at the top level, 0 for null).
int GetNestingLevel(const CPrgElement* element);

// The levels of non-empty lists from the group down (0 for an empty group), counted no further than
// kMaxNestingDepth + 1, so the walk stays bounded on a tree that is already too deep.
int MeasureNestingDepth(const CPrgElementGroup* group);

// True when the group, placed at the given level, reaches below kMaxNestingDepth.
bool ExceedsNestingLimit(const CPrgElementGroup* group, int level = 1);

// For a writer: false, with stream error -6 and a message saying why, when the tree is deeper than the
// readers take back; true otherwise.
bool CheckNestingForSave(const CPrgElementGroup& top, CBaseStream& stream);
