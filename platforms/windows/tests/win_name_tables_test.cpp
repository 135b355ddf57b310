// The Windows back end's name tables: every hash by the hashed-text rule, the rows other parts address,
// the reserved words seeding the name registry (so that no output name becomes one), the attribute rows,
// the "ra_"/"re_" names and the running "rw_" numbers.
#include "platforms/windows/cppgen/win_name_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/out_name_registry.h"
#include "model/compile/compile_helper.h"
#include "model/prg_doc_data.h"
#include "model/prg_element_group.h"
#include "platforms/windows/cppgen/win_attribute_table.h"

namespace {

// h = 5h + c over the units, then (h | 1) & 0x7FFFFFFF, written out apart from the library's helper.
std::uint32_t RuleHash(const std::u16string& text) {
    // Unsigned arithmetic wraps modulo 2^32, so long texts overflow in a defined way and the width
    // must stay 32 bits. "AB" gives 65 * 5 + 66 = 391.
    std::uint32_t h = 0;
    for (char16_t c : text) h = h * 5u + c;
    // The set low bit keeps a hash from being 0 and the cleared top bit keeps it positive as a
    // signed 32-bit value. The price is shared hashes: "B" (66) and "C" (67) both end as 67, so an
    // equal hash alone does not prove an equal text.
    return (h | 1u) & 0x7FFFFFFFu;
}

// The front end's helper as far as the registry asks it: no name hidden, names already ASCII.
class CPlainHelper : public ICompileHelper {
public:
    bool IsGlobalAttributeSupported(int) override { return true; }
    const WCHAR* FormatLiteral(int, const WCHAR* literal, CWString&) override { return literal; }
    bool IsClassAlwaysKept(const CPrgElement*) override { return false; }
    bool IsPlatformMarkedClass(const CPrgElement*) override { return false; }
    bool IsNameHidden(int, int, const WCHAR*) override { return false; }
    // Hands the proposed name back and leaves the buffer alone, so a rename seen in the registry
    // test is the registry's own work.
    const WCHAR* MapOutputName(const CPrgElement*, const WCHAR* outName, const WCHAR*, bool,
                               CWString&) override {
        return outName;
    }
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString&) override { return name; }
    const WCHAR* GetNativeTypeName(int, const WCHAR* className, bool, const CPrgElement*, bool,
                                   CWString&) override {
        return className;
    }
    std::int64_t CountCallArguments(const WCHAR*) override { return 0; }
};

// Folds ASCII letters only, which is enough for C++ reserved words; other units pass unchanged.
// The text is taken by value, so the caller's string keeps its case.
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

}  // namespace

TEST(WinNameTables, HashesFollowTheHashedTextRule) {
    for (const HASHED_TEXT& entry : NativeTypeNameTable) {
        EXPECT_EQ(entry.hash, RuleHash(entry.text)) << std::string(entry.text, entry.text + entry.length);
        // The string is built up to the terminator, so the stored length must leave the terminator
        // out.
        EXPECT_EQ(entry.length, static_cast<std::int64_t>(std::u16string(entry.text).size()));
    }
    for (const HASHED_TEXT& entry : RuntimeNameTable) EXPECT_EQ(entry.hash, RuleHash(entry.text));
    // Stops before index kWinAttributeCount, where the closing row stands.
    for (int i = 0; i < kWinAttributeCount; ++i)
        EXPECT_EQ(WinAttributeTable[i].hash, RuleHash(WinAttributeTable[i].name)) << i;
    // The loops compare rows with their own texts and would also pass on a reordered table; this
    // ties row 0 to a fixed text.
    EXPECT_EQ(RuleHash(u"S_BYTE"), NativeTypeNameTable[0].hash);
}

TEST(WinNameTables, RuntimeRowsStandWhereOtherPartsAddressThem) {
    // Rows are written as plain numbers on purpose of the check: a row inserted in the table
    // shifts all later ones, and the first listed row behind it fails.
    const struct {
        int row;
        const char16_t* text;
    } rows[] = {{0, u"_QUARR_WIN_EXE"},
                {8, u"_QUARR_CLLM_DYNAMIC"},
                {11, u"_QUARR_USER_APP_ICON_RES_ID"},
                {12, u"CQuarrObject"},
                {14, u"S_BYTE"},
                {23, u"CQuarrString"},
                {24, u"CQuarrWinControl"},
                {28, u"CQuarrWinFileRes"},
                {30, u"_sOnStaticInitExtra"},
                {39, u"LoadFromStream"},
                {47, u"SetStruct"},
                {48, u"QuarrGetPluginVersion"},
                {49, u"QuarrNewCtrlObject"},
                {66, u"QuarrGetControlHWnd"},
                {67, u"S"}};
    for (const auto& r : rows) EXPECT_EQ(std::u16string(RuntimeNameTable[r.row].text), r.text) << r.row;
    // The native type names stand a second time inside the runtime table, as one run in the same
    // order, so type i is found at kRtNativeTypes + i.
    for (int i = 0; i < kNativeTypeNameCount; ++i)
        EXPECT_EQ(std::u16string(RuntimeNameTable[kRtNativeTypes + i].text), NativeTypeNameTable[i].text)
            << i;
}

TEST(WinNameTables, ReservedWordsSeedTheNameRegistry) {
    // The list can be walked to its null text or by its constant; both must cover the same words.
    int count = 0;
    while (CppReservedWordList[count].text) ++count;
    EXPECT_EQ(count, kCppReservedWordCount);
    EXPECT_EQ(std::u16string(CppReservedWordList[0].text), u"__abstract");
    EXPECT_EQ(std::u16string(CppReservedWordList[kCppReservedWordCount - 1].text), u"while");
    EXPECT_EQ(WinTargetLanguage.languageCode, kTargetLanguageCpp);
    EXPECT_EQ(std::u16string(WinTargetLanguage.separators[0]), u"::");
    EXPECT_EQ(std::u16string(WinTargetLanguage.separators[1]), u"::");
    EXPECT_EQ(std::u16string(WinTargetLanguage.separators[2]), u".");
    EXPECT_EQ(std::u16string(WinTargetLanguage.lineComments[0]), u"//");

    // Declared before the registry and so destroyed after it, which keeps the pointer given to
    // Init valid for the registry's whole life.
    CPlainHelper helper;
    COutNameRegistry registry;
    registry.Init(&helper, &WinTargetLanguage, 0, nullptr);
    for (int i = 0; i < kCppReservedWordCount; ++i)
        EXPECT_TRUE(registry.IsReservedWord(CppReservedWordList[i].text)) << i;
    // A program name that is a reserved word, in any case, is given another output name, also as the
    // part of a dotted name.
    for (const char16_t* name : {u"class", u"Class", u"while"}) {
        CWString buffer;
        const std::u16string out = registry.MakeUniqueName(0, kOutNameMember, name, buffer, u"::", false);
        // Compared without case: answering "Class" with "CLASS" would fail just as an unchanged
        // name would.
        EXPECT_NE(Lower(out), Lower(name)) << std::u16string(name).size();
    }
    CWString buffer;
    // Left as it is, the name would become "app::class". The search also refuses "app::class1", so
    // the new part may not even begin with the reserved word.
    const std::u16string dotted =
        registry.MakeUniqueName(0, kOutNamePackage, u"app.class", buffer, u"::", false);
    EXPECT_EQ(dotted.find(u"::class"), std::u16string::npos);
}

TEST(WinNameTables, AttributeRowsCarryTheirKindsAndPlaces) {
    // The table holds one row more than the count: a closing row with id 0.
    EXPECT_EQ(std::u16string(WinAttributeTable[kWinAttributeCount].name), u"");
    EXPECT_EQ(WinAttributeTable[kWinAttributeCount].id, 0u);
    // Finds a row by id, since ids are not positions. An unknown id records a failure and yields
    // the closing row, so the reference stays valid and the remaining checks still run.
    auto row = [](std::uint32_t id) -> const CPrgAttrDef& {
        for (int i = 0; i < kWinAttributeCount; ++i)
            if (WinAttributeTable[i].id == id) return WinAttributeTable[i];
        ADD_FAILURE() << id;
        return WinAttributeTable[kWinAttributeCount];
    };
    const struct {
        std::uint32_t id;
        const char16_t* name;
        std::uint32_t flags;
        std::int32_t kind;
        bool files;
        std::int32_t elementKind;
        std::int64_t baseRow;
    } rows[] = {
        {9, u"@视窗.前缀文本", 0, 5, false, -1, -1},
        {12, u"@视窗.预定义宏", 0xD, 5, false, -1, -1},
        {2, u"@视窗.外部源文件", 0xD, 5, true, -1, -1},
        {6, u"@视窗.附属文件", 0xD, 5, true, -1, -1},
        {16, u"@视窗.需求目标平台", 1, 1, false, -1, -1},
        {11, u"@视窗.值文件", 1, 5, true, -1, -1},
        {14, u"@视窗.返回参考", 2, 4, false, 6, -1},
        {20, u"@视窗.结构类", 0, 1, false, 3, -1},
        {21, u"@视窗.输入", 0x11, 5, true, 6, -1},
        {22, u"@视窗.输出", 0x22, 4, false, 6, -1},
        {24, u"@视窗.窗口组件", 2, 5, false, 3, kRtWinControl},
        {25, u"@视窗.资源类型", 2, 5, false, 3, kRtWinFileRes},
        {27, u"@视窗.编译信息", 5, 5, false, -1, -1},
    };
    for (const auto& r : rows) {
        const CPrgAttrDef& def = row(r.id);
        EXPECT_EQ(std::u16string(def.name), r.name) << r.id;
        EXPECT_EQ(def.flags, r.flags) << r.id;
        EXPECT_EQ(def.valueKind, r.kind) << r.id;
        // Compares two truth values, so a row marked false fails if it does carry
        // kWinAttrFileList.
        EXPECT_EQ(def.reserved1 == kWinAttrFileList, r.files) << r.id;
        EXPECT_EQ(def.elementKind, r.elementKind) << r.id;
        EXPECT_EQ(def.reserved4, r.baseRow) << r.id;
        EXPECT_TRUE(def.IsWellFormed()) << r.id;
    }
    // The choices are one text with a line feed between them, and their order is part of the
    // check.
    EXPECT_EQ(std::u16string(row(16).choices), u"所有平台\n64位平台\n32位平台");
    EXPECT_EQ(std::u16string(row(6).reserved2), u"");
    // Prefix texts stand on definitions and parameters, never on packages or statements.
    const PrgAttrApplicabilityTest prefix = row(9).applicabilityTest;
    // Only the kind varies; the other three arguments stay 0.
    for (int kind : {kPrgKindClass, kPrgKindConstant, kPrgKindVariable, kPrgKindMethod})
        EXPECT_TRUE(prefix(kind, 0, 0, 0)) << kind;
    for (int kind : {kPrgKindPackage, kPrgKindStatement}) EXPECT_FALSE(prefix(kind, 0, 0, 0)) << kind;
}

TEST(WinNameTables, EventNamesJoinClassAndMemberParts) {
    CPrgDocData document(kPrgDocKindText);
    CPrgElement* package = document.GetTopGroup().InsertNewElement(kPrgKindPackage, 0);
    CPrgElement* cls = package->GetChildGroup(1)->InsertNewElement(kPrgKindClass, 0);
    CPrgElement* method = cls->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    // Compiling data is created on the first naming only; later cases just replace the output name
    // in it.
    auto name = [](CPrgElement* element, const WCHAR* outName) {
        if (!element->GetCompilingData()) element->SetCompilingData(new CPrgElementCompilingData);
        element->GetCompilingData()->SetOutName(outName);
    };
    // In the first case "_Btn" gives "Btn" and "rg_Click" gives "Click", joined by "_" behind
    // "ra_" or "re_". The third shows that a capital R counts as a prefix too.
    const struct {
        const char16_t *classOut, *memberOut, *attach, *receiver;
    } cases[] = {
        {u"_Btn", u"rg_Click", u"ra_Btn_Click", u"re_Btn_Click"},
        {u"Form", u"_Close", u"ra_Form_Close", u"re_Form_Close"},
        {u"rg_Form", u"Rx_Show", u"ra_Form_Show", u"re_Form_Show"},
        {u"Form", u"r_", u"ra_Form_r_", u"re_Form_r_"},  // a prefix needs a third unit "_"
        {u"", u"rg_Tick", u"ra_Tick", u"re_Tick"},       // a class without an output name gives no part
    };
    // One buffer serves all calls; each result is copied into a string before the next call can
    // overwrite it.
    CWString buffer;
    for (const auto& c : cases) {
        name(cls, c.classOut);
        name(method, c.memberOut);
        EXPECT_EQ(std::u16string(MakeEventAttachName(method, buffer)), c.attach);
        EXPECT_EQ(std::u16string(MakeEventReceiverName(method, buffer)), c.receiver);
    }
    // An element in no class: the prefix and the member part only.
    name(package, u"rg_Pkg");
    // Placed directly in the package, behind the class. The package has an output name of its own,
    // so "ra_Run" instead of "ra_Pkg_Run" shows that packages add no part.
    CPrgElement* loose = package->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 1);
    name(loose, u"rg_Run");
    EXPECT_EQ(std::u16string(MakeEventAttachName(loose, buffer)), u"ra_Run");
}

TEST(WinNameTables, TemporaryNamesCountFromOnePerBuild) {
    CTempNameCounter counter;
    CWString buffer;
    EXPECT_EQ(std::u16string(counter.MakeTempName(buffer)), u"rw_1");
    EXPECT_EQ(std::u16string(counter.MakeTempName(buffer)), u"rw_2");
    // Without the reset the next name would be "rw_3".
    counter.Reset();
    EXPECT_EQ(std::u16string(counter.MakeTempName(buffer)), u"rw_1");
    // The first counter has already given "rw_1", so a second one starting there shows that the
    // number belongs to the object and is not shared.
    EXPECT_EQ(std::u16string(CTempNameCounter().MakeTempName(buffer)), u"rw_1");
}
