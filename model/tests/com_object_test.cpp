// Component objects: class identity through the records of the bases, flag words and their stored form.
#include "model/com_object.h"

#include <gtest/gtest.h>

#include "model/prg_doc_data.h"

namespace {

// A class name and whether the element, the group and the document of the test each count as that
// class.
struct IdentityCase {
    const char* name;
    bool element, group, document;
};

TEST(ComObjectTest, IsKindOfWalksTheBaseRecords) {
    const IdentityCase cases[] = {
        {"CComObject", true, true, true},     {"CComObjectS", true, false, false},
        {"CComObjectF", false, true, true},   {"CComObjectFS", false, true, true},
        {"CComDocData", false, false, true},  {"CPrgElement", true, false, false},
        {"CPrgElementGroup", false, true, false}, {"CPrgDocData", false, false, true},
        {"IObjectSerialize", false, false, false},
    };
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    // Both pointers lead into the document and are not released here; they must not be used after
    // the document's own release at the end.
    const CComObject* element = doc->GetTopGroup().GetAt(0);
    const CComObject* group = &doc->GetTopGroup();
    for (const IdentityCase& c : cases) {
        // The record is built afresh from the name, so a match has to come from its contents and
        // not from its address.
        const CComTypeId id = MakeComTypeId(c.name);
        EXPECT_EQ(element->IsKindOf(&id), c.element) << c.name;
        EXPECT_EQ(group->IsKindOf(&id), c.group) << c.name;
        EXPECT_EQ(doc->IsKindOf(&id), c.document) << c.name;
    }
    EXPECT_FALSE(doc->IsKindOf(nullptr));
    // The class id is that of the object's own class, although the pointer is to a base.
    EXPECT_TRUE(IsSameComTypeId(*element->GetClassId(), MakeComTypeId("CPrgElement")));
    EXPECT_TRUE(IsSameComTypeId(*group->GetClassId(), MakeComTypeId("CPrgElementGroup")));
    EXPECT_TRUE(IsSameComTypeId(*doc->GetClassId(), MakeComTypeId("CPrgDocData")));
    EXPECT_EQ(doc->GetObjectKind(), kComObjectKind);
    // Being of a kind does not make an interface available: the table above accepts CComObject for
    // the document, but asking for it by the same identity gives null.
    EXPECT_EQ(doc->QueryInterfaceById(&CComObject::ClassIdentity()), nullptr);
    EXPECT_EQ(std::u16string(doc->GetDocTypeId()), u"tovik.prg_doc_data.mem.1");
    doc->Release();
}

// Both records carry the real hash, so a comparison that stopped there would accept them. The
// first differs in length, 11 letters against 10; the second has the same length and differs only
// in its last letter, so the text itself must be compared.
TEST(ComObjectTest, RecordWithTheSameHashButAnotherNameDoesNotMatch) {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    const CComTypeId& real = CComObject::ClassIdentity();
    const CComTypeId longer{"CComObjectX", real.length + 1, real.hash};
    const CComTypeId otherText{"CComObjecX", real.length, real.hash};
    EXPECT_FALSE(doc->IsKindOf(&longer));
    EXPECT_FALSE(doc->IsKindOf(&otherText));
    doc->Release();
}

// Counts the filter calls and strips the vetoed bits. With vetoed at 0 it lets every flag through.
class CountingFlags : public CComObjectFS {
public:
    std::uint32_t FilterFlags(std::uint32_t newFlags) override {
        ++calls;
        return newFlags & ~vetoed;
    }
    int calls = 0;
    std::uint32_t vetoed = 0;
};

TEST(ComObjectTest, AddFlagsFiltersOnlyRealChanges) {
    auto* object = new CountingFlags;
    EXPECT_EQ(object->GetFlags(), 0u);
    object->AddFlags(0);
    EXPECT_EQ(object->calls, 0);
    object->AddFlags(0x5);
    EXPECT_EQ(object->GetFlags(), 0x5u);
    EXPECT_EQ(object->calls, 1);
    object->AddFlags(0x1);  // already set
    EXPECT_EQ(object->calls, 1);
    object->vetoed = 0x8;
    // Bit 0x8 is vetoed and 0x2 is new, so 0x5 becomes 0x7 in a single filter call for both bits.
    object->AddFlags(0x8 | 0x2);
    EXPECT_EQ(object->GetFlags(), 0x7u);
    EXPECT_EQ(object->calls, 2);
    object->Release();
}

TEST(ComObjectTest, FlagWordFollowsTheFramedData) {
    auto* saved = new CountingFlags;
    saved->AddFlags(0xA5);
    CMMem bytes;
    {
        CMemoryOutputStream out(bytes);
        ASSERT_TRUE(saved->SaveWithFlags(out));
    }
    auto* loaded = new CountingFlags;
    {
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        EXPECT_TRUE(loaded->LoadWithFlags(in, nullptr));
        EXPECT_EQ(loaded->GetFlags(), 0xA5u);
    }
    // Ending right after the framed data: a short read, the flag word untouched.
    auto* truncated = new CountingFlags;
    // A value other than 0 is set first, so that a failed load which cleared or replaced the flags
    // would show.
    truncated->AddFlags(0x10);
    {
        // The flag word is the last 4 bytes, so this cut leaves the framed data whole and removes
        // just the flags.
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize() - 4);
        EXPECT_FALSE(truncated->LoadWithFlags(in, nullptr));
        EXPECT_EQ(in.GetErrorCode(), kStreamShortRead);
        EXPECT_EQ(truncated->GetFlags(), 0x10u);
    }
    // A damaged frame fails before the flag word is read.
    bytes.GetData()[0] ^= 0xFF;
    {
        // The full length is given this time, so the changed first byte is the sole reason for
        // failure. The object is the one from the short read, still holding 0x10.
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        EXPECT_FALSE(truncated->LoadWithFlags(in, nullptr));
        EXPECT_EQ(truncated->GetFlags(), 0x10u);
    }
    saved->Release();
    loaded->Release();
    truncated->Release();
}

}  // namespace
