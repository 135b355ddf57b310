// The server compiler's Go answers to the front end: literals (escapes included), ASCII identifiers
// with and without the pinyin helper, native type names, member output names and argument counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/go_literal.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "plugin_api/service_interfaces.h"
#include "tests/support/scratch_folder.h"

namespace {

// Spells 中 and 文 and nothing else.
class FakePinyin : public IComPYHelper {
public:
    // Returns 1 after appending a spelling and 0 with out left as it was, so the caller can tell a
    // character without a spelling from one that was converted.
    int AppendPinyin(unsigned ch, CWString& out, int mode) override {
        // Recorded before the lookup, so a character without a spelling updates the mode too.
        lastMode = mode;
        static const std::map<unsigned, const char16_t*> spelled = {{u'中', u"zhong"}, {u'文', u"wen"}};
        const auto found = spelled.find(ch & 0xFFFF);
        if (found == spelled.end()) return 0;
        out.Append(found->second);
        return 1;
    }
    int lastMode = -1;
};

// Makes a null result a visible "<null>", because building a std::u16string from a null pointer is
// undefined. A row that unexpectedly returns null then fails by comparison instead of crashing the
// test.
std::u16string Text(const WCHAR* text) { return text ? text : u"<null>"; }

// The literal is the source text with its own quotes. Rows are escaped twice: "\"\\x41\"" in C++
// is the six characters "\x41" in the source, while a single backslash, as in "\x07", puts the
// control character itself into the text.
struct LiteralCase {
    const char* name;
    // In the rows, 8 gives true or false whatever the text is, and 9 goes through the escape
    // conversion.
    int basicType;
    const char16_t* literal;
    const char16_t* expected;
};

TEST(GoGeneratorHelper, FormatLiteral) {
    const LiteralCase cases[] = {
        {"true literal", 8, u"真", u"true"},
        {"true with blanks", 8, u" 真 ", u"true"},
        {"false literal", 8, u"假", u"false"},
        {"no boolean", 8, u"1", u"false"},
        {"decimal int unchanged", 3, u"42", u"42"},
        {"character for int", 3, u"'A'", u"'A'"},
        {"Chinese character kept", 2, u"'中'", u"'中'"},
        {"double quote in character", 2, u"'\"'", u"'\"'"},
        {"escaped apostrophe in text", 9, u"\"it\\'s\"", u"\"it's\""},
        {"escaped quote kept", 9, u"\"a\\\"b\"", u"\"a\\\"b\""},
        {"tab character written directly", 9, u"\"a\tb\"", u"\"a\\tb\""},
        {"named escapes kept", 9, u"\"\\n\\r\\t\\\\\"", u"\"\\n\\r\\t\\\\\""},
        {"bell by value", 9, u"\"\x07\"", u"\"\\a\""},
        {"unknown escape keeps its backslash", 9, u"\"\\q\"", u"\"\\\\q\""},
        {"control by value", 9, u"\"\x01\"", u"\"\\x01\""},
        {"ASCII hex escape", 9, u"\"\\x41\"", u"\"\\x41\""},
        {"hex escape above 0x7F", 9, u"\"\\xE9\"", u"\"\\u00E9\""},
        {"ASCII octal escape", 9, u"\"\\101\"", u"\"\\101\""},
        {"octal above 255", 9, u"\"\\777\"", u"\"\\u01FF\""},
        {"u escape", 9, u"\"\\u4E2D\"", u"\"\\u4E2D\""},
        {"surrogate pair escape", 9, u"\"\\uD83D\\uDE00\"", u"\"\U0001F600\""},
        {"lone surrogate escape", 9, u"\"\\uD83D\"", u"\"\\uFFFD\""},
        {"no literal: unchanged", 9, u"abc", u"abc"},
        {"unclosed: unchanged", 9, u"\"abc", u"\"abc"},
        {"two literals: unchanged", 9, u"\"a\" + \"b\"", u"\"a\" + \"b\""},
        {"float unchanged", 7, u"1.5", u"1.5"},
    };
    CPSCompiler compiler;
    for (const LiteralCase& c : cases) {
        // A new buffer for each row keeps the text of one row from showing up in the next.
        CWString out;
        EXPECT_EQ(Text(compiler.FormatLiteral(c.basicType, c.literal, out)), c.expected) << c.name;
    }
}

TEST(GoGeneratorHelper, MakeAsciiIdentifier) {
    CPSCompiler compiler;
    CWString out;
    // Has to run before SetPinyinHelper: without a helper the name comes back unchanged.
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(u"中文x", out)), u"中文x") << "without the pinyin helper";
    FakePinyin pinyin;
    compiler.SetPinyinHelper(&pinyin);
    // With the helper 中 gives zhong, 文 gives wen and x stays, which makes zhongwenx. U+4E00 and
    // U+4E01 are not in the fake's table, so nothing remains of that name and the fixed
    // UnknownName takes its place.
    const struct {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"中文x", u"zhongwenx"},          {u"a_1", u"a_1"},
        {u"caf\u00E9", u"caf\u00E9"},  // below 256 the character itself
        {u"\u4E00\u4E01", u"UnknownName"}, {u"", u"UnknownName"},
    };
    // One buffer serves all rows, so a result has to replace the previous one: appending would
    // give zhongwenxa_1 for the second row.
    for (const auto& c : cases) EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(c.name, out)), c.expected);
    EXPECT_EQ(pinyin.lastMode, 3);
}

// The result is the number of arguments, or -1 when the text is not one complete bracketed list.
// In "(a, f(b, c))" only the first comma is at the outer level, which gives 2. In "(`x,)y`, c)"
// the back quotes hide a comma and a closing bracket, which gives 2 as well. A missing or
// mismatched bracket, an open back quote or a semicolon at the outer level gives -1.
TEST(GoGeneratorHelper, CountCallArguments) {
    const struct {
        const char16_t* text;
        std::int64_t expected;
    } cases[] = {
        {u"()", 0},
        {u"(  )", 0},
        {u"(a, b)", 2},
        {u"(a, f(b, c))", 2},  // commas inside nested brackets do not count
        {u"([1, 2], {3, 4})", 2},
        {u"(a", -1},
        {u"(a; b)", -1},
        {u"(\"x,y\", c)", 2},
        {u"(`x,)y`, c)", 2},
        {u"(`open, c)", -1},
        {u"(a]", -1},
        {u"a, b", -1},
    };
    CPSCompiler compiler;
    for (const auto& c : cases)
        EXPECT_EQ(compiler.CountCallArguments(c.text), c.expected)
            << testing::PrintToString(std::u16string(c.text));
}

// A document with package pkg and a class Foo holding a member variable, a static variable and a method.
class GoGeneratorHelperModel : public testing::Test {
protected:
    void SetUp() override {
        // Assigned before the assertion below can fail: googletest calls TearDown even after a
        // fatal failure in SetUp, and TearDown uses this pointer.
        document = new CPrgDocData(kPrgDocKindText);
        CWString report;
        document->Clear();
        ASSERT_TRUE(document->LoadFromSourceText(
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 pkg\n\n类 Foo\n{\n    变量 v <类型 = 整数>\n"
            u"    变量 s <静态 类型 = 整数>\n    方法 m\n}\n",
            &report))
            << testing::PrintToString(std::u16string(report.GetText()));
        // Element 0 of the top group is the package, so the class is at 1. The text is only loaded
        // here and not compiled.
        CPrgElementGroup& top = document->GetTopGroup();
        cls = top.GetAt(1);
        members = cls->GetChildGroupIfAny(1);
    }
    void TearDown() override { document->Release(); }

    // Returns null for an unknown name. The tests pass the result on unchecked, so a row may only
    // name v, s or m.
    CPrgElement* Member(const char16_t* name) {
        for (std::int64_t i = 0; i < members->GetCount(); ++i)
            if (std::u16string(members->GetAt(i)->GetName()) == name) return members->GetAt(i);
        return nullptr;
    }

    CPrgDocData* document = nullptr;
    // Points into document, as members does, and must not be used after TearDown.
    CPrgElement* cls = nullptr;
    CPrgElementGroup* members = nullptr;
};

// The prefix pobjThis. is expected only when the member is not static, the text before it does not
// already name an object, and keep is false. So v after "" gets it, v after "obj." does not, and
// the static s does not.
TEST_F(GoGeneratorHelperModel, MapOutputNamePrefixesDynamicMembers) {
    CPSCompiler compiler;
    const struct {
        const char16_t* member;
        // The output that already stands in front of the name.
        const char16_t* before;
        bool keep;
        const char16_t* expected;
    } cases[] = {
        {u"v", u"", false, u"pobjThis.rg_1"}, {u"m", u"x = ", false, u"pobjThis.rg_1"},
        {u"v", u"obj.", false, u"rg_1"},      {u"s", u"", false, u"rg_1"},
        {u"v", u"", true, u"rg_1"},
    };
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Text(compiler.MapOutputName(Member(c.member), u"rg_1", c.before, c.keep, out)), c.expected)
            << testing::PrintToString(std::u16string(c.member)) << " after "
            << testing::PrintToString(std::u16string(c.before));
    }
    CWString out;
    EXPECT_EQ(Text(compiler.MapOutputName(cls, u"Foo", u"", false, out)), u"Foo") << "a class is no member";
}

TEST_F(GoGeneratorHelperModel, GetNativeTypeName) {
    CPSCompiler compiler;
    // The document was never compiled, so the compiling data that the loop changes is attached by
    // hand.
    cls->SetCompilingData(new CPrgElementCompilingData());
    const struct {
        const char* name;
        // With -1 the type is given by className instead.
        int basicType;
        const char16_t* className;
        // Asks for the package part only: pkg.Class gives pkg, and Class gives an empty text. The
        // rows show that this needs a class element; without one the name comes back whole.
        bool asScope;
        bool withClass;
        // Categories 2 and 3 put a star before the name unless stripPointer is set; 0 and 6 give
        // the bare name.
        int category;
        bool stripPointer;
        const char16_t* expected;
    } cases[] = {
        {"int", 3, nullptr, false, false, 0, false, u"int"},
        {"vint", 4, nullptr, false, false, 0, false, u"int"},
        {"text", 9, nullptr, false, false, 0, false, u"string"},
        {"template type", 12, nullptr, false, false, 0, false, u""},
        {"package part", -1, u"pkg.Class", true, true, 0, false, u"pkg"},
        {"no package", -1, u"Class", true, true, 0, false, u""},
        {"without class element", -1, u"pkg.Class", true, false, 0, false, u"pkg.Class"},
        {"Quarr class", -1, u"Foo", false, true, 0, false, u"Foo"},
        {"native class pointer", -1, u"Foo", false, true, 2, false, u"*Foo"},
        {"native structure pointer", -1, u"Foo", false, true, 3, false, u"*Foo"},
        {"native class without pointer", -1, u"Foo", false, true, 2, true, u"Foo"},
        {"native structure without pointer", -1, u"Foo", false, true, 3, true, u"Foo"},
        {"native value", -1, u"Foo", false, true, 6, false, u"Foo"},
    };
    for (const auto& c : cases) {
        // Set for every row, so no row inherits the category of the one before.
        cls->GetCompilingData()->MakeDeclaration().aliasCategory = c.category;
        CWString out;
        EXPECT_EQ(Text(compiler.GetNativeTypeName(c.basicType, c.className, c.asScope,
                                                  c.withClass ? cls : nullptr, c.stripPointer, out)),
                  c.expected)
            << c.name;
    }
    CWString out;
    EXPECT_EQ(Text(compiler.GetNativeTypeName(-1, u"pkg.V", true, Member(u"v"), false, out)), u"pkg.V")
        << "an element that is no class";
}

}  // namespace

// Every escape form of a text literal, converted, compiles with go and prints the intended characters.
TEST(GoGeneratorHelper, ConvertedEscapesCompileAndPrintTheirText) {
    // All rows go into one Go program, so the tool chain runs only once.
    const struct {
        const char16_t* literal;
        const char16_t* printed;
    } rows[] = {
        {u"\"plain\"", u"plain"},
        {u"\"caf\\xE9\"", u"caf\u00E9"},
        {u"\"\\xE9t\\xE9\"", u"\u00E9t\u00E9"},
        {u"\"\\x41\\x7F\"", u"A\x7F"},
        {u"\"\\101\\141\"", u"Aa"},
        {u"\"\\351\"", u"\u00E9"},
        {u"\"\\777\"", u"\u01FF"},
        {u"\"\\u4E2D\\u6587\"", u"中文"},
        {u"\"\\uD83D\\uDE00!\"", u"\U0001F600!"},
        {u"\"\\uDE00\"", u"\uFFFD"},
        {u"\"\u00E9 written\"", u"\u00E9 written"},
        {u"\"tab\there\"", u"tab\there"},
        {u"\"\\\"q\\\" \\' \\\\\"", u"\"q\" ' \\"},
        {u"\"\x01\x1F\"", u"\x01\x1F"},
        {u"'\\''", u"'"},
        {u"'\\xE9'", u"\u00E9"},
        {u"'\"'", u"\""},
    };
    std::u16string program = u"package main\n\nimport \"fmt\"\n\nfunc main() {\n";
    // Grows in step with the program: each row adds its printed text and a bar, which keeps
    // neighbouring results apart.
    std::u16string expected;
    for (const auto& row : rows) {
        CWString converted;
        // Null means that the literal was not converted. The test stops there, since the program
        // would lack a valid operand for that row.
        ASSERT_NE(ToGoStringLiteral(row.literal, converted), nullptr)
            << testing::PrintToString(std::u16string(row.literal));
        // A single-quoted literal is a rune in Go, a number, and needs %c to print as a character.
        const bool rune = row.literal[0] == u'\'';
        program += std::u16string(rune ? u"    fmt.Printf(\"%c|\", " : u"    fmt.Printf(\"%s|\", ") +
                   converted.GetText() + u")\n";
        expected += std::u16string(row.printed) + u"|";
    }
    program += u"}\n";
    ScratchFolder scratch;
    const std::filesystem::path folder = scratch.OsFile("escapes");
    // The folder must exist before the files are opened and before RunGoCommand changes into it.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "go.mod") << "module example.com/escapes\n\ngo 1.19\n";
    // The temporary stream closes at the end of the statement, so the file is complete before go
    // reads it. Binary mode keeps the bytes as converted.
    std::ofstream(folder / "main.go", std::ios::binary) << Utf8Of(program);
    std::string output;
    ASSERT_EQ(RunGoCommand(folder, "go run .", &output), "") << Utf8Of(program);
    EXPECT_EQ(output, Utf8Of(expected));
}
