// The text form reader: documents written by the writer read back unchanged in either language, the
// header, the free forms a person may type, recorded errors with their positions, and the report.
#include "model/forms/text_form_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/tests/text_form_support.h"
#include "model/nesting_limit.h"
#include "model/statements/deferred_statements.h"

namespace {

const std::string kHeader = "<quarrprg type = \"normal\" version = 1 />\r\n";

// The defaulted comparison lets a whole list of errors be checked at once, so an extra or a
// missing error fails a test as surely as a wrong one.
struct RecordedError {
    int id;
    std::int64_t offset;
    bool operator==(const RecordedError&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// an error would be printed as raw bytes.
void PrintTo(const RecordedError& e, std::ostream* os) { *os << "{" << e.id << " at " << e.offset << "}"; }

// The errors ParseSourceTextDocument records for a text, with positions as offsets.
std::vector<RecordedError> ErrorsOf(const std::u16string& text, int* recognised = nullptr) {
    DocHolder doc(new CPrgDocData(kPrgDocKindText));
    doc->Clear();
    LOAD_ERROR_LIST errors;
    CDeferredStatements deferred;
    int dummy = 0;
    ParseSourceTextDocument(*doc.doc, text.c_str(), errors, recognised ? recognised : &dummy, deferred);
    // The list holds positions as pointers into the text. They are turned into offsets here, while
    // the text is certain to be alive, and the document that was read is thrown away.
    std::vector<RecordedError> out;
    for (std::int64_t i = 0; i < errors.GetCount(); ++i)
        out.push_back({errors.GetId(i), errors.GetPosition(i) - text.c_str()});
    return out;
}

// Gives the first occurrence, so a piece must be long enough to be unique up to its place. A piece
// that does not occur gives npos, which becomes -1 and matches no real offset.
std::int64_t OffsetOf(const std::u16string& text, const std::u16string& piece) {
    return static_cast<std::int64_t>(text.find(piece));
}

// Declarations of every kind with every item the writer knows; no statements, whose trees the reader
// builds anew.
void BuildDeclarations(CPrgDocData& doc) {
    doc.Clear();
    CPrgElementGroup& top = doc.GetTopGroup();
    CPrgElement* package = top.InsertNewElement(kPrgKindPackage, 0);
    package->SetName(u"示例.包");
    package->SetLineText(u"first\nsecond");
    top.AppendTextLine(u"a remark <b>");
    // Index 2 comes after the package at 0 and the remark appended at 1.
    CPrgElement* cls = top.InsertNewElement(kPrgKindClass, 2);
    cls->SetName(u"类甲");
    cls->SetModifiers(PRG_MOD_PUBLIC);
    cls->SetValueText(u"基础.类");
    cls->SetEditFlags(PRG_EDIT_FOLDED | PRG_EDIT_ONE_ROW);
    // The attributes cover a quoted value, a value with a blank under a flag that must survive as
    // well, and a name with no value at all.
    cls->AddAttribute(u"@别名", u"\"x\"");
    cls->AddAttribute(u"type", u"a b")->SetFlags(PRG_ATTR_RECORD_HIDDEN);
    cls->AddAttribute(u"@空", nullptr);
    cls->GetEditInfo()[0] = 0x1A;
    cls->GetEditInfo()[3] = 7;
    // Group 1 holds what stands between an element's braces, the members of a class or the body of
    // a method; group 0 holds a method's parameters.
    CPrgElementGroup* members = cls->GetChildGroup(1);
    members->AppendTextLine(u"");
    CPrgElement* v1 = members->InsertNewElement(kPrgKindVariable, 1);
    v1->SetName(u"甲");
    v1->SetDataTypeText(u"整数 [10]");
    v1->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC | PRG_MOD_REFERENCE);
    // The flag lasts through a read only because v1 opens a run of at least two: v2 follows it
    // directly. On a variable standing alone the reader would clear it.
    v1->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    v1->SetValueText(u"{1, 2}");
    // The blank in the name and the one in the value mean that neither can be written as a single
    // bare word and read back whole.
    CPrgElement* v2 = members->InsertNewElement(kPrgKindVariable, 2);
    v2->SetName(u"a b");
    v2->SetValueText(u"x y");
    CPrgElement* k = members->InsertNewElement(kPrgKindConstant, 3);
    k->SetName(u"常");
    k->SetValueText(u"\"文本\\n\"");
    // The empty line in the middle has to come back as a line of its own, not vanish between the
    // other two.
    k->SetLineText(u"one\n\nthree");
    CPrgElement* m = members->InsertNewElement(kPrgKindMethod, 4);
    m->SetName(u"读");
    m->SetMethodType(kPrgMethodPropertyGetter);
    m->SetDataTypeText(u"文本");
    m->SetValueText(u"r1\nr2");
    m->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    CPrgElement* p = m->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
    p->SetName(u"参");
    p->SetDataTypeText(u"整数");
    CPrgElement* local = m->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
    local->SetName(u"局");
    local->SetValueText(u"@名称");
    CPrgElement* e = members->InsertNewElement(kPrgKindMethod, 5);
    e->SetName(u"事");
    e->SetMethodType(kPrgMethodEventReceiver);
    // A class with neither name nor members must come back too, though there is nothing but its
    // declaration to write.
    top.InsertNewElement(kPrgKindClass, 3);
}

// Runs the same tree through the writer and the reader once per language. The dump compares the
// trees' content; the line numbers are compared separately, by walking both trees in the same
// order.
TEST(TextFormReaderTest, WrittenDocumentsReadBackUnchanged) {
    for (std::uint64_t options : {std::uint64_t{0}, PRG_DOC_OPTION_ENGLISH_WORDS}) {
        DocHolder original(new CPrgDocData(kPrgDocKindText));
        BuildDeclarations(*original.doc);
        original->SetOptions(options);
        // Writing also sets the text form line of each element in the original, so it has to
        // happen before those lines are collected below.
        const std::string text = WriteText(*original.doc);
        bool ok = false;
        std::string report;
        DocHolder loaded(LoadText(text, &ok, &report));
        ASSERT_TRUE(ok) << report << text;
        EXPECT_EQ(DumpTree(*loaded.doc), DumpTree(*original.doc)) << text;
        // The reader puts each element on the line the writer gave it.
        std::vector<std::int64_t> written, read;
        // The walk calls itself through the captured reference, which is why it needs a named
        // std::function type: a lambda declared with auto could not refer to itself. Each element
        // comes before its two groups, so the two lists match position by position.
        std::function<void(const CPrgElementGroup&, std::vector<std::int64_t>&)> lines =
            [&](const CPrgElementGroup& g, std::vector<std::int64_t>& out) {
                for (std::int64_t i = 0; i < g.GetCount(); ++i) {
                    out.push_back(g.GetAt(i)->GetTextFormLine());
                    for (int w = 0; w < 2; ++w)
                        if (const CPrgElementGroup* c = g.GetAt(i)->GetChildGroupIfAny(w)) lines(*c, out);
                }
            };
        lines(original->GetTopGroup(), written);
        lines(loaded->GetTopGroup(), read);
        EXPECT_EQ(read, written);
    }
}

TEST(TextFormReaderTest, ExplanationsLoseCarriageReturnsAndTrailingBlanks) {
    DocHolder original(new CPrgDocData(kPrgDocKindText));
    original->Clear();
    CPrgElement* package = original->GetTopGroup().InsertNewElement(kPrgKindPackage, 0);
    package->SetLineText(u"a  \r\nb\t");
    bool ok = false;
    DocHolder loaded(LoadText(WriteText(*original.doc), &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(U8(loaded->GetTopGroup().GetAt(0)->GetLineText()), "a\nb");
}

TEST(TextFormReaderTest, EmptyOrBlankTextGivesOneUnnamedPackage) {
    // Text with nothing in it needs no header: it loads without an error, and the package is
    // supplied by the reader.
    for (const char* text : {"", "  \r\n\t\n"}) {
        bool ok = false;
        std::string report;
        DocHolder doc(LoadText(text, &ok, &report));
        EXPECT_TRUE(ok);
        EXPECT_EQ(report, "");
        ASSERT_EQ(doc->GetTopGroup().GetCount(), 1);
        EXPECT_EQ(doc->GetTopGroup().GetAt(0)->GetKind(), kPrgKindPackage);
        EXPECT_EQ(U8(doc->GetTopGroup().GetAt(0)->GetName()), "");
    }
}

TEST(TextFormReaderTest, Header) {
    struct Case {
        std::u16string text;
        int id;                // 0: accepted
        std::u16string where;  // the error's position: the first occurrence of this piece
    };
    // The accepted forms show what is free: the order of the attributes, quotes round the values,
    // the Chinese words, the case of letters, blank space before the list and a hexadecimal
    // number. Versions 0 and 1 pass, 2 has a message of its own, and a negative or unreadable
    // version counts as a bad header.
    const Case cases[] = {
        {u"<quarrprg version = 1 type = \"normal\" />", 0, u""},
        {u"\r\n  <Quarr程序 类型 = 通常 版本 = 0 />\r\n", 0, u""},
        {u"<quarrprg type = normal version = 0x1 />", 0, u""},
        {u"<quarrprg type = \"normal\" version = 1 encoding = \"x\" />", kCompileMsgBadAttrName, u"encoding"},
        {u"<quarrprg type = \"normal\" \"version\" = 1 />", kCompileMsgBadAttrName, u"\"version"},
        {u"<quarrprg type = \"normal\" version = 2 />\r\nx", kCompileMsgBadDocVersion, u"\r\nx"},
        {u"<quarrprg type = \"other\" version = 1 />", kCompileMsgUnknownDocFormat, u""},
        {u"<quarrprg type = \"normal\" version = -1 />", kCompileMsgBadDocHeader, u""},
        {u"<quarrprg type = \"normal\" version = x />", kCompileMsgBadDocHeader, u""},
        {u"<quarrprg type = \"normal\" />", kCompileMsgBadDocHeader, u""},
        {u"<quarrprg = 1 type = \"normal\" version = 1 />", kCompileMsgBadDocHeader, u""},
        {u"<\"quarrprg\" type = \"normal\" version = 1 />", kCompileMsgBadDocHeader, u""},
        {u"quarrprg type = \"normal\" version = 1", kCompileMsgBadDocHeader, u"quarrprg"},
        {u"package x", kCompileMsgBadDocHeader, u"package"},
        {u"<quarrprg type = \"normal\" version = 1", kCompileMsgAttrTableEnd, u"<"},
        {u"<quarrprg type = 'normal' version = 1 />", kCompileMsgBadSyntax, u"type = 'normal"},
        {u"<quarrprg type = \"normal version = 1 />", kCompileMsgMissingDoubleQuote, u"type = \"normal"},
        {u"<quarrprg type = \"normal\" version = 1 x = {1 />", kCompileMsgBracketMismatch, u"x = {1"},
    };
    for (const Case& c : cases) {
        // Starts at -1, which is neither expected result, so both the 1 and the 0 checked below
        // must have been set by the call.
        int recognised = -1;
        const std::vector<RecordedError> errors = ErrorsOf(c.text, &recognised);
        if (c.id == 0) {
            EXPECT_TRUE(errors.empty()) << U8(c.text.c_str());
            EXPECT_EQ(recognised, 1);
            continue;
        }
        EXPECT_EQ(recognised, 0);
        // Without a piece, the error stands right after the list, at the end of the text.
        const std::int64_t where =
            c.where.empty() ? static_cast<std::int64_t>(c.text.size()) : OffsetOf(c.text, c.where);
        // The list must hold exactly this one error: a header that is refused brings no further
        // errors from the text after it, such as the "x" behind version 2.
        EXPECT_EQ(errors, (std::vector<RecordedError>{{c.id, where}})) << U8(c.text.c_str());
    }
}

// Reads a body after the English header; the errors' lines and ids, or the document when it loads.
struct BodyRead {
    // Owns the document for the length of the test, whether or not the read succeeded, so that a
    // failing body can still be inspected through its report.
    DocHolder doc;
    bool ok;
    std::string report;
    explicit BodyRead(const std::string& body) : doc(nullptr), ok(false) {
        // The load happens in the body of the constructor because doc is declared before ok and
        // report. In the initialiser list it would write to members not yet constructed.
        doc.doc = LoadText(kHeader + body, &ok, &report);
    }
    // Index 0 is the package, so Top(1) is the first class of a body that opens with a package
    // line.
    CPrgElement* Top(std::int64_t i) const { return doc->GetTopGroup().GetAt(i); }
};

// The report line of one error, as the reader formats it.
std::string ReportLine(int line, int id, const std::string& excerpt) {
    // Builds the line from the same message table the reader uses, so the tests check ids, line
    // numbers and excerpts and do not depend on the wording or the language of the messages.
    CWString text;
    text.Format(GetCompileMessageText(kCompileMsgLineParseError), line, GetCompileMessageText(id),
                U16(excerpt).c_str());
    return U8(text.GetText());
}

TEST(TextFormReaderTest, BracesAtTheEndOfDeclarationLines) {
    BodyRead free(
        "package p\r\nclass A <public> {\r\n    var x <type = 整数>\r\n    method m {\r\n    }\r\n}\r\n");
    BodyRead canonical(
        "package p\r\nclass A <public>\r\n{\r\n    var x <type = 整数>\r\n    method m\r\n    {\r\n    "
        "}\r\n}\r\n");
    ASSERT_TRUE(free.ok) << free.report;
    ASSERT_TRUE(canonical.ok) << canonical.report;
    EXPECT_EQ(DumpTree(*free.doc.doc), DumpTree(*canonical.doc.doc));
    // Equal dumps alone would also hold if both reads had lost the members, so their number is
    // checked as well.
    EXPECT_EQ(free.Top(1)->GetChildGroupCount(1), 2);
}

TEST(TextFormReaderTest, DeclarationForms) {
    BodyRead r(
        "package p\r\n"
        "class A\r\n"
        "{\r\n"
        "    var n as 包.类[2] <public\r\n"
        "        static>  // note\r\n"
        "    var m = 5 // five\r\n"
        "    const c =\r\n"
        "    {1,\r\n"
        "      2}\r\n"
        "    var q <explain = \"e\"> // more\r\n"
        "    method f <getter = 假 event>\r\n"
        "    param y\r\n"
        "    {\r\n"
        "        param x 为 整数\r\n"
        "        var n 为 整数 = k + 1;\r\n"
        "        var s = g(\r\n"
        "            1, 2)  // two lines\r\n"
        "    }\r\n"
        "}\r\n");
    ASSERT_TRUE(r.ok) << r.report;
    const CPrgElementGroup* members = r.Top(1)->GetChildGroupIfAny(1);
    ASSERT_EQ(members->GetCount(), 5);
    const CPrgElement* n = members->GetAt(0);
    // The type is stored in one spacing whatever was typed: "包.类[2]" gains a blank before its
    // bracket.
    EXPECT_EQ(U8(n->GetDataTypeText()), "包.类 [2]");
    EXPECT_EQ(n->GetModifiers(), PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    EXPECT_EQ(U8(n->GetLineText()), "note");
    EXPECT_EQ(n->GetTextFormLine(), 5);
    EXPECT_EQ(U8(members->GetAt(1)->GetValueText()), "5");
    EXPECT_EQ(U8(members->GetAt(1)->GetLineText()), "five");
    // The value starts on the line after the "=" and runs over two; the line break and the
    // indentation inside it are dropped.
    EXPECT_EQ(U8(members->GetAt(2)->GetValueText()), "{1,2}");
    // An explanation given as an attribute comes first and the comment at the end of the line is
    // added below it.
    EXPECT_EQ(U8(members->GetAt(3)->GetLineText()), "e\nmore");
    const CPrgElement* f = members->GetAt(4);
    // The false value switches the getter off again, so only the event word decides the method's
    // type.
    EXPECT_EQ(f->GetMethodType(), kPrgMethodEventDefinition);
    // Parameters may follow the method line or open its body.
    ASSERT_EQ(f->GetGroup0Count(), 2);
    EXPECT_EQ(U8(f->GetGroup0ElementAt(0)->GetName()), "y");
    EXPECT_EQ(U8(f->GetGroup0ElementAt(1)->GetName()), "x");
    EXPECT_EQ(U8(f->GetGroup0ElementAt(1)->GetDataTypeText()), "整数");
    // An expression as initial value becomes an assignment after the variable.
    const CPrgElementGroup* body = f->GetChildGroupIfAny(1);
    // Two variables with expressions make four elements: n at 0, its assignment at 1, s at 2 and
    // its assignment at 3.
    ASSERT_EQ(body->GetCount(), 4);
    EXPECT_EQ(U8(body->GetAt(0)->GetDataTypeText()), "整数");
    EXPECT_EQ(body->GetAt(1)->GetKind(), kPrgKindStatement);
    EXPECT_EQ(body->GetAt(1)->GetTextFormLine(), 16);
    CMMem rendered;
    body->GetAt(1)->RenderStatementText(rendered, 0, nullptr, nullptr);
    // The rendered text is 16-bit units held as bytes, so half the size is the number of units;
    // the length is passed along and no terminator is relied on.
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2),
              u"n = k + 1");
    // A value over two lines becomes one assignment, its comment the variable's explanation.
    EXPECT_EQ(U8(body->GetAt(2)->GetLineText()), "two lines");
    // The buffer is used again, and is emptied so that the second text cannot end up behind the
    // first.
    rendered.SetSize(0);
    body->GetAt(3)->RenderStatementText(rendered, 0, nullptr, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2),
              u"s = g (1, 2)");
}

// A line ending in its opening bracket goes on into the next, so f becomes one statement, while a
// line ending in a comma does not, and g stays two pieces. The empty list "<>" marks a line as a
// statement: behind it 类 opens no class and the braces open and close no block, but are kept as
// text.
TEST(TextFormReaderTest, StatementLines) {
    BodyRead r(
        "package p\r\nclass A\r\n{\r\n    method m\r\n    {\r\n"
        "        {\r\n        }\r\n"
        "        f(\r\n            a, b)\r\n"
        "        g(a,\r\n        b)\r\n"
        "\r\n"
        "        // note\r\n"
        "        <> 类 = 1\r\n"
        "        <> {\r\n"
        "        <> }\r\n"
        "    }\r\n}\r\n");
    ASSERT_TRUE(r.ok) << r.report;
    const CPrgElementGroup* body = r.Top(1)->GetChildGroupIfAny(1)->GetAt(0)->GetChildGroupIfAny(1);
    std::vector<std::string> texts;
    for (std::int64_t i = 0; i < body->GetCount(); ++i) {
        CMMem rendered;
        body->GetAt(i)->RenderStatementText(rendered, 0, nullptr, nullptr);
        // The bar parts a statement's own text from its explanation. An empty block and a blank
        // line both give "|", and the comment line gives "|note", its words held as an explanation
        // with no statement text.
        texts.push_back(
            U8(std::u16string(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2)
                   .c_str()) +
            "|" + U8(body->GetAt(i)->GetLineText()));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"|", "f (a, b)|", "g(a,|", "b)|", "|", "|note", "类 = 1|",
                                               "{|", "}|"}));
}

TEST(TextFormReaderTest, CommentLinesBeforeThePackageBecomeItsExplanation) {
    BodyRead r("# a\r\n// b\r\npackage p <explain = \"c\">\r\n");
    ASSERT_TRUE(r.ok) << r.report;
    // The comment lines are moved, not copied: the package is the only element left at the top.
    // Both comment marks work, and the explanation attribute comes after the lines above it.
    ASSERT_EQ(r.doc->GetTopGroup().GetCount(), 1);
    EXPECT_EQ(U8(r.Top(0)->GetLineText()), "a\nb\nc");
}

TEST(TextFormReaderTest, TruthValues) {
    // A bare name counts as true, and of two settings of one name the later wins, so this ends
    // false and the next one true.
    BodyRead cleared("package p\r\nclass A <public public = 假>\r\n");
    ASSERT_TRUE(cleared.ok) << cleared.report;
    EXPECT_FALSE(cleared.Top(1)->IsPublic());
    BodyRead set("package p\r\nclass A <public = false public = true>\r\n");
    EXPECT_TRUE(set.Top(1)->IsPublic());
    const std::string body = "package p\r\nclass A <public = maybe>\r\n";
    BodyRead bad(body);
    EXPECT_FALSE(bad.ok);
    // The excerpt starts at the attribute's name, not at its value, and runs on to the end of the
    // line.
    EXPECT_EQ(bad.report, ReportLine(3, kCompileMsgBadAttrValue, "public = maybe>"));
}

TEST(TextFormReaderTest, SyntaxErrorsAreReportedLineByLine) {
    const std::string body =
        "package p\r\n"               // line 2
        "}\r\n"                       // 3: 42
        "class A\r\n"                 // 4
        "{\r\n"                       // 5
        "    {\r\n"                   // 6: 72
        "    var n = k + 1\r\n"       // 7: 42
        "    var s <static = 1>\r\n"  // 8: 68
        "    param z\r\n"             // 9: 73
        "    x = 1\r\n"               // 10: 73
        "    var \"q\r\n"             // 11: 26
        "    var 9\r\n"               // 12: 25
        "    var v <\"a>\r\n"         // 13: 26
        "    var w <a = {1>\r\n"      // 14: 28
        "    var u <a = @5>\r\n"      // 15: 25
        "    var t <,>\r\n"           // 16: 67
        "    method m\r\n"            // 17
        "    {\r\n"                   // 18
        "        # text\r\n"          // 19: 73
        "        var ok = 1\r\n";     // 20, then the text ends: 74 on line 21
    BodyRead r(body);
    EXPECT_FALSE(r.ok);
    const std::string expected =
        ReportLine(3, kCompileMsgMisplacedChar, "}") + ReportLine(6, kCompileMsgBadGroupPlace, "{") +
        ReportLine(7, kCompileMsgMisplacedChar, "k + 1") +
        ReportLine(8, kCompileMsgBadAttrValue, "static = 1>") +
        ReportLine(9, kCompileMsgBadElementPlace, "param z") +
        ReportLine(10, kCompileMsgBadElementPlace, "x = 1") +
        ReportLine(11, kCompileMsgMissingDoubleQuote, "\"q") + ReportLine(12, kCompileMsgBadSyntax, "9") +
        ReportLine(13, kCompileMsgMissingDoubleQuote, "\"a>") +
        ReportLine(14, kCompileMsgBracketMismatch, "a = {1>") +
        ReportLine(15, kCompileMsgBadSyntax, "a = @5>") + ReportLine(16, kCompileMsgBadAttrName, ",>") +
        ReportLine(19, kCompileMsgBadElementPlace, "# text") + ReportLine(21, kCompileMsgMissingBlockEnd, "");
    EXPECT_EQ(r.report, expected);
}

// Every faulty line of a long hostile text has its report line, with its own line number.
TEST(TextFormReaderTest, ErrorOnEveryLineOfALongText) {
    // Large enough that work repeated over the whole text for each error, such as counting lines
    // from the start every time, would make the test crawl.
    constexpr int kLines = 100000;
    std::string body = "package p\r\n";
    for (int i = 0; i < kLines; ++i) body += "}\r\n";
    BodyRead r(body);
    EXPECT_FALSE(r.ok);
    const std::string first = ReportLine(3, kCompileMsgMisplacedChar, "}");
    const std::string last = ReportLine(kLines + 2, kCompileMsgMisplacedChar, "}");
    std::int64_t lines = 0;
    // Each search resumes behind the line break just found. The total shows that no report line is
    // dropped, however many there are.
    for (std::size_t at = r.report.find("\r\n"); at != std::string::npos; at = r.report.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, kLines);
    EXPECT_EQ(r.report.substr(0, first.size()), first);
    // Sizes are unsigned, so a report shorter than the expected last line would make the
    // subtraction below wrap round; the assertion stops the test first.
    ASSERT_GE(r.report.size(), last.size());
    EXPECT_EQ(r.report.substr(r.report.size() - last.size()), last);
}

TEST(TextFormReaderTest, ReportExcerptsAreCut) {
    // The excerpt begins at the "<" of the unclosed list. Its five characters "<x = " and 95 of
    // the 120 letters make 100, where it is cut and the dots are added.
    const std::string longLine = "    var v <x = " + std::string(120, 'a');
    BodyRead r("package p\r\nclass A\r\n{\r\n" + longLine + "\r\n}\r\n");
    EXPECT_FALSE(r.ok);
    // The list runs to the end of the text without its ">".
    EXPECT_EQ(r.report, ReportLine(5, kCompileMsgAttrTableEnd, "<x = " + std::string(95, 'a') + " ..."));
}

// These lines read without an error one by one; the methods are refused afterwards, because they
// stand at the top of a document. The report then names elements instead of lines.
TEST(TextFormReaderTest, RejectedMembersAreListed) {
    std::string body = "package p\r\n";
    for (int i = 0; i < 20; ++i) body += "method m" + std::to_string(i) + "\r\n";
    BodyRead r(body);
    EXPECT_FALSE(r.ok);
    CWString head;
    // The heading gives the full number, 20, although the list below it stops after 16 entries and
    // a line of dots.
    head.Format(GetCompileMessageText(kCompileMsgRejectedElements), 20);
    std::string expected = U8(head.GetText());
    for (int i = 0; i < 16; ++i)
        expected += "\r\n    " + std::to_string(i + 1) + ". m" + std::to_string(i) + " (通常方法)";
    expected += "\r\n    ......";
    EXPECT_EQ(r.report, expected);

    // With fewer members than the limit there are no dots, and the report ends without a line
    // break.
    BodyRead few("package p\r\nvar g\r\n");
    EXPECT_FALSE(few.ok);
    EXPECT_EQ(few.report,
              U8(CWString().Format(GetCompileMessageText(kCompileMsgRejectedElements), 1).GetText()) +
                  "\r\n    1. g (成员变量)");
}

// The check a reader makes of each group it has read: every element and its parameters, not the
// blocks below, whose elements were checked as they were read; the group's collapsed-run flags are fixed
// on the way.
TEST(TextFormReaderTest, AReadGroupIsCheckedWithItsParameters) {
    enum Fault { kNone, kStaticConstant, kStaticParameter, kStatementInClass, kFaultInBlock };
    // The placed field is the result expected for the class's members alone. The method's block is
    // checked by a call of its own, which is why a wrong element there still leaves this true.
    const struct {
        const char* name;
        Fault fault;
        bool placed;
    } cases[] = {
        {"members that fit", kNone, true},
        {"a static constant", kStaticConstant, false},
        {"a static parameter", kStaticParameter, false},
        {"a statement among members", kStatementInClass, false},
        {"a fault in a method's block", kFaultInBlock, true},
    };
    for (const auto& c : cases) {
        DocHolder doc(new CPrgDocData(kPrgDocKindText));
        CPrgElementGroup& top = doc->GetTopGroup();
        // Added at the end because a new document is not empty: it already has a package and a
        // class.
        CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
        CPrgElementGroup& members = *cls->GetChildGroup(1);
        CPrgElement* a = members.InsertNewElement(kPrgKindVariable, 0);
        CPrgElement* b = members.InsertNewElement(kPrgKindVariable, 1);
        CPrgElement* k = members.InsertNewElement(kPrgKindConstant, 2);
        CPrgElement* method = members.InsertNewElement(kPrgKindMethod, 3);
        // All three get the flag, though only the first of a run may keep it, so the check has
        // something to clear.
        for (CPrgElement* e : {a, b, k}) e->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
        CPrgElement* parameter = method->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
        CPrgElement* local = method->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
        // At most one of these applies in each case, so a refusal can be traced to a single
        // element.
        if (c.fault == kStaticConstant) k->SetModifiers(PRG_MOD_STATIC);
        if (c.fault == kStaticParameter) parameter->SetModifiers(PRG_MOD_STATIC);
        if (c.fault == kStatementInClass) members.InsertNewElement(kPrgKindStatement, 4);
        if (c.fault == kFaultInBlock) local->SetModifiers(PRG_MOD_STATIC);
        EXPECT_EQ(CheckReadGroup(members, false), c.placed) << c.name;
        EXPECT_EQ(CheckReadGroup(*method->GetChildGroup(1), false), c.fault != kFaultInBlock) << c.name;
        // The whole tree's check agrees once every group is checked.
        EXPECT_EQ(top.CheckElements(false, nullptr), c.fault == kNone) << c.name;
        // The flags are looked at in every case, the refused ones included: once the checks are
        // done, a as the head of the run has kept its flag and the two behind it have lost theirs.
        EXPECT_NE(a->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED, 0u) << c.name;
        EXPECT_EQ(b->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED, 0u) << c.name;
        EXPECT_EQ(k->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED, 0u) << c.name;
    }
}

// Only the first element of a run of two or more constants or variables keeps its collapsed flag, in
// blocks as in the top group.
TEST(TextFormReaderTest, CollapsedRunFlagsAreFixedInBlocks) {
    BodyRead r("package p\r\nclass A\r\n{\r\n    var a <collapsed>\r\n    var b <collapsed>\r\n"
               "    const c <collapsed>\r\n    method m\r\n    {\r\n        var d <collapsed>\r\n"
               "        x = 1\r\n        const e <collapsed>\r\n        const f\r\n    }\r\n}\r\n");
    ASSERT_TRUE(r.ok) << r.report;
    const CPrgElementGroup& members = *r.Top(1)->GetChildGroupIfAny(1);
    const CPrgElementGroup& body = *members.GetAt(3)->GetChildGroupIfAny(1);
    // In the method, x = 1 parts d from the constants behind it. So d is a run of one and loses
    // its flag, while e heads a run of two and keeps it even though f had none.
    const struct {
        const CPrgElement* element;
        bool collapsed;
    } rows[] = {
        {members.GetAt(0), true},  {members.GetAt(1), false}, {members.GetAt(2), false},
        {body.GetAt(0), false},    {body.GetAt(2), true},     {body.GetAt(3), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ((row.element->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED) != 0, row.collapsed)
            << U8(row.element->GetName());
}

// Lines that would put an element where it does not fit, in blocks at each depth: every one is refused
// with its message at its line, by a read with a report and by one without.
TEST(TextFormReaderTest, MisplacedElementsInBlocksAreRefused) {
    // The prefixes stay open at the end, and each case adds its own line and the closing braces.
    // The line number of a case is therefore fixed by its prefix: 5 in the class, 7 in the method
    // and 9 in the nested block.
    const std::string cls = "package p\r\nclass A\r\n{\r\n";                    // lines 2-4
    const std::string method = cls + "    method m\r\n    {\r\n";                  // lines 5-6
    const std::string nested = method + "        if (a)\r\n        {\r\n";       // lines 7-8
    // The excerpt shows which part is refused. With a modifier it starts at that word, since the
    // declaration would be fine without it; with an element of the wrong kind it is the whole
    // line.
    const struct {
        const char* what;
        std::string body;
        int line;
        int id;
        const char* excerpt;
    } cases[] = {
        {"a static constant", cls + "    const k <static> = 1\r\n}\r\n", 5, kCompileMsgBadAttrValue,
         "static> = 1"},
        {"a reference constant", cls + "    const k <ref> = 1\r\n}\r\n", 5, kCompileMsgBadAttrValue,
         "ref> = 1"},
        {"a static parameter", cls + "    method m\r\n    param n <static>\r\n}\r\n", 6,
         kCompileMsgBadAttrValue, "static>"},
        {"a parameter with a value", cls + "    method m\r\n    param n = 1\r\n}\r\n", 6,
         kCompileMsgMisplacedChar, "= 1"},
        {"a statement among members", cls + "    x = 1\r\n}\r\n", 5, kCompileMsgBadElementPlace, "x = 1"},
        {"a class among members", cls + "    class B\r\n}\r\n", 5, kCompileMsgBadElementPlace, "class B"},
        {"a public local constant", method + "        const k <public> = 1\r\n    }\r\n}\r\n", 7,
         kCompileMsgBadAttrValue, "public> = 1"},
        {"a static statement", method + "        <static> x = 1\r\n    }\r\n}\r\n", 7,
         kCompileMsgBadAttrValue, "static> x = 1"},
        {"a method in a method", method + "        method n\r\n    }\r\n}\r\n", 7,
         kCompileMsgBadElementPlace, "method n"},
        {"a reference statement in a nested block",
         nested + "            <ref> x = 1\r\n        }\r\n    }\r\n}\r\n", 9, kCompileMsgBadAttrValue,
         "ref> x = 1"},
        {"a parameter in a nested block", nested + "            param n\r\n        }\r\n    }\r\n}\r\n", 9,
         kCompileMsgBadElementPlace, "param n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyRead r(c.body);
        EXPECT_FALSE(r.ok);
        // The comparison is with the complete report, so the refused line must not cause further
        // errors in the closing braces behind it.
        EXPECT_EQ(r.report, ReportLine(c.line, c.id, c.excerpt));
        // Read again into a fresh document with no report asked for, where the result alone has to
        // tell of the refusal.
        DocHolder doc(new CPrgDocData(kPrgDocKindText));
        doc->Clear();
        EXPECT_FALSE(doc->LoadFromSourceText(U16(kHeader + c.body).c_str(), nullptr));
    }
}

TEST(TextFormReaderTest, DeepBlocksAreRefused) {
    std::string body = "package p\r\nclass A\r\n{\r\nmethod m\r\n{\r\n";
    // Ten blocks more than the limit, none of them closed. The report is only searched for the
    // message about the block's place, as the open blocks may bring other messages with it.
    for (int i = 0; i < kMaxNestingDepth + 10; ++i) body += "{\r\n";
    BodyRead r(body);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.report.find(U8(GetCompileMessageText(kCompileMsgBadGroupPlace))), std::string::npos);
}

// A read that fails before its statements are parsed leaves each statement of a method holding its
// text, in the language's own forms, as a statement whose text does not parse does.
TEST(TextFormReaderTest, AFailedReadLeavesStatementsHoldingTheirTexts) {
    // The class is left open, so that each case can decide what follows the method: a stray pair
    // of braces, which is an error in a line, or a proper end and then a variable that may not
    // stand at the top.
    const std::string method =
        "class A\r\n{\r\n  method m\r\n  {\r\n    n++\r\n    f (\r\n      a, b)\r\n  }\r\n";
    struct Case {
        const char* what;
        std::string text;
    } const cases[] = {
        {"an error after the statements", kHeader + "package p\r\n" + method + "  }}\r\n}\r\n"},
        {"a rejected member after them", kHeader + "package p\r\n" + method + "}\r\nvar g\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocHolder doc(new CPrgDocData(kPrgDocKindText));
        doc->Clear();
        ASSERT_FALSE(doc->LoadFromSourceText(U16(c.text).c_str(), nullptr));
        const CPrgElementGroup* body =
            doc->GetTopGroup().GetAt(1)->GetChildGroupIfAny(1)->GetAt(0)->GetChildGroupIfAny(1);
        ASSERT_EQ(body->GetCount(), 2);
        // The text kept is already rewritten: "n++" stands as an assignment, and the call written
        // over two lines is joined into one.
        const char* texts[] = {"n = n + 1", "f (a, b)"};
        for (std::int64_t i = 0; i < 2; ++i) {
            EXPECT_EQ(body->GetAt(i)->GetMethodType(), kPrgStatementRawText);
            EXPECT_EQ(U8(body->GetAt(i)->GetValueText()), texts[i]);
            // With no operands under it the statement is only its text, so whoever uses a document
            // after a failed read must not expect a parsed tree.
            EXPECT_EQ(body->GetAt(i)->GetChildGroupIfAny(0), nullptr);
        }
    }
}

// A read tells the document of no single change while it runs: afterwards the content revision and the
// top group's stamp have moved and the numbering is stale as a whole, so that a document numbered before
// a fragment was read into it numbers the new elements too.
TEST(TextFormReaderTest, AReadLeavesItsDocumentChangedAndToBeNumberedWhole) {
    struct Case {
        const char* what;
        bool fragment;
        bool readable;
        // The fragment adds a method and two statements to the package and class a new document
        // starts with, hence 5. The text with an error still leaves its package and class, hence
        // 2.
        std::size_t elements;  // in tree order, operands left out
        std::string text;
    } cases[] = {
        {"a whole document", false, true, 4,
         kHeader + "package p\r\nclass A\r\n{\r\n  method m\r\n  {\r\n    x = 1\r\n  }\r\n}\r\n"},
        {"a fragment", true, true, 5, "method m\r\n{\r\n  f (a, b)\r\n  y = 2\r\n}\r\n"},
        {"a text with an error", false, false, 2, kHeader + "package p\r\nclass A\r\n{\r\n  }}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocHolder doc(new CPrgDocData(kPrgDocKindText));  // numbered: a package and a class
        if (!c.fragment) doc->Clear();                    // a document is read into a cleared one
        const std::uint64_t revision = doc->GetContentRevision();
        const std::uint64_t stamp = doc->GetTopGroup().GetChangeStamp();
        const bool ok = c.fragment ? ReadProgramTextFragment(*doc.doc, U16(c.text).c_str(), nullptr)
                                   : doc->LoadFromSourceText(U16(c.text).c_str(), nullptr);
        EXPECT_EQ(ok, c.readable);
        // This holds for the failed read too: part of the text is in the document by then, so
        // whatever was derived from the old content must be seen as out of date.
        EXPECT_NE(doc->GetContentRevision(), revision);
        EXPECT_NE(doc->GetTopGroup().GetChangeStamp(), stamp);
        EXPECT_FALSE(doc->IsLoading());
        // The order matters: the partial renumbering runs first and its result is noted, and only
        // then the full one. The other way round the numbers would already be right and the
        // comparison would show nothing.
        doc->RenumberChangedLines();
        std::vector<std::pair<std::int64_t, std::int64_t>> changed, whole;
        for (CPrgElement* e = doc->GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            changed.push_back({e->GetOrdinal(), e->GetDisplayRow()});
        doc->RenumberLines();
        for (CPrgElement* e = doc->GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            whole.push_back({e->GetOrdinal(), e->GetDisplayRow()});
        EXPECT_EQ(changed, whole);
        EXPECT_EQ(whole.size(), c.elements);
    }
}

// Every id of a text read comes from the document's counter, operands included: each element is entered
// under its own id and none is past the counter.
TEST(TextFormReaderTest, IdsComeFromTheCounter) {
    bool ok = false;
    DocHolder doc(LoadText(kHeader +
                               "package p\r\nclass A\r\n{\r\n  method m\r\n  {\r\n"
                               "    var i as int = f (1, 2)\r\n    循环 (整数 k = 0; k < 3; k++)\r\n    {\r\n"
                               "      i = i + k * 2\r\n    }\r\n  }\r\n}\r\n",
                           &ok));
    ASSERT_TRUE(ok);
    // An explicit stack instead of tree order, because operands have to be visited too; the
    // package and the class are the two roots.
    std::vector<const CPrgElement*> pending{doc->GetTopGroup().GetAt(0), doc->GetTopGroup().GetAt(1)};
    std::int64_t count = 0;
    while (!pending.empty()) {
        const CPrgElement* e = pending.back();
        pending.pop_back();
        ++count;
        EXPECT_LE(e->GetId(), doc->GetIdCounter());
        // Looking an id up must give back the same element. If two elements shared an id, the
        // lookup could return only one of them and the other would fail here.
        EXPECT_EQ(doc->FindElementById(e->GetId()), e);
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* group = e->GetChildGroupIfAny(which))
                for (std::int64_t i = 0; i < group->GetCount(); ++i) pending.push_back(group->GetAt(i));
    }
    // Equal numbers in both directions: each element reached is in the map, and the map has no
    // entries left over from elements that are not in the tree.
    EXPECT_EQ(doc->GetIdMap().GetCount(), count);
    // The lines of this text make far fewer elements than that, so the count can be reached only
    // with operands in the walk.
    EXPECT_GT(count, 15);
}

// The ids of an element's operands and of theirs, in any order.
void CollectOperandIds(const CPrgElement& e, std::vector<std::uint64_t>& out) {
    // Follows group 0 only, so the statements in a block under this element are left out; they are
    // visited as statements in their own right. An element without operands has no such group and
    // ends the recursion.
    if (const CPrgElementGroup* operands = e.GetChildGroupIfAny(0))
        for (std::int64_t i = 0; i < operands->GetCount(); ++i) {
            out.push_back(operands->GetAt(i)->GetId());
            CollectOperandIds(*operands->GetAt(i), out);
        }
}

// Statements are parsed after every line has its element, one after another in tree order: top-level
// statements (in a fragment) and the statements of blocks below any top-level element, at every depth,
// whatever stands between them. So no statement is left raw, every operand's id lies past every line's, and
// each statement's operands come after those of the statements before it.
TEST(TextFormReaderTest, StatementsAreParsedInTreeOrderAfterEveryLine) {
    // Holds statements before, inside and after blocks, a variable whose value becomes an
    // assignment, and a loop. One case uses it twice in the same class, so the reader must also
    // accept two methods of one name.
    const std::string method =
        "  method m\r\n  {\r\n    a = f (1, b * 2)\r\n    if (a > 1)\r\n    {\r\n"
        "      a = a + 1\r\n      {\r\n        g (a)\r\n      }\r\n      h (2)\r\n    }\r\n"
        "    var i as int = a * 3\r\n    循环 (整数 k = 0; k < 3; k++)\r\n    {\r\n"
        "      i = i + k\r\n    }\r\n    return (i)\r\n  }\r\n";
    const struct Case {
        const char* what;
        bool fragment;
        std::string text;
    } cases[] = {
        {"one class", false, kHeader + "package p\r\nclass A\r\n{\r\n" + method + "}\r\n"},
        {"classes with and without statements", false,
         kHeader + "package p\r\nclass A\r\n{\r\n}\r\nclass B\r\n{\r\n" + method + method +
             "}\r\nclass C\r\n{\r\n  var v as int\r\n}\r\nclass D\r\n{\r\n" + method + "}\r\n"},
        {"a fragment with top-level statements and their blocks", true,
         "x = 1 + 2\r\n{\r\n  y = x * 2\r\n  {\r\n    z (y)\r\n  }\r\n}\r\n" + method +
             "w = 3 * 4\r\n{\r\n  v = w\r\n}\r\nu = 5 * 6\r\n" + method},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocHolder doc(new CPrgDocData(kPrgDocKindText));
        doc->Clear();
        CWString report;
        const bool ok = c.fragment ? ReadProgramTextFragment(*doc.doc, U16(c.text).c_str(), &report)
                                   : doc->LoadFromSourceText(U16(c.text).c_str(), &report);
        ASSERT_TRUE(ok) << U8(report.GetText());
        std::uint64_t lastLineId = 0;
        std::vector<std::vector<std::uint64_t>> operandIds;  // of each statement with operands, in tree order
        for (const CPrgElement* e = doc->GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder()) {
            // What stands in its parent's group 0 is passed over, so that lastLineId is taken from
            // elements that have lines, not from parameters or operands.
            if (e->IsInParentGroup0()) continue;
            lastLineId = std::max(lastLineId, e->GetId());
            if (e->GetKind() != kPrgKindStatement) continue;
            EXPECT_NE(e->GetMethodType(), kPrgStatementRawText) << U8(e->GetValueText());
            std::vector<std::uint64_t> ids;
            CollectOperandIds(*e, ids);
            // Statements without operands are left out, since the smallest and largest id of an
            // empty list would be read through its end iterator.
            if (!ids.empty()) operandIds.push_back(ids);
        }
        // Makes sure the loop below has statements to compare and cannot pass merely by finding
        // nothing.
        ASSERT_GT(operandIds.size(), 3u);
        // Starting from the last line's id makes the first statement prove that parsing began
        // after all lines were in. If lines went up to 20 and the first statement's operands took
        // 21 to 24, the next statement's must all be 25 or more.
        std::uint64_t before = lastLineId;
        for (const std::vector<std::uint64_t>& ids : operandIds) {
            EXPECT_GT(*std::min_element(ids.begin(), ids.end()), before);
            before = *std::max_element(ids.begin(), ids.end());
        }
    }
}

// The groups a read makes keep the stamps they were made with while it fills them: what is built over a
// group after the read (its table of embedded blocks) sees every element, and edits after it move the
// stamp as usual.
TEST(TextFormReaderTest, GroupsReadStartFreshForWhatIsBuiltOverThem) {
    bool ok = false;
    DocHolder doc(LoadText(kHeader + "package p\r\nclass A\r\n{\r\n# @begin\r\n# code\r\n# @end\r\n"
                                     "# after\r\n}\r\n",
                           &ok));
    ASSERT_TRUE(ok);
    CPrgElementGroup* members = doc->GetTopGroup().GetAt(1)->GetChildGroupIfAny(1);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->GetCount(), 4);
    std::vector<bool> embedded;
    // Asking each line builds the table over the finished group. Both marker lines count as
    // embedded, as does the code between them, while the line after the end marker does not.
    for (std::int64_t i = 0; i < members->GetCount(); ++i)
        embedded.push_back(members->GetAt(i)->IsEmbeddedCodeLine());
    EXPECT_EQ(embedded, (std::vector<bool>{true, true, true, false}));
    const std::uint64_t stamp = members->GetChangeStamp();
    // The new line goes between the start marker and the code, after the table was built. It can
    // be found embedded only if the moved stamp makes the group's table be built again.
    CPrgElement* inserted = members->InsertNewElement(kPrgKindTextLine, 1);
    EXPECT_NE(members->GetChangeStamp(), stamp);
    EXPECT_TRUE(inserted->IsEmbeddedCodeLine());
}

}  // namespace
