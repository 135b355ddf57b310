// The waiting run of a search over documents: the steps run under the busy cursor for 2000 ms, then
// inside the wait box with its Stop button, so long searches stay responsive and can be stopped.
#pragma once

#include <functional>

// step is called until it returns false; it sets the progress (0 to 1). False when the user stopped
// the run before the step finished it.
bool RunSearchSteps(std::function<bool(double& progress)> step);
