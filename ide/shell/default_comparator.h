// CDefaultInputMethodComparator: the name comparator the IDE lends when no input method gives one: the
// typed text found anywhere in a name, letter for letter. One object lives with the application and
// is never freed by a release.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "plugin_api/input_method_comparator.h"

class CDefaultInputMethodComparator : public CInputMethodComparator {
public:
    // True with *score 0 when nothing is typed; false for an empty name; otherwise whether the typed
    // text occurs in name (case counts), with *score the index of its first occurrence in the low 16
    // bits and the typed length shifted left by 16.
    bool MatchChar(const WCHAR* name, int* score) override;
    bool SetInputText(const WCHAR* input) override;
    // Drops a reference but never the last: the object belongs to the application.
    bool Release(std::intptr_t argument = 0) override;

private:
    CWString m_input;
};
