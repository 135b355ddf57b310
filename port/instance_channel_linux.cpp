// The instance channel over Unix stream sockets, with peer credentials checked on both ends.
// A request is "QDI1", a 32-bit name length, the name, a 32-bit byte count and the text in UTF-8; the
// answer is "QDA1" and a 64-bit number, all numbers little-endian.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "port/instance_channel.h"
#include "port/text_codec.h"

namespace {

using Clock = std::chrono::steady_clock;

// Four bytes sent without a terminating zero, so they are compared with memcmp and copied with an
// explicit length of 4. The last character sets requests apart from answers.
constexpr char kRequestMagic[4] = {'Q', 'D', 'I', '1'};
constexpr char kAnswerMagic[4] = {'Q', 'D', 'A', '1'};
// Both limits count bytes, for the text those of its UTF-8 form. The sender tests them before it
// connects and the receiver before it makes room, so the two ends must agree on them.
constexpr std::uint32_t kMaxNameBytes = 256;
constexpr std::uint32_t kMaxTextBytes = 64 * 1024;

std::string SocketPath(const std::string& folder, const std::string& prefix, int pid) {
    return folder + "/" + prefix + std::to_string(pid) + ".sock";
}

// The path must fit with its closing zero: sun_path holds 108 bytes on Linux, so 107 characters
// pass and 108 are refused rather than cut short, which would name another file.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The kernel supplies these credentials, not the peer, so they don't depend on anything the
// request says. A failed query counts as another user.
bool PeerIsThisUser(int fd) {
    ucred credentials;
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == geteuid();
}

// Never negative, because poll takes a negative timeout as waiting without end. A deadline already
// past gives 0, which makes poll look once and return.
int RemainingMs(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A signal restarts the wait with the time then left, so interruptions don't stretch the deadline.
// An error or hang-up also counts as ready; the read or send that follows reports it.
bool WaitFor(int fd, short events, Clock::time_point end) {
    for (;;) {
        pollfd entry{fd, events, 0};
        int result = poll(&entry, 1, RemainingMs(end));
        if (result > 0) return true;
        if (result == 0 || errno != EINTR) return false;
    }
}

// Reads exactly n bytes of a non-blocking socket before the deadline.
bool ReadAll(int fd, void* data, std::size_t n, Clock::time_point end) {
    // A stream may deliver a request in pieces, so p and n move on by what each read brought. With
    // n at 0 nothing is read and the result is true, which lets an empty name or text through.
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got > 0) {
            p += got;
            n -= static_cast<std::size_t>(got);
        } else if (got == 0) {
            // The peer closed its end before all n bytes came.
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLIN, end)) return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes, Clock::time_point end) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns writing to a peer that has gone into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, end)) return false;
        } else if (put < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Lowest byte first, whatever the machine's own order: 300 (0x12C) goes out as 2C 01 00 00.
void AppendUInt32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t ReadUInt32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift, since a value of 128 or more moved up
    // by 24 would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadSizedBytes(int fd, std::uint32_t limit, std::string& out, Clock::time_point end) {
    unsigned char size[4];
    if (!ReadAll(fd, size, 4, end)) return false;
    std::uint32_t n = ReadUInt32(size);
    // Tested before the resize, so a length that is merely claimed can't make the process reserve
    // up to 4 GB. A length equal to the limit is accepted.
    if (n > limit) return false;
    out.resize(n);
    return ReadAll(fd, out.data(), n, end);
}

bool ReadRequest(int fd, std::string& name, std::u16string& text, Clock::time_point end) {
    char magic[4];
    std::string utf8;
    // The order of the tests is the order of the fields on the wire; the first that fails ends the
    // reading. One deadline covers all the parts together.
    if (!ReadAll(fd, magic, 4, end) || std::memcmp(magic, kRequestMagic, 4) != 0 ||
        !ReadSizedBytes(fd, kMaxNameBytes, name, end) || !ReadSizedBytes(fd, kMaxTextBytes, utf8, end))
        return false;
    text = Utf8ToUtf16(utf8.data(), utf8.size());
    return true;
}

// Closes a descriptor on every way out of its scope, including the early returns and each continue
// in the serving loop.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0) close(m_fd);
    }

private:
    int m_fd;
};

}  // namespace

bool CInstanceChannelServer::Open(const std::string& folder, const std::string& prefix) {
    Close();
    std::string path = SocketPath(folder, prefix, getpid());
    // The socket is bound under a name no sender looks for and takes its own name only once it
    // listens: a sender that met it bound but not yet listening would be refused and remove it as
    // the socket of an ended process. The rename also replaces a socket left by an earlier process
    // that had this pid.
    const std::string bound = path + ".new";
    sockaddr_un address;
    // Testing the longer temporary name is enough: the final one is four characters shorter and so
    // fits too.
    if (!MakeAddress(bound, address)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // bind fails on a name that exists, even when no process uses it any longer.
    unlink(bound.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        rename(bound.c_str(), path.c_str()) != 0) {
        unlink(bound.c_str());
        close(fd);
        return false;
    }
    // Set only after every step succeeded, so a failed call leaves the server closed with an empty
    // path.
    m_fd = fd;
    m_path = path;
    return true;
}

void CInstanceChannelServer::Close() {
    if (m_fd < 0) return;
    unlink(m_path.c_str());  // the name goes first: a sender finds no socket rather than a closed one
    close(m_fd);
    m_fd = -1;
    m_path.clear();
}

int CInstanceChannelServer::ServePending(const Handler& handler, std::uint32_t readMs) {
    int answered = 0;
    // The descriptor is tested again on each turn, so a handler that calls Close ends the loop.
    while (m_fd >= 0) {
        int peer = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EINTR) continue;
            break;  // none waiting (or a failure that the next call meets again)
        }
        FdCloser closer(peer);
        // Set anew for each peer, so a slow one doesn't use up the time of the next. It covers the
        // answer as well as the request.
        const auto end = Clock::now() + std::chrono::milliseconds(readMs);
        std::string name;
        std::u16string text;
        if (!PeerIsThisUser(peer) || !ReadRequest(peer, name, text, end)) continue;
        const std::int64_t result = handler(name, text);
        std::string answer(kAnswerMagic, 4);
        for (int i = 0; i < 8; ++i)
            answer += static_cast<char>((static_cast<std::uint64_t>(result) >> (8 * i)) & 0xFF);
        if (WriteAll(peer, answer, end)) ++answered;
    }
    return answered;
}

std::vector<int> ListInstances(const std::string& folder, const std::string& prefix) {
    std::vector<int> pids;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return pids;
    const int self = getpid();
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The 5 is the length of ".sock". A name must be longer than prefix and ending together,
        // which leaves at least one character between them. Sockets still under their ".new" name
        // fail the ending test.
        if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
            !name.ends_with(".sock"))
            continue;
        // With prefix "ab-", the name "ab-1234.sock" has 12 characters, and 12 - 3 - 5 = 4 of them
        // from position 3 give "1234".
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 5);
        // Nine digits reach at most 999999999, which fits an int, so stoi below can't throw.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int pid = std::stoi(digits);
        if (pid != self) pids.push_back(pid);
    }
    closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

bool SendInstanceRequest(const std::string& folder, const std::string& prefix, int pid,
                         const std::string& name, const std::u16string& text, std::uint32_t ms,
                         std::int64_t& answer) {
    const std::string utf8 = Utf16ToUtf8(text.data(), text.size());
    if (name.size() > kMaxNameBytes || utf8.size() > kMaxTextBytes) return false;
    const std::string path = SocketPath(folder, prefix, pid);
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    FdCloser closer(fd);
    // One deadline for connecting, sending and waiting for the answer together.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int failure = errno;
        if (failure == ECONNREFUSED) unlink(path.c_str());  // its process is gone
        if (failure != EAGAIN && failure != EINPROGRESS) return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (!WaitFor(fd, POLLOUT, end) || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
            error != 0)
            return false;
    }
    // Done before anything is sent, so the name and text don't reach a process of another user.
    if (!PeerIsThisUser(fd)) return false;
    std::string request(kRequestMagic, 4);
    AppendUInt32(request, static_cast<std::uint32_t>(name.size()));
    request += name;
    AppendUInt32(request, static_cast<std::uint32_t>(utf8.size()));
    request += utf8;
    // Four bytes of magic and eight of number.
    unsigned char reply[12];
    if (!WriteAll(fd, request, end) || !ReadAll(fd, reply, sizeof reply, end) ||
        std::memcmp(reply, kAnswerMagic, 4) != 0)
        return false;
    std::uint64_t value = 0;
    // From the highest byte, reply[11], down to reply[4], each step moving the earlier ones up by
    // 8 bits. Eight bytes of FF become -1 in the signed result. The caller's answer is written
    // only on success.
    for (int i = 7; i >= 0; --i) value = (value << 8) | reply[4 + i];
    answer = static_cast<std::int64_t>(value);
    return true;
}
