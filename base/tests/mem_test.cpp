// CMMem: capacity steps, shrink hysteresis, edits, files and the checksum.
#include "base/mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "base/tests/test_files.h"

TEST(CMMem, CapacityGrowsByWholeSteps) {
    CMMem m;
    BYTE b = 1;
    m.Append(&b, 1);
    EXPECT_EQ(m.GetCapacity(), 254);
    BYTE* block = m.GetData();
    for (int i = 1; i < 254; ++i) m.Append(&b, 1);
    EXPECT_EQ(m.GetData(), block);  // 254 bytes fit the first block
    EXPECT_EQ(m.GetCapacity(), 254);
    m.Append(&b, 1);
    EXPECT_EQ(m.GetCapacity(), 508);

    CMMem fresh;
    fresh.SetSize(254);
    EXPECT_EQ(fresh.GetCapacity(), 508);

    for (std::int64_t step : {0, -5}) {
        CMMem s;
        s.SetStep(step);
        s.Append(&b, 1);
        EXPECT_EQ(s.GetCapacity(), 64);
    }
}

TEST(CMMem, ShrinkKeepsTheBlockWhileAtMostOneStepIsSpare) {
    CMMem m;
    m.SetSize(508);
    ASSERT_EQ(m.GetCapacity(), 762);
    m.SetSize(300);
    EXPECT_EQ(m.GetCapacity(), 508);
    m.SetSize(254);
    EXPECT_EQ(m.GetCapacity(), 508);
    m.SetSize(253);
    EXPECT_EQ(m.GetCapacity(), 254);
    m.SetSize(0);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_EQ(m.GetCapacity(), 0);
}

static std::string Bytes(const CMMem& m) { return std::string(reinterpret_cast<char*>(m.GetData()), m.GetSize()); }

TEST(CMMem, InsertReplaceRemove) {
    CMMem m;
    m.Append("abcdef", 6);
    m.Insert(10, "X", 1);  // past the end appends
    EXPECT_EQ(Bytes(m), "abcdefX");
    m.Insert(1, nullptr, 2);
    EXPECT_EQ(Bytes(m), std::string("a\0\0bcdefX", 9));
    m.Replace(1, 2, "ZZZ", 3);
    EXPECT_EQ(Bytes(m), "aZZZbcdefX");
    m.Replace(1, 3, "q", 1);
    EXPECT_EQ(Bytes(m), "aqbcdefX");
    m.Replace(1, 1, nullptr, 0);  // as Remove
    EXPECT_EQ(Bytes(m), "abcdefX");
    m.Replace(0, 0, "_", 1);  // as Insert
    EXPECT_EQ(Bytes(m), "_abcdefX");
    m.Remove(5, 100);  // stops at the end
    EXPECT_EQ(Bytes(m), "_abcd");
    m.Remove(-1, 2);
    EXPECT_EQ(Bytes(m), "_ab");
    m.Remove(-1, 10);
    EXPECT_EQ(m.GetBlock(), nullptr);
    m.Append("xy", 2);
    m.Remove(0, 2);  // everything: the storage goes
    EXPECT_EQ(m.GetBlock(), nullptr);
}

TEST(CMMem, NarrowTextKeepsOneTerminator) {
    CMMem m;
    m.AppendAnsiChar('a');
    EXPECT_EQ(Bytes(m), std::string("a\0", 2));
    m.AppendAnsiChar('b');
    m.AppendAnsiInt64(-12);
    m.AppendUtf8(u"中");
    EXPECT_EQ(Bytes(m), std::string("ab-12\xE4\xB8\xAD\0", 9));
}

TEST(CMMem, LoadAndWriteFiles) {
    ScratchFolder dir;
    CMMem m;
    m.Append("old", 3);
    EXPECT_EQ(m.LoadFile(dir.File("missing").c_str()), -1);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_TRUE(WriteFileBytes(dir.File("empty").c_str(), nullptr, 0));
    m.Append("old", 3);
    EXPECT_EQ(m.LoadFile(dir.File("empty").c_str()), 0);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_TRUE(WriteFileBytes(dir.File("f.bin").c_str(), "hello", 5));
    EXPECT_EQ(m.LoadFile(dir.File("f.bin").c_str()), 5);
    EXPECT_EQ(Bytes(m), "hello");
    EXPECT_FALSE(WriteFileBytes(u"", "x", 1));
    EXPECT_FALSE(WriteFileBytes(dir.File("f.bin").c_str(), "x", -1));
    EXPECT_FALSE(WriteFileBytes(dir.File("no\\such\\folder").c_str(), "x", 1));
}

TEST(CMMem, XorFoldChecksum) {
    const BYTE five[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(XorFoldChecksum(five, 5), 0x04030204u);
    EXPECT_EQ(XorFoldChecksum(five, 0), 0u);
}
