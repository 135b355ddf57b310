// Writing and reading the packets of the page host's channel.
#include "ide/welcome/page_host/page_host_packet.h"

#include <cstring>

namespace {

// Packs the page host's messages and scripts into byte packets and unpacks them again. A packet is
// a fixed header followed by UTF-16 units, without a length field: the text's length comes from
// the packet's size, so the channel must deliver packets whole. Readers check the size first, then
// the header, then the terminators, and reject a packet that fails.
struct CPacketHeader {
    std::uint32_t message;
    std::uint32_t tag;
    std::uint64_t word;
};
// The header is copied as raw bytes in the machine's own byte order, so both ends must agree on
// this layout.
static_assert(sizeof(CPacketHeader) == 16);

std::string MakePacket(std::uint32_t message, std::uint32_t tag, std::uint64_t word, std::u16string_view text) {
    const CPacketHeader header{message, tag, word};
    // For example, two units of text give 16 + 4 = 20 bytes.
    std::string packet(sizeof header + text.size() * sizeof(char16_t), '\0');
    std::memcpy(packet.data(), &header, sizeof header);
    if (!text.empty()) std::memcpy(packet.data() + sizeof header, text.data(), text.size() * sizeof(char16_t));
    return packet;
}

// The packet's header and its text; false when the packet is shorter than a header or its text is not
// whole code units.
bool SplitPacket(std::string_view packet, CPacketHeader& header, std::u16string& text) {
    // The length test must come first, because the unsigned subtraction would wrap for a short
    // packet. With 19 bytes, 3 remain, which is odd, so the packet is refused.
    if (packet.size() < sizeof header || (packet.size() - sizeof header) % sizeof(char16_t) != 0) return false;
    std::memcpy(&header, packet.data(), sizeof header);
    text.resize((packet.size() - sizeof header) / sizeof(char16_t));
    if (!text.empty()) std::memcpy(text.data(), packet.data() + sizeof header, text.size() * sizeof(char16_t));
    return true;
}

bool IsCopyData(const CPacketHeader& header) {
    return header.message == kPageHostCopyData && header.tag == kPageHostCopyDataTag;
}

// The zero-terminated text that starts at from; false when no terminator follows.
bool TakeText(const std::u16string& units, std::size_t& from, std::u16string& out) {
    // For "ab", zero, "c", zero, the first call takes "ab" and moves from to 3, the second takes
    // "c" and moves it to 5; a third fails and leaves from and out as they were.
    const std::size_t end = units.find(u'\0', from);
    if (end == std::u16string::npos) return false;
    out.assign(units, from, end - from);
    from = end + 1;
    return true;
}

}  // namespace

std::string MakePageHostPacket(const CWelcomePageMessage& message) {
    switch (message.kind) {
        case CWelcomePageMessage::kDataRequest:
            return MakePacket(kPageHostDataRequest, 0, static_cast<std::uint64_t>(message.requestWord), {});
        case CWelcomePageMessage::kCommand: {
            std::u16string text = message.command;
            text.push_back(u'\0');
            text += message.argument;
            text.push_back(u'\0');
            return MakePacket(kPageHostCopyData, kPageHostCopyDataTag, 0, text);
        }
        case CWelcomePageMessage::kNone:
            break;
    }
    return {};
}

CWelcomePageMessage ReadPageHostPacket(std::string_view packet) {
    CWelcomePageMessage message;
    CPacketHeader header{};
    std::u16string units;
    if (!SplitPacket(packet, header, units)) return message;
    if (header.message == kPageHostDataRequest && units.empty()) {
        message.kind = CWelcomePageMessage::kDataRequest;
        // The cast undoes the one made when packing, so a negative word such as -1 survives the
        // trip.
        message.requestWord = static_cast<std::int64_t>(header.word);
        return message;
    }
    // Filled apart from message, so a packet with only one terminated text returns the untouched
    // message, not half a command.
    CWelcomePageMessage command;
    std::size_t from = 0;
    if (!IsCopyData(header) || !TakeText(units, from, command.command) || !TakeText(units, from, command.argument))
        return message;
    command.kind = CWelcomePageMessage::kCommand;
    return command;
}

std::string MakePageScriptPacket(std::uint64_t viewHandle, std::u16string_view script) {
    std::u16string text(script);
    text.push_back(u'\0');
    // Scripts share message and tag with commands, so a receiver must know from the direction
    // which kind it is reading.
    return MakePacket(kPageHostCopyData, kPageHostCopyDataTag, viewHandle, text);
}

bool ReadPageScriptPacket(std::string_view packet, std::u16string& script) {
    CPacketHeader header{};
    std::u16string units;
    std::size_t from = 0;
    // Units after the first terminator are ignored, and the view handle in the header is not
    // passed on.
    return SplitPacket(packet, header, units) && IsCopyData(header) && TakeText(units, from, script);
}
