// The text form writer: the header, the layout of elements and groups, attribute items and their value
// forms, explanations, editing state, empty lists that keep lines unambiguous, and line wrapping.
#include "model/forms/text_form_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/forms/tests/text_form_support.h"

namespace {

// Builds small program documents in memory, writes them out as text and compares the result with
// literal expected strings, in English and partly in Chinese words. WriterScene supplies the
// document, and its LineOf writes the whole document and then picks out one element's line by the
// number the writer left on that element. A line number is therefore meaningful only after a
// write, and it belongs to the latest one. The table test makes a new scene for each case, while
// the other tests change options or add elements on one scene and write again.
constexpr std::uint64_t kEnglish = PRG_DOC_OPTION_ENGLISH_WORDS;

// Cuts at CR LF and keeps empty lines in between, so line number n of the text is entry n - 1. A
// final CR LF adds no extra entry: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Only text without a closing CR LF gets here, so a last line that lacks its line end still
    // shows up in the comparison.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A package, a class A and a method m in it, to which single elements are added.
struct WriterScene {
    DocHolder doc{new CPrgDocData(kPrgDocKindText)};
    CPrgElement* cls;
    CPrgElement* method;

    WriterScene() {
        // The document is cleared before its top group is fetched and filled, and the
        // empty-document test also clears before it writes.
        doc->Clear();
        CPrgElementGroup& top = doc->GetTopGroup();
        top.InsertNewElement(kPrgKindPackage, 0)->SetName(u"p");
        cls = top.InsertNewElement(kPrgKindClass, 1);
        cls->SetName(u"A");
        // Member reads cls, so the class has to be assigned before this call.
        method = Member(kPrgKindMethod);
        method->SetName(u"m");
    }
    CPrgElement* Member(int kind) {
        // Group 1 of a class holds its members. Inserting at the current count appends, so members
        // made here come after the method m from the constructor.
        CPrgElementGroup* members = cls->GetChildGroup(1);
        return members->InsertNewElement(kind, members->GetCount());
    }
    CPrgElement* Statement(const WCHAR* raw) {
        // Group 1 of a method is its body; group 0 takes the parameters, as the layout test shows
        // with p1.
        CPrgElementGroup* body = method->GetChildGroup(1);
        CPrgElement* s = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        // With null or empty text the statement gets neither a type nor a value, and the writer
        // turns such an element into an empty line.
        if (!IsEmptyText(raw)) {
            s->SetMethodType(kPrgStatementRawText);
            s->SetValueText(raw);
        }
        return s;
    }
    // The line the writer put the element on, without the indentation.
    std::string LineOf(const CPrgElement* e, std::uint64_t options = kEnglish) {
        // The options are set anew on each call, so one scene can be written in several forms one
        // after another without an earlier choice carrying over.
        doc->SetOptions(options);
        std::vector<std::string> lines = SplitLines(WriteText(*doc.doc));
        // The write above has to come first because it is what stores the line number. Numbers
        // start at 1, so an element whose number is 0 yields index -1 and ends up as "<no line>"
        // instead of reading outside the vector.
        const std::int64_t index = e->GetTextFormLine() - 1;
        if (index < 0 || index >= static_cast<std::int64_t>(lines.size())) return "<no line>";
        const std::string& line = lines[index];
        // On an empty line find_first_not_of returns npos, and substr would throw for a start
        // beyond the size. Taking the smaller of the two makes the result an empty string, which
        // the empty statement case relies on.
        return line.substr(std::min(line.find_first_not_of(' '), line.size()));
    }
};

TEST(TextFormWriterTest, EmptyDocumentIsTheHeaderLine) {
    DocHolder doc(new CPrgDocData(kPrgDocKindText));
    // No option is set before the first write, and that gives the Chinese header. The English
    // words appear only after the option is set on the same document.
    doc->Clear();
    EXPECT_EQ(WriteText(*doc.doc), "<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n");
    doc->SetOptions(kEnglish);
    EXPECT_EQ(WriteText(*doc.doc), "<quarrprg type = \"normal\" version = 1 />\r\n");
}

TEST(TextFormWriterTest, LaysOutGroupsWithBracesBlankLinesAndParameters) {
    WriterScene scene;
    scene.cls->SetModifiers(PRG_MOD_PUBLIC);
    CPrgElementGroup* members = scene.cls->GetChildGroup(1);
    // Inserting at 0 and 1 puts x and C in front of the method that the scene already made, so the
    // expected text lists variable, constant, method.
    CPrgElement* x = members->InsertNewElement(kPrgKindVariable, 0);
    x->SetName(u"x");
    x->SetDataTypeText(u"整数");
    CPrgElement* c = members->InsertNewElement(kPrgKindConstant, 1);
    c->SetName(u"C");
    c->SetValueText(u"5");
    scene.method->SetDataTypeText(u"整数");
    // A parameter is an ordinary variable element. Its place in group 0 of the method is what
    // makes it come out as "param", on its own line between the method head and the opening brace.
    CPrgElement* p1 = scene.method->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
    p1->SetName(u"p1");
    scene.Statement(u"x = p1");
    CPrgElement* branch = scene.Statement(u"如果 (x > 1)");
    // Statement appends to the method body only, so the nested statement is built by hand in group
    // 1 of the branch. Having a child there is what gives the branch its pair of braces.
    CPrgElement* inner = branch->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    inner->SetMethodType(kPrgStatementRawText);
    inner->SetValueText(u"返回 (x)");
    // This is the bare line break before the method's closing brace in the expected text; it
    // carries no indentation.
    scene.Statement(nullptr);

    scene.doc->SetOptions(kEnglish);
    EXPECT_EQ(WriteText(*scene.doc.doc),
              "<quarrprg type = \"normal\" version = 1 />\r\n"
              "\r\n"
              "package p\r\n"
              "\r\n"
              "class A <public>\r\n"
              "{\r\n"
              "    var x <type = 整数>\r\n"
              "\r\n"
              "    const C <value = 5>\r\n"
              "\r\n"
              "    method m <type = 整数>\r\n"
              "    param p1\r\n"
              "    {\r\n"
              "        x = p1\r\n"
              "        如果 (x > 1)\r\n"
              "        {\r\n"
              "            返回 (x)\r\n"
              "        }\r\n"
              "\r\n"
              "    }\r\n"
              "}\r\n");
    // Each element records the line it stands on, not the empty line before it.
    EXPECT_EQ(scene.doc->GetTopGroup().GetAt(0)->GetTextFormLine(), 3);
    EXPECT_EQ(c->GetTextFormLine(), 9);
    EXPECT_EQ(p1->GetTextFormLine(), 12);
    EXPECT_EQ(inner->GetTextFormLine(), 17);

    // The same elements are written again with other options. Keywords change, but the type text
    // 整数 stays the same in both forms because it is the element's own data.
    scene.doc->SetOptions(0);
    const std::string chinese = WriteText(*scene.doc.doc);
    EXPECT_NE(chinese.find("\r\n类 A <公开>\r\n"), std::string::npos);
    EXPECT_NE(chinese.find("\r\n    方法 m <类型 = 整数>\r\n    参数 p1\r\n    {\r\n"), std::string::npos);
}

// One row of the table: make adds an element to the scene it is given and returns it, so that
// LineOf can look up where it was written.
struct LineCase {
    const char* what;
    std::function<CPrgElement*(WriterScene&)> make;
    std::string english;
    std::string chinese;  // empty: not checked
};

// The name is set before the callback runs, so a callback only has to add what its case is about.
CPrgElement* MemberWith(WriterScene& s, int kind, const WCHAR* name,
                        const std::function<void(CPrgElement*)>& set) {
    CPrgElement* e = s.Member(kind);
    e->SetName(name);
    set(e);
    return e;
}

// A statement's comment is stored as its line text, the same field that holds the explanation of a
// declaration.
CPrgElement* StatementWithComment(WriterScene& s, const WCHAR* raw, const WCHAR* comment) {
    CPrgElement* e = s.Statement(raw);
    e->SetLineText(comment);
    return e;
}

CPrgElement* ConstantWithValue(WriterScene& s, const WCHAR* value) {
    return MemberWith(s, kPrgKindConstant, u"k", [&](CPrgElement* e) { e->SetValueText(value); });
}

// A null value is passed on as it is, for the case of a record that is written as a bare name.
CPrgElement* VariableWithRecord(WriterScene& s, const WCHAR* name, const WCHAR* value) {
    return MemberWith(s, kPrgKindVariable, u"v", [&](CPrgElement* e) { e->AddAttribute(name, value); });
}

// Several cases pin down how ambiguous text is kept readable. A statement that could be taken for
// a keyword, a list, a text line or a lone brace gets an empty list "<>" in front, which
// ParseAttributeList consumes together with one blank. Values that cannot stand bare are written
// as @"...", which the reader decodes, while a value already in quotes stays as it is because the
// reader keeps those quotes. A record named like a reserved word has its name quoted, so that it
// is read back as a record.
TEST(TextFormWriterTest, ElementLines) {
    const LineCase cases[] = {
        {"unnamed class",
         [](WriterScene& s) { return s.doc->GetTopGroup().InsertNewElement(kPrgKindClass, 9); }, "class \"\"",
         "类 \"\""},
        {"quoted name",
         [](WriterScene& s) { return MemberWith(s, kPrgKindVariable, u"a b", [](CPrgElement*) {}); },
         "var \"a b\"", "变量 \"a b\""},
        {"plain statement", [](WriterScene& s) { return s.Statement(u"x = 1"); }, "x = 1", ""},
        {"statement opening with a keyword", [](WriterScene& s) { return s.Statement(u"类 = 1"); },
         "<> 类 = 1", ""},
        {"keyword ends a longer dotted name", [](WriterScene& s) { return s.Statement(u"类.x = 1"); },
         "类.x = 1", ""},
        {"English keyword", [](WriterScene& s) { return s.Statement(u"method(1)"); }, "<> method(1)", ""},
        {"opening angle", [](WriterScene& s) { return s.Statement(u"<a"); }, "<> <a", ""},
        {"opening hash", [](WriterScene& s) { return s.Statement(u"#x"); }, "<> #x", ""},
        {"lone brace", [](WriterScene& s) { return s.Statement(u"}"); }, "<> }", ""},
        {"lone opening brace", [](WriterScene& s) { return s.Statement(u"{"); }, "<> {", ""},
        {"lone brace and a comment", [](WriterScene& s) { return StatementWithComment(s, u"{", u"c"); },
         "<> {  // c", ""},
        {"brace and a comment in the text", [](WriterScene& s) { return s.Statement(u"}// c"); }, "<> }// c",
         ""},
        {"empty statement", [](WriterScene& s) { return s.Statement(nullptr); }, "", ""},
        {"comment", [](WriterScene& s) { return StatementWithComment(s, u"a = b", u"note"); },
         "a = b  // note", ""},
        {"comment after a dot", [](WriterScene& s) { return StatementWithComment(s, u"a = b", u".x"); },
         "a = b  //.x", ""},
        {"comment alone", [](WriterScene& s) { return StatementWithComment(s, nullptr, u"note"); }, "// note",
         ""},
        {"text line", [](WriterScene& s) { return s.cls->GetChildGroup(1)->AppendTextLine(u"  remark"); },
         "#   remark", ""},
        {"text line opening with an angle",
         [](WriterScene& s) { return s.cls->GetChildGroup(1)->AppendTextLine(u"<b>"); }, "# <> <b>", ""},
        {"two-line explanation",
         [](WriterScene& s) {
             // Each line of an explanation becomes an item of its own. Reading joins them again
             // with a line feed.
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) { e->SetLineText(u"a\nb"); });
         },
         "var v <explain = \"a\" explain = \"b\">", "变量 v <注释 = \"a\" 注释 = \"b\">"},
        {"explanation ending in a line feed",
         [](WriterScene& s) {
             // The blanks after "a" are dropped, but the line end still counts as the start of a
             // second, empty line, hence the item with an empty text.
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) { e->SetLineText(u"a  \r\n"); });
         },
         "var v <explain = \"a\" explain = \"\">", ""},
        {"attribution line alone",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) {
                 // With this line left out no text remains, and the element is then written
                 // without any list at all, not with an empty "<>".
                 e->SetLineText(u" \u2605 本例程由\"Tolmi\"编写。\r\n");
             });
         },
         "var v", ""},
        {"attribution line, then text",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) {
                 // Only the first line goes, along with its line end, so "ab" is the single
                 // explanation and no empty item precedes it.
                 e->SetLineText(u"\u2605 本例程由\"Tolmi\"编写。\r\nab");
             });
         },
         "var v <explain = \"ab\">", ""},
        {"value with a blank", [](WriterScene& s) { return ConstantWithValue(s, u"a b"); },
         "const k <value = @\"a b\">", "常量 k <值 = @\"a b\">"},
        {"integer value", [](WriterScene& s) { return ConstantWithValue(s, u"12"); }, "const k <value = 12>",
         ""},
        {"real value", [](WriterScene& s) { return ConstantWithValue(s, u"3.5"); }, "const k <value = 3.5>",
         ""},
        {"truth value", [](WriterScene& s) { return ConstantWithValue(s, u"真"); }, "const k <value = 真>",
         ""},
        {"quoted value", [](WriterScene& s) { return ConstantWithValue(s, u"\"q r\""); },
         "const k <value = \"q r\">", ""},
        {"braced value", [](WriterScene& s) { return ConstantWithValue(s, u"{1, 2}"); },
         "const k <value = {1, 2}>", ""},
        {"unbalanced braces", [](WriterScene& s) { return ConstantWithValue(s, u"{1, 2}}"); },
         "const k <value = @\"{1, 2}}\">", ""},
        {"record named like a reserved word",
         [](WriterScene& s) { return VariableWithRecord(s, u"type", u"1"); }, "var v <\"type\" = 1>", ""},
        {"record with at sign", [](WriterScene& s) { return VariableWithRecord(s, u"@type", u"1"); },
         "var v <@type = 1>", ""},
        {"record value with a blank", [](WriterScene& s) { return VariableWithRecord(s, u"@名", u"x y"); },
         "var v <@名 = @\"x y\">", ""},
        {"record without value", [](WriterScene& s) { return VariableWithRecord(s, u"@名", nullptr); },
         "var v <@名>", ""},
        {"edit information",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) {
                 std::uint32_t* info = e->GetEditInfo();
                 // The four numbers are written in hexadecimal, capital letters and no prefix: 26
                 // becomes 1A and 255 becomes FF, while the untouched entries stay 0.
                 info[1] = 26;
                 info[3] = 255;
             });
         },
         "var v <edit_info = \"0, 1A, 0, FF\">", "变量 v <编辑时信息 = \"0, 1A, 0, FF\">"},
        {"hidden values",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) {
                 e->AddAttribute(u"@a", u"1");
                 // The hidden list names records by their position counted from 0: @a is 0, @b is
                 // 1 and @c is 2, which gives "1, 2". It is written ahead of the records it refers
                 // to, so a reader has to hold the numbers back until the records exist.
                 e->AddAttribute(u"@b", u"2")->SetFlags(PRG_ATTR_RECORD_HIDDEN);
                 e->AddAttribute(u"@c", u"3")->SetFlags(PRG_ATTR_RECORD_HIDDEN);
             });
         },
         "var v <hidden_value_attr = \"1, 2\" @a = 1 @b = 2 @c = 3>", ""},
        {"static reference variable",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindVariable, u"v", [](CPrgElement* e) {
                 // The flags are bits without an order of their own; the expected line fixes the
                 // order as public, static, ref.
                 e->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC | PRG_MOD_REFERENCE);
             });
         },
         "var v <public static ref>", "变量 v <公开 静态 参考>"},
        {"property getter with return explanation",
         [](WriterScene& s) {
             return MemberWith(s, kPrgKindMethod, u"g", [](CPrgElement* e) {
                 e->SetMethodType(kPrgMethodPropertyGetter);
                 // A method's value text is the explanation of its return value, split into lines
                 // in the same way as the explanation of a declaration.
                 e->SetValueText(u"r1\nr2");
             });
         },
         "method g <getter res_explain = \"r1\" res_explain = \"r2\">",
         "方法 g <属性读 返回值注释 = \"r1\" 返回值注释 = \"r2\">"},
        {"class with base class",
         [](WriterScene& s) {
             CPrgElement* e = s.doc->GetTopGroup().InsertNewElement(kPrgKindClass, 9);
             e->SetName(u"B");
             // For a class the value text is the name of its base class, so it comes out under
             // base_class and not under value.
             e->SetValueText(u"基础.类甲");
             return e;
         },
         "class B <base_class = 基础.类甲>", "类 B <基础类 = 基础.类甲>"},
    };
    for (const LineCase& c : cases) {
        // A scene per case keeps the elements of one case from shifting or changing the lines of
        // the next.
        WriterScene scene;
        CPrgElement* e = c.make(scene);
        EXPECT_EQ(scene.LineOf(e, kEnglish), c.english) << c.what;
        // An empty string means that no Chinese form is given, so a row cannot ask for an empty
        // Chinese line.
        if (!c.chinese.empty()) {
            EXPECT_EQ(scene.LineOf(e, 0), c.chinese) << c.what;
        }
    }
}

TEST(TextFormWriterTest, EditingStateFollowsTheOptions) {
    WriterScene scene;
    scene.cls->SetEditFlags(PRG_EDIT_FOLDED);
    CPrgElement* v = scene.Member(kPrgKindVariable);
    v->SetName(u"v");
    // On a variable the first flag is written as "collapsed" and the second as "collapsed2"; both
    // follow the explanations.
    v->SetEditFlags(PRG_EDIT_RUN_COLLAPSED | PRG_EDIT_ONE_ROW);
    v->SetLineText(u"a\nb");
    CPrgElement* open = scene.Statement(u"如果 (a)");
    open->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    CPrgElement* emptyBlock = scene.Statement(u"如果 (b)");
    // This block has the same flag as the one above but gets no child, and the expected line shows
    // that the flag is then left out.
    emptyBlock->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    // The child is added after the flag was set, which makes no difference because the writer
    // looks at the block when it writes.
    open->GetChildGroup(1)->AddStatementFormat(u"x = 1");
    CPrgElement* text = scene.cls->GetChildGroup(1)->AppendTextLine(u"note");

    EXPECT_EQ(scene.LineOf(scene.cls), "class A <collapsed>");
    EXPECT_EQ(scene.LineOf(v), "var v <explain = \"a\" explain = \"b\" collapsed collapsed2>");
    EXPECT_EQ(scene.LineOf(open), "<collapsed> 如果 (a)");
    EXPECT_EQ(scene.LineOf(emptyBlock), "如果 (b)");
    // This option removes only the collapse words. The explanations of v have to survive it, as
    // the second check below shows.
    const std::uint64_t noState = kEnglish | PRG_DOC_OPTION_NO_COLLAPSE_STATE;
    EXPECT_EQ(scene.LineOf(scene.cls, noState), "class A");
    EXPECT_EQ(scene.LineOf(v, noState), "var v <explain = \"a\" explain = \"b\">");
    EXPECT_EQ(scene.LineOf(open, noState), "如果 (a)");
    EXPECT_EQ(scene.LineOf(text, kEnglish | PRG_DOC_OPTION_SLASH_TEXT_LINES), "// note");
    // Writing once more without the slash option brings "#" back, so the choice lies in the
    // document options and not in the text line itself.
    EXPECT_EQ(scene.LineOf(text, kEnglish), "# note");
}

TEST(TextFormWriterTest, LongListsWrapBeforeTheItemThatPassesTheWidth) {
    WriterScene scene;
    CPrgElement* v = scene.Member(kPrgKindVariable);
    v->SetName(u"v");
    // Starting at 10 keeps the numbers at two digits, so the twelve items all have 17 characters.
    // Six of them with five blanks between make 107; after the 11 characters of "    var v <" that
    // is 118, and another blank and item would reach 136. The second line has 12 blanks of
    // indentation, 107 characters and the closing angle, exactly 120.
    for (int i = 10; i < 22; ++i) v->AddAttribute(U16("@attr" + std::to_string(i)).c_str(), u"1234567");
    scene.doc->SetOptions(kEnglish);
    const std::string text = WriteText(*scene.doc.doc);
    // "var v" and six items of 17 characters fit in 120; a seventh would not.
    const std::string expected =
        "    var v <@attr10 = 1234567 @attr11 = 1234567 @attr12 = 1234567 @attr13 = 1234567 @attr14 = "
        "1234567 "
        "@attr15 = 1234567\r\n"
        "            @attr16 = 1234567 @attr17 = 1234567 @attr18 = 1234567 @attr19 = 1234567 @attr20 = "
        "1234567 "
        "@attr21 = 1234567>\r\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;

    // After a head longer than the width, the first item already starts the next line.
    WriterScene longHead;
    CPrgElement* w = longHead.Member(kPrgKindVariable);
    // With a name of 120 characters the head alone is past the width. The opening angle still
    // stays on the head's line, and only the item moves down.
    w->SetName(U16(std::string(120, 'n')).c_str());
    w->AddAttribute(u"@a", u"1");
    longHead.doc->SetOptions(kEnglish);
    EXPECT_NE(
        WriteText(*longHead.doc.doc).find("var " + std::string(120, 'n') + " <\r\n            @a = 1>\r\n"),
        std::string::npos);
    // The line counter counts the wrapped lines: the element after starts two lines further on.
    CPrgElement* after = longHead.Member(kPrgKindVariable);
    after->SetName(u"z");
    // The new element has no line number from the earlier write, so the document is written again
    // before the numbers are compared.
    WriteText(*longHead.doc.doc);
    // One line goes to the head of w and one to its wrapped item. No empty line separates two
    // variables, so the difference is exactly 2.
    EXPECT_EQ(after->GetTextFormLine(), w->GetTextFormLine() + 2);
}

}  // namespace
