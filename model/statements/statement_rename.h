// Renaming names inside a parsed statement without parsing its line again. A name token replaced by
// another name token leaves the kind of every token of the line as it was, so the parse of the changed
// line gives the same tree with those names changed: the rename makes that tree straight away.
#pragma once

#include <functional>
#include <vector>

#include "port/win_types.h"

class CPrgElement;

// A name a statement line reads as one name token wherever it stands: a name of the name rules, no word
// of the language, and left as it is by the normalisation of typed operators.
bool IsPlainStatementName(const WCHAR* text);

// Appends to out the statement and its operands, at every level, that are a name or a call whose name
// the predicate accepts. False, with out partly filled, when the tree is not what a parse of its line
// leaves: a raw or flagged statement, a statement with modifiers, attribute records or a value text, an
// unfolded one, or an operand with a remark, marks, a block or edit flags of its own.
bool CollectStatementNames(CPrgElement& statement, const std::function<bool(const WCHAR*)>& accepts,
                           std::vector<CPrgElement*>& out);

// Gives the collected elements the name; the operands lose their compiler data, as a parse's new operands
// have none.
void RenameStatementNames(CPrgElement& statement, const std::vector<CPrgElement*>& named, const WCHAR* name);
