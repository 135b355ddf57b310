// Tests of the debug-information pass on hand-built documents whose output names are set as the naming
// pass sets them: scoped class names, alternative names, names copied from template bases and two
// documents of one file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/debug_info_object.h"
#include "compiler/source_file_info.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_doc_data.h"
#include "tests/support/golden_file.h"

namespace {

std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

CPrgElement* Named(CPrgElement* element, const WCHAR* outName) {
    DataOf(element)->SetOutName(outName);
    return element;
}

// A document of package 示例 (output name given) with class 类 ("Cls") and its method 运行 ("run").
struct SampleDocument {
    SampleDocument(CTestProject& project, const std::u16string& path, const WCHAR* packageOutName) {
        document = project.NewDocument(u"示例", path);
        package = Named(document->GetPackageElement(), packageOutName);
        cls = Named(AddElement(&document->GetTopGroup(), kPrgKindClass, u"类"), u"Cls");
        method = Named(AddChild(cls, 1, kPrgKindMethod, u"运行"), u"run");
        local = Named(AddChild(method, 1, kPrgKindVariable, u"甲", u"整数"), u"a");
    }
    CPrgDocData* document;
    CPrgElement* package;
    CPrgElement* cls;
    CPrgElement* method;
    CPrgElement* local;
};

std::uint64_t IdOf(const CPrgGroupDebugInfoObject& object, const WCHAR* name) {
    std::uint64_t id = 0;
    object.FindIdByOutName(name, &id);
    return id;
}

TEST(DebugInfoPass, ClassesAreNamedWithTheTargetsScope) {
    const struct {
        const TARGET_LANGUAGE_INFO* language;
        const WCHAR* packageOutName;
        const WCHAR* scopedName;
    } cases[] = {
        {&TestCppLanguage(), u"shili", u"shili::Cls"},
        {&TestGoLanguage(), u"shili", u"shili.Cls"},
        {nullptr, u"shili", u"shili.Cls"},  // no language block: "."
        {&TestCppLanguage(), u"", u"::Cls"},
    };
    for (const auto& c : cases) {
        CTestProject project;
        project.environment.targetLanguage = c.language;
        SampleDocument sample(project, u"项目\\甲.tsq", c.packageOutName);
        project.context.BuildDebugInfo(project.output);
        const CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
        ASSERT_EQ(info.GetDocumentRecordCount(), 1);
        EXPECT_EQ(IdOf(info, c.scopedName), sample.cls->GetId()) << (&c - cases);
        EXPECT_EQ(IdOf(info, u"Cls"), sample.cls->GetId());
        EXPECT_EQ(IdOf(info, u"run"), sample.method->GetId());
        EXPECT_EQ(IdOf(info, u"a"), sample.local->GetId());  // locals of method bodies too
        for (const CPrgElement* element : {sample.package, sample.cls, sample.method, sample.local})
            EXPECT_EQ(Str(info.GetOutNameById(u"别处\\甲.TSQ", element->GetId())),
                      Str(element->GetCompilingData()->Declaration().outName.GetText()));
    }
}

// A class's alternative name is one of its names; one a template copied unchanged names the template
// base, in the base's own document.
TEST(DebugInfoPass, AlternativeNamesOfClasses) {
    CTestProject project;
    SampleDocument own(project, u"甲.tsq", u"jia");
    SampleDocument library(project, u"库\\乙.tsq", u"yi");
    SampleDocument later(project, u"丙.tsq", u"bing");  // the base's record is neither the first nor the last
    CPrgElement* base = Named(AddElement(&library.document->GetTopGroup(), kPrgKindClass, u"模板"), u"Tpl");
    DataOf(base)->flags |= PECD_TEMPLATE_BASE;  // not visited: its own names are not recorded
    DataOf(own.cls)->MakeExtension().altOutName.Assign(u"native::Cls");
    CPrgElement* copy = Named(AddElement(&own.document->GetTopGroup(), kPrgKindClass, u"实现"), u"Impl");
    DataOf(copy)->MakeExtension().altOutName.Assign(u"std::vector");
    DataOf(copy)->flags2 |= PECD2_ALIAS_VERBATIM;
    DataOf(copy)->MakeExtension().templateBases.Append(base);

    project.context.BuildDebugInfo(project.output);
    const CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
    ASSERT_EQ(info.GetDocumentRecordCount(), 3);
    std::uint64_t id = 0;
    EXPECT_EQ(info.FindIdByOutName(u"native::Cls", &id), info.GetDocumentRecord(0));
    EXPECT_EQ(id, own.cls->GetId());
    EXPECT_EQ(info.FindIdByOutName(u"std::vector", &id), info.GetDocumentRecord(1));
    EXPECT_EQ(id, base->GetId());
    EXPECT_EQ(Str(info.GetDocumentRecord(0)->GetAltOutName(copy->GetId())), u"std::vector");
    EXPECT_EQ(Str(info.GetOutNameById(u"乙.tsq", base->GetId())), u"");
    EXPECT_EQ(IdOf(info, u"Tpl"), 0U);
}

// Two documents of one file name: the first keeps its record and names, both packages are told.
TEST(DebugInfoPass, SecondDocumentOfOneFileNameIsReported) {
    CTestProject project;
    project.environment.targetLanguage = &TestGoLanguage();
    SampleDocument first(project, u"甲\\同名.tsq", u"first");
    SampleDocument second(project, u"乙\\同名.TSQ", u"second");
    project.context.BuildDebugInfo(project.output);
    const CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
    ASSERT_EQ(info.GetDocumentRecordCount(), 1);
    EXPECT_EQ(IdOf(info, u"first"), first.package->GetId());
    EXPECT_EQ(IdOf(info, u"second"), 0U);
    EXPECT_EQ(IdOf(info, u"first.Cls"), first.cls->GetId());
    ASSERT_EQ(project.helper.messages.size(), 2U);
    EXPECT_EQ(project.helper.messages[0].element, second.package);
    EXPECT_EQ(project.helper.messages[0].text, u"发现了重复的名称\"同名.TSQ\",重名成员定义位置见下:");
    EXPECT_EQ(project.helper.messages[1].element, first.package);
    EXPECT_EQ(project.helper.messages[1].text, u"  --> 重名成员\"同名.TSQ\"的定义位置");
    EXPECT_EQ(project.helper.GetErrorCount(), 2);

    // An analysis-only compile generates nothing: the second document is left out without a message.
    CSourceFileInfoList list;
    project.environment.sourceInfoList = &list;
    project.context.BuildDebugInfo(project.output);
    EXPECT_EQ(project.helper.messages.size(), 2U);
    ASSERT_EQ(info.GetDocumentRecordCount(), 1);
    EXPECT_EQ(IdOf(info, u"first"), first.package->GetId());
    EXPECT_EQ(IdOf(info, u"second"), 0U);
}

// Of several documents of one file name (a to z in either case) each later one is told against the
// first; names that differ only in the case of other letters are different files.
TEST(DebugInfoPass, EachRepeatedFileNameIsToldAgainstItsFirstDocument) {
    const struct {
        const char16_t* path;
        int firstOfName;  // index of the first document of that name
    } documents[] = {
        {u"甲\\x.tsq", 0}, {u"乙\\y.tsq", 1}, {u"丙\\X.TSQ", 0}, {u"丁\\Ä.tsq", 3},
        {u"戊\\ä.tsq", 4}, {u"己\\Y.tsq", 1}, {u"庚\\x.Tsq", 0},
    };
    CTestProject project;
    project.environment.targetLanguage = &TestGoLanguage();
    std::vector<CPrgElement*> packages;
    std::vector<std::u16string> recorded;
    for (const auto& d : documents) {
        packages.push_back(SampleDocument(project, d.path, u"p").package);
        const std::u16string path = d.path;
        if (d.firstOfName == &d - documents) recorded.push_back(path.substr(path.rfind(u'\\') + 1));
    }
    project.context.BuildDebugInfo(project.output);
    const CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < info.GetDocumentRecordCount(); ++i)
        names.push_back(info.GetDocumentRecord(i)->GetDocName().text.GetText());
    EXPECT_EQ(names, recorded);
    std::vector<const CPrgElement*> expected, told;
    for (const auto& d : documents) {
        if (d.firstOfName == &d - documents) continue;
        expected.push_back(packages[&d - documents]);
        expected.push_back(packages[d.firstOfName]);
    }
    for (const auto& message : project.helper.messages) told.push_back(message.element);
    EXPECT_EQ(told, expected);
}

// A second run over the same object rebuilds every document's names.
TEST(DebugInfoPass, SecondRunRebuildsTheNames) {
    CTestProject project;
    SampleDocument sample(project, u"甲.tsq", u"jia");
    CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
    project.context.BuildDebugInfo(project.output);
    DataOf(sample.method)->SetOutName(u"start");
    project.context.BuildDebugInfo(project.output);
    ASSERT_EQ(info.GetDocumentRecordCount(), 1);
    EXPECT_EQ(IdOf(info, u"run"), 0U);
    EXPECT_EQ(IdOf(info, u"start"), sample.method->GetId());
}

// The bytes as lines of an offset and sixteen bytes in hexadecimal; a run of lines equal to the one
// before them is one line "*".
std::string HexDump(const CMMem& bytes) {
    std::string text, previous;
    bool repeating = false;
    for (std::int64_t start = 0; start < bytes.GetSize(); start += 16) {
        std::string line;
        char hex[4];
        for (std::int64_t i = start; i < std::min(start + 16, bytes.GetSize()); ++i) {
            std::snprintf(hex, sizeof hex, " %02x", bytes.GetData()[i]);
            line += hex;
        }
        if (line == previous) {
            if (!repeating) text += "*\n";
            repeating = true;
            continue;
        }
        char offset[16];
        std::snprintf(offset, sizeof offset, "%06llx:", static_cast<unsigned long long>(start));
        text += offset + line + "\n";
        previous = line;
        repeating = false;
    }
    return text;
}

// A library document and a program using it compiled for the Go target: the .dbg the compile leaves,
// and its names found again after a reload.
TEST(DebugInfoGolden, SmallCompileWritesItsFile) {
    CTestProject project;
    project.environment.targetLanguage = &TestGoLanguage();
    project.environment.targetTraits = 0x141;
    project.SetClassLibraryFolder(u"库\\");
    const std::filesystem::path tests = std::filesystem::path(QUARR_SOURCE_DIR) / "compiler" / "tests";
    ASSERT_NE(project.LoadDocument(tests / "programs" / "library" / "text.tsq", u"库\\文本.tsq"), nullptr);
    ASSERT_NE(project.LoadDocument(tests / "programs" / "library" / "main.tsq", u"服务\\主程序.tsq"),
              nullptr);
    project.Compile();
    CPrgGroupDebugInfoObject& info = *project.output.debugInfo;
    ASSERT_EQ(info.GetDocumentRecordCount(), 2);
    CMMem bytes;
    ASSERT_TRUE(info.SaveToMemory(bytes));
    const std::string dump = HexDump(bytes);
    EXPECT_EQ(dump, ReadGolden(tests / "golden" / "library_dbg.txt", dump));

    auto* loaded = new CPrgGroupDebugInfoObject;
    ASSERT_TRUE(loaded->LoadFromMemory(bytes.GetData(), bytes.GetSize()));
    for (std::int64_t d = 0; d < project.documents.GetCount(); ++d) {
        const CPrgDocDataGroupEntry& entry = project.documents.GetAt(d);
        for (const CPrgElement* element : {entry.data->GetPackageElement()}) {
            const WCHAR* name = loaded->GetOutNameById(entry.path, element->GetId());
            EXPECT_EQ(Str(name), Str(info.GetOutNameById(entry.path, element->GetId())));
            std::uint64_t id = 0;
            if (!IsEmptyText(name))
                EXPECT_EQ(loaded->FindIdByOutName(name, &id), loaded->GetDocumentRecord(d));
        }
    }
    loaded->Release();
}

}  // namespace
