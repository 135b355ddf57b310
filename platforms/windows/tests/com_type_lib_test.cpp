// The type-library reader and what the COM wrapper takes from it, over libraries widl made from
// tests/com/*.idl: the dispatch view of a dual interface, output and return-value parameters, indexed
// properties, enumerations, classes and their interfaces, types of another library, unsupported kinds,
// and damaged files (truncated, wrong counts, cycles) refused without a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/windows/plugin/pw_com_type_reader.h"
#include "system/plugin_system_helpers.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string FixturePath(const char* name) { return std::string(QUARR_COM_FIXTURES) + "/" + name; }

// A file that cannot be opened gives an empty vector instead of a failure, so callers that depend
// on the content must check the size.
std::vector<std::uint8_t> FixtureBytes(const char* name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reports a failed load with the reader's error but does not stop the test. The result can then be
// null, so a test should assert it before using it.
std::shared_ptr<CTypeLib> LoadFixture(const char* name) {
    std::string error;
    std::shared_ptr<CTypeLib> library = CTypeLib::Load(FixturePath(name), &error);
    EXPECT_TRUE(library) << name << ": " << error;
    return library;
}

// Returns the first type of that name. A missing one is recorded as a non-fatal failure and gives
// null, which the caller has to be ready for.
std::shared_ptr<CTypeInfo> TypeNamed(CTypeLib& library, const std::u16string& wanted) {
    for (int i = 0; i < library.GetTypeInfoCount(); ++i) {
        std::u16string name;
        library.GetDocumentation(i, &name, nullptr);
        if (name == wanted) return library.GetTypeInfo(i);
    }
    ADD_FAILURE() << "no type of that name";
    return nullptr;
}

// The pointer goes into record.members, so it is valid only while the record lives and its list is
// unchanged. Null is a normal answer: tests use it to show that a member was left out.
const COMMemberRecord* MemberNamed(const COMTypeRecord& record, const std::u16string& name) {
    for (const COMMemberRecord& member : record.members)
        if (member.name == name) return &member;
    return nullptr;
}

std::u16string GuidString(const GUID& guid) {
    CWString text;
    GuidToText(guid, text);
    return text.GetText();
}

// Reads one type with its own library as the expected one. The library pointer is released on
// return while tests go on using the type objects in the record, so those objects must keep alive
// whatever they need.
COMTypeRecord ReadNamed(const char* file, const std::u16string& name, bool keepReturnParams = false) {
    std::shared_ptr<CTypeLib> library = LoadFixture(file);
    COMTypeRecord record;
    CWString error;
    // For the failure message each UTF-16 unit is cut to one char, so only the ASCII part of the
    // error stays readable.
    EXPECT_TRUE(
        ReadType(TypeNamed(*library, name), false, &library->GetLibAttr(), record, &error, keepReturnParams))
        << std::string(error.GetText(), error.GetText() + error.GetLength());
    return record;
}

// The dual interface as the interface view a caller may hold.
std::shared_ptr<CTypeInfo> InterfaceView(CTypeLib& library, const std::u16string& name) {
    std::shared_ptr<CTypeInfo> dispatch = TypeNamed(library, name);
    HREFTYPE href = 0;
    // Index -1 is the type-library convention for the other half of a dual interface: asked of the
    // dispatch type, it gives the reference to the interface type.
    EXPECT_TRUE(dispatch->GetRefTypeOfImplType(-1, href));
    return dispatch->GetRefTypeInfo(href);
}

}  // namespace

// Runs the same checks over a library file and over a DLL that carries the library as a resource,
// since both must give the same content.
TEST(ComTypeLib, LibraryFromFileAndFromDllResource) {
    for (const char* file : {"shapes.tlb", "shapes.dll"}) {
        SCOPED_TRACE(file);
        std::shared_ptr<CTypeLib> library = LoadFixture(file);
        ASSERT_TRUE(library);
        const TLIBATTR& attr = library->GetLibAttr();
        EXPECT_EQ(GuidString(attr.guid), u"{5A1B0000-0000-4000-8000-000000000001}");
        EXPECT_EQ(attr.wMajorVerNum, 1);
        EXPECT_EQ(attr.wMinorVerNum, 2);
        std::u16string name, doc;
        // Index -1 asks for the name and description of the library itself, not of one of its
        // types.
        ASSERT_TRUE(library->GetDocumentation(-1, &name, &doc));
        EXPECT_EQ(name, u"ShapesLib");
        EXPECT_EQ(doc, u"Shapes for tests");
        std::shared_ptr<CTypeInfo> shape = TypeNamed(*library, u"Shape");
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->GetTypeAttr().typekind, TKIND_COCLASS);
        // The index written by GetContainingTypeLib is used in the next check, where it must lead
        // back to the class. The library is compared by pointer: the type has to return the very
        // object it came from.
        int index = -1;
        EXPECT_EQ(shape->GetContainingTypeLib(&index), library);
        EXPECT_EQ(library->GetTypeInfoType(index), TKIND_COCLASS);
        // Looking the class up by its own GUID must come back to the type it started from.
        EXPECT_TRUE(library->GetTypeInfoOfGuid(shape->GetTypeAttr().guid)->IsSame(*shape));
    }
}

// Hands the reader the interface half of a dual interface and expects the record of its dispatch
// half.
TEST(ComTypeLib, DualInterfaceReadThroughItsDispatchView) {
    std::shared_ptr<CTypeLib> library = LoadFixture("shapes.tlb");
    std::shared_ptr<CTypeInfo> view = InterfaceView(*library, u"IShape");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetTypeAttr().typekind, TKIND_INTERFACE);
    EXPECT_EQ(FindDispatchView(view)->GetTypeAttr().typekind, TKIND_DISPATCH);

    COMTypeRecord record;
    CWString error;
    // The view has the kind TKIND_INTERFACE and is still accepted, because a dispatch view can be
    // found for it. IPlain, of the same kind, is refused in a later test.
    ASSERT_TRUE(ReadType(view, false, &library->GetLibAttr(), record, &error));
    EXPECT_EQ(record.name, u"IShape");
    EXPECT_EQ(record.doc, u"A shape");
    EXPECT_EQ(record.typeInfo->GetTypeAttr().typekind, TKIND_DISPATCH);
    // The property appears once, read-write, and neither hidden nor restricted functions appear.
    int nameRecords = 0;
    // Each comparison adds 0 or 1. If the getter and the setter were kept as two members, the sum
    // would be 2.
    for (const COMMemberRecord& member : record.members) nameRecords += member.name == u"Name";
    EXPECT_EQ(nameRecords, 1);
    const COMMemberRecord* name = MemberNamed(record, u"Name");
    ASSERT_TRUE(name);
    // Equality, not a bit test: the member must have get and put joined and no other invoke bit
    // set.
    EXPECT_EQ(name->invokeKind, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT);
    EXPECT_EQ(name->doc, u"The name");
    EXPECT_EQ(name->returnType.programType, kComProgText);
    EXPECT_TRUE(name->params.empty());
    EXPECT_FALSE(MemberNamed(record, u"Hidden"));
    EXPECT_FALSE(MemberNamed(record, u"Restricted"));
    // OLE_COLOR keeps its mark; IFontDisp is the font class.
    const COMMemberRecord* back = MemberNamed(record, u"BackColour");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->invokeKind, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT);
    // The program type is that of a plain integer, so the flag is all that still tells a colour
    // from a number.
    EXPECT_TRUE(back->returnType.flags & kComTypeOleColor);
    EXPECT_EQ(back->returnType.programType, kComProgInteger);
    const COMMemberRecord* font = MemberNamed(record, u"Font");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->returnType.programType, kComProgFont);
    EXPECT_TRUE(font->returnType.flags & kComTypeFont);
    // An interface is passed by pointer, but the font class already stands for that, so no pointer
    // level remains.
    EXPECT_EQ(font->returnType.pointerLevel, 0);
}

TEST(ComTypeLib, ParametersReturnValuesAndIndexedProperties) {
    std::shared_ptr<CTypeLib> library = LoadFixture("shapes.tlb");
    COMTypeRecord record;
    ASSERT_TRUE(ReadType(TypeNamed(*library, u"IShape"), false, nullptr, record, nullptr));
    // Collects the types that naming a member's type has to read. The whole test shares it, so the
    // size checked at the end covers every ProgramTypeName call made here.
    COMTypeRecordList records;

    // An indexed property is a plain function.
    const COMMemberRecord* item = MemberNamed(record, u"Item");
    ASSERT_TRUE(item);
    // The index parameter does not fit a property without arguments, so the get kind gives way to
    // INVOKE_FUNC and the index stays as the one parameter.
    EXPECT_EQ(item->invokeKind, INVOKE_FUNC);
    ASSERT_EQ(item->params.size(), 1u);
    EXPECT_EQ(item->params[0].name, u"index");
    EXPECT_EQ(item->returnType.programType, kComProgVariant);

    // [out, retval] BSTR* is the result: one parameter less.
    const COMMemberRecord* text = MemberNamed(record, u"GetText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->doc, u"Text of a number");
    EXPECT_EQ(ProgramTypeName(text->returnType, true, records, nullptr, nullptr), u"文本型");
    ASSERT_EQ(text->params.size(), 1u);

    // [out] VARIANT* and [out] long*; a default value; an optional VARIANT.
    const COMMemberRecord* fill = MemberNamed(record, u"Fill");
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->params.size(), 4u);
    EXPECT_EQ(fill->returnType.programType, 0);
    // The count is 1 although k has a default value as well: a default alone does not make a
    // parameter count as optional.
    EXPECT_EQ(fill->optionalCount, 1);
    // One row for each parameter, in declared order. An integer is named "整数类" when it is an
    // output and "整数" when it is an input, as n and k show, while a VARIANT has the same name both
    // ways.
    struct Case {
        const char16_t* name;
        const char16_t* outputName;
        bool output;
        bool hasDefault;
    } const cases[] = {
        {u"v", u"COM变体型", true, false},
        {u"n", u"整数类", true, false},
        {u"k", u"整数", false, true},
        {u"opt", u"COM变体型", false, false},
    };
    // Indexing params is covered by the assertion of four parameters above, which matches the four
    // rows.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const COMParamRecord& param = fill->params[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(param.name, cases[i].name);
        EXPECT_EQ(ProgramTypeName(param.type, false, records, nullptr, nullptr), cases[i].outputName);
        EXPECT_EQ((param.type.flags & kComTypeOutput) != 0, cases[i].output);
        EXPECT_EQ((param.type.flags & kComTypeHasDefault) != 0, cases[i].hasDefault);
    }
    // Parameter 2 is k, the one row with hasDefault set.
    EXPECT_EQ(fill->params[2].type.defaultValue.integer, 7);

    // Defaults of other kinds: a text and a boolean.
    const COMMemberRecord* move = MemberNamed(record, u"Move");
    ASSERT_TRUE(move);
    ASSERT_EQ(move->params.size(), 3u);
    EXPECT_EQ(move->params[0].type.programType, kComProgDouble);
    EXPECT_EQ(move->params[1].type.defaultValue.kind, CTypeLibValue::kText);
    EXPECT_EQ(move->params[1].type.defaultValue.text, u"left");
    EXPECT_EQ(move->params[2].type.defaultValue.kind, CTypeLibValue::kBoolean);
    // A true default is held as 1, not as the -1 that VARIANT_TRUE has in COM.
    EXPECT_EQ(move->params[2].type.defaultValue.integer, 1);

    // An enumeration in and out: its class's name, read into the list once.
    const COMMemberRecord* paint = MemberNamed(record, u"Paint");
    ASSERT_TRUE(paint);
    EXPECT_TRUE(paint->returnType.flags & kComTypeEnum);
    EXPECT_EQ(ProgramTypeName(paint->returnType, true, records, nullptr, nullptr), u"Colour");
    EXPECT_EQ(ProgramTypeName(paint->params[0].type, true, records, nullptr, nullptr), u"Colour");
    // Two calls named Colour, one for the result and one for the parameter. The second must find
    // the record the first one added, so the size is 1 and not 2.
    EXPECT_EQ(records.size(), 1u);
}

// The values have gaps and one is negative, so a reader that numbered the constants by position or
// lost the sign would fail here.
TEST(ComTypeLib, EnumerationConstantsKeepTheirValues) {
    const COMTypeRecord record = ReadNamed("shapes.tlb", u"Colour");
    EXPECT_EQ(record.flags, kComRecordEnum);
    EXPECT_EQ(record.doc, u"Colours");
    const std::pair<const char16_t*, int> expected[] = {{u"Red", 1}, {u"Green", 20}, {u"Blue", -3}};
    // Fatal on a mismatch, because the loop indexes members by the expected count.
    ASSERT_EQ(record.members.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const COMMemberRecord& member = record.members[i];
        // A constant's value travels as the default value of its type, which is why the default
        // flag must be set and the member looks like a readable property.
        EXPECT_TRUE(member.isConstant);
        EXPECT_EQ(member.name, expected[i].first);
        EXPECT_EQ(member.returnType.programType, kComProgInteger);
        EXPECT_TRUE(member.returnType.flags & kComTypeHasDefault);
        EXPECT_EQ(member.returnType.defaultValue.integer, expected[i].second);
        EXPECT_EQ(member.invokeKind, INVOKE_PROPERTYGET);
    }
}

// Covers the three outcomes for a class: creatable only, an OCX that is creatable too, and
// neither.
TEST(ComTypeLib, ClassesFindTheirInterfacesAndFlags) {
    const COMTypeRecord shape = ReadNamed("shapes.tlb", u"Shape");
    // An exact comparison, so it also proves that a plain class is not marked as an OCX.
    EXPECT_EQ(shape.flags, kComRecordCreatable);
    EXPECT_EQ(GuidString(shape.guid), u"{5A1B0000-0000-4000-8000-000000000020}");
    ASSERT_TRUE(shape.defaultInterface);
    ASSERT_TRUE(shape.eventInterface);
    std::u16string name;
    // MEMBERID_NIL asks for the name of the type itself rather than of one of its members.
    shape.defaultInterface->GetDocumentation(MEMBERID_NIL, &name, nullptr);
    EXPECT_EQ(name, u"IShape");
    // IShape is dual, and the class refers to its dispatch half, the one the reader works with.
    EXPECT_EQ(shape.defaultInterface->GetTypeAttr().typekind, TKIND_DISPATCH);
    shape.eventInterface->GetDocumentation(MEMBERID_NIL, &name, nullptr);
    EXPECT_EQ(name, u"DShapeEvents");
    // An ordinary class leaves its members to its default interface. The control below differs: it
    // carries them itself.
    EXPECT_TRUE(shape.members.empty());

    // A control is an OCX whose members are its default interface's.
    const COMTypeRecord knob = ReadNamed("shapes.tlb", u"Knob");
    EXPECT_EQ(knob.flags, kComRecordOcx | kComRecordCreatable);
    EXPECT_FALSE(knob.eventInterface);
    EXPECT_TRUE(MemberNamed(knob, u"GetText"));

    EXPECT_EQ(ReadNamed("shapes.tlb", u"Settings").flags, 0u);

    // Events keep their return-value parameters and their own results.
    const COMTypeRecord events = ReadNamed("shapes.tlb", u"DShapeEvents", true);
    ASSERT_EQ(events.members.size(), 2u);
    EXPECT_EQ(events.members[0].name, u"Clicked");
    EXPECT_EQ(events.members[0].params.size(), 2u);
    EXPECT_EQ(events.members[0].returnType.programType, 0);
}

// Covers the three forms of a member in a dispatch interface: get and put together, get alone, and
// a method that stays a plain function.
TEST(ComTypeLib, DispatchPropertiesReplaceTheirFunctions) {
    const COMTypeRecord settings = ReadNamed("shapes.tlb", u"DSettings");
    const COMMemberRecord* width = MemberNamed(settings, u"Width");
    const COMMemberRecord* title = MemberNamed(settings, u"Title");
    const COMMemberRecord* twice = MemberNamed(settings, u"Twice");
    // Checked together and fatally, as all three pointers are dereferenced below.
    ASSERT_TRUE(width && title && twice);
    EXPECT_EQ(width->invokeKind, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT);
    EXPECT_EQ(title->invokeKind, INVOKE_PROPERTYGET);
    EXPECT_EQ(title->returnType.programType, kComProgText);
    EXPECT_EQ(twice->invokeKind, INVOKE_FUNC);
    EXPECT_EQ(twice->returnType.programType, kComProgInteger);
}

// Checks both that a type is refused and which text explains it, first for direct reads and then
// for a type met through a parameter.
TEST(ComTypeLib, UnsupportedKindsAndOtherLibrariesFailWithTheirTexts) {
    std::shared_ptr<CTypeLib> shapes = LoadFixture("shapes.tlb");
    std::shared_ptr<CTypeLib> uses = LoadFixture("uses_other.tlb");
    std::shared_ptr<CTypeLib> other = LoadFixture("other.tlb");
    ASSERT_TRUE(shapes && uses && other);
    // A null expected library switches the library comparison off, so the first three rows fail
    // for the kind of type alone. The number ending a text is the kind: 1 is TKIND_RECORD and 3 is
    // TKIND_INTERFACE. IUnknown is refused with an empty text. The last row pairs a type of one
    // library with the attributes of another.
    struct Case {
        std::shared_ptr<CTypeInfo> type;
        const TLIBATTR* expected;
        const char16_t* error;
    } const cases[] = {
        {TypeNamed(*shapes, u"Point"), nullptr, u"Point: 不被支持的接口类型: 1"},
        {TypeNamed(*shapes, u"IPlain"), nullptr, u"IPlain: 不被支持的接口类型: 3"},
        {TypeNamed(*shapes, u"IUnknown"), nullptr, u""},
        {TypeNamed(*other, u"Other"), &uses->GetLibAttr(),
         u"Other: 接口所处类型库\"{5A1B0000-0000-4000-8000-0000000000A0}\"不等于所处理类型库"
         u"\"{5A1B0000-0000-4000-8000-0000000000B0}\",两者不位于同一个类型库中."},
    };
    for (const Case& c : cases) {
        COMTypeRecord record;
        // Filled in beforehand to show that a failed read clears the record, so nothing left from
        // an earlier read can be taken for a result.
        record.name = u"stale";
        CWString error;
        EXPECT_FALSE(ReadTypeWithError(c.type, false, c.expected, record, error));
        EXPECT_EQ(std::u16string(error.GetText()), c.error);
        EXPECT_TRUE(record.name.empty());
    }

    // A parameter names a class of the other library, found beside this one: its record fails with
    // the two-library text and the plain name stays.
    const COMTypeRecord user = ReadNamed("uses_other.tlb", u"DUser");
    const COMMemberRecord* take = MemberNamed(user, u"Take");
    ASSERT_TRUE(take);
    ASSERT_EQ(take->params.size(), 1u);
    EXPECT_EQ(take->params[0].type.programType, kComProgObject);
    COMTypeRecordList records;
    std::vector<std::u16string> failures;
    // With an expected library the foreign class cannot be wrapped: the reason goes to failures
    // and the name falls back to the general object class.
    EXPECT_EQ(ProgramTypeName(take->params[0].type, true, records, &uses->GetLibAttr(), &failures),
              u"COM对象类");
    ASSERT_EQ(failures.size(), 1u);
    // "DOther: " is 8 characters long: six for the name, then the colon and the space.
    EXPECT_EQ(failures[0].substr(0, 8), u"DOther: ");
    EXPECT_NE(failures[0].find(u"{5A1B0000-0000-4000-8000-0000000000A0}"), std::u16string::npos);
    // Without an expected library the type is wrapped too.
    EXPECT_EQ(ProgramTypeName(take->params[0].type, true, records, nullptr, nullptr), u"DOther");
}

// A missing imported library must not stop the importing one from loading or its types from being
// read. It shows only when the referenced type itself is read.
TEST(ComTypeLib, ImportedLibraryMissingLeavesOnlyTheTypesIdentity) {
    ScratchFolder folder;
    // Copied alone into an empty folder, so that other.tlb is not found beside it.
    std::filesystem::copy_file(FixturePath("uses_other.tlb"), folder.OsFile("uses_other.tlb"));
    std::shared_ptr<CTypeLib> uses = CTypeLib::Load(folder.OsFile("uses_other.tlb").string());
    ASSERT_TRUE(uses);
    COMTypeRecord user;
    ASSERT_TRUE(ReadType(TypeNamed(*uses, u"DUser"), false, nullptr, user, nullptr));
    const COMMemberRecord* take = MemberNamed(user, u"Take");
    ASSERT_TRUE(take);
    // A reference into the record, valid as long as user is.
    const std::shared_ptr<CTypeInfo>& referenced = take->params[0].type.typeInfo;
    ASSERT_TRUE(referenced);
    // The GUID is known from the importing file, so the type can be identified even though its
    // library cannot be reached.
    EXPECT_EQ(GuidString(referenced->GetTypeAttr().guid), u"{5A1B0000-0000-4000-8000-0000000000A1}");
    EXPECT_FALSE(referenced->GetContainingTypeLib());
    COMTypeRecord record;
    CWString error;
    // Comparing with the expected library needs the containing library first, and there is none,
    // so the read fails with this text and not with the one about two libraries.
    EXPECT_FALSE(ReadType(referenced, false, &uses->GetLibAttr(), record, &error));
    EXPECT_EQ(std::u16string(error.GetText()), u"取接口所处类型库失败");
}

namespace {

// Offsets into a copy of a fixture, read the way the format lays them out.
struct FixtureLayout {
    // An own copy of the file, so a damaged layout never touches the original bytes.
    std::vector<std::uint8_t> bytes;
    // Copies with memcpy because an offset need not be aligned. The value is taken in the host's
    // byte order, which must be little endian like the file, and at must leave four bytes before
    // the end.
    std::int32_t I32(std::size_t at) const {
        std::int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    void Set(std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    // The directory follows a header of 0x54 bytes, a table of 4 bytes for each type, counted at
    // 0x20, and 4 more bytes if bit 0x100 is set at 0x14. With 10 types and the bit set it starts
    // at 84 + 40 + 4 = 128.
    std::size_t SegmentDirectory() const {
        return 0x54 + 4 * static_cast<std::size_t>(I32(0x20)) + ((I32(0x14) & 0x100) ? 4 : 0);
    }
    // A directory entry takes 16 bytes and begins with the segment's offset in the file; the
    // length follows 4 bytes later.
    std::int32_t SegmentOffset(int segment) const { return I32(SegmentDirectory() + 16 * segment); }
    // Segment 0 holds the type records, 0x64 bytes each, so record 8 begins 0x320 bytes into it.
    // The index is not checked.
    std::size_t TypeRecord(int index) const {
        return static_cast<std::size_t>(SegmentOffset(0)) + 0x64 * index;
    }
    std::shared_ptr<CTypeLib> Load() const { return CTypeLib::LoadBytes(bytes.data(), bytes.size(), ""); }
};

}  // namespace

// Truncates the library at many lengths, then damages a good copy in one chosen way at a time.
// Loading must return null in each damaged case, so the faults are found before any type is read.
TEST(ComTypeLib, DamagedFilesAreRefusedWithoutACrash) {
    const std::vector<std::uint8_t> original = FixtureBytes("shapes.tlb");
    // Stops the test if the fixture could not be read, as the loop over its length would otherwise
    // pass without trying anything.
    ASSERT_GT(original.size(), 0x100u);
    // Every shorter file is refused or read within its bytes.
    for (std::size_t size = 0; size < original.size(); size += 3)
        CTypeLib::LoadBytes(original.data(), size, "");
    // The loop above ignores its results, since it only shows that no length crashes the reader;
    // half a file must really be refused. Its step of 3 covers every remainder by four: the
    // lengths 0, 3, 6 and 9 leave 0, 3, 2 and 1.
    EXPECT_FALSE(CTypeLib::LoadBytes(original.data(), original.size() / 2, ""));

    // Values such as 0x7FFFFFF0 lie just below the largest signed 32-bit number. Adding a length
    // to them or multiplying them by an entry size overflows 32 bits, so a bounds check done in
    // that width would let them pass.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; all they change
        // is the layout passed in.
        void (*damage)(FixtureLayout&);
    } const cases[] = {
        {"type count beyond the file", [](FixtureLayout& f) { f.Set(0x20, 0x7FFFFFF0); }},
        {"type count beyond its segment", [](FixtureLayout& f) { f.Set(0x20, f.I32(0x20) + 40); }},
        {"segment outside the file",
         [](FixtureLayout& f) { f.Set(f.SegmentDirectory() + 16 * 7, 0x7FFFFF00); }},
        {"segment length too large",
         [](FixtureLayout& f) { f.Set(f.SegmentDirectory() + 16 * 8 + 4, 0x100000); }},
        {"member count beyond its block",
         [](FixtureLayout& f) {
             const std::size_t shape = f.TypeRecord(8);  // IShape
             // Byte 24 of the record is the low byte of the member count, so the count becomes at
             // least 255 while the member block keeps its size.
             f.bytes[shape + 24] = 0xFF;
         }},
        {"member block outside the file", [](FixtureLayout& f) { f.Set(f.TypeRecord(8) + 4, 0x7FFFFFF0); }},
        {"type description that points at itself",
         [](FixtureLayout& f) {
             const std::int32_t descriptions = f.SegmentOffset(9);
             // the second description is a pointer (to a VARIANT pointer's level)
             for (std::size_t at = static_cast<std::size_t>(descriptions);; at += 8) {
                 // Descriptions are 8 bytes each. The value 26 is VT_PTR, and a second word that
                 // is not negative is the offset of the description pointed to. The search relies
                 // on the fixture holding such an entry.
                 if (f.bytes[at] == 26 && f.I32(at + 4) >= 0) {
                     // Offsets count from the start of the segment, so the entry's own distance
                     // from there makes it point at itself: an entry 0x10 bytes in gets the value
                     // 0x10.
                     f.Set(at + 4, static_cast<std::int32_t>(at) - descriptions);
                     break;
                 }
             }
         }},
        {"implemented-type chain that loops",
         [](FixtureLayout& f) {
             const std::int32_t references = f.SegmentOffset(3);
             // The word at 12 is the first entry's link to the next one, as an offset within the
             // segment. Zero leads back to the first entry, so following the links never ends by
             // itself.
             f.Set(static_cast<std::size_t>(references) + 12, 0);
             f.bytes[f.TypeRecord(13) + 76] = 5;  // Shape names more types than the chain holds
         }},
    };
    // The unchanged bytes must load through this same path, or the refusals below would prove
    // nothing about the damage.
    ASSERT_TRUE(FixtureLayout{original}.Load());
    for (const Case& c : cases) {
        // A fresh copy for each case, so one damage cannot be the reason another is refused.
        FixtureLayout layout{original};
        c.damage(layout);
        EXPECT_FALSE(layout.Load()) << c.what;
    }
}

// Unlike the self-pointing description in the test above, this cycle runs through a type: the
// alias leads to a description that names the alias again. The library still loads, and the cycle
// comes out when a member using the type is read.
TEST(ComTypeLib, AliasCycleFailsTheMemberOnly) {
    FixtureLayout layout{FixtureBytes("shapes.tlb")};
    // OLE_COLOR (type 0) becomes an alias of a description that names OLE_COLOR itself.
    const std::int32_t descriptions = layout.SegmentOffset(9);
    std::size_t userDefined = 0;
    for (std::size_t at = static_cast<std::size_t>(descriptions);; at += 8) {
        // The value 29 is VT_USERDEFINED, a description that names a type by its handle. The first
        // one found is used, and the fixture is relied on to have one.
        if (layout.bytes[at] == 29) {
            userDefined = at;
            break;
        }
    }
    layout.Set(userDefined + 4, 0);  // type handle of type 0
    // The word at 84 of an alias record is the offset of its target description, counted from the
    // start of the segment and not of the file.
    layout.Set(layout.TypeRecord(0) + 84, static_cast<std::int32_t>(userDefined) - descriptions);
    std::shared_ptr<CTypeLib> library = layout.Load();
    ASSERT_TRUE(library);
    COMTypeRecord record;
    ASSERT_TRUE(ReadType(TypeNamed(*library, u"IShape"), false, nullptr, record, nullptr));
    // The member whose type cannot be resolved is dropped, while the read succeeds and keeps the
    // others.
    EXPECT_FALSE(MemberNamed(record, u"BackColour"));
    EXPECT_TRUE(MemberNamed(record, u"GetText"));
}
