// A count that moves whenever the top-level group of any program document changes (an element added,
// removed or moved there, or renamed). A cache of top-level elements that saw the same count needs no
// closer check of the groups it was made from.
#pragma once

#include <cstdint>

std::uint64_t CountTopGroupChanges();
// The same for the member groups of top-level classes (a member added, removed, moved or renamed);
// edits inside method bodies leave it alone.
std::uint64_t CountClassMemberChanges();
// The same for attribute records of any element: a record added or removed, or its name or value set.
// Lists of elements picked by their attributes that saw the same count (and the same group stamps) are
// still right; typing in statements leaves it alone. CPrgAttribute::SetName does not move it: code that
// renames a record in place calls NoteAttributeChange() after.
std::uint64_t CountAttributeChanges();
void NoteAttributeChange();
