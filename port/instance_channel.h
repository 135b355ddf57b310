// Requests between the running instances of the program for one user. An instance that answers
// requests listens on a local socket "<folder>/<prefix><pid>.sock"; a request carries a name and a
// UTF-16 text, its answer one 64-bit number. Both sides check that the peer runs as the same user, and
// the folder is expected to be one only this user can enter (GetPrivateRuntimeFolder).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CInstanceChannelServer {
public:
    using Handler = std::function<std::int64_t(const std::string& name, const std::u16string& text)>;

    CInstanceChannelServer() = default;
    ~CInstanceChannelServer() { Close(); }
    CInstanceChannelServer(const CInstanceChannelServer&) = delete;
    CInstanceChannelServer& operator=(const CInstanceChannelServer&) = delete;

    // Starts listening under the name of this process. False when the socket cannot be made.
    bool Open(const std::string& folder, const std::string& prefix);
    // Stops listening and removes the socket file.
    void Close();
    // Answers every request that is waiting now, without blocking when there is none; a request gets up
    // to readMs to arrive whole. A peer of another user or a malformed request is dropped unanswered.
    // Returns the number of requests answered.
    int ServePending(const Handler& handler, std::uint32_t readMs = 500);

    bool IsOpen() const { return m_fd >= 0; }
    // The listening socket: readable when a request waits, so the caller's loop can watch it.
    int GetListenFd() const { return m_fd; }
    const std::string& GetPath() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

// The process ids of the instances with a socket in the folder, ascending, this process left out.
std::vector<int> ListInstances(const std::string& folder, const std::string& prefix);
// Sends one request to the instance of the process and waits up to ms in all for its answer. False when
// it cannot be reached, runs as another user or does not answer in time. A socket that nobody listens
// on any more is removed.
bool SendInstanceRequest(const std::string& folder, const std::string& prefix, int pid,
                         const std::string& name, const std::u16string& text, std::uint32_t ms,
                         std::int64_t& answer);
