// Search steps inside the process waiter.
#include "ide/documents/search_steps.h"

#include "ide/shell/ide_messages.h"
#include "ui/process_waiter.h"

namespace {

// Fits a step function to the waiter's plain callback. RunSearchSteps passes the step's address as
// user data, RunStep calls it, and only kStepsDone coming back from the waiter counts as a
// finished search.
constexpr std::int64_t kSearchGraceMs = 2000;
constexpr int kStepsDone = 1;

int RunStep(double* progress, std::int64_t*, std::int64_t*, void* userData) {
    const auto& step = *static_cast<const std::function<bool(double&)>*>(userData);
    return step(*progress) ? kStepGoOn : kStepsDone;
}

}  // namespace

bool RunSearchSteps(std::function<bool(double& progress)> step) {
    CProcessWaiter waiter;
    return waiter.Run(GetIdeMessageText(kMsgSearchingFiles), &RunStep, &step, kSearchGraceMs) == kStepsDone;
}
