// Tests of the compiler's records kept beside the program model: initial and reset states, ownership of
// the attached object, and the comparisons and names of resolved data types.
#include "model/compile/compiling_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/prg_doc_data.h"

namespace {

// Counts destructions through a counter that belongs to the test, so the counter must outlive
// every object that points to it. The tests read it to see when a record lets go of its attached
// object.
struct CountedObject : CCommonBaseWithDestroyer {
    explicit CountedObject(int* destroyed) : destroyed(destroyed) {}
    ~CountedObject() override { ++*destroyed; }
    int* destroyed;
};

// Compares a record with its initial state through a const reference. The declaration and
// extension fields can be read although neither part exists, and they then show their initial
// values. The two Find checks come last on purpose: they also prove that the reads before them
// made no part. The bound parameter is left to the callers, because a reset may keep it.
void ExpectInitial(const CPrgElementCompilingData& data) {
    EXPECT_EQ(data.flags, 0u);
    EXPECT_EQ(data.flags2, 0u);
    EXPECT_TRUE(data.dataType.IsNone());
    EXPECT_TRUE(data.Declaration().outName.IsEmpty());
    EXPECT_EQ(data.Declaration().outNameHash, 0u);
    EXPECT_EQ(data.sourceElement, nullptr);
    EXPECT_EQ(data.Extension().extProperties.GetStore()->GetCount(), 0);
    EXPECT_EQ(data.Declaration().aliasCategory, -1);
    EXPECT_EQ(data.Declaration().valueRangeMin, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(data.Declaration().valueRangeMax, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(data.Declaration().constClassType, -1);
    EXPECT_EQ(data.Declaration().constClassLiteralType, -1);
    EXPECT_EQ(data.nodeId, -1);
    EXPECT_EQ(data.Declaration().matchingTypeIndex, -1);
    EXPECT_EQ(data.Declaration().requiredTypeMode, -1);
    EXPECT_EQ(data.Declaration().returnTypePosition, -1);
    EXPECT_EQ(data.Extension().dependencies.GetCount(), 0);
    EXPECT_EQ(data.Extension().nameList.GetCount(), 0);
    EXPECT_EQ(data.Extension().dependants.GetCount(), 0);
    EXPECT_EQ(data.resolvedElement, nullptr);
    EXPECT_EQ(data.GetAttachedObject(), nullptr);
    // The helper takes a const record, hence the cast; the records passed to it are not const
    // themselves, so calling through it is well defined.
    EXPECT_EQ(const_cast<CPrgElementCompilingData&>(data).FindExtension(), nullptr);
    EXPECT_EQ(data.FindDeclaration(), nullptr);
}

TEST(ElementCompilingData, FreshDataHasTheInitialValues) {
    CPrgElementCompilingData data;
    ExpectInitial(data);
    EXPECT_EQ(data.boundParameter, nullptr);
}

class ElementCompilingDataReset : public testing::TestWithParam<bool> {};

// Gives fields of the record itself, of its extension and of its declaration part values other
// than the initial ones, so that a reset which misses one of them shows in ExpectInitial. The
// parameter of the test is the argument of Reset.
TEST_P(ElementCompilingDataReset, ClearsEverythingAndKeepsTheBoundParameterWhenAsked) {
    const bool keep = GetParam();
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElement* parameter = document->GetTopGroup().GetAt(1);
    int destroyed = 0;
    CPrgElementCompilingData data;
    data.flags = PECD_USED;
    data.flags2 = PECD2_REFERENCED;
    data.dataType.basicTypeId = 3;
    data.dataType.dimensionCount = 1;
    data.SetOutName(u"rg_x");
    data.MakeExtension().extProperties.GetStore()->Set(u"k", u"v");
    data.MakeDeclaration().aliasCategory = 5;
    data.MakeDeclaration().valueRangeMin = 1;
    data.nodeId = 23;
    data.MakeExtension().dependencies.Append(parameter);
    data.MakeExtension().nameList.Append(parameter);
    // AddUnique takes the address of the pointer, not the pointer, so a variable is needed to hold
    // it.
    CPrgElement* dependant = parameter;
    data.MakeExtension().dependants.AddUnique(&dependant);
    data.resolvedElement = parameter;
    data.boundParameter = parameter;
    data.SetAttachedObject(new CountedObject(&destroyed));

    data.Reset(keep);
    ExpectInitial(data);
    // The object must be gone right after the reset, while the record still lives; waiting for the
    // record's destructor would leave the count at 0 here.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(data.boundParameter, keep ? parameter : nullptr);
    document->Release();
}

// Runs the test twice, with false and with true, and names each run after its value.
INSTANTIATE_TEST_SUITE_P(KeepOrNot, ElementCompilingDataReset, testing::Bool(), testing::PrintToStringParamName());

// The lists and texts are made only when one is written: reading them leaves none behind, and a write
// into a fresh record sees nothing of an earlier one.
TEST(ElementCompilingData, MakesItsListsOnlyForAWrite) {
    CPrgElementCompilingData data;
    EXPECT_TRUE(data.Extension().altOutName.IsEmpty());
    EXPECT_EQ(data.Extension().placementLists[3].GetCount(), 0);
    EXPECT_EQ(data.GetAltOutName()[0], u'\0');
    EXPECT_EQ(data.FindExtension(), nullptr);
    data.MakeExtension().altOutName.Assign(u"native.Name");
    data.MakeExtension().macroNameHash = 7;
    EXPECT_EQ(std::u16string(data.GetAltOutName()), u"native.Name");
    // Once made, the extension that Find gives is the one that Extension reads, so what
    // MakeExtension writes is visible to readers.
    EXPECT_EQ(data.FindExtension(), &data.Extension());
    data.Reset(false);
    // The reset drops the whole extension instead of clearing its fields. The next write makes a
    // new one, in which the hash set to 7 above is 0 again.
    EXPECT_EQ(data.FindExtension(), nullptr);
    EXPECT_EQ(data.MakeExtension().macroNameHash, 0u);
    EXPECT_TRUE(data.Extension().altOutName.IsEmpty());
}

// The declaration part is made by the first write of one of its fields and by nothing else: a record
// that is only read, or given an empty output name or no attached object, stays the size of a statement
// node's. Each row writes one field and reads it back; the other fields keep their initial values.
TEST(ElementCompilingData, MakesItsDeclarationPartOnlyForAWrite) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    // The lambdas capture nothing, so they convert to plain function pointers. Each written value
    // must differ from the field's initial one, for example 2 against -1 for the return-type
    // position, or the check before the write could not come out false. The working word is set
    // with |=, so its check for exactly 0x10 also needs the word to start at 0.
    const struct {
        const char* field;
        void (*write)(CPrgDeclarationCompilingData& part, CPrgElement* element);
        bool (*written)(const CPrgDeclarationCompilingData& part, const CPrgElement* element);
    } rows[] = {
        {"base class", [](auto& p, CPrgElement* e) { p.baseClass = e; },
         [](const auto& p, const CPrgElement* e) { return p.baseClass == e; }},
        {"related element 2", [](auto& p, CPrgElement* e) { p.relatedElement2 = e; },
         [](const auto& p, const CPrgElement* e) { return p.relatedElement2 == e; }},
        {"alias category", [](auto& p, CPrgElement*) { p.aliasCategory = kAliasCategoryNativeInteger; },
         [](const auto& p, const CPrgElement*) { return p.aliasCategory == kAliasCategoryNativeInteger; }},
        {"value range", [](auto& p, CPrgElement*) { p.valueRangeMin = 0; },
         [](const auto& p, const CPrgElement*) { return p.valueRangeMin == 0; }},
        {"working word", [](auto& p, CPrgElement*) { p.workingWords[0] |= 0x10; },
         [](const auto& p, const CPrgElement*) { return p.workingWords[0] == 0x10; }},
        {"return-type position", [](auto& p, CPrgElement*) { p.returnTypePosition = 2; },
         [](const auto& p, const CPrgElement*) { return p.returnTypePosition == 2; }},
    };
    for (const auto& row : rows) {
        CPrgElementCompilingData data;
        // An empty name and a null object equal the initial state, so storing them must not make
        // the declaration part.
        data.SetOutName(u"");
        data.SetAttachedObject(nullptr);
        // Reading before the write shows that the row's check can fail at all, and the line after
        // it that this read made no part.
        EXPECT_FALSE(row.written(data.Declaration(), cls)) << row.field;
        EXPECT_EQ(data.FindDeclaration(), nullptr) << row.field;
        row.write(data.MakeDeclaration(), cls);
        ASSERT_NE(data.FindDeclaration(), nullptr) << row.field;
        EXPECT_TRUE(row.written(data.Declaration(), cls)) << row.field;
        // No row writes these two fields, so they stand for the rest of the part: making it for
        // one field must leave the others at their initial values.
        EXPECT_EQ(data.Declaration().constClassType, -1) << row.field;
        EXPECT_TRUE(data.Declaration().outName.IsEmpty()) << row.field;
        data.Reset(false);
        EXPECT_EQ(data.FindDeclaration(), nullptr) << row.field;
        EXPECT_FALSE(row.written(data.Declaration(), cls)) << row.field;
    }
    document->Release();
}

// The attached object lives in the declaration part and goes with it: when the record is reset, when it
// is destroyed, and when its element is.
TEST(ElementCompilingData, AttachedObjectGoesWithTheDeclarationPart) {
    int destroyed = 0;
    CPrgElementCompilingData data;
    data.SetAttachedObject(new CountedObject(&destroyed));
    EXPECT_NE(data.FindDeclaration(), nullptr);
    data.Reset(false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(data.GetAttachedObject(), nullptr);
    auto* document = new CPrgDocData(kPrgDocKindText);
    // Made with new because the element takes the record over in SetCompilingData. Releasing the
    // document destroys the element, its record and the attached object in turn, so deleting the
    // record here would free it twice.
    auto* owned = new CPrgElementCompilingData;
    owned->SetAttachedObject(new CountedObject(&destroyed));
    document->GetTopGroup().GetAt(1)->SetCompilingData(owned);
    document->Release();
    EXPECT_EQ(destroyed, 2);
}

TEST(ElementCompilingData, OwnsItsAttachedObject) {
    int destroyed = 0;
    {
        // The inner scope ends the record's life before the last check. Setting the second object
        // destroys the first (count 1), and the record's destructor destroys the second (count 2).
        CPrgElementCompilingData data;
        data.SetAttachedObject(new CountedObject(&destroyed));
        data.SetAttachedObject(new CountedObject(&destroyed));  // the first goes
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(ElementCompilingData, OutputNameKeepsItsHash) {
    CPrgElementCompilingData data;
    data.SetOutName(u"rg_甲");
    EXPECT_EQ(data.Declaration().outNameHash, HashWideText(u"rg_甲"));
    // Emptying the name must bring the stored hash back to 0, its initial value, and not leave the
    // hash of the earlier name behind.
    data.SetOutName(u"");
    EXPECT_EQ(data.Declaration().outNameHash, 0u);
}

TEST(AttrCompilingData, CopiesTheBuilder) {
    // Only the addresses of these two are used, as distinct entries for the list; their values are
    // never read.
    int members[2];
    CAttrCompilingData builder;
    builder.propertyMembers.Append(&members[0]);
    builder.propertyMembers.Append(&members[1]);
    builder.attributeId = 0x80000007;
    builder.definitionFlags = 4;
    builder.valueBasicType = 9;
    const CAttrCompilingData copy(builder);
    ASSERT_EQ(copy.propertyMembers.GetCount(), 2);
    EXPECT_EQ(copy.propertyMembers.GetAt(1), &members[1]);
    EXPECT_EQ(copy.attributeId, builder.attributeId);
    EXPECT_EQ(copy.definitionFlags, 4u);
    EXPECT_EQ(copy.valueBasicType, 9);
    // Emptying the builder's list must not reach the copy. If both shared one buffer, the count
    // below could still look right only by chance, so the copy is checked after the builder's list
    // is gone.
    builder.propertyMembers.Free();
    EXPECT_EQ(copy.propertyMembers.GetCount(), 2);  // its own list
}

// Builds a type from its sizes in order: Type(3, {5, 2}) has dimension count 2 and the sizes 5 and
// 2. A size of 0 is an open dimension, shown as "[]". Class types pass -1 as the id together with
// the class element. The number of sizes is not checked against the room in the array.
CDataTypeRef Type(int id, std::initializer_list<int> dims, CPrgElement* cls = nullptr) {
    CDataTypeRef type;
    type.basicTypeId = id;
    type.classElement = cls;
    for (int size : dims) type.dimensions[type.dimensionCount++] = size;
    return type;
}

// With open dimensions, a first size of 0 lets the later sizes differ as well: {0, 2} matches {5,
// 3}, while {5, 2} does not. The number of dimensions still has to agree, so a type without
// dimensions does not match {0}.
TEST(DataTypeRef, Comparisons) {
    const struct {
        CDataTypeRef a, b;
        bool ignoringDims, same, openDims;
    } cases[] = {
        {Type(3, {0}), Type(3, {5}), true, false, true},
        {Type(3, {5}), Type(3, {5}), true, true, true},
        {Type(3, {5, 2}), Type(3, {5, 3}), true, false, false},
        {Type(3, {0, 2}), Type(3, {5, 3}), true, false, true},
        {Type(3, {}), Type(3, {0}), true, false, false},
        {Type(3, {}), Type(5, {}), false, false, false},
        {Type(9, {}), Type(9, {}), true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.IsSameTypeIgnoringDims(c.b), c.ignoringDims);
        EXPECT_EQ(c.a.IsSameType(c.b), c.same);
        EXPECT_EQ(c.a.IsSameTypeOpenDims(c.b), c.openDims);
        // The comparison must not depend on which side has the open dimension, so each pair is
        // also tried the other way round.
        EXPECT_EQ(c.b.IsSameTypeOpenDims(c.a), c.openDims);
    }
}

// A class type takes its value kind from the alias category in its class's record: 5 counts as
// integral, 7 not even as plain. Having dimensions rules out both, even with category 5. Only a
// type with a set size is a fixed array, so {0} is not fixed and {4} is.
TEST(DataTypeRef, ValueTypesAndFixedArrays) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    auto* classData = new CPrgElementCompilingData;
    cls->SetCompilingData(classData);
    const struct {
        CDataTypeRef type;
        int aliasCategory;
        bool plain, integral, notFixed;
    } cases[] = {
        {Type(0, {}), -1, true, true, true},        {Type(5, {}), -1, true, true, true},
        {Type(6, {}), -1, true, false, true},       {Type(8, {}), -1, false, false, true},
        {Type(9, {}), -1, false, false, true},      {Type(3, {0}), -1, false, false, true},
        {Type(3, {4}), -1, false, false, false},    {Type(-1, {}, cls), 5, true, true, true},
        {Type(-1, {}, cls), 7, false, false, true}, {Type(-1, {2}, cls), 5, false, false, false},
    };
    for (const auto& c : cases) {
        // The rows share one class element and therefore one record, so the category has to be set
        // anew before each row is checked.
        classData->MakeDeclaration().aliasCategory = c.aliasCategory;
        EXPECT_EQ(c.type.IsPlainValueType(), c.plain);
        EXPECT_EQ(c.type.IsIntegralValueType(), c.integral);
        EXPECT_EQ(c.type.IsNotFixedArray(), c.notFixed);
    }
    document->Release();
}

// A class is shown with the name of the document's first element in front: "示例.程序" and "窗口" give
// "示例.程序.窗口". GetName leaves the dimensions out; GetNameWithDims adds one bracket pair for each,
// so {2, 0} gives "[2][]".
TEST(DataTypeRef, DisplayNames) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    document->GetTopGroup().GetAt(0)->SetName(u"示例.程序");
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    cls->SetName(u"窗口");
    const struct {
        CDataTypeRef type;
        const char16_t* name;
        const char16_t* withDims;
    } cases[] = {
        {Type(9, {0}), u"文本型", u"文本型 []"},
        {Type(3, {2, 0}), u"整数", u"整数 [2][]"},
        {Type(-1, {}), u"空", u"空"},
        {Type(-1, {}, cls), u"示例.程序.窗口", u"示例.程序.窗口"},
        {Type(11, {3}), u"模板类型2", u"模板类型2 [3]"},
    };
    for (const auto& c : cases) {
        CWString buffer;
        // The result is copied into a string at once, because the next call gets the same buffer
        // and may overwrite it.
        EXPECT_EQ(std::u16string(c.type.GetName(buffer)), c.name);
        EXPECT_EQ(std::u16string(c.type.GetNameWithDims(buffer)), c.withDims);
    }
    document->Release();
}

}  // namespace
