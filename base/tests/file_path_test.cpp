// Stored paths: relative and absolute forms, folder parts, and results written over their own input.
#include "base/file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Makes a path printable in failure messages. Null needs its own branch because the tables contain
// null rows and a string cannot be built from a null pointer.
std::string Text(const WCHAR* text) { return text ? testing::PrintToString(std::u16string(text)) : "(null)"; }
}  // namespace

TEST(FilePath, MakeRelativePath) {
    // Paths are compared folder by folder, ignoring case. From C:\Work\Proj to c:\work\Lib\Src
    // only Work is shared, so one "..\" leaves Proj and "Lib\Src\" follows. C:\ab and C:\a\b share
    // just the drive, although their letters begin alike. A relative result ends in a backslash,
    // while a target with no common root comes back unchanged.
    struct Case {
        const WCHAR* base;
        const WCHAR* target;
        const WCHAR* relative;
    } cases[] = {
        {u"C:\\Work\\Proj", u"c:\\work\\Lib\\Src", u"..\\Lib\\Src\\"},
        {u"C:\\a", u"C:\\a\\", u""},
        {u"C:\\a", u"D:\\a", u"D:\\a"},
        {u"\\\\srv\\x", u"C:\\y", u"C:\\y"},
        {u"C:\\a\\b", u"C:\\a\\c", u"..\\c\\"},
        {u"c:\\a", u"C:\\A\\b", u"b\\"},
        {u"C:\\a\\b\\c\\", u"C:\\a", u"..\\..\\"},
        {u"C:\\ab", u"C:\\a\\b", u"..\\a\\b\\"},
        {u"\\\\srv\\x", u"\\\\srv\\y", u"..\\y\\"},
        {u"C:\\", u"C:\\x", u"x\\"},
        {u"a\\b", u"C:\\x", u"C:\\x"},  // a relative base leaves the target as it is
        {u"C:\\a", u"x\\y", u"x\\y"},
        {u"", u"C:\\x", u"C:\\x"},
        {u"C:\\a", u"", u""},
        {u"C:\\a", nullptr, u""},
    };
    for (const Case& c : cases) {
        // Starts with text in it, so a call that returns early without setting out is noticed.
        CWString out(u"old");
        EXPECT_EQ(std::u16string(MakeRelativePath(c.base, c.target, out)), c.relative)
            << Text(c.base) << " / " << Text(c.target);
        EXPECT_EQ(std::u16string(out.GetText()), c.relative);
    }
}

TEST(FilePath, MakeRelativeFilePath) {
    // The last part is a file name and gets no backslash: the folder part gives "..\b\" and f.txt
    // is added. A path that ends in a backslash has no file name, so only "b\" is left.
    struct Case {
        const WCHAR* base;
        const WCHAR* path;
        const WCHAR* relative;
    } cases[] = {
        {u"C:\\a", u"C:\\a\\f.txt", u"f.txt"},
        {u"C:\\a", u"C:\\b\\f.txt", u"..\\b\\f.txt"},
        {u"C:\\a", u"D:\\b\\f.txt", u"D:\\b\\f.txt"},
        {u"", u"C:\\a\\f.txt", u"C:\\a\\f.txt"},
        {u"C:\\a", u"f.txt", u"f.txt"},
        {u"C:\\a\\", u"C:\\a\\b\\", u"b\\"},
    };
    for (const Case& c : cases) {
        CWString out;
        EXPECT_EQ(std::u16string(MakeRelativeFilePath(c.base, c.path, out)), c.relative) << Text(c.path);
    }
}

TEST(FilePath, MakeAbsolutePath) {
    // Each ".." removes the folder before it: C:\a\b with ..\..\c\..\d loses b and a, then c, and
    // ends as C:\d. When there are more ".." than folders, rel is returned as it came. A rel that
    // starts with a backslash or a drive ignores the base.
    struct Case {
        const WCHAR* base;
        const WCHAR* rel;
        const WCHAR* absolute;
    } cases[] = {
        {u"C:\\a\\b", u"..\\c", u"C:\\a\\c"},
        {u"C:\\a", u".\\x", u"C:\\a\\x"},
        {u"C:\\a\\", u"b\\.\\.\\c", u"C:\\a\\b\\c"},
        {u"C:\\a\\b", u"..\\..\\c\\..\\d", u"C:\\d"},
        {u"C:\\a", u"x\\..", u"C:\\a\\x\\.."},  // a ".." at the very end stays
        {u"", u"x", u"\\x"},
        {u"C:\\a", u"D:\\x", u"D:\\x"},
        {u"C:\\a", u"\\x", u"\\x"},
        {u"C:\\a", u"", u"C:\\a"},
        {u"C:\\a", nullptr, u"C:\\a"},
        {u"a", u"..\\..\\x", u"..\\..\\x"},  // climbs above the top
        {u"C:\\a", u"..\\..\\x", u"..\\..\\x"},
        {nullptr, nullptr, u""},
    };
    // The result is always out's own text, so callers may read out alone.
    for (const Case& c : cases) {
        CWString out(u"stale");
        const WCHAR* result = MakeAbsolutePath(c.base, c.rel, out);
        // Compares the pointers, not the texts: the result must point into out even when rel or
        // base is returned unchanged.
        EXPECT_EQ(result, out.GetText()) << Text(c.base) << " / " << Text(c.rel);
        EXPECT_EQ(std::u16string(out.GetText()), c.absolute) << Text(c.base) << " / " << Text(c.rel);
    }
}

TEST(FilePath, FolderParts) {
    struct Case {
        const WCHAR* path;
        const WCHAR* folder;  // ExtractFolderPath
        const WCHAR* parent;  // CWString::SetToParentFolder
    } cases[] = {
        {u"C:\\a\\b\\", u"C:\\a\\b\\", u"C:\\a\\"},
        {u"C:\\a\\b", u"C:\\a\\", u"C:\\a\\"},
        {u"abc", u"", u""},
        {u"C:\\", u"C:\\", u""},
        {u"\\", u"\\", u""},
        {u"", u"", u""},
        {nullptr, u"", u""},
    };
    for (const Case& c : cases) {
        CWString out(u"old");
        EXPECT_EQ(std::u16string(ExtractFolderPath(c.path, out)), c.folder) << Text(c.path);
        // For an empty folder part the size must be 0 as well, besides the text being empty.
        if (!*c.folder) {
            EXPECT_EQ(out.GetSize(), 0);
        }
        EXPECT_EQ(std::u16string(CWString::SetToParentFolder(c.path, out)), c.parent) << Text(c.path);
    }
}

TEST(FilePath, RemoveTrailingBackslash) {
    struct Case {
        const WCHAR* text;
        const WCHAR* result;
    } cases[] = {
        {u"C:\\", u"C:\\"}, {u"C:\\a\\", u"C:\\a"}, {u"\\", u"\\"},
        {u"ab", u"ab"},     {u"\\\\", u"\\"},       {u"", u""},
    };
    for (const Case& c : cases) {
        CWString s(c.text);
        EXPECT_EQ(std::u16string(s.RemoveTrailingBackslash().GetText()), c.result);
        // The stored length has to shrink together with the text.
        EXPECT_EQ(s.GetLength(), static_cast<std::int64_t>(std::u16string(c.result).size()));
    }
}

// Callers pass a path held by the very string that receives the result.
TEST(FilePath, ResultsMayOverwriteTheirInput) {
    // Every call works on the result of the one before, so the order matters. A function that
    // cleared or wrote out before it had finished reading its input would lose the path here.
    CWString s(u"C:\\a\\b\\c.txt");
    EXPECT_EQ(std::u16string(ExtractFolderPath(s.GetText(), s)), u"C:\\a\\b\\");
    EXPECT_EQ(std::u16string(CWString::SetToParentFolder(s.GetText(), s)), u"C:\\a\\");
    EXPECT_EQ(std::u16string(MakeAbsolutePath(s.GetText(), u"..\\x", s)), u"C:\\x");
    EXPECT_EQ(std::u16string(MakeRelativePath(u"C:\\y", s.GetText(), s)), u"..\\x\\");
    // By now s holds the relative "..\x\", which shares no root with C:\, so it must survive being
    // assigned to itself.
    EXPECT_EQ(std::u16string(MakeRelativeFilePath(u"C:\\", s.GetText(), s)), u"..\\x\\");
}
