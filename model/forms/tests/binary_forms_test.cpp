// The binary forms of documents, groups and elements: round trips of whole documents of both kinds,
// the header checks, element lists with stored and chosen ids, reading declarations only, the edit
// state a reader cannot use, and the refusal of malformed records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/forms/prg_record_codec.h"
#include "model/tests/doc_dump.h"
#include "model/forms/tests/forms_sample.h"

namespace {

// Patches a stored form in place and checks no bounds: the four bytes from the offset on must lie
// inside the block.
void PutInt32(CMMem& bytes, std::int64_t offset, std::int32_t value) {
    StoreWordLe(bytes.GetData() + offset, static_cast<std::uint32_t>(value));
}

// As vectors, two blocks are compared by size and content, and gtest can print the bytes that
// differ.
std::vector<BYTE> BytesOf(const CMMem& bytes) {
    return std::vector<BYTE>(bytes.GetBlock(), bytes.GetBlock() + bytes.GetSize());
}

std::int32_t GetInt32(const CMMem& bytes, std::int64_t offset) {
    return static_cast<std::int32_t>(LoadWordLe(bytes.GetData() + offset));
}

// A sample document stored as the kind, carrying a payload of `payload` bytes when it is a component.
struct StoredSample {
    // Kept beside its stored bytes, so that a test can compare what it loads with the tree that
    // was saved.
    FormsSample sample;
    CMMem bytes;

    StoredSample(int kind, std::int64_t payload) {
        // The kind is set before the save, because it decides which of the two forms SaveBinary
        // writes.
        sample.doc->SetKind(kind);
        for (std::int64_t k = 0; k < payload; ++k) sample.doc->GetAttachedData().Append("\x5A", 1);
        bytes = SaveBinary(*sample.doc);
    }
};

TEST(BinaryDocument, BothKindsReadBackTheSameTree) {
    for (int kind : {kPrgDocKindBinary, kPrgDocKindComponent}) {
        SCOPED_TRACE(kind);
        // 37 is no multiple of 16, so the payload ends in a partial group of 5 bytes and the
        // filler before it takes 60 - 5 = 55.
        StoredSample stored(kind, kind == kPrgDocKindComponent ? 37 : 0);
        CPrgDocData* loaded = LoadBinary(stored.bytes, kind);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(doc_dump::Tree(*loaded), doc_dump::Tree(*stored.sample.doc));
        EXPECT_EQ(loaded->GetIdCounter(), stored.sample.doc->GetIdCounter());
        EXPECT_EQ(loaded->GetTotalRows(), stored.sample.doc->GetTotalRows());  // renumbered
        // The lookup goes through the loaded document's id map, so this checks the map along with
        // the name.
        EXPECT_EQ(loaded->FindElementById(stored.sample.operand->GetId())->GetName(),
                  std::u16string(u"条件"));
        EXPECT_EQ(BytesOf(loaded->GetAttachedData()), BytesOf(stored.sample.doc->GetAttachedData()));
        EXPECT_EQ(loaded->GetFlags(), kind == kPrgDocKindComponent ? PRG_DOC_FLAG_COMPONENT : 0u);
        loaded->Release();
    }
}

TEST(BinaryDocument, EverySaveDrawsFreshKeysAndBothCopiesLoad) {
    for (int kind : {kPrgDocKindBinary, kPrgDocKindComponent}) {
        SCOPED_TRACE(kind);
        StoredSample stored(kind, 20);
        CMMem second = SaveBinary(*stored.sample.doc);
        // Equal sizes also keep the comparisons below inside both blocks.
        ASSERT_EQ(second.GetSize(), stored.bytes.GetSize());
        // The component form opens with four plain 32-bit words and the binary form with three, so
        // the 256 bytes of state start at 16 or 12.
        const std::int64_t stateAt = kind == kPrgDocKindComponent ? 16 : 12;
        EXPECT_EQ(0, std::memcmp(second.GetData(), stored.bytes.GetData(), stateAt));  // the plain words
        // Equal state bytes would mean that the second save had used the keys of the first again.
        EXPECT_NE(0, std::memcmp(second.GetData() + stateAt, stored.bytes.GetData() + stateAt, 256));
        for (const CMMem* bytes : {&stored.bytes, &second}) {
            CPrgDocData* loaded = LoadBinary(*bytes, kind);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(doc_dump::Tree(*loaded), doc_dump::Tree(*stored.sample.doc));
            loaded->Release();
        }
    }
}

// The component form differs from the binary one only by its longer header, its filler of 60 - (L mod
// 16) bytes and the payload of L bytes.
TEST(BinaryDocument, ComponentFormCarriesFillerAndPayload) {
    StoredSample binary(kPrgDocKindBinary, 0);
    // The lengths lie around the 16-byte step: nothing, one byte, one short of a step, exactly one
    // step, and two steps with one byte over.
    for (std::int64_t payload : {0, 1, 15, 16, 33}) {
        SCOPED_TRACE(payload);
        StoredSample component(kPrgDocKindComponent, payload);
        // For 33 bytes this is 292 - 284 + 60 - 1 + 33 = 100. For 0 and for 15 bytes it is 68 both
        // times, because the filler shrinks by what the partial group adds.
        EXPECT_EQ(component.bytes.GetSize() - binary.bytes.GetSize(),
                  292 - 284 + 60 - payload % 16 + payload);
        CPrgDocData* loaded = LoadBinary(component.bytes, kPrgDocKindComponent);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetAttachedData().GetSize(), payload);
        loaded->Release();
    }
}

TEST(BinaryDocument, HeadersThatDoNotBelongAreRefused) {
    struct Case {
        const char* what;
        int kind;
        std::int64_t offset;
        std::int32_t value;
        int error;
    };
    // Each case overwrites one plain header word. The last column is the stream's code: most
    // headers that do not belong are turned down with kStreamOk, while a protection word that does
    // not suit the kind sets kStreamMalformed.
    const Case cases[] = {
        {"kind 0 protected", kPrgDocKindBinary, 8, 1, kStreamMalformed},
        {"kind 0 unknown flag", kPrgDocKindBinary, 8, 2, kStreamOk},
        {"kind 0 magic", kPrgDocKindBinary, 0, 15117318, kStreamOk},
        {"kind 0 extension count", kPrgDocKindBinary, 4, -1, kStreamOk},
        {"kind 2 unprotected", kPrgDocKindComponent, 12, 0, kStreamMalformed},
        {"kind 2 version", kPrgDocKindComponent, 4, 2, kStreamOk},
        {"kind 2 magic", kPrgDocKindComponent, 0, 15117319, kStreamOk},
        {"kind 2 flag", kPrgDocKindComponent, 12, 2, kStreamOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredSample stored(c.kind, 5);
        PutInt32(stored.bytes, c.offset, c.value);
        // Starts at a value that no case expects, so a refusal that reports no code fails the
        // comparison below.
        int error = 99;
        EXPECT_EQ(LoadBinary(stored.bytes, c.kind, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(BinaryDocument, StateThatIsNoPermutationIsRefused) {
    for (int kind : {kPrgDocKindBinary, kPrgDocKindComponent}) {
        StoredSample stored(kind, 0);
        const std::int64_t stateAt = kind == kPrgDocKindComponent ? 16 : 12;
        // Copying the first state byte over the second makes one value occur twice and another not
        // at all, so the 256 bytes are no longer a permutation.
        stored.bytes.GetData()[stateAt + 1] = stored.bytes.GetData()[stateAt];
        EXPECT_EQ(LoadBinary(stored.bytes, kind), nullptr);
    }
}

TEST(BinaryDocument, WithoutPackageTheTreeIsRefused) {
    FormsSample sample;
    // The document is still saved without its package; it is the reader that has to turn the tree
    // down.
    sample.package->RemoveFromGroup();
    CMMem bytes = SaveBinary(*sample.doc);
    EXPECT_EQ(LoadBinary(bytes, kPrgDocKindBinary), nullptr);
    CPrgDocData empty(kPrgDocKindBinary);
    // A new document brings elements of its own, so it has to be cleared to give a tree with
    // nothing in it.
    empty.Clear();
    CMMem emptyBytes = SaveBinary(empty);
    EXPECT_EQ(LoadBinary(emptyBytes, kPrgDocKindBinary), nullptr);
}

// The largest id of the group's tree that a counter issues, found the plain way.
std::uint64_t LargestIssuableId(const CPrgElementGroup& group) {
    // Stays 0 for an empty group. An element with an id past the issued range is passed over, but
    // its children still count.
    std::uint64_t largest = 0;
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        const CPrgElement* e = group.GetAt(i);
        if (e->GetId() <= kLastIssuedElementId) largest = std::max(largest, e->GetId());
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which))
                largest = std::max(largest, LargestIssuableId(*child));
    }
    return largest;
}

// The readers raise the stored counter to every issuable id they place, in the binary document and in
// the program a component carries: a counter that lags behind its ids is raised to the largest, one
// ahead of them is kept, and an id past the issued range does not count.
TEST(BinaryDocument, IdCounterCoversEveryLoadedId) {
    struct Case {
        const char* what;
        bool packed;
        std::uint64_t storedAbove;  // the stored counter past the largest id; 0 for a lagging counter (3)
    } cases[] = {
        {"binary, lagging", false, 0},
        {"binary, ahead", false, 50},
        {"packed program, lagging", true, 0},
        {"packed program, ahead", true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormsSample sample;
        // Read before the extra element goes in, while the sample's counter still equals its
        // largest id.
        const std::uint64_t largest = sample.doc->GetIdCounter();
        // This id is one past the issued range: it has to survive the load and be found again, yet
        // must not pull the counter up.
        sample.classA->GetChildGroup(1)->InsertNewElementWithId(kPrgKindTextLine, 0,
                                                                kLastIssuedElementId + 1);
        // A storedAbove of 0 stores the counter 3, below ids that are in use; 50 stores a counter
        // 50 past the largest id.
        sample.doc->SetIdCounter(c.storedAbove ? largest + c.storedAbove : 3);
        CPrgDocData* loaded = nullptr;
        if (c.packed) {
            CMMem bytes;
            ASSERT_TRUE(sample.doc->SavePackedForm(bytes));
            CPrgDocData* component = LoadBinary(bytes, kPrgDocKindComponent);
            ASSERT_NE(component, nullptr);
            ASSERT_TRUE(component->UnpackComponentProgram(&loaded));
            // The unpacked program is a document of its own, so the component can go before the
            // program is examined.
            component->Release();
        } else {
            loaded = LoadBinary(SaveBinary(*sample.doc), kPrgDocKindBinary);
        }
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->FindElementById(kLastIssuedElementId + 1), nullptr);
        const std::uint64_t present = LargestIssuableId(loaded->GetTopGroup());
        // Guards the test itself: only if the tree holds an id above 3 was the stored counter 3
        // really lagging.
        ASSERT_GT(present, 3u);
        // If the largest id were 20, a stored 70 would stay 70, while a stored 3 would be raised
        // to 20.
        const std::uint64_t expected = c.storedAbove ? largest + c.storedAbove : present;
        EXPECT_EQ(loaded->GetIdCounter(), expected);
        // Comes after the counter has been compared, because drawing an id moves the counter on.
        EXPECT_EQ(loaded->NextElementId(), expected + 1);
        loaded->Release();
    }
}

// ---- element lists ----

// An element list of the group in the plain form.
CMMem SaveList(CPrgElementGroup& group) {
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    EXPECT_TRUE(group.SaveElements(stream, 0, group.GetCount()));
    return bytes;
}

TEST(ElementList, EmptyListIsWrittenAsK2) {
    for (int kind : {kPrgDocKindBinary, kPrgDocKindComponent}) {
        CPrgDocData document(kind);
        CPrgElementGroup* empty = document.GetPackageElement()->GetChildGroup(1);
        CMMem bytes = SaveList(*empty);
        ASSERT_EQ(bytes.GetSize(), 4);
        // An empty list is one 32-bit word that holds k2 itself, 1 under a component's document
        // and 0 otherwise, so a reader has to know the kind before it can tell that the list is
        // empty.
        EXPECT_EQ(GetInt32(bytes, 0), kind == kPrgDocKindComponent ? 1 : 0);
    }
}

TEST(ElementList, StoredIdZeroTakesAFreshId) {
    // A group without a document has no counter to draw ids from, so its elements keep id 0 and
    // are stored with it.
    CPrgElementGroup loose(nullptr, nullptr);
    loose.InsertNewElement(kPrgKindClass, 0)->SetName(u"甲");
    loose.InsertNewElement(kPrgKindClass, 1)->SetName(u"乙");
    ASSERT_EQ(loose.GetAt(0)->GetId(), 0u);
    CMMem bytes = SaveList(loose);
    CPrgDocData document(kPrgDocKindBinary);  // ids 1 and 2 are taken
    CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
    // Inserts at index 1, between the two elements the new document already has. The two read
    // elements therefore land at 1 and 2 of a group of four.
    ASSERT_TRUE(document.GetTopGroup().LoadElements(stream, 1, nullptr, nullptr));
    CPrgElementGroup& top = document.GetTopGroup();
    ASSERT_EQ(top.GetCount(), 4);
    // Fresh ids are drawn in list order, so the first element read gets 3 and the second 4.
    EXPECT_EQ(top.GetAt(1)->GetId(), 3u);
    EXPECT_EQ(top.GetAt(2)->GetId(), 4u);
    EXPECT_EQ(document.FindElementById(4), top.GetAt(2));
}

struct IdChoice {
    std::vector<std::pair<std::uint64_t, const CPrgElement*>> seen;  // stored id and element read
    bool refuse = false;

    // Called in two ways. With a null element it only chooses the id, returned through newId; with
    // an element it reports one that has been read, and returning false there refuses the whole
    // load.
    static bool Callback(CPrgElement* element, std::uint64_t storedId, std::uint64_t* newId, void* user) {
        auto* self = static_cast<IdChoice*>(user);
        // Setting bit 48 keeps the stored id legible in the low bits, so the test can work out the
        // expected id: 5 becomes 281474976710661.
        if (!element) {
            *newId = storedId | (std::uint64_t{1} << 48);
            return true;
        }
        self->seen.emplace_back(storedId, element);
        return !self->refuse;
    }
};

TEST(ElementList, CallbackChoosesIdsAndSeesEveryElement) {
    FormsSample sample;
    CMMem bytes = SaveList(*sample.classA->GetChildGroup(1));
    CPrgDocData target(kPrgDocKindBinary);
    // The child group of the new document's own second element, which is empty until the list is
    // read into it.
    CPrgElementGroup* members = target.GetTopGroup().GetAt(1)->GetChildGroup(1);
    IdChoice choice;
    CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
    ASSERT_TRUE(members->LoadElements(stream, 0, &IdChoice::Callback, &choice));
    const CPrgElement* method = members->GetAt(5);
    EXPECT_EQ(method->GetId(), sample.method->GetId() | (std::uint64_t{1} << 48));
    EXPECT_EQ(target.FindElementById(method->GetId()), method);
    // The parameters are read before the method is done; every element of the subtree is seen once.
    std::int64_t total = 0;
    // Comparing ids inside the loop shows that the chosen id was already in place when the element
    // was reported.
    for (const auto& [storedId, element] : choice.seen) {
        EXPECT_EQ(element->GetId(), storedId | (std::uint64_t{1} << 48));
        ++total;
    }
    EXPECT_EQ(total, 13);                  // 6 members, 2 parameters and the 5 elements of the body
    EXPECT_EQ(target.GetIdCounter(), 2u);  // chosen ids lie above the issuable ones

    IdChoice refusing;
    refusing.refuse = true;
    // A second stream over the same bytes, since the first has been read to its end. The refusal
    // comes with the very first element reported.
    CMemoryInputStream again(bytes.GetData(), bytes.GetSize());
    EXPECT_FALSE(members->LoadElements(again, 0, &IdChoice::Callback, &refusing));
    EXPECT_EQ(members->GetCount(), 6);  // nothing inserted
}

TEST(ElementList, DeclarationsOnlyDropsLinesStatementsAndBodies) {
    FormsSample sample;
    CMMem bytes = SaveBinary(*sample.doc);
    // The flag travels with the stream, and the reader leaves elements out as it goes; the stored
    // bytes are those of an ordinary full save.
    CPrgDocData* loaded = LoadBinary(bytes, kPrgDocKindBinary, nullptr, kStreamFlagDeclarationsOnly);
    ASSERT_NE(loaded, nullptr);
    const CPrgElementGroup& top = loaded->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i) EXPECT_NE(top.GetAt(i)->GetKind(), kPrgKindTextLine);
    const CPrgElement* classA = loaded->FindElementById(sample.classA->GetId());
    ASSERT_NE(classA, nullptr);
    ASSERT_EQ(classA->GetChildGroupCount(1), 5);  // the comment line is gone
    // The method was member 5 of six. With the comment line gone it has moved up to index 4.
    const CPrgElement* method = classA->GetChildGroupIfAny(1)->GetAt(4);
    // Parameters are declarations and stay, while the body must not even leave an empty group
    // behind.
    EXPECT_EQ(method->GetChildGroupCount(0), 2);
    EXPECT_EQ(method->GetChildGroupIfAny(1), nullptr);
    // The lookup by id shows that the dropped elements have left no entry in the id map either.
    for (const CPrgElement* dropped : {sample.ifStatement, sample.operand, sample.localVar, sample.comment})
        EXPECT_EQ(loaded->FindElementById(dropped->GetId()), nullptr);
    loaded->Release();
}

TEST(ElementRecord, EditStateTheElementCannotUseIsCleared) {
    struct Case {
        const char* what;
        int kind;
        const char16_t* lineText;
        int attributes;
        std::uint32_t flags;
        std::uint32_t expected;
    };
    // One row is kept only where there is more than one row to hide: a line break in the text or a
    // second attribute is enough, a single attribute is not. Bits that no rule covers, such as
    // 0x30, pass through unchanged.
    const Case cases[] = {
        {"text line shown as one row", kPrgKindTextLine, u"// 行", 1, PRG_EDIT_ONE_ROW, 0},
        {"single-line variable", kPrgKindVariable, u"一行", 1, PRG_EDIT_ONE_ROW, 0},
        {"multi-line variable", kPrgKindVariable, u"一\n二", 0, PRG_EDIT_ONE_ROW, PRG_EDIT_ONE_ROW},
        {"variable with attribute rows", kPrgKindVariable, u"", 2, PRG_EDIT_ONE_ROW, PRG_EDIT_ONE_ROW},
        {"empty folded method", kPrgKindMethod, u"", 0, PRG_EDIT_FOLDED, 0},
        {"collapsed variable block", kPrgKindVariable, u"", 0, PRG_EDIT_BLOCK_COLLAPSED, 0},
        {"lone collapsed run", kPrgKindVariable, u"", 0, PRG_EDIT_RUN_COLLAPSED, 0},
        {"other bits", kPrgKindVariable, u"", 0, 0x30, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPrgDocData document(kPrgDocKindBinary);
        CPrgElementGroup* members = document.GetTopGroup().GetAt(1)->GetChildGroup(1);
        CPrgElement* e = members->InsertNewElement(c.kind, 0);
        e->SetLineText(c.lineText);
        for (int k = 0; k < c.attributes; ++k) e->AddAttribute(u"@文档", u"甲");
        e->SetEditFlags(c.flags);
        CMMem bytes = SaveList(*members);
        // Read into another element's group of the same document, so that index 0 there is the
        // copy and not the element that was saved.
        CPrgElementGroup* copy = document.GetTopGroup().GetAt(0)->GetChildGroup(1);
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        ASSERT_TRUE(copy->LoadElements(stream, 0, nullptr, nullptr));
        EXPECT_EQ(copy->GetAt(0)->GetEditFlags(), c.expected);
    }
    // A statement keeps its collapsed block, an operand does not.
    FormsSample sample;
    // Both flags go onto the operand, and only the folded one may come back. The if statement
    // brings both from the sample and must keep them.
    sample.operand->SetEditFlags(PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED);
    CMMem bytes = SaveBinary(*sample.doc);
    CPrgDocData* loaded = LoadBinary(bytes, kPrgDocKindBinary);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FindElementById(sample.ifStatement->GetId())->GetEditFlags(),
              PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED);
    EXPECT_EQ(loaded->FindElementById(sample.operand->GetId())->GetEditFlags(), PRG_EDIT_FOLDED);
    loaded->Release();
}

TEST(ElementRecord, TemporaryMarksStayBehind) {
    FormsSample sample;
    // The temporary mark goes in first, so the ordinary one has to move up to index 0. The keys 1
    // and 2 tell which of them survived.
    sample.vars[2]->GetMarks().Append(
        new CPrgElementMark(CPrgElementMark::kFlagTemporary, u"停止", 1, u"", u""));
    sample.vars[2]->GetMarks().Append(new CPrgElementMark(0, u"书签", 2, u"", u""));
    CMMem bytes = SaveBinary(*sample.doc);
    CPrgDocData* loaded = LoadBinary(bytes, kPrgDocKindBinary);
    ASSERT_NE(loaded, nullptr);
    const CPrgElementMarkArray& marks = loaded->FindElementById(sample.vars[2]->GetId())->GetMarks();
    ASSERT_EQ(marks.GetCount(), 1);
    EXPECT_EQ(marks.GetMarkAt(0)->GetKey(), 2);
    loaded->Release();
}

// A record body in the plain form, patched, read into an element of the same kind.
int LoadPatchedRecord(CPrgElement* source, CPrgElement* target, std::int64_t offset, std::int32_t value) {
    CMMem bytes;
    EXPECT_TRUE(source->SaveRecordToMemory(bytes));
    PutInt32(bytes, offset, value);
    CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
    // The refusal alone does not say why, so the stream's code is returned: kStreamOk when a value
    // was turned down without an error, kStreamMalformed when the reader set one.
    EXPECT_FALSE(target->LoadRecord(stream, nullptr, nullptr));
    return stream.GetErrorCode();
}

TEST(ElementRecord, MalformedRecordsAreRefused) {
    FormsSample sample;
    CPrgElement* target = sample.vars[2];
    // Offsets in the record body: method type, modifiers, type hash, name hash, attribute count.
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 0, 6), kStreamOk);    // no such method type
    // A negative count is turned down without a stream error, unlike the huge one below.
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 16, -1), kStreamOk);  // negative count
    // Far above kMaxAttributeCount and above what the remaining bytes could hold, so it has to be
    // refused before any records are made for it.
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 16, 0x7FFFFFFF), kStreamMalformed);  // huge count
    // The record carries hashes of its texts, and one that does not fit the text makes the whole
    // record malformed.
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 8, 12345), kStreamMalformed);        // type hash
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 12, 12345), kStreamMalformed);       // name hash
    // Three bytes cannot be whole UTF-16 units, which need an even length.
    EXPECT_EQ(LoadPatchedRecord(sample.method, target, 20, 3), kStreamMalformed);           // odd text length
}

// The group record of a tree around the nesting limit (no writer makes a deeper one: this one is
// written through the group record, which has no check).
TEST(ElementRecord, NestingBeyondTheLimitIsRefused) {
    // The distance of 8 on either side keeps the test independent of whether the reader and
    // GetNestingLevel count the outermost levels alike.
    for (int extra : {-8, 8}) {
        SCOPED_TRACE(extra);
        FormsSample sample;
        CPrgElement* node = sample.lastStatement;  // becomes an operator node with a chain of operands
        node->SetMethodType(kPrgMethodTypeNone);
        node->SetValueText(nullptr);
        // With a limit of 100 and a node at level 4, for example, the chain would be 88 or 104
        // elements long.
        const int chain = kMaxNestingDepth - GetNestingLevel(node) + extra;
        // Each new element becomes the parent of the next, so the loop adds one level of nesting
        // per turn.
        for (int k = 0; k < chain; ++k) node = node->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
        CMMem bytes;
        CMemoryOutputStream out(bytes);
        // The flush has to come before the bytes are read, since the stream may still hold the end
        // of them.
        ASSERT_TRUE(sample.doc->GetTopGroup().SaveToStream(out) && out.Flush());
        auto* loaded = new CPrgDocData(kPrgDocKindBinary);
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        EXPECT_EQ(loaded->GetTopGroup().LoadFromStream(in, nullptr), extra < 0);
        EXPECT_EQ(in.GetErrorCode(), extra < 0 ? kStreamOk : kStreamMalformed);
        loaded->Release();
    }
}

// ---- copies ----

TEST(DocumentCopy, CloneCopiesTreeLinesOptionsFlagsAndPayload) {
    FormsSample sample;
    // A component is used so that options, flags and attached data all hold something the clone
    // could lose.
    sample.doc->SetKind(kPrgDocKindComponent);
    sample.doc->SetOptions(PRG_DOC_OPTION_ENGLISH_WORDS);
    sample.doc->AddFlags(PRG_DOC_FLAG_COMPONENT);
    sample.doc->GetAttachedData().Append("payload", 7);
    sample.method->SetTextFormLine(42);
    sample.operand->SetTextFormLine(43);
    CPrgDocData* copy = nullptr;
    ASSERT_TRUE(sample.doc->Clone(&copy));
    EXPECT_EQ(copy->GetKind(), kPrgDocKindComponent);
    // Cloning must leave the source as it was, its kind included.
    EXPECT_EQ(sample.doc->GetKind(), kPrgDocKindComponent);
    EXPECT_EQ(doc_dump::Tree(*copy), doc_dump::Tree(*sample.doc));
    EXPECT_EQ(copy->GetOptions(), PRG_DOC_OPTION_ENGLISH_WORDS);
    EXPECT_EQ(copy->GetFlags(), PRG_DOC_FLAG_COMPONENT);
    EXPECT_EQ(copy->GetAttachedData().GetSize(), 7);
    EXPECT_EQ(copy->GetIdCounter(), sample.doc->GetIdCounter());
    // The same id has to lead to a different object: the clone's id map must point at its own
    // elements, not at those of the source.
    EXPECT_NE(copy->FindElementById(sample.method->GetId()), sample.method);
    copy->Release();
}

TEST(DocumentCopy, CloneOfADocumentThatFailsTheCheckFails) {
    FormsSample sample;
    sample.package->RemoveFromGroup();
    // Starts out non-null, so the null afterwards shows that the failed Clone cleared the caller's
    // pointer.
    CPrgDocData* copy = sample.doc;
    EXPECT_FALSE(sample.doc->Clone(&copy));
    EXPECT_EQ(copy, nullptr);
}

TEST(RecordAssignment, TakesTheRecordAndKeepsPlaceAndEditState) {
    FormsSample source;
    FormsSample target;
    source.doc->SetKind(kPrgDocKindComponent);  // the copy goes through the plain form
    CPrgElement* to = target.lastStatement;
    // From here on the target gets values that the record must not overwrite: an edit flag, an
    // edit info word, a source line and a block of its own.
    to->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    to->GetEditInfo()[2] = 9;
    to->SetTextFormLine(17);
    to->GetChildGroup(1)->AddStatementFormat(u"块内");
    const std::uint64_t id = to->GetId();
    ASSERT_TRUE(to->AssignRecordFrom(source.ifStatement));
    EXPECT_EQ(to->GetId(), id);
    EXPECT_EQ(to->GetEditFlags(), PRG_EDIT_BLOCK_COLLAPSED);
    EXPECT_EQ(to->GetEditInfo()[2], 9u);
    EXPECT_EQ(to->GetTextFormLine(), 17);
    // Group 1, the block, is still the target's own with its one statement; only group 0, the
    // operands, comes from the source.
    EXPECT_EQ(to->GetChildGroupCount(1), 1);
    EXPECT_EQ(to->GetName(), std::u16string(u"如果"));
    EXPECT_EQ(to->GetLineText(), std::u16string(u"注释"));
    ASSERT_EQ(to->GetGroup0Count(), 1);
    const CPrgElement* operand = to->GetGroup0ElementAt(0);
    // The operand has to be a new element with equal content, entered in the target document's id
    // map.
    EXPECT_NE(operand, source.operand);
    EXPECT_EQ(doc_dump::Element(*operand, ""), doc_dump::Element(*source.operand, ""));
    EXPECT_EQ(target.doc->FindElementById(operand->GetId()), operand);

    EXPECT_FALSE(to->AssignRecordFrom(source.method));  // another kind
    // The refused assignment must not have changed anything, so the name from the assignment
    // before is still there.
    EXPECT_EQ(to->GetName(), std::u16string(u"如果"));
}

TEST(RecordAssignment, RecordThroughMemoryRestoresAnElement) {
    FormsSample sample;
    CMMem snapshot;
    ASSERT_TRUE(sample.method->SaveRecordToMemory(snapshot));
    const std::string before = doc_dump::Element(*sample.method, "");
    // Changes three separate parts of the record, so that each of them has to come back from the
    // snapshot.
    sample.method->SetName(u"改名");
    sample.method->RemoveAttributes(0, 2);
    sample.method->SetDataTypeText(u"文本型");
    ASSERT_TRUE(sample.method->LoadRecordFromMemory(snapshot.GetData(), snapshot.GetSize()));
    EXPECT_EQ(doc_dump::Element(*sample.method, ""), before);
    // A snapshot one byte short must be refused. What the element holds after that is not checked,
    // which is why this comes last.
    EXPECT_FALSE(sample.method->LoadRecordFromMemory(snapshot.GetData(), snapshot.GetSize() - 1));
}

TEST(GroupCopy, CopiesSubtreesExactlyWithTheirIds) {
    FormsSample source;
    CPrgDocData target(kPrgDocKindComponent);
    CPrgElementGroup& top = target.GetTopGroup();
    // Copies the first two source elements to index 1. The target then holds its own first
    // element, the two copies and its own second element, so classA is at 2 and the target's class
    // at 3.
    ASSERT_TRUE(top.CopyElementsFrom(&source.doc->GetTopGroup(), 2, 1, nullptr, nullptr));
    ASSERT_EQ(top.GetCount(), 4);
    EXPECT_EQ(doc_dump::Element(*top.GetAt(2), ""), doc_dump::Element(*source.classA, ""));
    EXPECT_EQ(target.FindElementById(source.params[1]->GetId())->GetName(), std::u16string(u"参数二"));
    // The counter is raised to the largest id copied, so the next id drawn cannot meet one of the
    // copies.
    EXPECT_EQ(target.GetIdCounter(), source.lastStatement->GetId());

    IdChoice choice;
    CPrgElementGroup* members = top.GetAt(3)->GetChildGroup(1);
    ASSERT_TRUE(
        members->CopyElementsFrom(source.classA->GetChildGroup(1), 1, 0, &IdChoice::Callback, &choice));
    // Only one element was asked for and it has no children, so the callback reports exactly one.
    ASSERT_EQ(choice.seen.size(), 1u);
    EXPECT_EQ(choice.seen[0].first, source.comment->GetId());
    EXPECT_EQ(members->GetAt(0)->GetLineText(), std::u16string(u"// 成员"));

    CPrgElementGroup empty(nullptr, nullptr);
    // Asking for five elements of an empty group succeeds and adds nothing: the count is an upper
    // limit, not a demand.
    EXPECT_TRUE(members->CopyElementsFrom(&empty, 5, 0, nullptr, nullptr));
    EXPECT_EQ(members->GetCount(), 1);
}

// A source of 1,500 top-level elements: statements, every third with a block of one statement, and runs
// of collapsed variables around the places where a long copy's batches meet (elements 512 and 1,024).
void FillLongSource(CPrgElementGroup& top) {
    while (top.GetCount() < 1500) {
        // Counts on from the elements the document already has, so i is the index at which the new
        // element is placed.
        const std::int64_t i = top.GetCount();
        const std::int64_t place = i % 512;
        // Picks the elements up to 7, 505 to 519 and 1017 to 1031, so that a run of variables lies
        // across each multiple of 512: 519 % 512 is 7 and still belongs, 520 does not.
        if (place >= 505 || place < 8) {
            CPrgElement* variable = top.InsertNewElement(kPrgKindVariable, i);
            variable->SetName(u"变量");
            variable->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
            continue;
        }
        CPrgElement* statement = top.AddStatementFormat(u"数量%d = %d", int(i), int(i % 7));
        if (i % 3 == 0) statement->GetChildGroup(1)->AddStatementFormat(u"结果 = %d", int(i));
    }
}

// Refuses the element read as the given one (counted from 1, children included): about 680 elements are
// read per batch of the long source, so 1,000 and 1,900 fail in later batches.
struct RefuseAt {
    std::int64_t refuseAt;
    std::int64_t read = 0;
    static bool Callback(CPrgElement* element, std::uint64_t, std::uint64_t*, void* user) {
        auto* self = static_cast<RefuseAt*>(user);
        // A call without an element only asks for an id: it is granted and not counted. The
        // short-circuit matters, because the increment must happen for real elements alone.
        return !element || ++self->read != self->refuseAt;
    }
};

// A copy longer than one batch of the copy's buffer gives what one write and read of the whole run gives:
// the same tree, ids, id map and id counter, and runs of declarations that straddle two batches keep the
// collapsed flag on their first element only.
TEST(GroupCopy, LongRunsAgreeWithOneWriteAndRead) {
    CPrgDocData source(kPrgDocKindText);
    FillLongSource(source.GetTopGroup());
    CPrgElementGroup& from = source.GetTopGroup();
    struct Case {
        std::int64_t count;
        std::int64_t destination;
    };
    // 511, 512 and 513 lie around the first batch boundary, and 1030 passes the second as well.
    // 4000 asks for more than the 1,500 elements there are, so the copy must stop at the end of
    // the source.
    for (const Case& c : {Case{1, 0}, Case{511, 1}, Case{512, 2}, Case{513, 0}, Case{1030, 2}, Case{4000, 1}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " at " << c.destination);
        // The reference result comes from one write and one read of the same run, inserted at the
        // same place.
        CPrgDocData expected(kPrgDocKindText);
        CMMem bytes;
        CMemoryOutputStream out(bytes);
        ASSERT_TRUE(from.SaveElements(out, 0, c.count) && out.Flush());
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        ASSERT_TRUE(expected.GetTopGroup().LoadElements(in, c.destination, nullptr, nullptr));

        CPrgDocData target(kPrgDocKindText);
        CPrgElementGroup& top = target.GetTopGroup();
        ASSERT_TRUE(top.CopyElementsFrom(&from, c.count, c.destination, nullptr, nullptr));
        EXPECT_EQ(doc_dump::Group(top, ""), doc_dump::Group(expected.GetTopGroup(), ""));
        EXPECT_EQ(target.GetIdCounter(), expected.GetIdCounter());
        EXPECT_EQ(target.GetIdMap().GetCount(), expected.GetIdMap().GetCount());
        // The copies took over the ids they share with the target's own package and class.
        const std::int64_t copied = std::min<std::int64_t>(c.count, from.GetCount());
        for (std::int64_t i = c.destination; i < c.destination + copied; ++i)
            EXPECT_EQ(target.FindElementById(top.GetAt(i)->GetId()), top.GetAt(i)) << i;
        // Needs a copy that holds the whole run up to 519, which here means the counts 1030 and
        // 4000.
        if (c.count > 520) {
            // Source elements 505 to 519 are one run: only its first keeps the flag.
            EXPECT_NE(top.GetAt(c.destination + 505)->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED, 0u);
            // Element 512 is the first of the second batch. If a batch were judged by itself, it
            // would look like the start of a run and keep the flag.
            EXPECT_EQ(top.GetAt(c.destination + 512)->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED, 0u);
        }
    }
}

TEST(GroupCopy, RefusalInALateBatchInsertsNothing) {
    CPrgDocData source(kPrgDocKindText);
    FillLongSource(source.GetTopGroup());
    // At about 680 elements per batch, 1 fails in the first batch, 1000 in the second and 1900 in
    // the third.
    for (const std::int64_t refuseAt : {1, 1000, 1900}) {
        SCOPED_TRACE(testing::Message() << "refused element " << refuseAt);
        CPrgDocData target(kPrgDocKindText);
        CPrgElementGroup& top = target.GetTopGroup();
        // The tree and the size of the id map are taken beforehand, because the batches that were
        // read completely must leave no trace in either.
        const std::string before = doc_dump::Group(top, "");
        const std::int64_t mapped = target.GetIdMap().GetCount();
        RefuseAt refuse{refuseAt};
        EXPECT_FALSE(top.CopyElementsFrom(&source.GetTopGroup(), 1500, 1, &RefuseAt::Callback, &refuse));
        // Reading has to stop at the refused element, with no further one reported to the
        // callback.
        EXPECT_EQ(refuse.read, refuseAt);
        EXPECT_EQ(doc_dump::Group(top, ""), before);
        EXPECT_EQ(target.GetIdMap().GetCount(), mapped);
    }
}

}  // namespace
