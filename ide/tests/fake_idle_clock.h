// A millisecond clock that moves only when a test or benchmark moves it.
#pragma once

#include "ide/shell/idle_pass.h"

class CFakeIdleClock : public IIdleClock {
public:
    std::uint64_t GetTickCount64() override { return now; }
    std::uint64_t now = 0;
};
