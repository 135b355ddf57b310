// A packet channel over a pair of local packet sockets.
#include "port/packet_channel.h"

#include <sys/socket.h>

#include <cerrno>

// Passes whole packets over a connected socket pair, retrying calls that a signal interrupts.
// Receiving asks for the size and then reads; sending never waits.
bool MakePacketChannel(int ends[2]) {
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0) return true;
    ends[0] = ends[1] = -1;
    return false;
}

ChannelReceive ReceiveChannelPacket(int fd, std::string& packet, bool dontWait) {
    const int wait = dontWait ? MSG_DONTWAIT : 0;
    for (;;) {
        // The packet's size first, then the packet itself.
        char probe = 0;
        // MSG_TRUNC returns the packet's full length though only one byte fits, and MSG_PEEK
        // leaves it queued: a 300-byte packet gives 300.
        const ssize_t size = recv(fd, &probe, 1, MSG_PEEK | MSG_TRUNC | wait);
        if (size < 0 && errno == EINTR) continue;
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ChannelReceive::kNothing;
        // An empty packet also gives 0 and so reads as the end.
        if (size <= 0) return ChannelReceive::kEnd;
        packet.resize(static_cast<std::size_t>(size));
        const ssize_t read = recv(fd, packet.data(), packet.size(), wait);
        if (read < 0 && errno == EINTR) continue;
        if (read != size) return ChannelReceive::kEnd;
        return ChannelReceive::kPacket;
    }
}

bool SendChannelPacket(int fd, const std::string& packet) {
    for (;;) {
        // Without MSG_NOSIGNAL a closed peer would raise SIGPIPE, which by default ends the
        // process.
        const ssize_t sent = send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        return sent == static_cast<ssize_t>(packet.size());
    }
}
