// Tests of the debug-information object and the compile output: identity, ownership of the records and
// the references an output's reset gives up.
#include "compiler/debug_info_object.h"

#include <gtest/gtest.h>

#include "compiler/compile_output.h"

namespace {

// A record of either kind that counts its destruction.
template <typename Record>
struct Counted : Record {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    // The override compiles only if the record's destructor is virtual, so a deletion through a
    // pointer to the base type is counted too.
    ~Counted() override { ++*destroyed; }
    // The counter belongs to the test and must outlive the record, which writes to it while being
    // destroyed.
    int* destroyed;
};
using CountedDocument = Counted<CPrgDebugInfo>;
using CountedFile = Counted<CResultSourceFileDebugInfo>;

TEST(DebugInfoObject, FreshObjectIsEmptyAndKnownByItsIdentities) {
    auto* object = new CPrgGroupDebugInfoObject;
    // The creator holds the one reference and has to give it up with Release.
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(object->GetDocumentRecordCount(), 0);
    EXPECT_EQ(object->GetGeneratedFileRecordCount(), 0);
    EXPECT_EQ(object->GetObjectKind(), 2);
    EXPECT_TRUE(IsSameComTypeId(*object->GetClassId(), MakeComTypeId("CPrgGroupDebugInfoObject")));
    // An object counts as its own class and as each base listed. The last row adds one letter to
    // the class name, so a match on the beginning of the name is not enough.
    const struct {
        CComTypeId id;
        bool kindOf;
    } cases[] = {
        {MakeComTypeId("CPrgGroupDebugInfoObject"), true},
        {MakeComTypeId("CComDebugBaseInfoObject"), true},
        {MakeComTypeId("CComObject"), true},
        {MakeComTypeId("CComObjectS"), true},
        {MakeComTypeId("CPrgDocData"), false},
        {MakeComTypeId("CPrgGroupDebugInfoObjectX"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(object->IsKindOf(&c.id), c.kindOf) << c.id.name;
    EXPECT_FALSE(object->IsKindOf(nullptr));
    // Being of a kind does not imply an interface: both ids are accepted by IsKindOf above, and
    // the query still returns null.
    EXPECT_EQ(object->QueryInterfaceById(&cases[0].id), nullptr);
    EXPECT_EQ(object->QueryInterfaceById(&cases[2].id), nullptr);
    object->Release();
}

TEST(DebugInfoObject, OwnsItsRecords) {
    int destroyed = 0;
    auto* object = new CPrgGroupDebugInfoObject;
    object->AddDocumentRecord(new CountedDocument(&destroyed));
    object->AddDocumentRecord(new CountedDocument(&destroyed));
    object->AddGeneratedFileRecord(new CountedFile(&destroyed));
    EXPECT_EQ(object->GetDocumentRecordCount(), 2);
    EXPECT_EQ(object->GetGeneratedFileRecordCount(), 1);
    // Clear destroys the two document records and the file record at once, but the object stays
    // usable and takes another record below.
    object->Clear();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(object->GetDocumentRecordCount(), 0);
    object->AddGeneratedFileRecord(new CountedFile(&destroyed));
    object->Release();  // the last reference
    EXPECT_EQ(destroyed, 4);
}

TEST(CompileOutput, ResetKeepsAnotherHoldersObjectAndMakesANewOne) {
    int destroyed = 0;
    CCompileOutput output;
    ASSERT_NE(output.debugInfo, nullptr);
    EXPECT_EQ(output.startupClass, nullptr);
    CPrgGroupDebugInfoObject* held = output.debugInfo;
    held->AddRef();  // the debugger keeps it
    held->AddDocumentRecord(new CountedDocument(&destroyed));
    // The address 8 points to no element. It only has to differ from null, and Reset must clear
    // the three pointers without following them.
    output.startupClass = output.startupMethod = output.defaultBaseClass = reinterpret_cast<CPrgElement*>(8);
    output.Reset();
    EXPECT_EQ(output.startupClass, nullptr);
    EXPECT_EQ(output.startupMethod, nullptr);
    EXPECT_EQ(output.defaultBaseClass, nullptr);
    ASSERT_NE(output.debugInfo, nullptr);
    // The held object is still alive, so its address cannot have been reused and a different
    // pointer really means a new object.
    EXPECT_NE(output.debugInfo, held);
    EXPECT_EQ(output.debugInfo->GetDocumentRecordCount(), 0);
    // Reset gave up the output's own reference, taking the count from 2 to 1. The record survives
    // until the holder releases the object.
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    held->Release();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
