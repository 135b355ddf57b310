// A deliberate data race in our own code: a worker thread and the main thread both write a plain int.
// The thread build's tests run it to show that the suppressions they use still let such a race through.
#include <cstdio>

#include "system/m_thread.h"

namespace {

// The worker's half of the race; kept out of line so that the report names it.
[[gnu::noinline]] void RacingBody(void* data, const std::atomic<std::intptr_t>*, CMEvent*) {
    ++*static_cast<int*>(data);
}

}  // namespace

int main() {
    int counter = 0;
    CMThread worker;
    if (!worker.Start(&RacingBody, &counter)) return 2;
    ++counter;  // the main thread's half: nothing orders it against the worker's write
    worker.Stop();
    std::printf("counter %d\n", counter);
    return 0;
}
