// Tree edits shared by the rewrites of compiled method bodies: a later part of a "." chain taking the
// parts before it as its first operand, a chain left with one part collapsing into it, and 本对象 given
// as first operand.
#pragma once

#include <cstdint>

class CPrgElement;

// The "." node whose later part (index above 0) the node is; null for any other node.
CPrgElement* GetChainBefore(const CPrgElement* node);
// The parts before the node in its "." chain move into the node's operands at position 0: one part
// directly, two or more gathered into a new "." node typed like the last of them. Returns the operand.
CPrgElement* MoveLeadingPartsIntoOperand(CPrgElement* node);
// A "." chain holding the node alone is replaced by the node, which takes the chain's source position,
// bound parameter, block and place.
void CollapseLoneChain(CPrgElement* node);
// A leaf 本对象 typed with the class enclosing the node, inserted as the node's first operand.
CPrgElement* InsertThisArgument(CPrgElement* node);
