// The wrapper programs of the fixture libraries in the text form against golden texts
// (tests/golden/com/), and the class selection of the check boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/prg_doc_data.h"
#include "platforms/windows/plugin/pw_com_package_form.h"
#include "platforms/windows/plugin/pw_com_wrapper_program.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

// Takes one fixture library through the whole pipeline: load, collect the records the options
// select, build the program document, write it as text. A library that doesn't load gives an empty
// string, so the caller's comparison still runs without touching a null library.
std::string WrapperText(const char* file, const ComWrapperOptions& options, bool outputNames) {
    std::shared_ptr<CTypeLib> library = CTypeLib::Load(std::string(QUARR_COM_FIXTURES) + "/" + file);
    // EXPECT with a separate return, because ASSERT_TRUE returns void and can't be used in a
    // function that returns a string.
    EXPECT_TRUE(library);
    if (!library) return {};
    COMTypeRecordList records;
    std::vector<std::u16string> failures;
    CollectWrapperRecords(*library, options, records, failures);
    CPrgDocData document(kPrgDocKindBinary);
    BuildWrapperProgram(document, records, library->GetLibAttr(), outputNames, u"", failures);
    CWString text;
    document.WriteSourceText(text);
    return Utf16ToUtf8(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

// Compares byte for byte; both streams are binary, so line ends count. A golden file that can't be
// opened reads as empty text and fails against any real output.
void ExpectGolden(const std::string& actual, const char* name) {
    const std::string path = std::string(QUARR_SOURCE_DIR) + "/platforms/windows/tests/golden/com/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // The old text has already been read here, so a run with QUARR_UPDATE_GOLDEN set writes the
    // new golden but still fails if it differed. The next run compares against the new file.
    if (std::getenv("QUARR_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
    EXPECT_EQ(actual, expected.str()) << name;
}

}  // namespace

TEST(ComWrapper, ShapesLibraryWithDefaultChoices) {
    ExpectGolden(WrapperText("shapes.tlb", {}, false), "shapes_default.q.txt");
}

TEST(ComWrapper, HiddenAndNonCreatableClassesWithOutputNames) {
    ExpectGolden(WrapperText("shapes.tlb", {false, true, true}, true), "shapes_all_output_names.q.txt");
}

// The collected failures are handed to BuildWrapperProgram, so they are checked as part of the
// golden text and need no expectation of their own.
TEST(ComWrapper, TypesOfAnotherLibraryAreListedAsFailures) {
    ExpectGolden(WrapperText("uses_other.tlb", {}, false), "uses_other.q.txt");
}

TEST(ComWrapper, OutputPathGetsTheProgramExtension) {
    // Only a dot in the last path part counts as an extension: the one in a.b is ignored and .q is
    // added, while a bare trailing dot, as in "wrapper.", already counts and leaves the path
    // alone.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"C:\\out\\wrapper", u"C:\\out\\wrapper.q"},
        {u"\\home\\a.b\\wrapper", u"\\home\\a.b\\wrapper.q"},
        {u"\\home\\a.b\\wrapper.txt", u"\\home\\a.b\\wrapper.txt"},
        {u"wrapper.", u"wrapper."},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(CompleteOutputPath(path), expected);
}

TEST(ComWrapper, FormChecksAndFailuresNameTheirField) {
    ScratchFolder folder;
    const std::u16string output = folder.File("wrapper");
    const std::u16string shapes = FromOsPath(std::string(QUARR_COM_FIXTURES) + "/shapes.tlb");
    // Nothing in this test creates a file at this path, which the "no manifest tool" case relies
    // on.
    const std::u16string mt = folder.File("mt");
    struct Case {
        const char* what;
        ComPackageInput input;
        ComPackageFailure expected;
    } const cases[] = {
        {"no output path",
         {.byName = true, .typeName = u"X.Y", .outputPath = u"  "},
         {248, u"", u"", kComIdOutputPath}},
        {"no type name",
         {.byName = true, .typeName = u" ", .outputPath = output},
         {243, u"", u"", kComIdTypeName}},
        {"no library file", {.byName = false, .outputPath = output}, {246, u"", u"", kComIdLibraryFile}},
        {"a class by name",
         {.byName = true, .typeName = u" Excel.Application ", .outputPath = output},
         {250, u"Excel.Application", u"", kComIdTypeName}},
        {"a missing library",
         {.byName = false, .libraryFile = shapes + u"x", .outputPath = output},
         {247, shapes + u"x", u"", kComIdLibraryFile}},
        {"no manifest tool",
         {.byName = false, .libraryFile = shapes, .makeManifest = true, .outputPath = output},
         {244, mt, u"", 0}},
    };
    const CComPackageForm form(mt);
    // A case may fail in Check or only later in Generate; the && keeps Generate from running on
    // input that Check refused. Message, value and focus field are compared, while the third value
    // of each expected failure is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the cases are const. The type name given with blanks around it is expected
        // back without them in the failure's value.
        ComPackageInput input = c.input;
        ComPackageFailure failure;
        CPrgDocData document(kPrgDocKindBinary);
        const bool ok = form.Check(input, failure) && form.Generate(input, document, failure);
        EXPECT_FALSE(ok);
        EXPECT_EQ(failure.messageId, c.expected.messageId);
        EXPECT_EQ(failure.value, c.expected.value);
        EXPECT_EQ(failure.focusId, c.expected.focusId);
    }
    // No case gets as far as Save, so the completed output path must not exist.
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("wrapper.q")));
}

TEST(ComWrapper, FormWritesTheProgramInTheBinaryForm) {
    ScratchFolder folder;
    // The type library comes from a DLL here instead of a .tlb file, and the output path has no
    // extension, so the saved file is looked for as wrapper.q.
    ComPackageInput input{.byName = false,
                          .libraryFile = FromOsPath(std::string(QUARR_COM_FIXTURES) + "/shapes.dll"),
                          .outputPath = folder.File("wrapper")};
    const CComPackageForm form(folder.File("mt"));
    ComPackageFailure failure;
    CPrgDocData document(kPrgDocKindBinary);
    ASSERT_TRUE(form.Check(input, failure));
    ASSERT_TRUE(form.Generate(input, document, failure));
    ASSERT_TRUE(form.Save(input, document, failure));
    CMMem bytes;
    ASSERT_GT(bytes.LoadFile(folder.File("wrapper.q").c_str()), 0);
    CMemoryInputStream stream(bytes.GetBlock(), bytes.GetSize());
    CPrgDocData loaded(kPrgDocKindBinary);
    ASSERT_TRUE(loaded.LoadBinaryForm(stream, nullptr));
    // Both documents are written as source text, so the binary round trip is judged by the program
    // it yields and not by the bytes.
    CWString before, after;
    document.WriteSourceText(before);
    loaded.WriteSourceText(after);
    EXPECT_EQ(std::u16string(after.GetText()), std::u16string(before.GetText()));
    EXPECT_EQ(std::u16string(loaded.GetPackageName()), u"Quarr.COM封装对象.Shape");
}
