// GoTargetQuery: what the go tool says about the build's targets ("go tool dist list") and the host
// ("go env GOHOSTOS GOHOSTARCH"), asked on a thread of its own while the front end runs, so that the
// go builds of the output types need not wait for those two runs of the go tool.
#pragma once

#include <string>
#include <thread>

#include "base/text_array.h"
#include "platforms/server/go_output_type.h"

class GoSdkInfo;

class GoTargetQuery {
public:
    GoTargetQuery() = default;
    GoTargetQuery(const GoTargetQuery&) = delete;
    GoTargetQuery& operator=(const GoTargetQuery&) = delete;
    ~GoTargetQuery() { Reset(); }

    // Asks both questions, the host's with the child environment block (EnvTable's form), after
    // forgetting any earlier query. The SDK must stay as it is until Wait or Reset.
    void Start(const GoSdkInfo& sdk, std::u16string environmentBlock);
    bool IsStarted() const { return m_started; }
    // Waits for the answers of the query started; false when either question failed.
    bool Wait();
    // Valid after Wait returned true.
    const CMTextArray& Targets() const { return m_targets; }
    const GoOutputType& Host() const { return m_host; }
    // Waits for a query still running and forgets its answers.
    void Reset();

private:
    std::thread m_thread;
    bool m_started = false;
    bool m_answered = false;
    CMTextArray m_targets;
    GoOutputType m_host;
};
