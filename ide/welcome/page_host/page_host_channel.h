// The channel between the IDE and its page host: a pair of connected local sockets that keep each
// packet whole. The IDE keeps one end and gives the other to the host as its descriptor 3; either side
// sees the end of the channel when the other closes its end or ends.
#pragma once

#include <string>

inline constexpr int kPageHostChannelFd = 3;

// Both ends, closed on exec; false (both -1) when the system gives none.
bool MakePageHostChannel(int ends[2]);

enum class PageHostReceive { kPacket, kNothing, kEnd };
// One packet into packet, without waiting when dontWait is set (kNothing when none is there); kEnd when
// the other side has closed the channel or reading failed.
PageHostReceive ReceivePageHostPacket(int fd, std::string& packet, bool dontWait);
// Sends one packet; false when the channel is closed or full (the packet is dropped).
bool SendPageHostPacket(int fd, const std::string& packet);
