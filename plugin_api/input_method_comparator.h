// CInputMethodComparator: the name comparator an input-method library hands out for the host's search
// boxes and lists: the typed text once per change, then one test per candidate name.
#pragma once

#include "base/common_base.h"
#include "port/win_types.h"

class CInputMethodComparator : public CCommonRefBase {
public:
    // Whether the typed text matches the start of name; on a match *score receives the number of name
    // characters covered, shifted left by 16 (0 when nothing is typed or nothing matches).
    virtual bool MatchChar(const WCHAR* name, int* score) = 0;
    // Takes the typed text (null or empty: every name matches); always true.
    virtual bool SetInputText(const WCHAR* input) = 0;
};
