// Golden tests of whole compiles: small programs of several documents (compiler/tests/programs, read
// through the program text form) run through the front end, and the annotated model, the output and the
// messages compared with compiler/tests/golden. To rewrite the files after a deliberate change, run the
// compiler tests with QUARR_REWRITE_GOLDEN=1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/tests/model_dump.h"
#include "compiler/tests/test_back_end.h"
#include "tests/support/golden_file.h"

namespace {

std::filesystem::path TestsFolder() { return std::filesystem::path(QUARR_SOURCE_DIR) / "compiler" / "tests"; }

struct ProgramFile {
    const char* file;        // under compiler/tests/programs/<project>
    const char16_t* path;    // the stored path the project gives it
    bool excluded;           // marked not to be compiled
    std::int64_t group = 0;  // the document group number: 0 own documents, else a module's position + 1
};

struct GoldenProject {
    const char* name;  // of the golden file, and of the programs' folder unless one is given
    std::vector<ProgramFile> files;
    void (*configure)(CTestProject& project);
    const char* folder = nullptr;
    // A normal compile that prunes what the startup method does not reach; the others keep everything
    // (as an analysis-only compile does), so that the dump shows what the earlier passes made of it.
    bool pruned = false;
};

// A counter class, a startup class using it and an old version of the counter kept out of the build;
// the methods that declare the exclusive identifier of resetting are not used, so they leave the
// program before the identifiers are compared, and the classes get output names.
void CounterEnvironment(CTestProject&) {}

// A library document from the class-library folder and a program that uses it, for the Go target; the
// exclusive identifiers differ, so the compile succeeds.
void LibraryEnvironment(CTestProject& project) {
    project.environment.targetLanguage = &TestGoLanguage();
    project.environment.targetTraits = 0x141;
    project.environment.debugBuild = false;
    project.SetClassLibraryFolder(u"库\\");
}

const GoldenProject kProjects[] = {
    {"counter",
     {{"count.tsq", u"示例\\计数.tsq", false},
      {"main.tsq", u"示例\\主程序.tsq", false},
      {"old.tsq", u"示例\\旧版.tsq", true}},
     &CounterEnvironment,
     nullptr,
     true},
    {"library",
     {{"text.tsq", u"库\\文本.tsq", false}, {"main.tsq", u"服务\\主程序.tsq", false}},
     &LibraryEnvironment,
     nullptr,
     true},
};

// Document preparation: documents without a valid package leave the compile (a name without a point, a
// keyword part, a condition naming no valid macro, a condition not met); an unnamed package is
// named silently in a debug build; an element whose condition is not met goes, a statement that does not
// parse is reported and removed.
void PackagesEnvironment(CTestProject& project) { project.SetConditionMacros({u"DEBUG"}); }

// Declarations: a class named like its package's first part, a keyword, a reserved prefix; attribute
// records kept, empty (9) and removed; a property variable made public; a constant class with a variable
// and a constant of another type; template bases, one also a constant class; an "@begin" block; a
// second class of one full name, and a class named like one of a document kept out of the compile.

// Alias categories: an alias type without "@别名" (459), native integer aliases with a reversed range
// (462), without one (461) and with a valid one, a native structure, program-native classes (one with an
// embedded line, one also an alias (464), one also a constant class (463)).

// The unnamed package of a release build is reported.
void ReleaseEnvironment(CTestProject& project) { project.environment.debugBuild = false; }

// Embedded macros: definitions with parameters, "#" and "##", continuation lines and their faults
// (404 to 410, 26, 28); references with arguments over two lines, by class, from another document, and
// their faults (236, 411 to 415).

// Template classes: an implementation of a template base over another template base (typed copies,
// the substituted "@别名", chained constructors), one missing a replacement type (386, 387), an alias
// copied verbatim, a template type as base class (a class, 整数: 400, none: 388), faulty replacement
// lists (383, 384, 396, 183), an unquoted list (132) and a base that is no template base (217).

// Classes: a class name two packages hold (107, 109), base classes refused (110 to 114) and
// constructors and destructors refused (120 to 122).

// Member declarations on the Windows profile: types from literals and their faults (106, 91, 389, the
// type parser's, 183), initial values (embedded text, 92, 93, a hexadecimal byte, 142, a constant to be
// converted (288), choices of a constant class (162), an alias range (283), 空对象), array constants (a
// shorter constant kept at the declared size, 94, 96, 95, 285, 287, 300), properties (138, 137, 135,
// 136, 139), 321, 116 and 117, events (218, 220), reference rules (446 and 123, 446 twice), a base-class
// cycle (118, 119) and a class of another alias category than its base (219).

// The three target profiles on one program: wide integers, unsigned bytes on Go, references (446 on
// Windows, 228 and 226 where text may be null, 229 and 227 elsewhere, 230), native reference classes,
// event return types and array return values.
void WindowsProfile(CTestProject& project) { project.environment.wideIntegers = true; }

void AndroidProfile(CTestProject& project) {
    project.environment.targetLanguage = &TestJavaLanguage();
    project.environment.targetTraits = 0x1C8;
}

void ServerProfile(CTestProject& project) {
    project.environment.targetLanguage = &TestGoLanguage();
    project.environment.targetTraits = 0x141;
}

const GoldenProject kDeclarationProjects[] = {
    {"packages",
     {{"no_point.tsq", u"包\\无点.tsq", false},
      {"keyword_part.tsq", u"包\\关键字.tsq", false},
      {"unnamed.tsq", u"包\\无名.tsq", false},
      {"bad_condition.tsq", u"包\\无效条件.tsq", false},
      {"unmet_condition.tsq", u"包\\未选.tsq", false},
      {"elements.tsq", u"包\\成员.tsq", false}},
     &PackagesEnvironment},
    {"release", {{"unnamed.tsq", u"发布\\无名.tsq", false}}, &ReleaseEnvironment},
    {"declarations",
     {{"names.tsq", u"声明\\名称.tsq", false},
      {"twin.tsq", u"声明\\重名.tsq", false},
      {"old.tsq", u"声明\\旧版.tsq", true}},
     &CounterEnvironment},
    {"aliases", {{"aliases.tsq", u"声明\\别名.tsq", false}}, &CounterEnvironment},
    {"macros",
     {{"macros.tsq", u"声明\\宏.tsq", false}, {"other.tsq", u"声明\\引用.tsq", false}},
     &CounterEnvironment},
    {"templates", {{"templates.tsq", u"声明\\模板.tsq", false}}, &CounterEnvironment},
    {"classes",
     {{"classes.tsq", u"类\\使用.tsq", false},
      {"first.tsq", u"类\\甲.tsq", false},
      {"second.tsq", u"类\\乙.tsq", false}},
     &CounterEnvironment},
    {"members", {{"members.tsq", u"声明\\成员.tsq", false}}, &CounterEnvironment},
    {"profile_windows", {{"profiles.tsq", u"目标\\目标.tsq", false}}, &WindowsProfile, "profiles"},
    {"profile_android", {{"profiles.tsq", u"目标\\目标.tsq", false}}, &AndroidProfile, "profiles"},
    {"profile_server", {{"profiles.tsq", u"目标\\目标.tsq", false}}, &ServerProfile, "profiles"},
};

// Name resolution of the constants initial values name: a base class's constant that is not public from
// a derived class (found) and from an unrelated class through a class path (not found), a constant two
// bases up, a class path, a variable named as value (not a constant), an unknown class in a path; the
// conversions the found constants need (288).
//
// Duplicate names: a property pair of one type and one of two types (423, 424), a method named like a
// variable, a local named like a property method and like the method itself, a parameter named like a
// method, block scopes, a local named like a base member; overrides: valid, not overridable (102, 103),
// another signature (100, 101), another public state (104, 105); global methods of one package in two
// documents (98).
//
// Alias classes, program-native classes and embedded methods: an alias class's members (316, 311), an
// alias constant class (309), an alias over an ordinary base (310), a program-native class with a base
// (312), a virtual and an event method (313, 314), a member of an ordinary class (315); embedded methods
// with a nested body and a comment line, neighbour lists ("@none", 350, 351, 352), 346, 347, 375, 376.
const GoldenProject kResolutionProjects[] = {
    {"resolution", {{"resolution.tsq", u"查找\\查找.tsq", false}}, &CounterEnvironment},
    {"names",
     {{"names.tsq", u"重名\\重名.tsq", false}, {"other.tsq", u"重名\\其他.tsq", false}},
     &CounterEnvironment},
    {"natives", {{"natives.tsq", u"本地\\本地.tsq", false}}, &CounterEnvironment},
};

// The attribute pass, one row per rule: an unknown attribute (274) and one on the wrong element (158);
// "@类用途" by name and by number, refused for 4, -1 and a word that is no choice (155); a project
// attribute with choices and one whose choices are switched off; a repeated attribute (129), a constant
// named as value, the immediate-only rule (157) and an unquoted text naming no constant (143);
// "@输出名" with the reserved prefix (88), non-English (256), a package name with points where the
// target forbids them (258), a convention name written plainly (259) and with "@" (270 when unknown,
// else replaced), a forbidden part (266); property paths (126 to 128); two conversions from 整数 into a
// class (264, 265); "@类型转换" and "@默认值" checked after the element's other attributes (292 for an
// embedded conversion, a text default accepted by its matching type); defaults of a native integer
// alias (284 with 132); an array member with an attribute (141); "@返回值类型" 7 (159); "@匹配方法" with
// a matching type (160) and "@call" off Go (161); "@设计内容" adding its method, or 97 and 99.
// Also "@外部包" items (86, 425, 426), extension tables (427 for a bad one), a display text of an
// extensible parameter, an attribute the project type does not support (421), export to the component
// making a member and its class public (19, 20), a static variable hooking events (416) and a static
// virtual method (269).
// The Android profile: a package name without a point (257) and a reference variable's attribute (140).
void AttributesEnvironment(CTestProject& project) {
    project.helper.unsupportedAttributes.insert(static_cast<int>(0x80000026));  // "@禁止流程检查"
}
const GoldenProject kAttributeProjects[] = {
    {"attributes",
     {{"attributes.tsq", u"属性\\属性.tsq", false}, {"other.tsq", u"属性\\其它.tsq", false}},
     &AttributesEnvironment},
    {"attributes_android", {{"android.tsq", u"属性\\安卓.tsq", false}}, &AndroidProfile, "attributes"},
};

// The statement pass, one program per finding: warning 17 (overflow), 195 (division by zero), 210, 211
// and 209 (placement), 177 (a value alone), 189 and 190 (本对象 and 父对象), 191 with two 192 (a name
// that is a class and a local), 180 to 182 (array indexes), 185, 199 and warning 22 (conversions),
// 201, 203, 205 with note 5, 206 and 222 (assignments and calls), 301 and 305 (floating and shifts).
const GoldenProject kStatementProjects[] = {
    {"statement_overflow", {{"overflow.tsq", u"语句\\溢出.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_division", {{"division.tsq", u"语句\\除零.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_placement", {{"placement.tsq", u"语句\\位置.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_alone", {{"alone.tsq", u"语句\\单值.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_keywords", {{"keywords.tsq", u"语句\\关键字.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_ambiguous", {{"ambiguous.tsq", u"语句\\多义.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_arrays", {{"arrays.tsq", u"语句\\数组.tsq", false}}, &CounterEnvironment, "statements"},
    {"statement_conversions",
     {{"conversions.tsq", u"语句\\转换.tsq", false}},
     &CounterEnvironment,
     "statements"},
    {"statement_assignments",
     {{"assignments.tsq", u"语句\\赋值.tsq", false}},
     &CounterEnvironment,
     "statements"},
    {"statement_floating", {{"floating.tsq", u"语句\\浮点.tsq", false}}, &CounterEnvironment, "statements"},
};

// Flow analysis: which paths of a method with a return type return (223 for an open branch, an empty
// body, 跳出循环 out of an endless loop, a loop condition, 如果 (假); none for an endless loop, 如果 (真)
// or a parameter giving the return type) and exclusive identifiers (434 for a plain name, 436 and 8 for
// the dotted key two methods share), the default base class (379 to 382; one from a document kept
// out of the compile serves the others) and, on the Android profile, event definitions and receivers
// (12, 275 to 281).
// Locals read before assignment on the Android profile: "0", 假 and "" as initial values, warning 21
// once for a reference, 224 for a reference read as an object, 225 for a constant-class local.
const GoldenProject kFlowProjects[] = {
    {"flow_returns", {{"returns.tsq", u"流程\\返回.tsq", false}}, &CounterEnvironment, "flow"},
    {"flow_base", {{"base.tsq", u"流程\\基础.tsq", false}}, &CounterEnvironment, "flow"},
    {"flow_base_excluded",
     {{"excluded_base.tsq", u"流程\\旧版.tsq", true}, {"derived.tsq", u"流程\\派生.tsq", false}},
     &CounterEnvironment,
     "flow"},
    {"flow_events", {{"events.tsq", u"流程\\事件.tsq", false}}, &AndroidProfile, "flow"},
    {"flow_locals", {{"locals.tsq", u"流程\\局部.tsq", false}}, &AndroidProfile, "flow"},
};

// Structural rules: class purposes and static variables (163 to 171), static members where the target
// has none (422), and the placement of embedded-method calls (359 to 372).
void NoStaticMembersEnvironment(CTestProject& project) {
    project.environment.targetTraits |= TARGET_NO_STATIC_MEMBERS;
}

const GoldenProject kFlowStructureProjects[] = {
    {"flow_structure", {{"structure.tsq", u"流程\\结构.tsq", false}}, &CounterEnvironment, "flow"},
    {"flow_no_static", {{"no_static.tsq", u"流程\\静态.tsq", false}}, &NoStaticMembersEnvironment, "flow"},
    {"flow_placement", {{"placement.tsq", u"流程\\嵌入.tsq", false}}, &CounterEnvironment, "flow"},
};

// Whole compiles to the end, what the back ends receive: the startup class and method with output names
// (generated ones numbered per base, on Go with "Rg_"), what nothing reaches removed, in an analysis-only
// compile kept. smoke: a package, the startup class and an unused class. The three target profiles on
// one program whose class the platform keeps (446 on 0x4, a null text only with 0x80, "_" in package names
// with 0x1, "Rg_" and unsigned bytes on Go). startup_twice: two startup classes (249, 250) and methods
// (251, 252), one made public (14). startup_bad: a startup method with a parameter, a static one, one
// returning a text and one an array (254), and one outside the startup class (255). names: virtual
// methods and same-named packages with other explicit names (260, 261), two classes of one explicit name
// (262, 263), "@sn<startup_package>" without a startup class (298), on Android, whose package names keep
// their points.
// groups: on Go the documents with public classes of one group share a package name (77, 78), one
// group per module, "@允许包名不同" exempt. reachability: deprecated classes used from another package
// (10 once per statement, 80, 7), an unused integer local (11), a comment line, an event receiver nobody
// calls kept, an unreached class removed. structure: instance depths raised to 3 and 4 through members
// held by value, a cycle through members (444) and none when one member is a reference.
void AnalysisOnly(CTestProject& project) { project.KeepUnused(); }

// The platform keeps the profile program's class, so that its members stay.
template <void (*Profile)(CTestProject&)>
void KeptTargetClass(CTestProject& project) {
    Profile(project);
    project.helper.keptClasses.insert(u"目标");
}

const GoldenProject kEndToEndProjects[] = {
    {"end_smoke",
     {{"smoke_count.tsq", u"示例\\计数.tsq", false}, {"smoke_main.tsq", u"示例\\主程序.tsq", false}},
     &CounterEnvironment,
     "end_to_end",
     true},
    {"end_smoke_analysis",
     {{"smoke_count.tsq", u"示例\\计数.tsq", false}, {"smoke_main.tsq", u"示例\\主程序.tsq", false}},
     &AnalysisOnly,
     "end_to_end",
     true},
    {"end_profile_windows",
     {{"../profiles/profiles.tsq", u"目标\\目标.tsq", false}, {"profile_main.tsq", u"目标\\启动.tsq", false}},
     &KeptTargetClass<&WindowsProfile>,
     "end_to_end",
     true},
    {"end_profile_android",
     {{"../profiles/profiles.tsq", u"目标\\目标.tsq", false}, {"profile_main.tsq", u"目标\\启动.tsq", false}},
     &KeptTargetClass<&AndroidProfile>,
     "end_to_end",
     true},
    {"end_profile_server",
     {{"../profiles/profiles.tsq", u"目标\\目标.tsq", false}, {"profile_main.tsq", u"目标\\启动.tsq", false}},
     &KeptTargetClass<&ServerProfile>,
     "end_to_end",
     true},
    {"end_startup_twice",
     {{"startup_twice_a.tsq", u"启动\\甲.tsq", false}, {"startup_twice_b.tsq", u"启动\\乙.tsq", false}},
     &CounterEnvironment,
     "end_to_end",
     true},
    {"end_startup_bad",
     {{"startup_bad.tsq", u"启动\\坏.tsq", false}},
     &CounterEnvironment,
     "end_to_end",
     true},
    {"end_names",
     {{"names_a.tsq", u"名称\\甲.tsq", false}, {"names_b.tsq", u"名称\\乙.tsq", false}},
     &AndroidProfile,
     "end_to_end",
     false},  // kept whole, so that the names show
    {"end_groups",
     {{"groups_a.tsq", u"服务\\一.tsq", false},
      {"groups_b.tsq", u"服务\\二.tsq", false},
      {"groups_c.tsq", u"模块\\甲.tsq", false, 1},
      {"groups_d.tsq", u"模块\\乙.tsq", false, 1},
      {"groups_e.tsq", u"模块\\丙.tsq", false, 1}},
     &ServerProfile,
     "end_to_end",
     true},
    {"end_reachability",
     {{"reach_old.tsq", u"旧\\库.tsq", false}, {"reach_main.tsq", u"示例\\可达.tsq", false}},
     &CounterEnvironment,
     "end_to_end",
     true},
    {"end_structure", {{"structure.tsq", u"示例\\结构.tsq", false}}, &AndroidProfile, "end_to_end", true},
};

// Embedded code: a library class whose embedded methods use argument, member, data-type and type-test
// markers and placement marks, called from a startup class; the calls become the methods' code with
// their operands in the order the code uses them; a class of another package carries its package's name.
// embedded_names: an alias class whose native name takes itself as its template argument (399, once, at
// the class); a call's code naming it gets the native name without the argument.
const GoldenProject kEmbeddedCodeProjects[] = {
    {"embedded_code",
     {{"library.tsq", u"嵌入\\文本.tsq", false}, {"main.tsq", u"嵌入\\主程序.tsq", false}},
     &CounterEnvironment,
     "embedded"},
    {"embedded_names", {{"names.tsq", u"嵌入\\名称.tsq", false}}, &CounterEnvironment, "embedded"},
};

class CompileGoldenTest : public testing::TestWithParam<GoldenProject> {};

TEST_P(CompileGoldenTest, AnnotatedModelMatchesTheGoldenFile) {
    const GoldenProject& golden = GetParam();
    CTestProject project;
    golden.configure(project);
    if (!golden.pruned) project.KeepUnused();
    for (const ProgramFile& file : golden.files) {
        const char* folder = golden.folder ? golden.folder : golden.name;
        CPrgDocData* document =
            project.LoadDocument(TestsFolder() / "programs" / folder / file.file, file.path, file.group);
        ASSERT_NE(document, nullptr) << file.file;
        if (file.excluded) document->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
    }
    const bool succeeded = project.Compile();
    const std::string dump = DumpAnnotatedModel(project, succeeded);
    EXPECT_EQ(dump, ReadGolden(TestsFolder() / "golden" / (std::string(golden.name) + ".txt"), dump));
}

std::string ProjectName(const testing::TestParamInfo<GoldenProject>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Programs, CompileGoldenTest, testing::ValuesIn(kProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(Declarations, CompileGoldenTest, testing::ValuesIn(kDeclarationProjects),
                         &ProjectName);
INSTANTIATE_TEST_SUITE_P(Attributes, CompileGoldenTest, testing::ValuesIn(kAttributeProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(Resolution, CompileGoldenTest, testing::ValuesIn(kResolutionProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(Statements, CompileGoldenTest, testing::ValuesIn(kStatementProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(Flow, CompileGoldenTest, testing::ValuesIn(kFlowProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(FlowStructure, CompileGoldenTest, testing::ValuesIn(kFlowStructureProjects),
                         &ProjectName);
INSTANTIATE_TEST_SUITE_P(EndToEnd, CompileGoldenTest, testing::ValuesIn(kEndToEndProjects), &ProjectName);
INSTANTIATE_TEST_SUITE_P(EmbeddedCode, CompileGoldenTest, testing::ValuesIn(kEmbeddedCodeProjects),
                         &ProjectName);

}  // namespace
