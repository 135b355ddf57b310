// Output names, the startup elements, reachability and the instance depths, checked on small programs:
// what the back ends receive after a whole compile, and what an analysis-only compile hands the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"

namespace {

// Whole-compile tests load program files from this folder of the source tree, compile them and
// then read the changed documents, the startup elements and the source records. The remaining
// tests build small class trees in memory and call the cycle and depth functions directly. Both
// kinds find their elements by name through the helpers below, which answer a failed lookup with
// null or "-" instead of failing themselves.
std::filesystem::path ProgramsFolder() {
    return std::filesystem::path(QUARR_SOURCE_DIR) / "compiler" / "tests" / "programs";
}

// The top-level class of the name in any document of the project; null when none is left.
const CPrgElement* FindClass(const CTestProject& project, const std::u16string& name) {
    // The kind is checked as well as the name, so another top-level element with the same name is
    // passed over.
    for (std::int64_t d = 0; d < project.documents.GetCount(); ++d) {
        const CPrgElementGroup& top = project.documents.GetAt(d).data->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (top.GetAt(i)->GetKind() == kPrgKindClass && name == top.GetAt(i)->GetName())
                return top.GetAt(i);
    }
    return nullptr;
}

// Accepts a null owner and then returns null, so lookups can be nested, as for a variable inside a
// method of a class.
const CPrgElement* FindMember(const CPrgElement* owner, int which, const std::u16string& name) {
    const CPrgElementGroup* group = owner ? owner->GetChildGroupIfAny(which) : nullptr;
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
        if (name == group->GetAt(i)->GetName()) return group->GetAt(i);
    return nullptr;
}

// The "-" stands for an element that is absent or has no compiling data; a failed lookup then
// shows up as a plain mismatch in the comparison.
std::u16string OutName(const CPrgElement* element) {
    return element && element->GetCompilingData()
               ? element->GetCompilingData()->Declaration().outName.GetText()
               : u"-";
}

// The order of loading matters to the numbering check, because a base shared by two documents is
// numbered as they are walked.
void LoadSmoke(CTestProject& project) {
    ASSERT_NE(project.LoadDocument(ProgramsFolder() / "end_to_end" / "smoke_count.tsq", u"示例\\计数.tsq"),
              nullptr);
    ASSERT_NE(project.LoadDocument(ProgramsFolder() / "end_to_end" / "smoke_main.tsq", u"示例\\主程序.tsq"),
              nullptr);
}

TEST(EndToEndTest, SmokeProgramKeepsWhatTheStartupMethodReaches) {
    CTestProject project;
    LoadSmoke(project);
    EXPECT_TRUE(project.Compile());
    const CPrgElement* startup = FindClass(project, u"启动类");
    ASSERT_NE(startup, nullptr);
    // Compares pointers: the output must refer to the very element that is still in the document,
    // not just to one of the same name.
    EXPECT_EQ(project.output.startupClass, startup);
    EXPECT_EQ(project.output.startupMethod, FindMember(startup, 1, u"启动方法"));
    // Nothing reaches this class from the startup method, so the compile has taken it out of the
    // tree.
    EXPECT_EQ(FindClass(project, u"未用"), nullptr);
    // The same base in two documents is numbered in walk order.
    const CPrgElement* counter = FindClass(project, u"计数器");
    EXPECT_EQ(OutName(FindMember(counter, 1, u"值")), u"rg_值");
    // The variable sits in group 1 of the method and shares the base 值 with the member of 计数器, so
    // it gets the number 1.
    EXPECT_EQ(OutName(FindMember(FindMember(startup, 1, u"启动方法"), 1, u"值")), u"rg_值1");
}

// The same program as above with KeepUnused: 未用 stays, and so does its method 做. There is one
// source record for each of the two documents.
TEST(EndToEndTest, AnAnalysisOnlyCompileKeepsUnusedClassesAndBodies) {
    CTestProject project;
    project.KeepUnused();
    LoadSmoke(project);
    EXPECT_TRUE(project.Compile());
    const CPrgElement* unused = FindClass(project, u"未用");
    ASSERT_NE(unused, nullptr);
    EXPECT_NE(FindMember(unused, 1, u"做"), nullptr);
    EXPECT_EQ(project.sourceInfo.GetCount(), 2);
}

TEST(EndToEndTest, AnalysisRecordsNameTheLibraryClassesAndMembersASourceUses) {
    CTestProject project;
    // Target and library folder are set before anything is loaded. The first document's path
    // begins with that folder, which is what makes it a library document.
    project.environment.targetLanguage = &TestGoLanguage();
    project.environment.targetTraits = 0x141;
    project.SetClassLibraryFolder(u"库\\");
    project.KeepUnused();
    ASSERT_NE(project.LoadDocument(ProgramsFolder() / "library" / "text.tsq", u"库\\文本.tsq"), nullptr);
    ASSERT_NE(project.LoadDocument(ProgramsFolder() / "library" / "main.tsq", u"服务\\主程序.tsq"), nullptr);
    EXPECT_TRUE(project.Compile());
    ASSERT_EQ(project.sourceInfo.GetCount(), 1);  // the library document is not the project's own
    const CQuarrSourceFileAIInfo* record = project.sourceInfo.GetAt(0);
    EXPECT_EQ(std::u16string(record->path.GetText()), u"服务\\主程序.tsq");
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < record->names.GetCount(); ++i) names.push_back(record->names.GetAt(i));
    // The class comes before its method and each name appears once, in the fully qualified form
    // that the comments in the text use too.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"lib.text.TextTools", u"lib.text.TextTools.Join"}));
    const std::u16string text = record->programText.GetText();
    // The statement's comment follows its own; the class's gathers what its members use.
    EXPECT_NE(text.find(u"\")  // ref: lib.text.TextTools, lib.text.TextTools.Join\r\n"),
              std::u16string::npos)
        << testing::PrintToString(text);
    // For a class the names go into its 注释 attribute, whereas a statement gets a trailing comment.
    EXPECT_NE(text.find(u"类 启动类 <注释 = \"ref: lib.text.TextTools, lib.text.TextTools.Join\">"),
              std::u16string::npos);
    // The references are meant for library names; no list may begin with a name from service.
    EXPECT_EQ(text.find(u"ref: service"), std::u16string::npos);
}

// The path runs from the start index to the top of the stack and then adds the closing class. In
// the last row start is 1, so X, which only leads into the cycle, is left out: A -> B -> A.
TEST(OutNamesTest, CyclePathRunsFromTheClosingClassToTheTopAndBack) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.环", u"a.tsq")->GetTopGroup();
    CPrgElement* a = AddElement(top, kPrgKindClass, u"A");
    CPrgElement* b = AddElement(top, kPrgKindClass, u"B");
    CPrgElement* x = AddElement(top, kPrgKindClass, u"X");
    const struct {
        CClassStack stack;
        std::size_t start;
        const CPrgElement* closing;
        std::u16string expected;
    } rows[] = {
        {{a}, 0, a, u"A -> A"},
        {{a, b}, 0, a, u"A -> B -> A"},
        {{x, a, b}, 1, a, u"A -> B -> A"},
    };
    for (const auto& row : rows) {
        CWString text;
        EXPECT_EQ(std::u16string(FormatTypeCyclePath(row.start, row.closing, row.stack, text)), row.expected);
    }
}

TEST(OutNamesTest, AClassThatIsItsOwnBaseIsACycle) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.环", u"a.tsq")->GetTopGroup();
    CPrgElement* a = AddElement(top, kPrgKindClass, u"A");
    // The loop is set directly in the declaration, so only the depth computation can notice it.
    DataOf(a)->MakeDeclaration().baseClass = a;
    CClassStack stack;
    // Starts with an empty stack. Following the base leads back to A, which is already being
    // computed; that is reported once and ends the descent.
    project.context.ComputeInstanceTypeDepth(a, stack, 1);
    ASSERT_EQ(project.helper.messages.size(), 1u);
    EXPECT_EQ(project.helper.messages[0].element, a);
    EXPECT_EQ(project.helper.messages[0].text,
              u"\"A\"类的基础类\"A\"形成了数据类型死循环定义,具体循环路线为: \"A -> A\"");
    // The cycle adds nothing: the depth stays at the starting value 1.
    EXPECT_EQ(DataOf(a)->Declaration().instanceTypeDepth, 1);
}

TEST(OutNamesTest, RaisingADepthRaisesEveryClassThatMustStayDeeperOnce) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.深", u"a.tsq")->GetTopGroup();
    // 甲 holds 乙 and 丙 by value; both hold 丁, reached twice when 甲 is raised.
    CPrgElement* classes[4];
    const WCHAR* names[] = {u"甲", u"乙", u"丙", u"丁"};
    for (int i = 0; i < 4; ++i) {
        classes[i] = AddElement(top, kPrgKindClass, names[i]);
        // Starting depths are 1, 2, 2 and 3, so each held class is one deeper than its holder.
        DataOf(classes[i])->MakeDeclaration().instanceTypeDepth = i == 0 ? 1 : i == 3 ? 3 : 2;
    }
    // Links 甲 to 乙, and both 乙 and 丙 to 丁. AddUnique takes the address of a pointer, hence the
    // named variable; the link from 甲 to 丙 follows below.
    for (int holder : {0, 1, 2}) {
        CPrgElement* held = classes[holder == 0 ? 1 : 3];
        DataOf(classes[holder])->MakeExtension().dependants.AddUnique(&held);
    }
    CPrgElement* third = classes[2];
    DataOf(classes[0])->MakeExtension().dependants.AddUnique(&third);
    // The second argument is an amount, not a new depth: 甲 goes from 1 to 3.
    RaiseInstanceDepth(classes[0], 2);
    // Each class rises by 2. 丁 goes from 3 to 5; raising it once for each of its two holders would
    // give 7.
    const int expected[] = {3, 4, 4, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DataOf(classes[i])->Declaration().instanceTypeDepth, expected[i]) << i;
}

}  // namespace
