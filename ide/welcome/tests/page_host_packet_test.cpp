// The page host's channel: its packets both ways, the packets that carry no message, and the channel's
// end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "ide/welcome/page_host/page_host_packet.h"
#include "port/packet_channel.h"

namespace {

// A packet as the other side could send it: the header's fields and then the raw text bytes.
std::string RawPacket(std::uint32_t message, std::uint32_t tag, std::uint64_t word, std::u16string_view text,
                      std::size_t extraBytes = 0) {
    std::string packet(16 + text.size() * 2 + extraBytes, 'x');
    std::memcpy(packet.data(), &message, 4);
    std::memcpy(packet.data() + 4, &tag, 4);
    std::memcpy(packet.data() + 8, &word, 8);
    std::memcpy(packet.data() + 16, text.data(), text.size() * 2);
    return packet;
}

CWelcomePageMessage Command(std::u16string command, std::u16string argument) {
    CWelcomePageMessage message;
    message.kind = CWelcomePageMessage::kCommand;
    message.command = std::move(command);
    message.argument = std::move(argument);
    return message;
}

CWelcomePageMessage Request(std::int64_t word) {
    CWelcomePageMessage message;
    message.kind = CWelcomePageMessage::kDataRequest;
    message.requestWord = word;
    return message;
}

void ExpectSame(const CWelcomePageMessage& got, const CWelcomePageMessage& expected, const std::string& what) {
    EXPECT_EQ(got.kind, expected.kind) << what;
    EXPECT_EQ(got.requestWord, expected.requestWord) << what;
    EXPECT_TRUE(got.command == expected.command) << what;
    EXPECT_TRUE(got.argument == expected.argument) << what;
}

}  // namespace

TEST(PageHostPacket, MessagesOfThePageGoAsTheyAre) {
    const CWelcomePageMessage cases[] = {
        Request(1), Request(0), Request(0x7FFFFFFFFFFF),
        Command(u"open_solution", u"/home/用户/a b.qsln"), Command(u"new_project", u""), Command(u"", u"x"),
    };
    for (const CWelcomePageMessage& message : cases) {
        const std::string packet = MakePageHostPacket(message);
        ExpectSame(ReadPageHostPacket(packet), message, std::string(packet.size(), '.'));
    }
    // The layout the view reads: the copy-data message and tag, the two texts each ended by a zero.
    EXPECT_EQ(MakePageHostPacket(Command(u"link", u"")), RawPacket(0x4A, 0x12D12AB, 0, std::u16string(u"link\0\0", 6)));
    EXPECT_EQ(MakePageHostPacket(Request(5)), RawPacket(0x8001, 0, 5, u""));
    EXPECT_TRUE(MakePageHostPacket(CWelcomePageMessage{}).empty());
}

TEST(PageHostPacket, PacketsWithoutAMessageAreIgnored) {
    struct Case {
        const char* what;
        std::string packet;
    } cases[] = {
        {"empty", ""},
        {"shorter than the header", RawPacket(0x8001, 0, 1, u"").substr(0, 15)},
        {"half a code unit", RawPacket(0x4A, 0x12D12AB, 0, std::u16string(u"a\0b\0", 4), 1)},
        {"another tag", RawPacket(0x4A, 0x12D12AC, 0, std::u16string(u"a\0b\0", 4))},
        {"another message", RawPacket(0x4B, 0x12D12AB, 0, std::u16string(u"a\0b\0", 4))},
        {"no terminator", RawPacket(0x4A, 0x12D12AB, 0, u"ab")},
        {"no second terminator", RawPacket(0x4A, 0x12D12AB, 0, std::u16string(u"a\0b", 3))},
        {"a request with a text", RawPacket(0x8001, 0, 1, u"a")},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPageHostPacket(c.packet).kind, CWelcomePageMessage::kNone) << c.what;
    // What follows the second terminator is not read.
    ExpectSame(ReadPageHostPacket(RawPacket(0x4A, 0x12D12AB, 0, std::u16string(u"a\0b\0c", 5))), Command(u"a", u"b"),
               "trailing units");
}

TEST(PageHostPacket, ScriptsCarryTheirTextAndTheViewsHandle) {
    const std::u16string script = u"on_themes('dark'); // 主题";
    const std::string packet = MakePageScriptPacket(0x1A2B4C, script);
    std::u16string text(script.size() + 1, u'\0');
    std::memcpy(text.data(), script.data(), script.size() * 2);
    EXPECT_EQ(packet, RawPacket(0x4A, 0x12D12AB, 0x1A2B4C, text));
    std::u16string read;
    ASSERT_TRUE(ReadPageScriptPacket(packet, read));
    EXPECT_TRUE(read == script);
    ASSERT_TRUE(ReadPageScriptPacket(MakePageScriptPacket(0, u""), read));
    EXPECT_TRUE(read.empty());
    for (const std::string& bad : {RawPacket(0x4A, 0x12D12AB, 1, u"no end"), RawPacket(0x4A, 1, 1, std::u16string(u"x\0", 2)),
                                   RawPacket(0x8001, 0, 1, u""), std::string("short")})
        EXPECT_FALSE(ReadPageScriptPacket(bad, read)) << bad.size();
}

TEST(PageHostChannel, KeepsPacketsWholeAndTellsItsEnd) {
    int ends[2];
    ASSERT_TRUE(MakePacketChannel(ends));
    std::string packet;
    EXPECT_EQ(ReceiveChannelPacket(ends[0], packet, true), ChannelReceive::kNothing);
    // Packets of any size within the socket's buffer arrive one by one, each whole.
    const std::string large = MakePageScriptPacket(7, std::u16string(60000, u'鹅'));
    const std::string small = MakePageHostPacket(Request(3));
    ASSERT_TRUE(SendChannelPacket(ends[1], large));
    ASSERT_TRUE(SendChannelPacket(ends[1], small));
    ASSERT_EQ(ReceiveChannelPacket(ends[0], packet, false), ChannelReceive::kPacket);
    EXPECT_TRUE(packet == large);
    ASSERT_EQ(ReceiveChannelPacket(ends[0], packet, true), ChannelReceive::kPacket);
    EXPECT_TRUE(packet == small);
    EXPECT_EQ(ReceiveChannelPacket(ends[0], packet, true), ChannelReceive::kNothing);
    // A packet larger than the buffer is refused, not cut.
    EXPECT_FALSE(SendChannelPacket(ends[1], std::string(64 << 20, 'x')));
    // The other end closed: what was sent still arrives, then the end; sending to a closed end fails
    // without a signal.
    ASSERT_TRUE(SendChannelPacket(ends[1], small));
    close(ends[1]);
    EXPECT_EQ(ReceiveChannelPacket(ends[0], packet, true), ChannelReceive::kPacket);
    EXPECT_EQ(ReceiveChannelPacket(ends[0], packet, true), ChannelReceive::kEnd);
    EXPECT_EQ(ReceiveChannelPacket(ends[0], packet, false), ChannelReceive::kEnd);
    EXPECT_FALSE(SendChannelPacket(ends[0], small));
    close(ends[0]);
}
