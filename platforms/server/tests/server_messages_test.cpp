// The server message table: every row at its id, kinds by band, and conversions that match what each
// row declares.
#include <gtest/gtest.h>

#include <string>

#include "platforms/server/server_message_table.h"
#include "tests/support/format_conversions.h"

namespace {

// Collects what a report hands over.
class CRecordingSink : public IMessageOuter {
public:
    // Only the latest message is kept, so a test has to read the fields before the next report.
    // The text is copied, which keeps it valid after the call returns.
    std::int64_t OutputMessage(CPrgElement*, int kind, const WCHAR* text) override {
        lastKind = kind;
        lastText = text;
        return 0;
    }
    // The value -1 is none of the kinds the tests expect, so a report that never arrives cannot
    // pass as one.
    int lastKind = -1;
    std::u16string lastText;
};

}  // namespace

TEST(ServerPluginMessages, RowsKindsAndConversionsAgree) {
    for (int id = 0; id < kServerMessageCount; ++id) {
        const ServerMessageRow& row = ServerMessageTable[id];
        // A row repeats facts about its own text: editing the text means updating the declared
        // placeholders and the length, which counts UTF-16 units.
        EXPECT_EQ(FormatConversions(row.text), row.placeholders) << id;
        EXPECT_EQ(static_cast<std::int64_t>(std::u16string(row.text).size()), row.length) << id;
    }
    EXPECT_EQ(kServerMessageCount, 151);
    EXPECT_EQ(kPsMsgModScanMissing, 105);
    EXPECT_EQ(std::u16string(GetServerMessageText(kPsMsgEmpty)), u"");
    // Valid ids run from 0 to 150; the neighbours on both sides give empty text.
    EXPECT_EQ(std::u16string(GetServerMessageText(151)), u"");
    EXPECT_EQ(std::u16string(GetServerMessageText(-1)), u"");
    // The ids sit on the band edges: 49 is still kind 0, 50 and 60 are kind 2, 61 to 150 is kind
    // 3. Ids outside the table fall back to kind 0.
    const struct {
        int id, kind;
    } bands[] = {{0, 0}, {49, 0}, {50, 2}, {60, 2}, {61, 3}, {149, 3}, {150, 3}, {151, 0}, {-1, 0}};
    for (const auto& band : bands) EXPECT_EQ(GetServerMessageKind(band.id), band.kind) << band.id;
}

TEST(ServerPluginMessages, ReportFormatsWithTheKindOfItsBand) {
    CRecordingSink sink;
    ReportServerMessage(&sink, nullptr, kPsMsgBuildFailed, u"hello", 2, 3);
    EXPECT_EQ(sink.lastKind, 0);
    EXPECT_EQ(sink.lastText, u"--- 项目\"hello\"编译或链接失败. 编译过程中共遇到了 2 个警告, 3 个错误.");
    ReportServerMessage(&sink, nullptr, kPsMsgToolMissing, u"/x/tools/goimports");
    EXPECT_EQ(sink.lastKind, 3);
    ReportServerMessage(&sink, nullptr, kPsMsgInvalidModulePath, u"a");
    EXPECT_EQ(sink.lastKind, 3);
    ReportServerMessage(&sink, nullptr, kPsMsgStandardPackageImplied, u"fmt");
    EXPECT_EQ(sink.lastKind, 2);
    ReportServerMessage(&sink, nullptr, kPsMsgStartupPackageNotMain, u"你好", u"main");
    EXPECT_EQ(sink.lastKind, 3);
    EXPECT_NE(sink.lastText.find(u"\"你好\""), std::u16string::npos);
    EXPECT_NE(sink.lastText.find(u"\"main\"的\"@输出名\""), std::u16string::npos);
    // The previous report left text in the sink, so an empty lastText shows that the empty message
    // was delivered too.
    ReportServerMessage(&sink, nullptr, kPsMsgEmpty);
    EXPECT_EQ(sink.lastText, u"");
    // A null sink is accepted; returning from the call is all that is checked.
    ReportServerMessage(nullptr, nullptr, kPsMsgText, u"nobody hears this");
}
