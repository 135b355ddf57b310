// Resource identifiers: string and file resources numbered from 500, shared files, types that disagree,
// numbers given by hand, the length limit of a string, and value files of text and byte-set variables.
#include <gtest/gtest.h>

#include "platforms/windows/cppgen/win_compile_info.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// The runtime's resource and byte-set classes, a file-resource class, and variables
// that value files may fill.
constexpr char16_t kClasses[] =
    u"\r\n类 字符串资源 <公开 @输出名 = \"CQuarrWinStrRes\" @别名 = \"CQuarrWinStrRes\" @强制输出 = 真>\r\n{\r\n}\r\n"
    u"\r\n类 文件资源 <公开 @输出名 = \"CQuarrWinFileRes\" @别名 = \"CQuarrWinFileRes\" @强制输出 = 真>\r\n{\r\n}\r\n"
    u"\r\n类 图片资源 <公开 @输出名 = \"PngRes\" 基础类 = 文件资源 @强制输出 = 真>\r\n{\r\n}\r\n"
    u"\r\n类 字节集类 <公开 @输出名 = \"CQuarrMem\" @别名 = \"CQuarrMem\" @强制输出 = 真>\r\n{\r\n}\r\n";
// Text and Bytes can take a value file. WithValue is refused because it already has a value,
// Number because of its type.
constexpr char16_t kMembers[] =
    u"    变量 文 <公开 类型 = 文本型 @输出名 = \"Text\">\r\n"
    u"    变量 缓冲 <公开 类型 = 字节集类 @输出名 = \"Bytes\">\r\n"
    u"    变量 有值 <公开 类型 = 文本型 值 = \"x\" @输出名 = \"WithValue\">\r\n"
    u"    变量 数 <公开 类型 = 整数 @输出名 = \"Number\">\r\n";

// Each test gets a fresh fixture with a newly generated program, so numbering starts at 500 again
// in each of them.
class WinResources : public WinGenerationFixture {
protected:
    void SetUp() override {
        WriteFile(Folder(kBuildFolderProject) / "a.png", "png");
        WriteFile(Folder(kBuildFolderProject) / "A.PNG", "png");  // the same file on a system without case
        WriteFile(Folder(kBuildFolderProject) / "text.txt", "text");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // class being there.
        ASSERT_TRUE(GenerateClassCase(kMembers, kClasses)) << Messages();
        test = FindClass(u"CTest");
        ASSERT_NE(test, nullptr);
        // A resource constant class names its own type.
        AddPlatformAttribute(FindClass(u"PngRes"), u"@视窗.资源类型", u"\"PNG\"", 25);
        // Drops what the generation reported, so that the checks for empty messages see only what
        // the test itself causes.
        caller.Reset();
    }
    // The identifier AssignResourceId gives the value through the class; -1 when it is no resource class.
    std::int32_t Assign(const char16_t* classOutName, const std::u16string& value) {
        // Zero is a different outcome from -1: the class is a resource class, but the value got no
        // identifier, as with an empty or an overlong string.
        std::int32_t identifier = -1;
        return compiler.AssignResourceId(test, value, FindClass(classOutName), identifier) ? identifier : -1;
    }
    WinGenerationLists& Lists() { return compiler.GetGenerationLists(); }

    CPrgElement* test = nullptr;
};

// Strings and files draw from one counter: two strings take 500 and 501, and the first file takes
// 502.
TEST_F(WinResources, IdentifiersInOrderAndShared) {
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", u"你好"), 500);
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", u"再见"), 501);
    EXPECT_EQ(Assign(u"CQuarrWinFileRes", u"a.png"), 502);
    EXPECT_EQ(Assign(u"CQuarrWinFileRes", u"A.PNG"), 502) << "one file, one identifier";
    // A number given by hand is returned as it is. It takes nothing from the counter and adds no
    // entry, which is why the string list below holds just two texts.
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", u"@77"), 77);
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", u""), 0);
    EXPECT_EQ(Assign(u"CTest", u"a.png"), -1) << "no resource class: the value stays";
    EXPECT_EQ(Messages(), "");
    ASSERT_EQ(Lists().resourceStrings.size(), 2u);
    EXPECT_EQ(Lists().resourceStrings[1].text, u"再见");
    ASSERT_EQ(Lists().fileResources.size(), 1u);
    EXPECT_EQ(Lists().fileResources[0].typeName, u"RCDATA");

    // a.png is already listed as RCDATA, and one file cannot have two types. The PNG class gets 0,
    // one message names the conflict and a second one the earlier definition.
    EXPECT_EQ(Assign(u"PngRes", u"a.png"), 0);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgResourceTypeDiffers, Shown(Folder(kBuildFolderProject) / "a.png").c_str())))
        << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgResourceFirstDefined, Shown(Folder(kBuildFolderProject) / "a.png").c_str())));
    // The refused call above used up no number, so this one follows 502. A missing file is
    // reported but still gets its identifier.
    EXPECT_EQ(Assign(u"PngRes", u"missing.png"), 503);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgFileNotFound, Shown(Folder(kBuildFolderProject) / "missing.png").c_str())));
}

TEST_F(WinResources, StringLengthLimit) {
    // 4097 characters are the most that pass. One more gives 0 and a message with the length, and
    // the text is not added to the list.
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", std::u16string(4097, u'字')), 500);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(Assign(u"CQuarrWinStrRes", std::u16string(4098, u'字')), 0);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgStringResourceTooLong, 4098))) << Messages();
    EXPECT_EQ(Lists().resourceStrings.size(), 1u);
}

TEST_F(WinResources, ValueFiles) {
    CPrgElement* text = FindChild(test, 1, u"Text");
    CPrgElement* bytes = FindChild(test, 1, u"Bytes");
    ASSERT_TRUE(text && bytes);
    WalkAttribute(text, u"@视窗.值文件.utf8", u"text.txt", 11);
    EXPECT_EQ(Messages(), "");
    // The size of the number is the resource identifier, and the minus sign marks a file read as
    // UTF-8: -500 is resource 500 with the utf8 modifier.
    EXPECT_EQ(GetValueFileResource(text), -500);
    // The file name is accepted with quotes here and without them above, and both lead to the same
    // file.
    WalkAttribute(bytes, u"@视窗.值文件", u"\"text.txt\"", 11);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(GetValueFileResource(bytes), 500) << "the same file, the same identifier";

    const struct {
        const char16_t* member;
        const char16_t* name;
        std::string message;
    } errors[] = {
        {u"Bytes", u"@视窗.值文件.utf8", WinMessage(kPwMsgUtf8OnlyOnText)},
        {u"Text", u"@视窗.值文件.utf16", WinMessage(kPwMsgUnknownModifier, u"utf16")},
        {u"WithValue", u"@视窗.值文件", WinMessage(kPwMsgValueFileWithValue)},
        {u"Number", u"@视窗.值文件", WinMessage(kPwMsgValueFilePlacement)},
    };
    for (const auto& e : errors) {
        CPrgElement* member = FindChild(test, 1, e.member);
        ASSERT_NE(member, nullptr);
        // Text and Bytes already hold -500 and 500 from the steps above, so a refused attribute
        // has to leave the old value alone and not reset it to 0.
        const std::int32_t before = GetValueFileResource(member);
        WalkAttribute(member, e.name, u"text.txt", 11);
        EXPECT_TRUE(caller.Has("3|" + e.message)) << Utf8(e.name) << "\n" << Messages();
        EXPECT_EQ(GetValueFileResource(member), before);
    }
    // Two accepted uses and four refused ones leave a single entry for text.txt.
    EXPECT_EQ(Lists().fileResources.size(), 1u);
}

}  // namespace
