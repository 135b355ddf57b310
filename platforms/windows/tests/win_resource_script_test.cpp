// The resource script: versions, strings, icon, file type, quoting, and its UTF-16 form.
#include <gtest/gtest.h>

#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// Each check goes through Script, which reads demo.rc again, so after a second GenerateProgram the
// checks see the new script and not the earlier one.
class WinResourceScript : public WinGenerationFixture {
protected:
    // The script decoded from UTF-16 after its byte-order mark, which must be there.
    std::string Script() const {
        const std::string bytes = Bytes("demo.rc");
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void; a missing mark is reported and decoding goes on.
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::u16string text;
        // Low byte first: 2C 7B becomes 0x7B2C. The casts to unsigned char keep bytes of 0x80 and
        // above from being sign-extended into the high half. An odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return Utf8(text);
    }
    bool Has(const std::string& text) const { return Script().find(text) != std::string::npos; }
};

TEST_F(WinResourceScript, Versions) {
    struct Case {
        std::u16string major, minor, name;
        std::string numeric, strings;
    };
    // Each number option fills two of the four places and a missing part is 0: "1.5" with "2"
    // gives 1,5 and 2,0, while "2" with "0.5" gives 2,0 and 0,5. A version name replaces the text
    // form only; the numeric form stays.
    const Case cases[] = {
        {u"1", u"0", u"", "1,0,0,0", "1.0.0.0"},
        {u"1.5", u"2", u"", "1,5,2,0", "1.5.2.0"},
        {u"2", u"0.5", u"", "2,0,0,5", "2.0.0.5"},
        {u"1", u"0.0000005", u"", "1,0,0,0", "1.0.0.0"},
        {u"3", u"0", u"v3 \\beta", "3,0,0,0", "v3 \\\\beta"},
    };
    for (const Case& c : cases) {
        // All three options are set for each row, so no row depends on what the one before it
        // left.
        SetOption(u"project.version_number", c.major.c_str());
        SetOption(u"project.minor_version_number", c.minor.c_str());
        SetOption(u"project.version_name", c.name.c_str());
        ASSERT_TRUE(GenerateProgram(u"")) << Messages();
        EXPECT_TRUE(Has("FILEVERSION " + c.numeric + "\r\nPRODUCTVERSION " + c.numeric + "\r\n")) << Script();
        EXPECT_TRUE(Has("VALUE \"FileVersion\", \"" + c.strings + "\"\r\n")) << Script();
        EXPECT_TRUE(Has("VALUE \"ProductVersion\", \"" + c.strings + "\"\r\n")) << Script();
    }
}

TEST_F(WinResourceScript, IconFileTypeAndNames) {
    ASSERT_TRUE(GenerateProgram(u"")) << Messages();
    // The text runs on into the version block, which fixes the place of the icon line as well as
    // its content.
    EXPECT_TRUE(Has("_QUARR_USER_APP_ICON_RES_ID ICON \"" + (DataFolder() / "res" / "default.ico").string() +
                    "\"\r\n\r\nVS_VERSION_INFO VERSIONINFO\r\n"))
        << Script();
    EXPECT_TRUE(Has("FILETYPE VFT_APP\r\n"));
    EXPECT_TRUE(Has("VALUE \"InternalName\", \"demo\"\r\n"));
    EXPECT_TRUE(Has("VALUE \"OriginalFilename\",\"demo.exe\"\r\n"));
    EXPECT_TRUE(Has("VALUE \"ProductName\", \"Quarr应用程序\"\r\n")) << "UTF-16 reads back to the same text";

    SetOption(u"project.icon_file_name", u"@none");
    SetOption(u"project.result_type", u"1");
    ASSERT_TRUE(GenerateProgram(u"")) << Messages();
    // With the icon off nothing may stand between the code page line and the version block, so
    // this one search also proves that the ICON line is gone.
    EXPECT_TRUE(Has("#pragma code_page (936)\r\n\r\nVS_VERSION_INFO VERSIONINFO\r\n")) << Script();
    EXPECT_TRUE(Has("FILETYPE VFT_DLL\r\n"));
    SetOption(u"project.result_type", u"2");
    ASSERT_TRUE(GenerateProgram(u"")) << Messages();
    EXPECT_TRUE(Has("FILETYPE VFT_APP\r\n"));
}

TEST_F(WinResourceScript, QuotesInOptionsAreDoubled) {
    SetOption(u"project.app_name", u"My \"Best\" App");
    SetOption(u"project.author_name", u"A\\B");
    ASSERT_TRUE(GenerateProgram(u"")) << Messages();
    // A quote is escaped by doubling it, a backslash by a second backslash.
    EXPECT_TRUE(Has("VALUE \"ProductName\", \"My \"\"Best\"\" App\"\r\n")) << Script();
    EXPECT_TRUE(Has("VALUE \"CompanyName\", \"A\\\\B\"\r\n")) << Script();
}

TEST_F(WinResourceScript, StringTableFileResourcesAndScripts) {
    AddDocument("main.tsq", nullptr);
    WriteFile(Folder(kBuildFolderProject) / "main.tsq", Utf8(WinProgram()));
    ASSERT_EQ(Prepare(), 1);
    // A reference to the compiler's own lists: what is put in here, between Prepare and RunBuild,
    // ends up in the script.
    WinGenerationLists& lists = compiler.GetGenerationLists();
    lists.resourceStrings = {{101, u"say \"hi\"\nC:\\x 'q' 中"}};
    lists.fileResources = {{102, u"PNG", u"\\res\\a.png"}};
    lists.resourceScripts = {u"\\res\\extra.rc"};
    ASSERT_TRUE(compiler.RunBuild(&stop)) << Messages();
    // String table text uses three-digit octal escapes: 042 for the quote, 012 for the line feed,
    // 134 for the backslash and 047 for the apostrophe. The Chinese character stays as it is, and
    // the backslashes of the two file paths become slashes.
    EXPECT_TRUE(Has("END\r\n\r\nSTRINGTABLE\r\nBEGIN\r\n    101 \"say \\042hi\\042\\012C:\\134x \\047q\\047 中\"\r\nEND\r\n"
                    "\r\n102 PNG \"/res/a.png\"\r\n\r\n#include \"/res/extra.rc\"\r\n"))
        << Script();
}

}  // namespace
