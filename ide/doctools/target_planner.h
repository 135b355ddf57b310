// The target names of one run of a tool: a name that equals (without case) one planned before becomes
// the name up to its last '.', the run's counter and the extension; the counter grows by one with every
// try, for all files of the run. So nothing a run writes replaces what the same run wrote.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "base/wstring.h"

class CTargetPlanner {
public:
    // Makes target unique within the run and records it.
    void Plan(CWString& target);

private:
    std::unordered_set<std::u16string> m_planned;
    std::int64_t m_counter = 1;
};
