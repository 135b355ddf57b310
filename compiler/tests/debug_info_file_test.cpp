// Tests of the debug-information records, their look-ups and the .dbg stored form, including files that
// are truncated or damaged: those are refused, never read past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "compiler/debug_info_object.h"

namespace {

// Constructing a u16string from a null pointer is undefined, so null becomes an empty string.
// Comparisons made through Str therefore cannot tell "no name" from "empty name".
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

CMMem Save(CPrgGroupDebugInfoObject& object) {
    CMMem bytes;
    // EXPECT is used because a fatal ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(object.SaveToMemory(bytes));
    return bytes;
}

// A negative size means the whole buffer. The truncation test passes a shorter size over the same
// bytes.
bool Load(CPrgGroupDebugInfoObject& object, const CMMem& bytes, std::int64_t size = -1) {
    return object.LoadFromMemory(bytes.GetData(), size < 0 ? bytes.GetSize() : size);
}

std::int32_t GetInt32(const CMMem& bytes, std::int64_t offset) {
    std::int32_t value = 0;
    // Copying with memcpy lets the offset be unaligned. The value is read in the byte order of the
    // machine, and the caller must keep offset + 4 within the buffer.
    std::memcpy(&value, bytes.GetData() + offset, 4);
    return value;
}

void PutInt32(CMMem& bytes, std::int64_t offset, std::int32_t value) {
    std::memcpy(bytes.GetData() + offset, &value, 4);
}

// Two documents and one generated file:
//   主程序.tsq: 10 "Main", 11 "run" (alternative "Run"), 12 "count", 13 "" and the scoped "app::Main";
//   Lib.tsq: 20 "Text", 21 "run" (the first document has it too), 22 "Other" stored with id 0;
//   main.cpp of package "app", generated from 主程序.tsq: lines 10 10 11 11 11 0 11 12.
struct SampleObject {
    SampleObject() {
        CPrgDebugInfo* main = object->GetDocDebugInfo(u"项目\\主程序.tsq");
        main->RecordElementNames(10, u"Main", u"");
        main->RecordElementNames(11, u"run", u"Run");
        main->RecordElementNames(12, u"count", nullptr);
        main->RecordElementNames(13, u"", u"");
        // This name is added last on purpose: its text then ends the record's pool, and
        // DamagedMapsAreRefused breaks the terminator found there.
        main->AddOutNameForId(u"app::Main", 10);
        CPrgDebugInfo* lib = object->GetDocDebugInfo(u"库\\Lib.tsq");
        lib->RecordElementNames(20, u"Text", u"");
        lib->RecordElementNames(21, u"run", u"");
        // The entry goes in directly with id 0, so the look-up tests can show that a stored 0 is
        // reported as not found.
        lib->AddOutNameForId(u"Other", 0);
        CResultSourceFileDebugInfo* file =
            object->AddResultSourceFile(u"app", u"out\\app\\main.cpp", u"项目\\主程序.tsq", false);
        for (std::uint64_t id : {10, 10, 11, 11, 11, 0, 11, 12})
            file->AddLine(id, static_cast<std::int64_t>(id) * 7);
    }
    // Gives up the reference obtained from new. Record pointers taken from the object must not be
    // used after the sample goes out of scope.
    ~SampleObject() { object->Release(); }
    CPrgGroupDebugInfoObject* object = new CPrgGroupDebugInfoObject;
};

TEST(DebugInfoFile, EmptyObjectIsHeaderAndBasePart) {
    auto* object = new CPrgGroupDebugInfoObject;
    CMMem bytes = Save(*object);
    // Ten 32-bit words make the 40 bytes: four of header (magic, version 3, no documents, no
    // files) and six for one framed base part.
    const std::int32_t expected[] = {
        static_cast<std::int32_t>(0x9912ACDE), 3, 0, 0, 0x012D12AB, -1, 1, 0, 0, 0};
    ASSERT_EQ(bytes.GetSize(), 40);
    EXPECT_EQ(std::memcmp(bytes.GetData(), expected, sizeof expected), 0);
    object->AddDocumentRecord(new CPrgDebugInfo);  // dropped by the load
    EXPECT_TRUE(Load(*object, bytes));
    EXPECT_EQ(object->GetDocumentRecordCount(), 0);
    EXPECT_EQ(object->GetGeneratedFileRecordCount(), 0);
    object->Release();
}

// Each row overwrites a single 32-bit word of a good file, so a refusal can only come from that
// word.
TEST(DebugInfoFile, BadHeadersAreRefusedAndLeaveTheObjectEmpty) {
    SampleObject sample;
    const CMMem good = Save(*sample.object);
    const struct {
        const char* what;
        std::int64_t offset;
        std::int32_t value;
    } cases[] = {
        {"version 2", 4, 2},
        {"version 4", 4, 4},
        {"magic", 0, static_cast<std::int32_t>(0x9912ACDFU)},
        {"negative documents", 8, -1},
        {"negative files", 12, -1},
        {"frame magic", 16, 0x012D12AC},
        {"frame end record", 20, 5},
    };
    for (const auto& c : cases) {
        CMMem bytes;
        // Every row damages its own copy, which keeps the good bytes intact for the next row.
        bytes.Append(good.GetData(), good.GetSize());
        PutInt32(bytes, c.offset, c.value);
        auto* object = new CPrgGroupDebugInfoObject;
        // The object gets a record before the load, so the count of 0 afterwards proves that a
        // refused load also drops the earlier contents.
        object->AddDocumentRecord(new CPrgDebugInfo);
        EXPECT_FALSE(Load(*object, bytes)) << c.what;
        EXPECT_EQ(object->GetDocumentRecordCount(), 0) << c.what;
        object->Release();
    }
}

TEST(DebugInfoFile, WrittenAndReloadedLookUpsAgree) {
    SampleObject sample;
    const CMMem bytes = Save(*sample.object);
    auto* loaded = new CPrgGroupDebugInfoObject;
    ASSERT_TRUE(Load(*loaded, bytes));
    ASSERT_EQ(loaded->GetDocumentRecordCount(), 2);
    ASSERT_EQ(loaded->GetGeneratedFileRecordCount(), 1);
    // Only the sizes are compared here; whether the contents agree is checked by running the same
    // look-ups on both objects below.
    EXPECT_EQ(Save(*loaded).GetSize(), bytes.GetSize());

    for (CPrgGroupDebugInfoObject* object : {sample.object, loaded}) {
        const struct {
            const WCHAR* name;
            std::uint64_t id;
            std::int64_t document;  // -1: none
        } byName[] = {
            {u"Main", 10, 0}, {u"app::Main", 10, 0}, {u"run", 11, 0},  // the first document has "run"
            {u"Text", 20, 1}, {u"Other", 0, -1},                       // id 0 counts as absent
            {u"Run", 0, -1},                 // an alternative name of a member stays out of the name map
            {u"main", 0, -1}, {u"", 0, -1},  // case-sensitive; an empty name finds nothing
        };
        for (const auto& c : byName) {
            // Starting from 99 shows that a failed look-up writes 0 to the id instead of leaving
            // it alone.
            std::uint64_t id = 99;
            const CPrgDebugInfo* record = object->FindIdByOutName(c.name, &id);
            EXPECT_EQ(id, c.id) << c.id << " " << c.document;
            EXPECT_EQ(record, c.document < 0 ? nullptr : object->GetDocumentRecord(c.document))
                << c.id << " " << c.document;
        }
        // Goes from id to name and back again. The directory differs from the recorded one, so the
        // document must be found by its file name alone.
        for (std::uint64_t id : {10, 11, 12}) {
            std::uint64_t found = 0;
            const WCHAR* name = object->GetOutNameById(u"另一个\\主程序.tsq", id);
            EXPECT_EQ(object->FindIdByOutName(name, &found), object->GetDocumentRecord(0));
            EXPECT_EQ(found, id);
        }
        EXPECT_EQ(Str(object->GetOutNameById(u"lib.TSQ", 21)), u"run");  // file names ignore a to z case
        EXPECT_EQ(Str(object->GetOutNameById(u"主程序.tsq", 13)), u"");  // an empty name is none
        EXPECT_EQ(Str(object->GetOutNameById(u"主程序.tsq", 20)), u"");
        EXPECT_EQ(Str(object->GetDocumentRecord(0)->GetAltOutName(11)), u"Run");
        EXPECT_EQ(Str(object->GetDocumentRecord(1)->GetAltOutName(21)), u"");  // a map never filled

        const CDocNameKey main(u"主程序.tsq");
        const struct {
            std::uint64_t id;
            std::int64_t first, last;
        } lines[] = {{10, 0, 1}, {11, 2, 4}, {12, 7, 7}, {0, 5, 5}, {13, -1, -1}};
        for (const auto& c : lines) {
            CResultSourceFileDebugInfo* file = nullptr;
            // As with the id above, 99 shows that last is written even when nothing is found; it
            // then becomes -1.
            std::int64_t last = 99;
            EXPECT_EQ(object->FindLinesOfElement(main.name, main.hash, c.id, &file, &last), c.first) << c.id;
            EXPECT_EQ(last, c.last) << c.id;
            EXPECT_EQ(file, c.first < 0 ? nullptr : object->GetGeneratedFileRecord(0)) << c.id;
        }
        CResultSourceFileDebugInfo* file = nullptr;
        std::int64_t last = 0;
        const CDocNameKey lib(u"Lib.tsq");
        // Id 10 does have lines in main.cpp, but that file was generated from the other document,
        // so asking with Lib.tsq must find nothing.
        EXPECT_EQ(object->FindLinesOfElement(lib.name, lib.hash, 10, &file, &last), -1);
        const CResultSourceFileDebugInfo* main_cpp = object->GetGeneratedFileRecord(0);
        EXPECT_EQ(main_cpp->GetLineBackEndValue(6), 77);
        EXPECT_EQ(Str(main_cpp->GetPackageName()), u"app");
        EXPECT_FALSE(main_cpp->IsLibrary());
    }
    loaded->Release();
}

TEST(DebugInfoRecord, SameOutNameKeepsTheLastIdInTheNameMapAndBothInTheTable) {
    CPrgDebugInfo record;
    record.RecordElementNames(1, u"value", u"");
    record.RecordElementNames(2, u"value", u"");
    // The second call redirects "value" from id 1 to id 2 in the name map, which keeps one entry.
    // The table by id still has a name for each.
    EXPECT_EQ(record.FindIdByName(u"value"), 2U);
    EXPECT_EQ(Str(record.GetOutName(1)), u"value");
    EXPECT_EQ(Str(record.GetOutName(2)), u"value");
    EXPECT_EQ(record.GetNameMap().GetCount(), 1);
}

TEST(DebugInfoRecord, ReusedDocumentRecordKeepsItsPlaceAndLosesItsNames) {
    SampleObject sample;
    // Asking for a document that already has a record returns that record emptied, ready to be
    // filled again. Directory and letter case differ here and still match.
    CPrgDebugInfo* again = sample.object->GetDocDebugInfo(u"别处\\主程序.TSQ");
    EXPECT_EQ(again, sample.object->GetDocumentRecord(0));
    EXPECT_EQ(sample.object->GetDocumentRecordCount(), 2);
    // The record keeps the spelling it was created with, not the .TSQ of the second request.
    EXPECT_EQ(Str(again->GetDocName().text.GetText()), u"主程序.tsq");
    EXPECT_EQ(again->GetPoolSize(), 0);
    EXPECT_EQ(again->FindIdByName(u"Main"), 0U);
    again->RecordElementNames(30, u"Main", u"");
    EXPECT_EQ(again->FindIdByName(u"Main"), 30U);
    std::uint64_t id = 0;
    // The first document no longer has "run", so the search goes on to the second one and returns
    // its id 21.
    EXPECT_EQ(sample.object->FindIdByOutName(u"run", &id), sample.object->GetDocumentRecord(1));
    EXPECT_EQ(id, 21U);
}

TEST(DebugInfoRecord, GeneratedFilesAreFoundByPackageAndFileName) {
    auto* object = new CPrgGroupDebugInfoObject;
    CResultSourceFileDebugInfo* a = object->AddResultSourceFile(u"a", u"out\\a\\main.go", u"甲.tsq", false);
    CResultSourceFileDebugInfo* b = object->AddResultSourceFile(u"b", u"out\\b\\main.go", u"乙.tsq", true);
    a->AddLine(5, 0);
    const struct {
        const WCHAR* package;
        const WCHAR* path;
        CResultSourceFileDebugInfo* found;
    } cases[] = {
        {u"", u"elsewhere\\MAIN.GO", a},  // no package: the file name alone
        {u"b", u"main.go", b},            // another package's file of that name is skipped
        {u"c", u"main.go", nullptr},
        {u"a", u"", nullptr},
    };
    // The printed number is the index of the row, which identifies a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(object->FindResultSourceFile(c.package, c.path), c.found) << (&c - cases);
    // This look-up compares the whole path, ignoring the case of a to z. The bare file name
    // therefore finds nothing, although FindResultSourceFile accepts it.
    EXPECT_EQ(object->FindResultSourceFileByPath(u"OUT\\B\\main.go"), b);
    EXPECT_EQ(object->FindResultSourceFileByPath(u"main.go"), nullptr);
    EXPECT_EQ(object->FindResultSourceFileByPath(u""), nullptr);

    // Adding a file again keeps the record, takes the new document and drops the lines.
    EXPECT_EQ(object->AddResultSourceFile(u"a", u"x\\main.go", u"丙.tsq", true), a);
    EXPECT_EQ(object->GetGeneratedFileRecordCount(), 2);
    EXPECT_EQ(a->GetLineCount(), 0);
    EXPECT_EQ(Str(a->GetDocName().text.GetText()), u"丙.tsq");
    // The second call passed true, yet the record keeps the library flag it was first created
    // with.
    EXPECT_FALSE(a->IsLibrary());
    EXPECT_TRUE(b->IsLibrary());
    object->Release();
}

// A document of many names grows its maps; the stored bucket counts bring every name back.
TEST(DebugInfoRecord, LargeDocumentReloads) {
    auto* object = new CPrgGroupDebugInfoObject;
    CPrgDebugInfo* record = object->GetDocDebugInfo(u"大.tsq");
    CWString name;
    for (std::uint64_t id = 1; id <= 5000; ++id)
        record->RecordElementNames(id, name.Format(u"n%d", int(id)).GetText(), u"");
    // Makes sure the map really has grown. Without this the reload would only cover the starting
    // number of buckets.
    EXPECT_GT(record->GetNameMap().GetBucketCount(), kDebugMapCompileBuckets);
    auto* loaded = new CPrgGroupDebugInfoObject;
    ASSERT_TRUE(Load(*loaded, Save(*object)));
    // The first, middle and last ids stand for all 5000, and each is looked up in both directions.
    for (std::uint64_t id : {1, 2500, 5000}) {
        std::uint64_t found = 0;
        EXPECT_EQ(loaded->FindIdByOutName(name.Format(u"n%d", int(id)).GetText(), &found),
                  loaded->GetDocumentRecord(0));
        EXPECT_EQ(found, id);
        EXPECT_EQ(Str(loaded->GetOutNameById(u"大.tsq", id)), Str(name.GetText()));
    }
    loaded->Release();
    object->Release();
}

// Offsets inside the file of the sample's first document record.
struct FirstDocumentLayout {
    explicit FirstDocumentLayout(const CMMem& bytes) {
        // The header takes 16 bytes and each framed base part 24, as in the 40-byte empty file, so
        // 16 + 24 + 24 = 64.
        const std::int64_t name = 64;  // after the header and the two framed base parts
        // Steps over the name's length word, the name's bytes and one more 32-bit word to reach
        // the pool size.
        const std::int64_t pool = name + 4 + GetInt32(bytes, name) + 4;
        poolSize = GetInt32(bytes, pool);
        outNames = pool + 4 + poolSize;
        buckets = GetInt32(bytes, outNames + 4);
        // The table starts with four 32-bit words: tag, bucket count, entry count and block
        // length. After them comes one 32-bit chain length per bucket, and then the entries.
        chains = outNames + 16;
        entries = chains + 4 * buckets;
    }
    std::int64_t poolSize, outNames, buckets, chains, entries;
};

TEST(DebugInfoFile, DamagedMapsAreRefused) {
    SampleObject sample;
    const CMMem good = Save(*sample.object);
    const FirstDocumentLayout at(good);
    // Proves that the computed offsets landed on the table. If they had not, the rows below would
    // damage unrelated bytes and could be refused for the wrong reason.
    ASSERT_EQ(GetInt32(good, at.outNames), 20);
    // The first stored entry of the output-name table: its chain, and its pool offset.
    std::int64_t chain = 0;
    while (GetInt32(good, at.chains + 4 * chain) == 0) ++chain;
    // The pool offset lies 8 bytes into an entry, and the first stored entry belongs to the first
    // chain that is not empty.
    const std::int64_t entryOffset = at.entries + 8;
    // The values sit just outside what is allowed. An offset equal to the pool size is the first
    // one past its end, -2 is even so that only its sign is wrong, and 1 would point into the
    // middle of a two-byte character. One entry too many no longer matches the sum of the chain
    // lengths.
    const struct {
        const char* what;
        std::int64_t offset;
        std::int32_t value;
    } cases[] = {
        {"wrong tag", at.outNames, 24},
        {"256 buckets", at.outNames + 4, 256},
        {"1 bucket", at.outNames + 4, 1},
        {"no bucket", at.outNames + 4, 0},
        {"buckets beyond the file", at.outNames + 4, 0x7FFFFFF0},
        {"negative entry count", at.outNames + 8, -1},
        {"entry count above the chains", at.outNames + 8, GetInt32(good, at.outNames + 8) + 1},
        {"entries beyond the file", at.outNames + 8, 0x7FFFFFF0},
        {"block length not 4 x buckets", at.outNames + 12, GetInt32(good, at.outNames + 12) - 4},
        {"negative chain length", at.chains + 4 * chain, -1},
        {"offset beyond the pool", entryOffset, static_cast<std::int32_t>(at.poolSize)},
        {"negative offset", entryOffset, -2},
        {"odd offset", entryOffset, 1},
        {"negative pool size", at.outNames - 4 - at.poolSize, -4},
    };
    // One object serves all the rows, so each load also shows that a refusal leaves the object fit
    // for another attempt.
    auto* object = new CPrgGroupDebugInfoObject;
    for (const auto& c : cases) {
        CMMem bytes;
        bytes.Append(good.GetData(), good.GetSize());
        PutInt32(bytes, c.offset, c.value);
        EXPECT_FALSE(Load(*object, bytes)) << c.what;
        EXPECT_EQ(object->GetDocumentRecordCount(), 0) << c.what;
    }
    // The last pool text ("app::Main", named by the name map) loses its terminator.
    CMMem bytes;
    bytes.Append(good.GetData(), good.GetSize());
    // The pool ends where the table begins, so this byte is part of the last text's closing zero
    // character. Once it is not zero, that text would run on beyond the pool.
    bytes.GetData()[at.outNames - 2] = 'x';
    EXPECT_FALSE(Load(*object, bytes));
    object->Release();
}

TEST(DebugInfoFile, EveryTruncationIsRefused) {
    SampleObject sample;
    const CMMem bytes = Save(*sample.object);
    auto* object = new CPrgGroupDebugInfoObject;
    // The buffer behind the pointer stays complete, so a load that looked past the given size
    // would find valid data and wrongly succeed. Every length from 0 to one byte short is tried.
    for (std::int64_t size = 0; size < bytes.GetSize(); ++size)
        EXPECT_FALSE(Load(*object, bytes, size)) << size;
    // After all the refusals the same object still accepts the complete file.
    EXPECT_TRUE(Load(*object, bytes));
    object->Release();
}

// A damaged file is refused, or it reads as an object whose saved form reads back to the same form.
TEST(DebugInfoFile, RandomByteFlipsNeverReadAmiss) {
    SampleObject sample;
    const CMMem good = Save(*sample.object);
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::int64_t> position(0, good.GetSize() - 1);
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        CMMem bytes;
        bytes.Append(good.GetData(), good.GetSize());
        // Rounds 0, 1 and 2 make one, two and three flips, and then the pattern repeats. The XOR
        // value is between 1 and 255, so each flip really changes its byte.
        for (int flips = 1 + round % 3; flips > 0; --flips)
            bytes.GetData()[position(random)] ^= static_cast<BYTE>(1 + random() % 255);
        auto* object = new CPrgGroupDebugInfoObject;
        if (!Load(*object, bytes)) {
            ++refused;
        } else {
            // The first saved form is compared with the second, not with the damaged input,
            // because an accepted file need not be written back byte for byte.
            const CMMem once = Save(*object);
            auto* again = new CPrgGroupDebugInfoObject;
            ASSERT_TRUE(Load(*again, once)) << round;
            const CMMem twice = Save(*again);
            ASSERT_EQ(once.GetSize(), twice.GetSize()) << round;
            EXPECT_EQ(std::memcmp(once.GetData(), twice.GetData(), once.GetSize()), 0) << round;
            again->Release();
        }
        object->Release();
    }
    // Guards against a loader that accepts everything, which could otherwise pass all the rounds.
    EXPECT_GT(refused, 0);
}

}  // namespace
