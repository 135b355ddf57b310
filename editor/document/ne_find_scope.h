// The scopes of find and replace in a program document: which texts of which elements each of the 35
// scopes admits. The found-text highlight asks the same test.
#pragma once

#include "port/win_types.h"

class CPrgElement;

inline constexpr int kNEFindScopeCount = 35;

// The scopes' captions joined by "|", in index order.
const WCHAR* GetFindScopeNames();
// Whether the scope admits a text of the kind (the column kinds 0 to 8: name, data type, initial value,
// base class, attribute name, attribute value, remark, return-value remark, line text) of the element.
// Any index outside the scopes, -1 included, admits everything.
bool IsInFindScope(int scope, const CPrgElement& element, int textKind);
