// The compile queue between the compilers' worker threads and the IDE.
#include "ide/build/compile_state.h"

#include "ide/build/compile_info_object.h"

namespace {

// Gives back the one reference the list holds per message and empties it. The queue calls it after
// leaving the lock, so no message is destroyed while a worker waits for that lock.
void ReleaseAll(std::vector<CCompilingMessage*>& messages) {
    for (CCompilingMessage* message : messages) message->Release();
    messages.clear();
}

}  // namespace

CTakenCompileOutput::~CTakenCompileOutput() { ReleaseAll(messages); }

// Both calls lock m_lock, so no worker may still be using the queue when it is destroyed.
CCompileQueue::~CCompileQueue() {
    Clear();
    SwapRequest(nullptr);
}

void CCompileQueue::QueueMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                                 std::int64_t reserved, std::int64_t element) {
    // The message is built before the lock is taken, and null texts become empty ones. Its
    // creation reference belongs to the queue until a drain or Clear takes the list.
    auto* message = new CCompilingMessage;
    message->document.Assign(document ? document : kEmptyText);
    message->kind = kind;
    message->text.Assign(text ? text : kEmptyText);
    message->line = line;
    message->reserved = reserved;
    message->element = element;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_messages.push_back(message);
    }
    m_queued.notify_all();
}

// The names are collected under the lock and reported after it, so a callback that calls back into
// the queue cannot deadlock.
void CCompileQueue::FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback) {
    if (IsEmptyText(path) || !callback) return;
    std::vector<CWString> names;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_request) m_request->CollectModulesOfFile(path, names);
    }
    for (const CWString& name : names) callback->OnModuleName(name.GetText());
}

void CCompileQueue::SetCompileState(int result, const CCompileStateInfo* info) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Result and state record change under one lock, so TakeAll cannot pair a new result with
        // an old record.
        m_result = result;
        if (info && !info->IsEmpty())
            m_stateInfo.Assign(*info);
        else
            m_stateInfo.Reset();
    }
    m_queued.notify_all();
}

void CCompileQueue::TakeAll(CTakenCompileOutput& out) {
    std::lock_guard<std::mutex> guard(m_lock);
    // This is a swap, so out.messages must come in empty, or its old entries would land in the
    // queue.
    out.messages.swap(m_messages);
    out.result = m_result;
    m_result = kCompileRunning;
    out.stateInfo.Assign(m_stateInfo);
    m_stateInfo.Reset();
}

void CCompileQueue::SwapRequest(CIdeCompileInfoObject* request) {
    CIdeCompileInfoObject* previous;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        previous = m_request;
        m_request = request;
    }
    if (previous) previous->Release();
}

void CCompileQueue::Clear() {
    std::vector<CCompilingMessage*> messages;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        messages.swap(m_messages);
        m_result = kCompileRunning;
        m_stateInfo.Reset();
    }
    ReleaseAll(messages);
}

bool CCompileQueue::WaitForOutput(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is tested before sleeping and after each wake-up, so output queued earlier
    // returns at once and a spurious wake-up does not count.
    return m_queued.wait_for(guard, timeout, [this] { return HasOutput(); });
}
