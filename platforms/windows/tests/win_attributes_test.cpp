// The walk over the "@视窗." attributes: where each may stand, the lists it fills (headers, sources,
// libraries, tool parameters, imports) and the marks it leaves for the C++ generators.
#include <gtest/gtest.h>

#include <algorithm>

#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// The tests hand one attribute at a time to the walk, on members of one generated class, and then
// read what it left: the messages of that walk, the flag bits on the element and the lists held by
// the compiler. This text gives the class a member for each placement rule: static methods with
// and without an output name, an instance method, a text result, an object parameter and a
// variable. A method without @输出名 is looked up as rg_ plus its own name, such as rg_实例.
constexpr char16_t kMembers[] =
    u"    方法 导入 <公开 静态 @强制输出 = 真 类型 = 整数 @输出名 = \"Imported\">\r\n"
    u"    参数 甲 <类型 = 整数>\r\n"
    u"    {\r\n        返回 (0)\r\n    }\r\n"
    u"    方法 无名 <公开 静态 @强制输出 = 真>\r\n    {\r\n    }\r\n"
    u"    方法 实例 <公开 @强制输出 = 真>\r\n    {\r\n    }\r\n"
    u"    方法 取文本 <公开 静态 @强制输出 = 真 类型 = 文本型 @输出名 = \"TextResult\">\r\n"
    u"    {\r\n        返回 (\"\")\r\n    }\r\n"
    u"    方法 对象参数 <公开 静态 @强制输出 = 真 @输出名 = \"ObjectParam\">\r\n"
    u"    参数 乙 <类型 = 对象>\r\n"
    u"    变量 数 <公开 类型 = 整数 @输出名 = \"Number\">\r\n";

// SetUp generates the class anew for each test, so marks and list entries do not carry over from
// one test to another. Within a test they add up: each walk starts from what the walks before it
// left.
class WinAttributes : public WinGenerationFixture {
protected:
    // The files are written before any attribute is walked, because the walk looks sources and
    // headers up on disk. stdafx.cpp exists so that its refusal comes from its name and not from
    // its absence; a/util.cpp and b/Util.c differ in folder, letter case and extension but share a
    // base name. The contents stay empty since only the paths matter.
    void SetUp() override {
        WriteFile(Folder(kBuildFolderProject) / "a/util.cpp", "");
        WriteFile(Folder(kBuildFolderProject) / "b/Util.c", "");
        WriteFile(Folder(kBuildFolderProject) / "stdafx.cpp", "");
        WriteFile(Folder(kBuildFolderProject) / "inc/mine.h", "");
        WriteFile(DataFolder() / "classlib/sys/basic/lib.h", "");
        ASSERT_TRUE(GenerateClassCase(kMembers)) << Messages();
        test = FindClass(u"CTest");
        ASSERT_NE(test, nullptr);
    }
    // A missing member is reported without ending the test, and null is still returned, so a
    // caller that may meet one checks the result itself.
    CPrgElement* Member(std::u16string_view outName) const {
        CPrgElement* found = FindChild(test, 1, outName);
        EXPECT_NE(found, nullptr) << Utf8(std::u16string(outName));
        return found;
    }
    // Compares the whole name, condition suffix included: @视窗.输入 does not match an attribute
    // stored as @视窗.输入.dll.
    bool HasAttribute(const CPrgElement* element, const char16_t* name) const {
        for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i)
            if (std::u16string_view(element->GetAttributeAt(i)->GetName()) == name) return true;
        return false;
    }
    WinGenerationLists& Lists() { return compiler.GetGenerationLists(); }
    // A path of the project folder as the lists store it, and as messages show it.
    std::u16string ProjectPath(const char16_t* relative) const {
        // The lists store backslashes, so whatever separators Shown returns are made uniform
        // before the comparison.
        std::u16string path = Shown(Folder(kBuildFolderProject) / relative);
        std::replace(path.begin(), path.end(), u'/', u'\\');
        return path;
    }
    std::u16string ShownPath(const char16_t* relative) const {
        // Built from the stored form, so the two differ in nothing but the direction of the
        // slashes.
        std::u16string path = ProjectPath(relative);
        std::replace(path.begin(), path.end(), u'\\', u'/');
        return path;
    }

    // Points into the model that SetUp generated. A test that generates again has to look the
    // class up afresh, as ThroughTheFrontEnd does.
    CPrgElement* test = nullptr;
};

// Each misplaced or malformed attribute reports its message and leaves no mark.
TEST_F(WinAttributes, PlacementMessages) {
    // The platform case asks for the platform that is not being built, so both its value and its
    // expected message depend on this.
    const bool x64 = compiler.GetSettings().targetPlatform == kWinPlatformX64;
    const struct {
        const char16_t* element;  // output name of a CTest member; null for the class
        const char16_t* name;
        const char16_t* value;
        // Passed to the walk together with the name; below it also tells which attributes are
        // expected to stay on the element.
        int id;
        // Empty when the walk is expected to accept the attribute in silence.
        std::string message;
    } cases[] = {
        {u"Number", u"@视窗.前缀文本", u"x", 9, ""},
        {u"Number", u"@视窗.外部库", u"a.lib", 5, WinMessage(kPwMsgAttributeNeedsContainer, u"@视窗.外部库")},
        {u"rg_无名", u"@视窗.返回参考", u"真", 14, WinMessage(kPwMsgReturnReferencePlacement)},
        {nullptr, u"@视窗.布局", u"id = 1", 18, WinMessage(kPwMsgLayoutPlacement)},
        {u"rg_实例", u"@视窗.设置时机", u"1", 19, WinMessage(kPwMsgSetTimePlacement)},
        {nullptr, u"@视窗.外部源文件", u"x.txt", 2,
         WinMessage(kPwMsgUnsupportedExtension, u"@视窗.外部源文件", u"txt", u"c cc cpp cxx asm")},
        {nullptr, u"@视窗.外部资源文件", u"x.res", 3, WinMessage(kPwMsgUnsupportedExtension, u"@视窗.外部资源文件", u"res", u"rc")},
        {nullptr, u"@视窗.外部源文件", u"stdafx.cpp", 2, WinMessage(kPwMsgSourceNamedStdafx, ShownPath(u"stdafx.cpp").c_str())},
        {nullptr, u"@视窗.外部源文件", u"none.cpp", 2, WinMessage(kPwMsgFileNotFound, ShownPath(u"none.cpp").c_str())},
        {nullptr, u"@视窗.外部头文件", u"<abc", 1, WinMessage(kPwMsgInvalidHeaderItem, u"<abc")},
        {nullptr, u"@视窗.附加编译参数", u"foo: /X", 13, WinMessage(kPwMsgExtraParametersInvalid, u"foo: /X")},
        {nullptr, u"@视窗.附加编译参数", u"cpp: /MD", 13, WinMessage(kPwMsgRuntimeSwitchDisagrees, u"/MD")},
        {nullptr, u"@视窗.使用静态运行时库", u"假", 26, WinMessage(kPwMsgStaticRuntimeRequired, u"真", u"假")},
        {nullptr, u"@视窗.需求VS版本", u"17-", 15, WinMessage(kPwMsgVsVersionRequired, 16.0, u"17-")},
        {nullptr, u"@视窗.需求目标平台", x64 ? u"2" : u"1", 16, WinMessage(x64 ? kPwMsgNeedsWin32 : kPwMsgNeedsX64)},
        {u"rg_实例", u"@视窗.输入", u"a.dll?f", 21, WinMessage(kPwMsgImportExportPlacement, u"@视窗.输入")},
        {u"rg_无名", u"@视窗.输出", u"真", 22, WinMessage(kPwMsgExportNeedsOutName, u"@视窗.输出")},
        {u"Imported", u"@视窗.输入", u"?f", 21, WinMessage(kPwMsgImportFormatInvalid)},
        {u"rg_无名", u"@视窗.输入", u"a.dll", 21, WinMessage(kPwMsgImportNameMissing)},
        {u"Imported", u"@视窗.输入", u"a.lib?f", 21, WinMessage(kPwMsgLibraryWithImportName)},
        {u"ObjectParam", u"@视窗.输入", u"a.dll?f", 21, WinMessage(kPwMsgImportExportParameter, u"@视窗.输入")},
        {u"TextResult", u"@视窗.输入", u"a.dll?f", 21, WinMessage(kPwMsgImportExportResult, u"@视窗.输入")},
        {nullptr, u"@视窗.资源类型", u"PNG", 25, WinMessage(kPwMsgResourceTypePlacement)},
        {nullptr, u"@视窗.窗口组件", u"x", 24, WinMessage(kPwMsgWinControlPlacement, u"CTest")},
    };
    for (const auto& c : cases) {
        CPrgElement* element = c.element ? Member(c.element) : test;
        ASSERT_NE(element, nullptr);
        // The front end may already have set flags on the element, so the check is that the walk
        // changes nothing, not that the flags are zero.
        const std::uint64_t before = GetWinBuildFlags(element);
        WalkAttribute(element, c.name, c.value, c.id);
        const std::string label = Utf8(c.name) + " = " + Utf8(c.value);
        if (c.message.empty())
            EXPECT_EQ(Messages(), "") << label;
        else
            EXPECT_TRUE(caller.Has("3|" + c.message)) << label << "\n" << Messages();
        // Also holds for the accepted prefix text, which is kept as an attribute and sets no flag.
        EXPECT_EQ(GetWinBuildFlags(element), before) << label;
        // The walk takes an attribute off its element even when it refuses it. The exceptions here
        // are the prefix text (9), accepted on the variable, and the resource type (25), which is
        // refused on the class yet stays.
        const bool kept = c.id == 9 || c.id == 25;
        EXPECT_EQ(HasAttribute(element, c.name), kept) << label;
    }
}

// Imports and exports: the flags, the import list sorted by DLL, and the conflict of both.
TEST_F(WinAttributes, ImportsAndExports) {
    CPrgElement* imported = Member(u"Imported");
    CPrgElement* other = Member(u"ObjectParam");
    // A number after the question mark is an ordinal, not a name: b.dll?7 is listed with the
    // import name @7.
    WalkAttribute(imported, u"@视窗.输入", u"b.dll?7", 21);
    EXPECT_EQ(Messages(), "");
    // The mask 0x78 covers bits 3 to 6, where the import and export marks lie, so flags the front
    // end set elsewhere do not disturb the comparison.
    EXPECT_EQ(GetWinBuildFlags(imported) & 0x78, kWinFlagDllImport);
    ASSERT_EQ(Lists().importedFunctions.size(), 1u);
    EXPECT_EQ(Lists().importedFunctions[0].importName, u"@7");

    WalkAttribute(imported, u"@视窗.输出", u"真", 22);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgImportAndExport))) << Messages();
    // The conflict drops the earlier import mark as well as refusing the export. That leaves the
    // method unmarked, which is why it can be imported again from a library further down.
    EXPECT_EQ(GetWinBuildFlags(imported) & 0x78, 0u);

    CPrgElement* textResult = Member(u"TextResult");
    // A text result is refused for an import, as PlacementMessages shows. Borrowing the integer
    // type of the other method lets this one pass, so a second import exists to sort.
    textResult->GetCompilingData()->dataType = imported->GetCompilingData()->dataType;
    WalkAttribute(textResult, u"@视窗.输入", u"A.dll?first", 21);
    // A.dll was walked after b.dll but stands at the front, so the position comes from the DLL
    // name and not from the order of the walks.
    EXPECT_EQ(Lists().importedFunctions.front().dll, u"A.dll");
    EXPECT_EQ(Lists().importedFunctions.front().importName, u"first");

    // The suffix after the attribute name is a condition. It does not hold in this build, so the
    // walk leaves the attribute where it is instead of consuming it.
    WalkAttribute(textResult, u"@视窗.输入.dll", u"c.dll?f", 21);
    EXPECT_TRUE(HasAttribute(textResult, u"@视窗.输入.dll")) << "a condition that fails leaves the import in place";

    WalkAttribute(Member(u"rg_无名"), u"@视窗.输入", u"@static.lib", 21);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgImportNameMissing))) << "a library needs the method's output name\n" << Messages();
    // A leading @ names a static library in place of a DLL, and the blank after it is dropped: the
    // list holds static.lib. No import name is given, so the method must have an output name of
    // its own, which rg_无名 above lacks.
    WalkAttribute(imported, u"@视窗.输入", u"@ static.lib", 21);
    EXPECT_EQ(GetWinBuildFlags(imported) & 0x78, kWinFlagStaticLibraryImport);
    ASSERT_EQ(Lists().libraries.GetCount(), 1);
    EXPECT_EQ(std::u16string(Lists().libraries.GetAt(0)), u"static.lib");
    // This method is still marked from A.dll, so the message is about the second import, although
    // the value names no library either.
    WalkAttribute(textResult, u"@视窗.输入", u"@", 21);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgImportAndExport))) << "a second import of the method";
    // The object parameter is reported even though the value is empty, so the signature decides
    // here and not the format.
    WalkAttribute(other, u"@视窗.输入", u"", 21);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgImportExportParameter, u"@视窗.输入")));
}

// External inputs: headers in their three forms and orders, sources with the same name, conditions.
TEST_F(WinAttributes, ExternalInputs) {
    const std::u16string classLib = Shown(DataFolder() / "classlib/sys/basic/lib.h");
    // One list with three outcomes: the angle form stays as written, inc\mine.h exists in the
    // project and becomes a full path, and missing.h is not found and becomes <missing.h> for the
    // C++ compiler to search.
    WalkAttribute(test, u"@视窗.外部头文件", u"<windows.h>, inc\\mine.h, missing.h", 1);
    WalkAttribute(test, u"@视窗.外部头文件.全局", u"late.h", 1);
    // The number in the suffix is the order: -5 puts early.h before late.h, which was walked first
    // without a number.
    WalkAttribute(test, u"@视窗.外部头文件.全局-5", u"early.h", 1);
    std::u16string libItem = classLib;
    std::replace(libItem.begin(), libItem.end(), u'/', u'\\');
    WalkAttribute(test, u"@视窗.外部头文件", libItem.c_str(), 1);
    EXPECT_EQ(Messages(), "");
    const auto& global = Lists().globalHeaders;
    ASSERT_EQ(global.size(), 2u);
    EXPECT_EQ(global[0].second, u"<early.h>");
    EXPECT_EQ(global[1].second, u"<late.h>");
    // These keep the order of the walks. The header inside the class library is stored relative to
    // the classlib folder in angle form, unlike the project's header with its full path.
    const std::vector<std::u16string> others = {u"<windows.h>", ProjectPath(u"inc\\mine.h"), u"<missing.h>",
                                                u"<sys\\basic\\lib.h>"};
    EXPECT_EQ(Lists().otherHeaders, others);

    WalkAttribute(test, u"@视窗.外部源文件", u"a\\util.cpp", 2);
    // Util.c clashes with util.cpp because neither letter case nor extension counts. Two messages
    // result, one for the refused file and one naming the file already listed, and the first file
    // stays in the list.
    WalkAttribute(test, u"@视窗.外部源文件", u"b\\Util.c", 2);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgSourceNameClash, ShownPath(u"b\\Util.c").c_str(), u"Util",
                                              ShownPath(u"a\\util.cpp").c_str())))
        << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgSourceNameClashOther, ShownPath(u"a\\util.cpp").c_str())));
    ASSERT_EQ(Lists().externalSources.size(), 1u);
    EXPECT_EQ(Lists().externalSources[0].path, ProjectPath(u"a\\util.cpp"));

    const bool x64 = compiler.GetSettings().targetPlatform == kWinPlatformX64;
    WalkAttribute(test, x64 ? u"@视窗.外部源文件.win32" : u"@视窗.外部源文件.x64", u"none.cpp", 2);
    // The two clash messages of the walk before are gone, so the recorded messages are those of
    // the latest walk alone.
    EXPECT_EQ(Messages(), "") << "another platform's source says nothing";
    EXPECT_EQ(Lists().externalSources.size(), 1u);

    const std::u16string projectLink = compiler.GetSettings().linkParams.GetText();
    // The tool name is accepted in upper case with a blank before the colon. The new parameters go
    // in front of the project's own, separated by one blank, or stand alone when the project has
    // none.
    WalkAttribute(test, u"@视窗.附加编译参数", u"LINK : /STACK:1000", 13);
    EXPECT_EQ(std::u16string(compiler.GetSettings().linkParams.GetText()),
              projectLink.empty() ? u"/STACK:1000" : u"/STACK:1000 " + projectLink);

    WalkAttribute(test, u"@视窗.附属文件", u"data\\a.txt > \\ bin\\", 6);
    ASSERT_EQ(Lists().attachedFiles.size(), 1u);
    EXPECT_EQ(Lists().attachedFiles[0].path, ProjectPath(u"data\\a.txt") + u">bin");

    // The text after the bar is stored trimmed, as the error to show when the header is lacking.
    WalkAttribute(test, u"@视窗.需求系统头文件", u"d3d12.h | 需要新的SDK", 17);
    ASSERT_EQ(Lists().requiredSystemHeaders.size(), 1u);
    EXPECT_EQ(Lists().requiredSystemHeaders[0].errorText, u"需要新的SDK");
}

// Through the front end: an import marks its method and the generated call goes through the import
// table; a message of the program's own in upper case fails the build.
TEST_F(WinAttributes, ThroughTheFrontEnd) {
    // Here the attribute stands in the program text, so the front end reaches the walk by itself
    // and no WalkAttribute call is involved.
    ASSERT_TRUE(GenerateClassCase(u"    方法 相加 <公开 静态 @强制输出 = 真 类型 = 整数 @输出名 = \"add_numbers\" "
                                  u"@视窗.输入 = \"adder.dll?add_numbers\">\r\n    参数 a <类型 = 整数>\r\n"))
        << Messages();
    CPrgElement* add = FindChild(FindClass(u"CTest"), 1, u"add_numbers");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(GetWinBuildFlags(add) & 0x78, kWinFlagDllImport);
    // The walk has consumed the attribute; from here on the flag on the method and the entry in
    // the import list carry the import.
    EXPECT_FALSE(HasAttribute(add, u"@视窗.输入"));
    ASSERT_EQ(Lists().importedFunctions.size(), 1u);
    EXPECT_EQ(Lists().importedFunctions[0].dll, u"adder.dll");

    // The prefix ERR: selects an error, kind 3, and is cut from the text that is reported.
    EXPECT_FALSE(GenerateClassCase(u"", u"", u" @视窗.编译信息 = \"ERR:坏了\""));
    EXPECT_TRUE(caller.Has("3|坏了")) << Messages();
}

}  // namespace

namespace {

// Constants nobody reads at run time leave the model before generation, except the public ones of a
// class a component DLL exports, which its interface program copies.
TEST_F(WinAttributes, KeepConstantInAComponentDll) {
    // @强制输出 keeps the class in the output although nothing uses it. Its two constants differ in
    // access, which is what decides between them in the component DLL.
    const std::u16string part =
        u"\r\n类 部件类 <公开 @输出名 = \"Part\" @强制输出 = 真>\r\n{\r\n"
        u"    常量 上限 <公开 类型 = 整数 值 = 9 @输出名 = \"Limit\">\r\n"
        u"    常量 内部 <类型 = 整数 值 = 1 @输出名 = \"Inner\">\r\n}\r\n";
    for (const bool componentDll : {false, true}) {
        SetOption(u"project.result_type", componentDll ? u"3" : u"0");
        // innerKept starts as true, the opposite of what is expected, so the check fails if the
        // hook below does not run.
        bool limitKept = false, innerKept = true;
        // Which classes belong to the component interface is the front end's choice; the class is marked
        // here as one of them.
        compiler.beforeWalks = [&] {
            // The mark has to be in place before the walks, since they decide which constants
            // leave the model.
            if (CPrgElement* cls = FindClass(u"Part")) cls->GetCompilingData()->flags2 |= PECD2_COMPONENT_EXPORT;
        };
        // Looks at the model between the walks and the generation. The hook refers to variables of
        // this round of the loop, so it is set again in each round.
        compiler.afterWalks = [&] {
            const CPrgElement* cls = FindClass(u"Part");
            limitKept = cls && FindChild(cls, 1, u"Limit");
            innerKept = cls && FindChild(cls, 1, u"Inner");
        };
        ASSERT_TRUE(GenerateInMyApp(part)) << Messages();
        EXPECT_EQ(limitKept, componentDll);
        EXPECT_FALSE(innerKept);
    }
}

}  // namespace
