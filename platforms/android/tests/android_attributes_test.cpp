// The program attribute passes: permissions, the AndroidX suffix filter, Gradle dependencies and script
// additions, API and Java levels, D8, the main-DEX list, misplaced attributes and library suffixes.
#include <filesystem>
#include <set>

#include "model/compile/compiling_data.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/pa_global_setting.h"
#include "platforms/android/tests/android_build_fixture.h"

namespace {

namespace fs = std::filesystem;

// The attribute names the package and the startup class still carry when the Java files are written.
std::set<std::u16string> packageAttributes, classAttributes;

// Names go into a set, so an attribute given twice shows up once; checks on how many records are
// left use GetAttributeCount instead.
std::set<std::u16string> AttributeNames(const CPrgElement* element) {
    std::set<std::u16string> names;
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) names.insert(element->GetAttributeAt(i)->GetName());
    return names;
}

// A record as the front end leaves it: its definition's id in the compiling data.
void AddPlatformAttribute(CPrgElement* element, int id, const char16_t* name, const char16_t* value) {
    CPrgAttribute* record = element->AddAttribute(name, value);
    auto* data = new CAttrCompilingData();
    data->attributeId = id;
    record->SetParsedValue(data);
}

// BuildWith runs a whole build and takes a snapshot of the attribute names where the Java files
// would be written; the tests compare those snapshots with the compiler's lists and the recorded
// messages.
class AndroidAttributes : public AndroidBuildFixture {
protected:
    // Builds a program whose package and startup class carry the attributes.
    void BuildWith(const std::u16string& package, const std::u16string& startup = u"",
                   const std::u16string& extra = u"") {
        // Element order matters: the package is top element 0, 服务 is 1 and 启动类 is 2, and the hook
        // below reads 0 and 2 by index. extra goes last so that it cannot shift them.
        const std::u16string program =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\"" + package +
            u">\r\n\r\n类 服务 <公开 @输出名 = \"@AndComService\" @禁止创建对象 = 真>\r\n{\r\n}\r\n\r\n"
            u"类 启动类 <公开 基础类 = 服务" + startup + u">\r\n{\r\n}\r\n" + extra;
        AddDocument("demo.tsq", &program);
        // javaWriter is a plain function pointer, so the lambda can capture nothing and hands its
        // result out through the two namespace-scope sets.
        compiler.javaWriter = [](CPACompiler& c) {
            const CPrgElementGroup& top = c.GetDocuments().GetAt(0).data->GetTopGroup();
            packageAttributes = AttributeNames(top.GetAt(0));
            classAttributes = AttributeNames(top.GetAt(2));
        };
        Build();
    }
};

}  // namespace

TEST_F(AndroidAttributes, PermissionsGetTheirPrefixAndBadNamesAreReported) {
    CPAGlobalSetting options;
    options.out_permission_req_element = 1;
    // services holds the address of this local, so options has to stay in scope until the build is
    // over.
    services.options = &options;
    // One value is split by a comma, the other by a line break. CAMERA gains the
    // android.permission. prefix, the two dotted names come through as written, and CAMERA! is
    // reported and left out, which gives the three names below.
    BuildWith(u" @安卓.权限需求 = \"CAMERA, android.permission.INTERNET\"",
              u" @安卓.权限需求 = \"CAMERA!\r\nx.y.Z\"");
    EXPECT_EQ(compiler.GetPermissions(),
              (std::set<std::u16string>{u"android.permission.CAMERA", u"android.permission.INTERNET", u"x.y.Z"}));
    EXPECT_TRUE(caller.Has(AndroidMessage(195, u"CAMERA!"))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(112, u"测试.安卓", u"android.permission.CAMERA, android.permission.INTERNET")))
        << Messages();
    EXPECT_EQ(packageAttributes.count(u"@安卓.权限需求"), 0u);  // handled and dropped
}

TEST_F(AndroidAttributes, AndroidXSuffixesFilterImportsAndManifests) {
    const std::u16string imports =
        u" @java.导入.安卓X忽略 = \"a.B\" @java.导入.安卓X = \"x.Y\" @java.导入 = \"p.Q\"";
    BuildWith(imports + u" @安卓.Gradle依赖 = \"@androidx\r\ncom.x:y:1\"");
    EXPECT_TRUE(compiler.IsAndroidX());
    EXPECT_TRUE(compiler.IsUsingGradle());
    EXPECT_EQ(compiler.GetGradleDependencies(), std::vector<std::u16string>{u"com.x:y:1"});
    // With AndroidX on, the import ending in 安卓X忽略 is gone while the 安卓X one and the plain one
    // stay.
    EXPECT_EQ(packageAttributes, (std::set<std::u16string>{u"@输出名", u"@java.导入.安卓X", u"@java.导入"}));
    EXPECT_TRUE(caller.Has(AndroidMessage(119))) << Messages();
}

TEST_F(AndroidAttributes, WithoutAndroidXTheOtherSuffixIsDropped) {
    // The mirror case: the 安卓X import goes, the 安卓X忽略 one stays, and the attribute that turns
    // AndroidX off is itself consumed.
    BuildWith(u" @java.导入.安卓X忽略 = \"a.B\" @java.导入.安卓X = \"x.Y\" @安卓.不支持安卓X = \"\"");
    EXPECT_FALSE(compiler.IsAndroidX());
    EXPECT_FALSE(compiler.IsUsingGradle());
    EXPECT_EQ(packageAttributes, (std::set<std::u16string>{u"@输出名", u"@java.导入.安卓X忽略"}));
    EXPECT_FALSE(caller.Has(AndroidMessage(178))) << Messages();
}

TEST_F(AndroidAttributes, LevelsRiseAndKeepTheirMaximum) {
    CPAGlobalSetting options;
    options.out_runtime_sdk_req_element = options.out_java_sdk_req_element = 1;
    services.options = &options;
    // The class asks for less than the package, 19 against 21 and 1.8 against 11.0, so a pass that
    // let the class's value replace the package's would end with 19 and 1.8.
    BuildWith(u" @安卓.系统需求 = 21 @java.系统需求 = 11.0",
              u" @安卓.系统需求 = 19 @安卓.编译时系统需求 = 28 @java.系统需求 = 1.8 @安卓.使用D8生成DEX = 真"
              u" @安卓.强制分配到主包 = 真");
    EXPECT_EQ(compiler.GetMinRuntimeApiLevel(), 21);
    EXPECT_EQ(compiler.GetCompileApiLevel(), 28);
    EXPECT_DOUBLE_EQ(compiler.GetRequiredJdkVersion(), 11.0);
    EXPECT_TRUE(compiler.IsUsingD8());
    EXPECT_TRUE(caller.Has(AndroidMessage(113, u"测试.安卓", 21))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(115, u"测试.安卓", 11.0))) << Messages();
    ASSERT_EQ(compiler.GetMainDexClasses().size(), 1u);
    EXPECT_EQ(std::u16string(compiler.GetMainDexClasses()[0]->GetName()), u"启动类");
    EXPECT_EQ(classAttributes.count(u"@安卓.系统需求"), 1u);  // API levels stay for the generator
    EXPECT_EQ(classAttributes.count(u"@安卓.强制分配到主包"), 1u);
    EXPECT_EQ(classAttributes.count(u"@安卓.使用D8生成DEX"), 0u);
}

// Records put on the compiled package and a constant while the build's documents live (the front end
// refuses these attributes where they do not apply, so the passes' own checks are reached this way).
class AndroidAttributesOnRecords : public AndroidAttributes {
protected:
    // The hook has no room for an object, so the call reaches the fixture through self, which the
    // test must set before Build.
    static void InsideBuild(CPACompiler&) { self->Check(); }
    void Check();
    static AndroidAttributesOnRecords* self;
};
AndroidAttributesOnRecords* AndroidAttributesOnRecords::self = nullptr;

TEST_F(AndroidAttributesOnRecords, AppliedToTheirElements) {
    self = this;
    const std::u16string program = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\">"
                                   u"\r\n\r\n类 服务 <公开 @输出名 = \"@AndComService\">\r\n{\r\n}\r\n\r\n"
                                   u"类 启动类 <公开 基础类 = 服务>\r\n{\r\n    常量 值 <公开 类型 = 整数 值 = 1>\r\n"
                                   u"    变量 用 <公开 类型 = 整数 值 = 值>\r\n}\r\n";
    AddDocument("demo.tsq", &program);
    compiler.javaWriter = InsideBuild;
    Build();
}

void AndroidAttributesOnRecords::Check() {
    CPrgElementGroup& top = compiler.GetDocuments().GetAt(0).data->GetTopGroup();
    CPrgElement* package = top.GetAt(0);
    // Child group 1 may be absent; constant is then null and the ASSERT below ends Check. That
    // ASSERT needs a function returning void, and it leaves only Check, not the build around it.
    CPrgElement* constant = top.GetAt(2)->GetChildGroupIfAny(1) ? top.GetAt(2)->GetChildGroupIfAny(1)->GetAt(0) : nullptr;
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->GetKind(), kPrgKindConstant);
    // Drops the messages of the build so far, so that those checked below come from the direct
    // calls that follow.
    caller.Reset();

    AddPlatformAttribute(constant, 27, u"@安卓.Gradle依赖", u"\"com.x:y:1\"");
    compiler.CollectGradleDependencies(constant);
    EXPECT_TRUE(caller.Has(AndroidMessage(194, u"@安卓.Gradle依赖"))) << Messages();
    EXPECT_FALSE(compiler.IsGradleRequired());
    EXPECT_EQ(constant->GetAttributeCount(), 1);  // rejected, it stays and is ignored later
    compiler.ApplyPlatformAttributes(constant);
    EXPECT_EQ(constant->GetAttributeCount(), 1);

    struct ScriptCase {
        const char16_t* value;
        const char16_t* recorded;  // null: 304
    };
    // The values are source text, with quotes and doubled backslashes. The first splits at its
    // first two commas: App\build.gradle is lower-cased, deps is trimmed, and the rest, x=1, y,
    // keeps its comma. a,b has no third part and a, ,c has a blank second one, so both are
    // reported.
    const ScriptCase scripts[] = {{u"\"App\\\\build.gradle, deps ,x=1, y\"", u"app\\build.gradle,deps,x=1, y"},
                                  {u"\"app\\\\build.gradle,deps,x=1, y\"", nullptr},  // the same text once
                                  {u"\"a,b\"", nullptr},
                                  {u"\"a, ,c\"", nullptr}};
    for (const ScriptCase& c : scripts) AddPlatformAttribute(package, 28, u"@安卓.Gradle附加脚本", c.value);
    // The three library records share id 5 and differ in suffix: 不打包 draws message 332 for the .so
    // file, foo draws 333, and 安卓X passes without its file being named.
    AddPlatformAttribute(package, 5, u"@安卓.外部库.不打包", u"\"lib\\\\native.so\"");
    AddPlatformAttribute(package, 5, u"@安卓.外部库.foo", u"\"x.jar\"");
    AddPlatformAttribute(package, 5, u"@安卓.外部库.安卓X", u"\"skipped.jar\"");
    AddPlatformAttribute(package, 20, u"@java.前缀文本", u"\"x\"");
    AddPlatformAttribute(constant, 18, u"@安卓.窗口.布局", u"\"\"");
    compiler.ApplyPlatformAttributes(package);
    compiler.ApplyPlatformAttributes(constant);
    EXPECT_EQ(compiler.GetGradleScripts(), std::vector<std::u16string>{u"app\\build.gradle,deps,x=1, y"});
    EXPECT_TRUE(caller.Has(AndroidMessage(304, u"a,b"))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(304, u"a, ,c"))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(332, u"lib\\native.so"))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(333, u"foo"))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(210))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(239))) << Messages();
    EXPECT_FALSE(caller.Has("skipped.jar")) << Messages();
    EXPECT_FALSE(caller.Has("x.jar")) << Messages();
    // Rejected records are removed here along with accepted ones, unlike the refused Gradle
    // dependency on the constant.
    EXPECT_EQ(AttributeNames(package), std::set<std::u16string>{u"@输出名"});
    EXPECT_EQ(constant->GetAttributeCount(), 1);  // the Gradle record only
}
