// The go tool's targets and host, asked beside the front end.
#include "platforms/server/go_target_query.h"

#include "platforms/server/go_sdk_info.h"

// Runs both go tool queries one after the other on a member thread. The answers need no lock
// because Start, Wait and Reset join that thread before they touch the flags or results.
void GoTargetQuery::Start(const GoSdkInfo& sdk, std::u16string environmentBlock) {
    Reset();
    m_started = true;
    m_thread = std::thread([this, &sdk, block = std::move(environmentBlock)] {
        // A failed target list skips the host query, so one flag covers both.
        m_answered = sdk.ListDistTargets(m_targets) &&
                     QueryHostOutputType(sdk, block.c_str(), m_host);
    });
}

bool GoTargetQuery::Wait() {
    if (m_thread.joinable()) m_thread.join();
    return m_started && m_answered;
}

void GoTargetQuery::Reset() {
    if (m_thread.joinable()) m_thread.join();
    m_started = m_answered = false;
    m_targets.RemoveAll();
    m_host = GoOutputType{};
}
