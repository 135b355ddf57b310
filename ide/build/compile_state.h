// CCompileQueue: what the platform compilers' worker threads hand the IDE while a build runs (compile
// messages, the final result with its state record) and the running request that FindModulesOfFile
// reads. One compile lock guards all of it; the user-interface thread swaps things in and out under the
// lock and works outside it, and a thread without events of its own (the console run) can wait for
// what is queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "base/common_base.h"
#include "base/wstring.h"
#include "plugin_api/owner_interfaces.h"

class CIdeCompileInfoObject;

// One queued compile message.
class CCompilingMessage : public CCommonRefBase {
public:
    CWString document;
    int kind = 0;
    CWString text;
    std::int64_t line = 0;
    std::int64_t reserved = 0;
    std::int64_t element = 0;
};

// What one drain takes out of the queue.
struct CTakenCompileOutput {
    CTakenCompileOutput() = default;
    CTakenCompileOutput(const CTakenCompileOutput&) = delete;
    CTakenCompileOutput& operator=(const CTakenCompileOutput&) = delete;
    ~CTakenCompileOutput();

    std::vector<CCompilingMessage*> messages;  // one reference each
    int result = kCompileRunning;
    CCompileStateInfo stateInfo;
};

class CCompileQueue {
public:
    CCompileQueue() = default;
    CCompileQueue(const CCompileQueue&) = delete;
    CCompileQueue& operator=(const CCompileQueue&) = delete;
    ~CCompileQueue();

    // Worker threads.
    void QueueMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                      std::int64_t reserved, std::int64_t element);
    void FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback);
    void SetCompileState(int result, const CCompileStateInfo* info);

    // User-interface thread. Takes the queued messages, the result (leaving 0) and the state record
    // (leaving it reset).
    void TakeAll(CTakenCompileOutput& out);
    // Makes request the running one (the queue takes over the caller's reference, null for none) and
    // releases the previous one outside the lock.
    void SwapRequest(CIdeCompileInfoObject* request);
    // The running request; only the user-interface thread changes it.
    CIdeCompileInfoObject* GetRequest() const { return m_request; }
    // Drops every queued message, the result and the state record.
    void Clear();
    // Waits until a message or the result is queued that TakeAll has not taken yet, at most the time
    // given; true when there is one.
    bool WaitForOutput(std::chrono::milliseconds timeout);

private:
    bool HasOutput() const { return !m_messages.empty() || m_result != kCompileRunning; }

    mutable std::mutex m_lock;
    std::condition_variable m_queued;
    std::vector<CCompilingMessage*> m_messages;
    int m_result = kCompileRunning;
    CCompileStateInfo m_stateInfo;
    CIdeCompileInfoObject* m_request = nullptr;
};
