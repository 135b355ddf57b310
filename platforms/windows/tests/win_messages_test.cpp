// The Windows plug-in's message table: every row's conversions as declared (so the callers' arguments
// fit), its length, the kinds of the id bands, the texts other parts quote, the catalogue output (an
// empty text still goes out) and the formatting of the message box, which never reads a value as a
// format.
#include <gtest/gtest.h>

#include <string>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "tests/support/format_conversions.h"

namespace {

class CRecordingSink : public IMessageOuter {
public:
    std::int64_t OutputMessage(CPrgElement*, int kind, const WCHAR* text) override {
        ++count;
        lastKind = kind;
        lastText = text;
        return 0;
    }
    int count = 0;
    int lastKind = -1;
    std::u16string lastText;
};

template <typename... A>
std::u16string Format(int id, const A&... values) {
    const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
    CWString out;
    FormatCatalogueMessageV(id, FormatArgs(list, sizeof...(A)), out);
    return out.GetText();
}

}  // namespace

TEST(WinMessages, RowsAgreeWithTheirConversionsAndLengths) {
    for (int id = 0; id < kWinMessageCount; ++id) {
        const WinMessageRow& row = PlatformMessageTable[id];
        EXPECT_EQ(FormatConversions(row.text), row.placeholders) << id;
        EXPECT_EQ(static_cast<std::int64_t>(std::u16string(row.text).size()), row.length) << id;
    }
    EXPECT_EQ(std::u16string(GetWinMessageText(kWinMessageCount)), u"");
    EXPECT_EQ(std::u16string(GetWinMessageText(-1)), u"");
    // The arguments each caller passes, against the entry's conversions.
    const struct {
        int id;
        const char* uses;
    } uses[] = {{kPwMsgCompilingCannotExit, ""},
                {kPwMsgFileNotFound, "s"},
                {kPwMsgToolStartFailed, "s"},
                {62, "sdd"},
                {75, "dGs"},
                {100, "X"},
                {338, "Gs"},
                {11, "ssdsd"}};
    for (const auto& use : uses) EXPECT_STREQ(PlatformMessageTable[use.id].placeholders, use.uses) << use.id;
}

TEST(WinMessages, KindsFollowTheIdBands) {
    const struct {
        int id, kind;
    } bands[] = {{0, 0},   {58, 0},  {212, 0}, {213, 2}, {228, 2},
                 {229, 3}, {230, 3}, {444, 3}, {445, 0}, {-1, 0}};
    for (const auto& band : bands) EXPECT_EQ(GetWinMessageKind(band.id), band.kind) << band.id;
}

TEST(WinMessages, QuotedTextsStandAtTheirIds) {
    const struct {
        int id;
        const char16_t* text;
    } rows[] = {
        {0, u""},
        {4, u"返回 (%s.挂接 (本对象, \"%s\"))"},
        {17, u"icon = \"@73\"\r\ndefault_size = \"120, 100\"\r\npreview_unsupported"},
        {58, u"正在编译项目,不能退出系统,请先停止项目编译."},
        {149, u"所有文件 (*.*)|*.*||"},
        {201, u"提示: 只能输入一个字符,支持使用转义格式(如\"\\n\")."},
        {212, u"正在执行编译时命令行: %s"},
        {230, u""},
        {274, u"未找到所指定文件\"%s\""},
        {329, u"启动所指定的外部工具软件\"%s\"失败"},
        {398,
         u"无法在界面模块文件\"%s\"所对应的\"%s\"或\"%s\"目录中找到对应的界面插件DLL文件\"x64\\ui_x64.dll\""},
        {444, u"\r\n错误: 从系统剪贴板中载入欲粘贴数据失败"},
    };
    for (const auto& r : rows) EXPECT_EQ(std::u16string(GetWinMessageText(r.id)), r.text) << r.id;
    // The four texts that point to a compiler end by naming the package the plug-in's own compiler uses.
    for (int id : {70, 72, 331, 342}) {
        const std::u16string text = GetWinMessageText(id);
        EXPECT_NE(text.find(u"g++-mingw-w64-x86-64"), std::u16string::npos) << id;
        EXPECT_EQ(text.find(u"http"), std::u16string::npos) << id;
    }
    EXPECT_TRUE(std::u16string(GetWinMessageText(70))
                    .starts_with(u"    微软 Visual Studio 2019 生成工具安装说明:\r\n"));
}

TEST(WinMessages, CatalogueOutputCarriesTheKindEvenForAnEmptyText) {
    CRecordingSink sink;
    const struct {
        int id, kind;
        const char16_t* text;
    } cases[] = {
        {212, 0, u"正在执行编译时命令行: a.bat"},
        {213, 2, u"保存调试信息文件\"a.bat\"失败"},
        {228, 2, nullptr},
        {229, 3, u"将所创建的源文件添加到项目中失败"},
        {444, 3, nullptr},
        {230, 3, u""},
    };
    for (const auto& c : cases) {
        OutputCatalogueMessage(&sink, nullptr, c.id, u"a.bat");
        EXPECT_EQ(sink.lastKind, c.kind) << c.id;
        if (c.text) {
            EXPECT_EQ(sink.lastText, c.text) << c.id;
        }
    }
    EXPECT_EQ(sink.count, 6);
    // A format whose only conversion gets an empty value still goes out, empty.
    OutputCatalogueMessage(&sink, nullptr, 19, u"", u"");
    EXPECT_EQ(sink.lastText, u" ()");
    OutputCatalogueMessage(nullptr, nullptr, 212, u"nobody hears this");
    EXPECT_EQ(sink.count, 7);
}

TEST(WinMessages, BoxTextsAreFormattedOnce) {
    EXPECT_EQ(Format(kPwMsgFileNotFound, u"/opt/100%s/%d"), u"未找到所指定文件\"/opt/100%s/%d\"");
    EXPECT_EQ(Format(kPwMsgToolStartFailed, u"甲", u"乙"), u"启动所指定的外部工具软件\"甲\"失败");
    EXPECT_EQ(Format(kPwMsgEmpty, u"x"), u"");
    EXPECT_EQ(Format(100, 0xC0000005u), u"接收到未经处理的严重异常,代码为: 0xC0000005");
}
