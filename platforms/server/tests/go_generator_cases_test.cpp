// The Go generator's edge cases on classes compiled through the front end: parentheses, loops, discards
// of unused locals, statics, conversions, object comparisons, pointer parameters, hooks, event slots,
// array types, temporaries across files and the literal checks with messages 127 and 128.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/prg_element.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/text_codec.h"

namespace {

// Built from a path fixed at compile time, so the tests do not depend on the working directory.
const std::filesystem::path kPrograms =
    std::filesystem::path(QUARR_SOURCE_DIR) / "platforms/server/tests/programs";

std::u16string ReadRuntimeProgram() {
    std::ifstream in(kPrograms / "runtime.tsq", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

// The members are placed directly before the closing brace, so they must end with a line break. In
// the loaded document the package is element 0, CItem 1 and CTest 2, and the template operand test
// finds CTest by that position.
std::u16string ProgramWith(const std::u16string& package, const std::u16string& members) {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo." + package +
           u"\n\n类 CItem <公开 基础类 = demo.base.对象>\n{\n"
           u"    变量 x <公开 类型 = 整数>\n}\n\n类 CTest <公开 基础类 = demo.base.对象>\n{\n" +
           members + u"}\n";
}

// The generator's lines end in CR LF. Dropping the CR lets the expected fragments be written with
// a plain \n.
std::string WithoutCarriageReturns(const std::u16string& text) {
    std::string bytes = Utf8Of(text);
    std::erase(bytes, '\r');
    return bytes;
}

// Compiles the runtime document and the given documents, then generates every one the compile kept (a
// dropped one as the empty text). Unless asked to prune, nothing is removed: the cases read methods that
// no startup method calls, and the records of their statements after generating.
struct CompiledCase {
    // Kept as a member because some tests read the messages and the element tree after the
    // constructor has finished.
    GoGeneratorProject project;
    // One entry for each given program, in the same order.
    std::vector<std::string> files;
    std::string errors;

    // The options are set first, then the runtime document and the programs are added, then
    // everything is compiled together. Generation follows in the order of the programs within one
    // project, so names and temporaries of a later file continue from the earlier ones.
    explicit CompiledCase(const std::vector<std::u16string>& programs, bool prune = false) {
        if (!prune) project.KeepUnused();
        project.keepBodyRecords = true;
        project.Add(ReadRuntimeProgram(), u"demo\\runtime.tsq");
        std::vector<CPrgDocData*> documents;
        // Only the first digit of the index goes into the path, so a case can hold ten programs at
        // most: index 10 would repeat the path of case 1.
        for (std::size_t i = 0; i < programs.size(); ++i)
            documents.push_back(project.Add(
                programs[i], u"demo\\case" + Utf8ToUtf16(std::to_string(i).c_str(), 1) + u".tsq"));
        project.Compile();
        // Only messages of kind 3 count as errors here. The others stay in helper.messages, where
        // MessagesStartingWith can find them.
        for (const auto& message : project.helper.messages)
            if (message.kind == 3) errors += Utf8Of(message.text) + "\n";
        // A null document gives the empty text as well, which keeps the indexes of files and
        // programs equal. IsKept is asked before generating because a dropped document must not be
        // read.
        for (CPrgDocData* document : documents)
            files.push_back(document && project.IsKept(document)
                                ? WithoutCarriageReturns(project.GenerateFile(document))
                                : std::string());
    }
};

// The members text becomes the body of CTest through ProgramWith.
struct StatementCase {
    const char* name;
    const char16_t* members;
    std::vector<const char*> expected;  // fragments of the generated file, in order
};

// Go's operators group from the left, so a - (b + c) keeps its parentheses while (a + b) - c loses
// them. A step of 2 becomes += 2 with <, and a step of -1 becomes -- with >: from n = 3 down to 0
// the loop visits 3, 2 and 1. A loop without operands runs its body once, hence the break at its
// end. The sum n + 1 needs int64(), but the constant 7 does not, as an untyped Go constant takes
// the type of its target.
TEST(GoGeneratorCases, StatementsAndExpressions) {
    const StatementCase cases[] = {
        {"parentheses kept where Go needs them",
         u"    变量 a <类型 = 整数>\n    变量 b <类型 = 整数>\n    变量 c <类型 = 整数>\n"
         u"    方法 M <类型 = 整数>\n    {\n        a = a - (b + c)\n        a = (a + b) - c\n"
         u"        a = a / (b * c)\n        a = (a * b) / c\n        返回 (a)\n    }\n",
         {"pobjThis.Rg_a = pobjThis.Rg_a - (pobjThis.Rg_b + pobjThis.Rg_c)",
          "pobjThis.Rg_a = pobjThis.Rg_a + pobjThis.Rg_b - pobjThis.Rg_c",
          "pobjThis.Rg_a = pobjThis.Rg_a / (pobjThis.Rg_b * pobjThis.Rg_c)",
          "pobjThis.Rg_a = pobjThis.Rg_a * pobjThis.Rg_b / pobjThis.Rg_c"}},
        {"counted loops",
         u"    方法 M\n    参数 n <类型 = 整数>\n    {\n        变量 i <类型 = 整数>\n"
         u"        循环 (1, n, i, 2)\n        {\n            n = n + 1\n        }\n"
         u"        循环 (n, 0, i, -1)\n        {\n            n = n + 1\n        }\n    }\n",
         {"for Rg_i = 1; Rg_i < Rg_n; Rg_i += 2 {\n", "for Rg_i = Rg_n; Rg_i > 0; Rg_i-- {\n"}},
        {"loop without operands and endless loop",
         u"    方法 M\n    参数 n <类型 = 整数>\n    {\n        循环 ()\n        {\n            n = 1\n      "
         u"  }\n"
         u"        判断循环 (真)\n        {\n            n = 2\n        }\n    }\n",
         {"    for {\n        Rg_n = 1\n        break\n    }\n", "    for {\n        Rg_n = 2\n    }\n"}},
        {"else joins the closing brace",
         u"    方法 M\n    参数 n <类型 = 整数>\n    {\n        如果 (n > 0)\n        {\n            n = 1\n "
         u"       }\n"
         u"        否则 (n < 0)\n        {\n            n = 2\n        }\n        否则\n        {\n          "
         u"  n = 3\n        }\n    }\n",
         {"    if Rg_n > 0 {\n        Rg_n = 1\n    } else if Rg_n < 0 {\n        Rg_n = 2\n    } else {\n   "
          "     Rg_n = "
          "3\n    }\n"}},
        {"unused locals discarded before the next statement",
         u"    方法 M\n    参数 n <类型 = 整数>\n    {\n        变量 a <类型 = 整数>\n        变量 b <类型 = "
         u"文本型>\n"
         u"        n = 1\n    }\n",
         {"    var Rg_a int\n    var Rg_b string\n    _, _ = Rg_a, Rg_b\n    Rg_n = 1\n"}},
        {"static locals at file level",
         u"    方法 M\n    {\n        变量 n <静态 类型 = 整数 值 = 5>\n        变量 obj <静态 类型 = "
         u"CItem>\n"
         u"        n = n + 1\n    }\n",
         {"var Rg_n int = 5\n", "var Rg_obj *Rg_CItem\n", "var rs_1 bool\n",
          "    if rs_1 == false {\n        rs_1 = true\n        Rg_obj = "
          "new(Rg_CItem).QuarrInit().(*Rg_CItem)\n    "
          "}\n"}},
        {"conversions to a wider type",
         u"    方法 M\n    参数 n <类型 = 整数>\n    {\n        变量 l <类型 = 长整数>\n        l = n + 1\n  "
         u"      l = 7\n    }\n",
         {"Rg_l = int64(Rg_n + 1)", "Rg_l = 7\n"}},
        {"object comparisons",
         u"    方法 M <类型 = 逻辑型>\n    参数 a <类型 = CItem>\n    参数 b <类型 = CItem>\n    {\n"
         u"        返回 (a != b 或 a != 空对象)\n    }\n",
         {"return quarr.IsObjectEqual(Rg_a, Rg_b) == false || Rg_a != nil"}},
        {"two-dimensional object arrays are slices of pointers",
         u"    变量 grid <类型 = CItem[3][4]>\n",
         {"    Rg_grid [][]*Rg_CItem\n", "pobjThis.Rg_grid = quarr.MakeObjSlice2[Rg_CItem](3, 4)"}},
    };
    for (const StatementCase& c : cases) {
        // Each case gets a project of its own, so numbering starts again; the static locals case
        // relies on this when it expects rs_1.
        CompiledCase compiled({ProgramWith(u"app", c.members)});
        EXPECT_EQ(compiled.errors, "") << c.name;
        // Each search starts at the last match, which enforces the order of the fragments.
        std::size_t at = 0;
        for (const char* fragment : c.expected) {
            const std::size_t found = compiled.files[0].find(fragment, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << fragment << "\n" << compiled.files[0];
            // A missing fragment leaves the position alone, so the fragments after it are still
            // checked.
            if (found != std::string::npos) at = found;
        }
    }
}

// An element of a local class's object array is held by value in its struct: where it is used as an
// object it is taken by address, but not as the object of a further member access or as the target
// of an assignment.
TEST(ServerLooseEnds, IndexedObjectArrayMembersOfALocalClassAreTakenByAddress) {
    // Written out in full because the classes of ProgramWith have a base class and lack the local
    // class attribute.
    const std::u16string program =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n"
        u"类 CItem <公开 @本地类 = \"真\">\n{\n    变量 x <公开 类型 = 整数>\n}\n\n"
        u"类 CLocal <公开 @本地类 = \"真\">\n{\n    变量 items <类型 = CItem[3]>\n"
        u"    方法 Use\n    参数 item <类型 = CItem>\n    {\n        item.x = 1\n    }\n"
        u"    方法 M\n    {\n        Use (items [1])\n        items [2].x = 5\n    }\n}\n";
    CompiledCase compiled({program});
    ASSERT_EQ(compiled.errors, "");
    const std::string& file = compiled.files[0];
    // Use takes a CItem, so the element is passed with &. Without it Go would see a struct value
    // where a pointer is expected.
    EXPECT_NE(file.find("pobjThis.Rg_Use (&pobjThis.Rg_items [1])"), std::string::npos) << file;
    // Here the element is only the way to its field x, so no address is taken.
    EXPECT_NE(file.find("pobjThis.Rg_items [2].Rg_x = 5"), std::string::npos) << file;
}

TEST(GoGeneratorCases, TemporariesAreUniqueAcrossFiles) {
    // CItem_Ping receives the event Ping of CItem. Watch hooks it with id + 1, an expression whose
    // value has to be kept in a temporary for the later call of the receiver.
    const std::u16string hook =
        u"    方法 CItem_Ping <接收事件>\n    参数 source <类型 = CItem>\n    参数 tag <类型 = 整数>\n"
        u"    方法 Watch\n    参数 id <类型 = 整数>\n    参数 item <类型 = CItem>\n    {\n"
        u"        挂接事件 (item, id + 1)\n    }\n";
    const std::u16string withEvent = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.";
    // The two programs differ only in their package, so each declared name and each temporary
    // occurs twice in one project.
    auto program = [&](const std::u16string& package) {
        return withEvent + package +
               u" <@允许包名不同 = 真>\n\n类 CItem <公开 基础类 = demo.base.对象>\n{\n    方法 Ping <公开 "
               u"定义事件>\n}\n\n"
               u"类 CTest <公开 基础类 = demo.base.对象>\n{\n" +
               hook + u"}\n";
    };
    CompiledCase compiled({program(u"one"), program(u"two")});
    EXPECT_EQ(compiled.errors, "");
    ASSERT_EQ(compiled.files.size(), 2u);
    // The first file takes rs_1 and the plain name Rg_id. The second goes on with rs_2, and its
    // repeated names get a number: Rg_id1 and Rg_CItem1.
    EXPECT_NE(compiled.files[0].find("var rs_1 int = Rg_id + 1\n"), std::string::npos) << compiled.files[0];
    EXPECT_NE(compiled.files[1].find("var rs_2 int = Rg_id1 + 1\n"), std::string::npos) << compiled.files[1];
    // The temporary declared above has to be the one handed on when the event arrives; rs_1 here
    // would refer to a variable of the other file.
    EXPECT_NE(compiled.files[1].find("quarr.CnvObj[Rg_CItem1](objEventSource), rs_2)"), std::string::npos);
}

// A pruned compile: the class the startup method reaches is generated, the class nothing reaches is not,
// and a document left with nothing to generate is dropped rather than generated.
TEST(GoGeneratorCases, PrunedProgramGeneratesWhatTheStartupMethodReaches) {
    // CItem is reached through the local variable item of the startup method. CUnused is mentioned
    // nowhere else, so pruning removes it although it stands in the same document.
    const std::u16string startup =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n"
        u"类 CItem <公开 基础类 = demo.base.对象>\n{\n    变量 x <公开 类型 = 整数>\n}\n\n"
        u"类 CUnused <公开 基础类 = demo.base.对象>\n{\n    变量 y <公开 类型 = 整数>\n}\n\n"
        u"类 启动类 <公开 基础类 = demo.base.对象>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n"
        u"        变量 item <类型 = CItem>\n        item.x = 1\n        返回 (item.x)\n    }\n}\n";
    // Its only class is never used by the startup document, so the whole document is dropped.
    const std::u16string unreached =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.other <@允许包名不同 = 真>\n\n"
        u"类 COther <公开 基础类 = demo.base.对象>\n{\n    变量 z <公开 类型 = 整数>\n}\n";
    CompiledCase compiled({startup, unreached}, true);
    ASSERT_EQ(compiled.errors, "");
    ASSERT_EQ(compiled.files.size(), 2u);
    EXPECT_NE(compiled.files[0].find("type Rg_CItem struct {"), std::string::npos) << compiled.files[0];
    EXPECT_NE(compiled.files[0].find("Rg_item.Rg_x = 1"), std::string::npos) << compiled.files[0];
    EXPECT_EQ(compiled.files[0].find("Rg_CUnused"), std::string::npos) << compiled.files[0];
    // The empty text is what CompiledCase stores for a document that the compile did not keep.
    EXPECT_EQ(compiled.files[1], "");
}

TEST(GoGeneratorCases, UnhookWithoutReceiverReportsMessage131) {
    // CTest has no method that receives an event of CItem, so there is nothing to unhook. Exactly
    // one message is expected, found by its opening words.
    CompiledCase compiled({ProgramWith(
        u"app", u"    方法 M\n    参数 item <类型 = CItem>\n    {\n        取消事件挂接 (item)\n    }\n")});
    EXPECT_EQ(MessagesStartingWith(compiled.project.helper, u"在本类\"CTest\"中未为欲挂接").size(), 1u)
        << compiled.errors;
}

}  // namespace

namespace {

// A valid value is a package and a class name joined by one dot. The trailing blank of
// "web.Handler " is dropped. The package demo.app is rg_demo_app in Go, so a base class qualified
// with it is local and loses the qualifier, while app.CLocal names another package and keeps it.
// Both a.b.c, with two dots, and Handler, with none, are refused.
TEST(GoGeneratorCases, ExternalBaseClass) {
    const struct {
        const char16_t* value;
        const char* embedded;  // the struct's embedded field, or null when message 123 is expected
    } cases[] = {
        {u"web.Handler ", "type Rg_CExt struct {\n    web.Handler\n"},
        {u"rg_demo_app.CLocal", "type Rg_CExt struct {\n    CLocal\n"},
        {u"app.CLocal", "type Rg_CExt struct {\n    app.CLocal\n"},
        {u"a.b.c", nullptr},
        {u"Handler", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases) {
        const std::u16string program =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n类 CExt <公开 @外部基础类 = \"" +
            std::u16string(c.value) + u"\">\n{\n}\n";
        CompiledCase compiled({program});
        const auto reported = MessagesStartingWith(compiled.project.helper, u"所指定的外部基础类");
        if (c.embedded) {
            EXPECT_TRUE(reported.empty()) << compiled.files[0];
            EXPECT_NE(compiled.files[0].find(c.embedded), std::string::npos) << compiled.files[0];
        } else {
            // Fatal, because the next check reads the first entry.
            ASSERT_EQ(reported.size(), 1u) << compiled.errors << compiled.files[0];
            // The message quotes the value as it was written.
            EXPECT_EQ(reported[0], u"所指定的外部基础类\"" + std::u16string(c.value) +
                                       u"\"无效,必须为\"所处包名.类名\"完整GO标识符名称格式.");
        }
    }
}

}  // namespace

namespace {

// The template forms of an embedded method's call, expanded over the operands of a compiled "y = a + b".
TEST(GoGeneratorCases, TemplateOperandsAreWrappedWhereGoNeedsIt) {
    // Supplies a compiled assignment whose operands, y and a + b, fill the placeholders of the
    // templates below.
    CompiledCase compiled(
        {ProgramWith(u"app",
                     u"    方法 M\n    参数 a <类型 = 整数>\n    参数 b <类型 = 整数>\n    {\n"
                     u"        变量 y <类型 = 整数>\n        y = a + b\n    }\n")});
    ASSERT_EQ(compiled.errors, "");
    CPrgElement* cls = nullptr;
    // Looks for CTest at its fixed position 2. The count is checked first because the runtime
    // document is searched too and may be shorter.
    for (std::int64_t i = 0; i < compiled.project.project.documents.GetCount(); ++i) {
        CPrgElementGroup& top = compiled.project.project.documents.GetAt(i).data->GetTopGroup();
        if (top.GetCount() > 2 && std::u16string(top.GetAt(2)->GetName()) == u"CTest") cls = top.GetAt(2);
    }
    ASSERT_NE(cls, nullptr);
    // The first member of CTest is the method M. In its body element 0 is the local variable y and
    // element 1 the assignment.
    CPrgElement* body = cls->GetChildGroupIfAny(1)->GetAt(0);
    CPrgElement* statement = body->GetChildGroupIfAny(1)->GetAt(1);
    // The two operands, in this order, replace the first and second placeholder of each row.
    ASSERT_EQ(statement->GetChildGroupCount(0), 2);
    // The sum is wrapped where its neighbours could split it, as in (Rg_a + Rg_b) * 2. It stays
    // bare when it stands alone between brackets or inside a quoted text. The plain name Rg_y
    // never needs parentheses.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"strings.ToUpper(@<-=!p!=->, @<-=!p!=->)", u"strings.ToUpper(Rg_y, (Rg_a + Rg_b))"},
        {u"t(@<-=!p!=->)(@<-=!p!=->)", u"t(Rg_y)(Rg_a + Rg_b)"},
        {u"f(@<-=!p!=->, @<-=!p!=-> * 2)", u"f(Rg_y, (Rg_a + Rg_b) * 2)"},
        {u"g(@<-=!p!=->)[ @<-=!p!=-> ]", u"g(Rg_y)[ Rg_a + Rg_b ]"},
        {u"s := \"@<-=!p!=->\" + `@<-=!p!=->`", u"s := \"Rg_y\" + `Rg_a + Rg_b`"},
        {u"h(@<-=!p!=->@<-=!op!=->n, @<-=!p!=-> ; x)", u"h(Rg_y, Rg_a + Rg_b ; x)"},
        {u"k(@<-=!p!=->) + @<-=!p!=->", u"k(Rg_y) + (Rg_a + Rg_b)"},
    };
    GoGenerationState state;
    state.helper = &compiled.project.helper;
    CPSGoClassGenerator generator(state, cls);
    // Still present after generating only because CompiledCase asks for the body records to be
    // kept.
    CPrgElementCompilingData* data = statement->GetCompilingData();
    // Marks the assignment as an embedded call, so that its name is read as the template.
    data->flags |= PECD_EMBEDDED_CODE | PECD_EMBEDDED_CALL;
    for (const auto& c : cases) {
        // Only the template changes from row to row; the operands below the statement stay the
        // same.
        statement->SetName(c.text);
        CWString out;
        generator.TranslateExpression(statement, out, false, true);
        EXPECT_EQ(std::u16string(out.GetText()), c.expected)
            << testing::PrintToString(std::u16string(c.text));
    }
}

}  // namespace
