// The packets between the IDE and its page host over their channel (a local socket of packets, one
// message each). A packet is a fixed header (the message, the copy-data tag, the message's word) and
// then its text in UTF-16 code units:
// - host to view, message 0x8001 (a data request): the word is the request word (0 is ignored), no text;
// - IDE to host, message 0x004A (copy data), tag 0x12D12AB: a script, its text with a terminating zero;
//   the word is the view's window handle;
// - host to view, message 0x004A, tag 0x12D12AB: a page command, the command and the argument texts
//   each with a terminating zero (an empty argument is a lone zero).
// A packet of another shape, with another tag or without the terminators is no message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ide/welcome/welcome_page_message.h"

// The host's end of the channel: its descriptor 3.
inline constexpr int kPageHostChannelFd = 3;
inline constexpr std::uint32_t kPageHostDataRequest = 0x8001;
inline constexpr std::uint32_t kPageHostCopyData = 0x004A;
inline constexpr std::uint32_t kPageHostCopyDataTag = 0x12D12AB;
// The host's packet for a page message (a data request or a command); empty for kNone.
std::string MakePageHostPacket(const CWelcomePageMessage& message);
// A packet from the host as the page message it carries; kNone when it carries none.
CWelcomePageMessage ReadPageHostPacket(std::string_view packet);

// The IDE's packet that gives the host a script; the word is the view's window handle.
std::string MakePageScriptPacket(std::uint64_t viewHandle, std::u16string_view script);
// The script a packet from the IDE carries (up to its terminating zero); false when it carries none.
bool ReadPageScriptPacket(std::string_view packet, std::u16string& script);
