// The wrapper programs of the fixture libraries in the text form against golden texts
// (tests/golden/com/), and the class selection of the check boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/prg_doc_data.h"
#include "platforms/windows/plugin/pw_com_wrapper_program.h"
#include "port/text_codec.h"

namespace {

std::string WrapperText(const char* file, const ComWrapperOptions& options, bool outputNames) {
    std::shared_ptr<CTypeLib> library = CTypeLib::Load(std::string(QUARR_COM_FIXTURES) + "/" + file);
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

void ExpectGolden(const std::string& actual, const char* name) {
    const std::string path = std::string(QUARR_SOURCE_DIR) + "/platforms/windows/tests/golden/com/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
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

TEST(ComWrapper, TypesOfAnotherLibraryAreListedAsFailures) {
    ExpectGolden(WrapperText("uses_other.tlb", {}, false), "uses_other.q.txt");
}
