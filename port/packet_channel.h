// A channel between two processes: a pair of connected local sockets that keep each packet whole. One
// process keeps one end and hands the other to a child it starts; either side sees the end of the
// channel when the other closes its end or ends.
#pragma once

#include <string>

// Both ends, closed on exec; false (both -1) when the system gives none.
bool MakePacketChannel(int ends[2]);

enum class ChannelReceive { kPacket, kNothing, kEnd };
// One packet into packet, without waiting when dontWait is set (kNothing when none is there); kEnd when
// the other side has closed the channel or reading failed.
ChannelReceive ReceiveChannelPacket(int fd, std::string& packet, bool dontWait);
// Sends one packet; false when the channel is closed or full (the packet is dropped).
bool SendChannelPacket(int fd, const std::string& packet);
