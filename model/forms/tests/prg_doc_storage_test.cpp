// Program documents on disk: the kind chosen by extension, text files in every byte-order form, the
// saved text form, hand-written samples that settle after one save, the report of a broken file, and
// opening a document that is already loaded.
#include "model/forms/prg_doc_storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/input_stream.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/tests/text_form_support.h"
#include "tests/support/scratch_folder.h"

namespace {

// Opened in binary, so byte order marks and CR LF pairs come back as stored. A file that cannot be
// opened reads as an empty string, which is why the callers assert that the save succeeded first.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line can open it. An existing file is replaced. A failed write is not
    // reported here and shows only when the test reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path SamplePath(const char* name) {
    // Samples are read in place from the source tree, whose root the build supplies as a macro.
    // Tests that save write into a scratch folder, so the samples stay as they are.
    return std::filesystem::path(QUARR_SOURCE_DIR) / "model" / "forms" / "tests" / "samples" / name;
}

// Opens a file through LoadPrgDocDataFromFile; null when it fails.
CPrgDocData* Open(const std::u16string& path) {
    CPrgDocData* doc = nullptr;
    return LoadPrgDocDataFromFile(path.c_str(), nullptr, &doc) ? doc : nullptr;
}

TEST(PrgDocStorageTest, KindOfPath) {
    // The extension is matched without regard to case, and only the one after the last dot of the
    // file name counts: "prog.tsq.bak" is not text, and the dot in "a.b\\prog" belongs to the
    // folder. Whatever is neither tcq nor tsq, the empty path included, is binary.
    const struct {
        const char16_t* path;
        int kind;
    } cases[] = {
        {u"prog.tcq", kPrgDocKindComponent},  {u"prog.TCQ", kPrgDocKindComponent},
        {u"a\\b.Tsq", kPrgDocKindText},       {u"prog", kPrgDocKindBinary},
        {u"a.b\\prog", kPrgDocKindBinary},    {u"prog.q", kPrgDocKindBinary},
        {u"prog.tsq.bak", kPrgDocKindBinary}, {u"", kPrgDocKindBinary},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPrgDocKindOfPath(c.path), c.kind) << U8(c.path);
}

TEST(PrgDocStorageTest, TextFilesInEveryByteOrderForm) {
    const std::u16string text =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n包 示例\r\n类 甲 <公开>\r\n{\r\n    变量 乙 为 "
        u"整数\r\n}\r\n";
    // Both strings start with their byte order mark, and the loop then splits each UTF-16 unit
    // into two bytes. 包 is U+5305, so it is stored as 05 53 in the little-endian file and 53 05 in
    // the big-endian one.
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (char16_t unit : text) {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
        utf16be += static_cast<char>(unit >> 8);
        utf16be += static_cast<char>(unit & 0xFF);
    }
    const std::string utf8 = Utf16ToUtf8(text.c_str(), text.size());
    ScratchFolder folder;
    std::string expected;
    // The count 12 is needed because the literal starts with a zero byte and would otherwise end
    // at once: 1 for the zero, 3 + 1 for 类 and a space, 3 + 1 for 丙 and a space, 1 for the brace,
    // 2 for CR LF.
    for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"plain.tsq", utf8},
                                      {"marked.tsq", "\xEF\xBB\xBF" + utf8},
                                      // A unit 0 ends the text: the unclosed class after it is not read.
                                      {"cut.tsq", utf8 + std::string("\0类 丙 {\r\n", 12)},
                                      {"le.tsq", utf16le},
                                      {"be.tsq", utf16be}}) {
        WriteBytes(folder.OsFile(name), bytes);
        DocHolder doc(Open(folder.File(name)));
        ASSERT_NE(doc.doc, nullptr) << name;
        EXPECT_EQ(doc->GetKind(), kPrgDocKindText);
        const std::string dump = DumpTree(*doc.doc);
        EXPECT_NE(dump.find("[乙] m-1 f0 t[整数]"), std::string::npos) << name << dump;
        // The first file sets the dump that the later ones must match. Its own comparison proves
        // nothing, so the search for the variable above is what ties the shared dump to the real
        // content.
        if (expected.empty()) expected = dump;
        EXPECT_EQ(dump, expected) << name;
    }
}

TEST(PrgDocStorageTest, SavedTextHasNoByteOrderMarkAndReadsBack) {
    ScratchFolder folder;
    // The input differs from the saved form on purpose: it has a byte order mark, bare LF line
    // ends, an unquoted attribute value and no blank line after the header. The expected text
    // below shows each of these normalised.
    WriteBytes(folder.OsFile("in.tsq"), "\xEF\xBB\xBF<quarrprg type = normal version = 1 />\npackage p\n");
    DocHolder doc(Open(folder.File("in.tsq")));
    ASSERT_NE(doc.doc, nullptr);
    doc->SetOptions(PRG_DOC_OPTION_ENGLISH_WORDS);
    ASSERT_TRUE(SavePrgDocDataToFile(*doc.doc, folder.File("out.tsq").c_str()));
    const std::string saved = ReadBytes(folder.OsFile("out.tsq"));
    EXPECT_EQ(saved, "<quarrprg type = \"normal\" version = 1 />\r\n\r\npackage p\r\n");
    // Nothing is left beside the target.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.OsFile(""))) ++files;
    // The two files are in.tsq and out.tsq; a temporary file left by the save would make three.
    EXPECT_EQ(files, 2);
}

TEST(PrgDocStorageTest, LoadingRenumbersAndReconcilesIds) {
    DocHolder doc(new CPrgDocData(kPrgDocKindText));
    const std::string text = "<quarrprg type = normal version = 1 />\npackage p\nclass A\n{\nvar x\n}\n";
    CMemoryInputStream stream(text.data(), static_cast<std::int64_t>(text.size()));
    ASSERT_TRUE(doc->LoadFromStream(stream, nullptr));
    EXPECT_EQ(doc->GetTopGroup().GetCount(), 2);
    // Ordinals run through the whole tree, not just the top group: package p, class A and the
    // variable x inside it make three, while the top group counts two.
    EXPECT_EQ(doc->GetOrdinalCount(), 3);
    EXPECT_EQ(doc->GetTopGroup().GetAt(1)->GetDisplayRow(), 2);
    // The variable x sits in child group 1 of class A. The counter may not lie below its id, so
    // this also covers ids given inside nested groups.
    EXPECT_GE(doc->GetIdCounter(), doc->GetTopGroup().GetAt(1)->GetChildGroupIfAny(1)->GetAt(0)->GetId());
}

TEST(PrgDocStorageTest, FailedTextLoadLeavesTheReportInTheStream) {
    DocHolder doc(new CPrgDocData(kPrgDocKindText));
    const std::string text = "<quarrprg type = normal version = 3 />\n";
    CMemoryInputStream stream(text.data(), static_cast<std::int64_t>(text.size()));
    EXPECT_FALSE(doc->LoadFromStream(stream, nullptr));
    EXPECT_EQ(stream.GetErrorCode(), kStreamMalformed);
    // The expected report is built from the same message tables the loader uses, so rewording a
    // message does not break the test. What is fixed is the line number 1, the message id and the
    // empty excerpt.
    CWString line;
    line.Format(GetCompileMessageText(kCompileMsgLineParseError), 1,
                GetCompileMessageText(kCompileMsgBadDocVersion), u"");
    EXPECT_EQ(U8(stream.GetErrorText()), U8(line.GetText()));
}

TEST(PrgDocStorageTest, HandWrittenSamplesSettleAfterOneSave) {
    ScratchFolder folder;
    for (const char* sample : {"counter_cn.tsq", "shapes_en.tsq"}) {
        DocHolder first(Open(FromOsPath(SamplePath(sample).string())));
        ASSERT_NE(first.doc, nullptr) << sample;
        ASSERT_TRUE(SavePrgDocDataToFile(*first.doc, folder.File("second.tsq").c_str()));
        DocHolder second(Open(folder.File("second.tsq")));
        ASSERT_NE(second.doc, nullptr) << ReadBytes(folder.OsFile("second.tsq"));
        ASSERT_TRUE(SavePrgDocDataToFile(*second.doc, folder.File("third.tsq").c_str()));
        // The first save may lay the text out differently from the handwritten sample, so the
        // second file is compared with the third and not with the sample.
        EXPECT_EQ(ReadBytes(folder.OsFile("third.tsq")), ReadBytes(folder.OsFile("second.tsq"))) << sample;
        // Equal bytes alone would also result if the first save had lost something, since later
        // saves would then lose nothing more. Comparing the trees before and after that save rules
        // this out.
        EXPECT_EQ(DumpTree(*second.doc), DumpTree(*first.doc)) << sample;
    }
}

TEST(PrgDocStorageTest, SampleContentAfterLoading) {
    DocHolder doc(Open(FromOsPath(SamplePath("counter_cn.tsq").string())));
    ASSERT_NE(doc.doc, nullptr);
    const CPrgElement* package = doc->GetPackageElement();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(U8(package->GetName()), "示例.计数");
    EXPECT_EQ(U8(package->GetLineText()), "计数示例: 累加、比较与输出\n用中文关键字写成");
    const CPrgElement* counter = doc->GetTopGroup().GetAt(1);
    EXPECT_TRUE(counter->IsPublic());
    EXPECT_EQ(U8(counter->GetValueText()), "示例.基础");
    const CPrgElementGroup* members = counter->GetChildGroupIfAny(1);
    // An assert and not an expect, because the lines below index members 2 and 3 of this group.
    ASSERT_EQ(members->GetCount(), 5);
    EXPECT_EQ(U8(members->GetAt(2)->GetValueText()), "\"计数器\"");
    EXPECT_EQ(U8(members->GetAt(2)->GetLineText()), "显示用");
    // The counting loop declared its variable before itself.
    const CPrgElementGroup* body = members->GetAt(3)->GetChildGroupIfAny(1);
    ASSERT_GE(body->GetCount(), 3);
    EXPECT_EQ(body->GetAt(1)->GetKind(), kPrgKindVariable);
    EXPECT_EQ(U8(body->GetAt(1)->GetName()), "i");
    EXPECT_EQ(U8(body->GetAt(1)->GetDataTypeText()), "整数");
    const std::string text = WriteText(*doc.doc);
    // Each string includes its indentation and its CR LF, so extra text at the end of a line makes
    // the search fail too.
    for (const char* line :
         {"        循环 (1, n + 1, i)\r\n", "        总数 = 总数 + 1\r\n", "        返回 (和)\r\n",
          "        循环 (10, 0, k, -1)\r\n", "    参数 说明 <类型 = 文本>\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST(PrgDocStorageTest, BrokenSampleReport) {
    DocHolder doc(new CPrgDocData(kPrgDocKindText));
    CWString error;
    EXPECT_FALSE(
        LoadObjectFromFile(*doc.doc, FromOsPath(SamplePath("broken.tsq").string()).c_str(), 0, &error));
    std::string expected;
    // One load reports all five errors, so reading goes on after a bad line. The rows must stay in
    // line order, because the expected text is joined from them in sequence with nothing added
    // between the messages.
    const struct {
        int line;
        int id;
        const char* excerpt;
    } lines[] = {
        {6, kCompileMsgBadAttrValue, "public = maybe>"},
        {11, kCompileMsgMissingDoubleQuote, "\"open"},
        {13, kCompileMsgMisplacedChar, "}"},
        {14, kCompileMsgAttrTableEnd, "<public"},
        {18, kCompileMsgMissingBlockEnd, ""},
    };
    for (const auto& l : lines) {
        CWString text;
        text.Format(GetCompileMessageText(kCompileMsgLineParseError), l.line, GetCompileMessageText(l.id),
                    U16(l.excerpt).c_str());
        expected += U8(text.GetText());
    }
    EXPECT_EQ(U8(error.GetText()), expected);
}

// The first line in which two texts differ, with its number; empty when they are equal.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string lineA, lineE;
    for (int line = 1;; ++line) {
        // Both texts advance in every round, before any test, so the line number holds for both.
        // Lines are split at LF only; a CR stays in the line, and a CR LF against a bare LF counts
        // as a difference.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) return "";
        if (moreA != moreE || lineA != lineE)
            return "line " + std::to_string(line) + ": [" + (moreA ? lineA : "<end>") + "] expected [" +
                   (moreE ? lineE : "<end>") + "]";
    }
}

// Comments do not travel in a component program: line texts other than embedded code are dropped.
void DropComments(const CPrgElementGroup& group) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        // An embedded code line keeps its text because there the text is part of the program, not
        // a remark about it.
        if (!e->IsEmbeddedCodeLine()) e->SetLineText(nullptr);
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) DropComments(*child);
    }
}

// The text each form of a sample renders to, from the text form through the binary form to the
// component program and back.
TEST(PrgDocStorageTest, EveryFormRendersTheSameText) {
    ScratchFolder folder;
    for (const char* sample : {"counter_cn.tsq", "shapes_en.tsq"}) {
        DocHolder source(Open(FromOsPath(SamplePath(sample).string())));
        ASSERT_NE(source.doc, nullptr) << sample;
        const std::string text = WriteText(*source.doc);
        CPrgDocData* copy = nullptr;
        // Comments are dropped from a clone because the steps that start from the sample itself
        // still need the source with its comments.
        ASSERT_TRUE(source->Clone(&copy));
        DocHolder withoutComments(copy);
        DropComments(withoutComments->GetTopGroup());
        const std::string packedText = WriteText(*withoutComments.doc);
        // The order of the rows matters, as a step opens a file that an earlier one wrote. Once a
        // program has passed through a tcq file its comments are gone for good, so d.tsq is still
        // compared with the packed text although it is a text file. Opening a tcq file gives the
        // binary kind, since it is unpacked on the way.
        const struct {
            const char* from;  // empty: the sample itself
            const char* to;
            int kind;     // of the document that opening gives
            bool packed;  // went through a component program
        } steps[] = {
            {"", "a.q", kPrgDocKindBinary, false},       {"a.q", "b.tsq", kPrgDocKindText, false},
            {"b.tsq", "c.tcq", kPrgDocKindBinary, true}, {"c.tcq", "d.tsq", kPrgDocKindText, true},
            {"", "e.tcq", kPrgDocKindBinary, true},      {"e.tcq", "f.q", kPrgDocKindBinary, true},
        };
        for (const auto& step : steps) {
            DocHolder from(*step.from ? Open(folder.File(step.from)) : nullptr);
            // An empty name selects the sample. Otherwise the holder is not null, because the step
            // that wrote this file has already asserted that it opens.
            CPrgDocData& document = *step.from ? *from.doc : *source.doc;
            ASSERT_TRUE(SavePrgDocDataToFile(document, folder.File(step.to).c_str())) << step.to;
            DocHolder reopened(Open(folder.File(step.to)));
            ASSERT_NE(reopened.doc, nullptr) << step.to;
            EXPECT_EQ(reopened->GetKind(), step.kind) << step.to;
            EXPECT_EQ(FirstDifference(WriteText(*reopened.doc), step.packed ? packedText : text), "")
                << sample << " as " << step.to;
        }
    }
}

TEST(PrgDocStorageTest, ComponentPrograms) {
    ScratchFolder folder;
    DocHolder source(Open(FromOsPath(SamplePath("counter_cn.tsq").string())));
    ASSERT_NE(source.doc, nullptr);
    ASSERT_TRUE(SavePrgDocDataToFile(*source.doc, folder.File("prog.TCQ").c_str()));
    // Opening gives the full program, never the component document.
    DocHolder opened(Open(folder.File("prog.TCQ")));
    ASSERT_NE(opened.doc, nullptr);
    EXPECT_EQ(opened->GetKind(), kPrgDocKindBinary);
    // Done only after the save, so the component file was written from a document that still had
    // its comments, and their absence in the opened program comes from the component form.
    DropComments(source->GetTopGroup());
    const std::string program = WriteText(*source.doc);
    EXPECT_EQ(FirstDifference(WriteText(*opened.doc), program), "");

    // A component document at hand is unpacked; the caller keeps its own reference.
    DocHolder component(new CPrgDocData(kPrgDocKindComponent));
    ASSERT_TRUE(component->LoadFromFile(folder.File("prog.TCQ").c_str()));
    // Loading straight into a component document does not unpack it. The class shows two members
    // here, against five in the full sample.
    EXPECT_EQ(component->GetTopGroup().GetAt(1)->GetChildGroupCount(1), 2);  // its public members only
    CPrgDocData* out = nullptr;
    // The path names no file, so success shows that the program came from the document passed in.
    ASSERT_TRUE(LoadPrgDocDataFromFile(folder.File("missing.tcq").c_str(), component.doc, &out));
    DocHolder unpacked(out);
    EXPECT_NE(out, component.doc);
    // The count is back at one, so unpacking left no reference to the component document behind;
    // the result is a separate document with its own holder.
    EXPECT_EQ(component->GetRefCount(), 1);
    EXPECT_EQ(FirstDifference(WriteText(*out), program), "");
    // It keeps its packed bytes: unpacking it again gives the program again.
    CPrgDocData* again = nullptr;
    ASSERT_TRUE(component->UnpackComponentProgram(&again));
    DocHolder second(again);
    EXPECT_EQ(FirstDifference(WriteText(*again), program), "");
    // Its tree holds only the interface, so it is saved as nothing but a component program.
    EXPECT_FALSE(SavePrgDocDataToFile(*component.doc, folder.File("interface.tsq").c_str()));

    // A damaged component program does not open.
    WriteBytes(folder.OsFile("bad.tcq"), ReadBytes(folder.OsFile("prog.TCQ")).substr(0, 300));
    // The damaged file is the first 300 bytes of the good one, so its beginning is intact and it
    // breaks off partway. This relies on the whole file being longer than that.
    EXPECT_EQ(Open(folder.File("bad.tcq")), nullptr);
}

TEST(PrgDocStorageTest, OpeningFiles) {
    // The pointer starts as a non-null dummy that is never followed, so the null check below
    // proves that a failed call clears the output.
    CPrgDocData* out = reinterpret_cast<CPrgDocData*>(1);
    EXPECT_FALSE(LoadPrgDocDataFromFile(u"", nullptr, &out));
    EXPECT_EQ(out, nullptr);
    ScratchFolder folder;
    EXPECT_FALSE(LoadPrgDocDataFromFile(folder.File("missing.tsq").c_str(), nullptr, &out));
    // A document already at hand is used as it is; the path is not read.
    DocHolder existing(new CPrgDocData(kPrgDocKindText));
    ASSERT_TRUE(LoadPrgDocDataFromFile(folder.File("missing.tsq").c_str(), existing.doc, &out));
    EXPECT_EQ(out, existing.doc);
    // One reference belongs to the holder and one to the output, although both name the same
    // document. The caller must therefore release the output here just as it would a newly loaded
    // document.
    EXPECT_EQ(existing->GetRefCount(), 2);
    out->Release();
}

}  // namespace
