// A count that moves whenever the top-level group of any program document changes (an element added,
// removed or moved there, or renamed). A cache of top-level elements that saw the same count needs no
// closer check of the groups it was made from.
#pragma once

#include <cstdint>

std::uint64_t CountTopGroupChanges();
// The same for the member groups of top-level classes (a member added, removed, moved or renamed);
// edits inside method bodies leave it alone.
std::uint64_t CountClassMemberChanges();
