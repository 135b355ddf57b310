// CDiskFile: modes, paths, end-of-file, length, closed files and class identity.
#include "base/base_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/hashed_text.h"
#include "base/tests/test_files.h"

namespace {
// Takes the path by value, so the caller's backslash form stays available for comparison.
std::u16string WithForwardSlashes(std::u16string path) {
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    return path;
}
}  // namespace

TEST(CDiskFile, OpensForReadingOrWritingOnly) {
    ScratchFolder folder;
    std::u16string path = folder.File("f.bin");
    CDiskFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CBaseFile::kOpenWrite));
    EXPECT_TRUE(file.Write("hello", 5));
    // Writing no bytes counts as success on an open file.
    EXPECT_TRUE(file.Write("", 0));
    // Mode 2 is neither reading nor writing. The failed call still costs the caller the file that
    // was open, as the empty path and the refused write below show.
    EXPECT_FALSE(file.Open(path.c_str(), 2));  // closes the open file, then fails
    EXPECT_EQ(std::u16string(file.GetPath()), u"");
    EXPECT_FALSE(file.Write("x", 1));

    // The same object can be opened again after a failed Open.
    ASSERT_TRUE(file.Open(path.c_str(), CBaseFile::kOpenRead));
    EXPECT_FALSE(file.Write("x", 1));  // read-only
    char buffer[8] = {};
    // A read past the end is not an error: 8 bytes are asked for and the 5 present are counted.
    EXPECT_EQ(file.Read(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_FALSE(file.Open((path + u".missing").c_str(), CBaseFile::kOpenRead));
}

TEST(CDiskFile, ForwardSlashesOpenTheSameFileAndTheBackslashFormIsKept) {
    ScratchFolder folder;
    std::u16string path = folder.File("slash.bin");
    ASSERT_TRUE(WriteFileBytes(path.c_str(), "abc", 3));
    CDiskFile file;
    ASSERT_TRUE(file.Open(WithForwardSlashes(path).c_str(), CBaseFile::kOpenRead));
    // The file was opened with forward slashes, yet GetPath gives the path with backslashes.
    EXPECT_EQ(std::u16string(file.GetPath()), path);
    EXPECT_EQ(file.GetLength(), 3);
}

TEST(CDiskFile, EndOfFileAppearsOnlyAfterAReadReachedIt) {
    ScratchFolder folder;
    std::u16string path = folder.File("eof.bin");
    ASSERT_TRUE(WriteFileBytes(path.c_str(), "0123456789", 10));
    CDiskFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CBaseFile::kOpenRead));
    EXPECT_FALSE(file.IsEof());
    char buffer[16];
    EXPECT_EQ(file.Read(buffer, 10), 10);
    // All 10 bytes have been read, but no read has yet asked for more than there was.
    EXPECT_FALSE(file.IsEof());
    // This read finds nothing and returns 0, and only then does the end show. A loop that tests
    // IsEof before reading must therefore expect one empty read.
    EXPECT_EQ(file.Read(buffer, 1), 0);
    EXPECT_TRUE(file.IsEof());
}

TEST(CDiskFile, SeekTellAndLengthKeepingThePosition) {
    ScratchFolder folder;
    std::u16string path = folder.File("seek.bin");
    ASSERT_TRUE(WriteFileBytes(path.c_str(), "0123456789", 10));
    CDiskFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CBaseFile::kOpenRead));
    EXPECT_TRUE(file.Seek(3, CBaseFile::kSeekStart));
    // The move is relative to the position 3 set before, which gives 5.
    EXPECT_TRUE(file.Seek(2, CBaseFile::kSeekCurrent));
    EXPECT_EQ(file.Tell(), 5);
    EXPECT_EQ(file.GetLength(), 10);
    // Asking for the length must leave the position at 5, or the next read would start elsewhere.
    EXPECT_EQ(file.Tell(), 5);
    // One byte back from the end of 10 is position 9, where the byte '9' stands.
    EXPECT_TRUE(file.Seek(-1, CBaseFile::kSeekEnd));
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1);
    EXPECT_EQ(c, '9');
    // 3 is not one of the three origins, so the call fails even with an offset of 0.
    EXPECT_FALSE(file.Seek(0, 3));
}

TEST(CDiskFile, EveryOperationOnAClosedFileAnswersWithoutTouchingTheDisk) {
    CDiskFile file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Seek(0, CBaseFile::kSeekStart));
    EXPECT_EQ(file.Tell(), 0);
    // A closed file counts as at its end, so a loop that reads until the end stops at once.
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_FALSE(file.FlushToDisk());
    // Closing a file that was never opened must be harmless.
    file.Close();
}

TEST(CDiskFile, KnowsItsClassWithoutRuntimeTypes) {
    CDiskFile file;
    // The calls go through the base class, so the answers must come from the object's own class
    // and not from the type of the reference.
    const CBaseFile& base = file;
    EXPECT_TRUE(base.IsKindOf(CDiskFile::ClassIdentity()));
    EXPECT_TRUE(base.IsKindOf(CBaseFile::ClassIdentity()));
    EXPECT_EQ(&base.GetClassIdentity(), &CDiskFile::ClassIdentity());
    EXPECT_STREQ(CDiskFile::ClassIdentity().name, "CDiskFile");
    EXPECT_EQ(CDiskFile::ClassIdentity().length, 9);
    // The hash of the narrow class name equals that of the same wide text, so either form can be
    // compared.
    EXPECT_EQ(CDiskFile::ClassIdentity().hash, HashWideText(u"CDiskFile"));  // the constant-text hash
    // Same hash, different length or characters: not the same class.
    const CComTypeId other = MakeComTypeId("CMemFile");
    // "CMemFile" has 8 characters against 9, so once the hash is made equal the length and the
    // characters still tell them apart.
    CComTypeId sameHash = other;
    sameHash.hash = CDiskFile::ClassIdentity().hash;
    EXPECT_FALSE(base.IsKindOf(other));
    EXPECT_FALSE(base.IsKindOf(sameHash));
    // The record built from a separate copy of the name matches.
    const char name[] = "CDiskFile";
    // The array has an address of its own, so the match has to rest on the characters and not on
    // the pointer.
    EXPECT_TRUE(base.IsKindOf(MakeComTypeId(name)));
}
