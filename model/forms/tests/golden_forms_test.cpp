// Golden files guard the fixed constants of the stored forms (key words, masks, byte and word
// arrangements): the sample program saved with a seeded random source must give exactly the bytes of
// model/forms/tests/golden, and those files must read back as the sample. A failure here means documents
// saved before can no longer be read.
//
// To rewrite the files on purpose (only when a form is changed deliberately), run the model tests with
// the environment variable QUARR_REWRITE_GOLDEN=1; they then write the files before comparing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/random_source.h"
#include "model/tests/doc_dump.h"
#include "model/forms/tests/forms_sample.h"
#include "tests/support/golden_file.h"

namespace {

constexpr std::uint64_t kGoldenSeed = 20151111;

std::filesystem::path GoldenFile(const char* name) {
    return std::filesystem::path(QUARR_SOURCE_DIR) / "model" / "forms" / "tests" / "golden" / name;
}

std::string AsString(const CMMem& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.GetBlock()),
                       static_cast<std::size_t>(bytes.GetSize()));
}

// The golden file's bytes, written first from `fresh` when rewriting.
std::string Golden(const char* name, const CMMem& fresh) {
    return ReadGolden(GoldenFile(name), AsString(fresh));
}

CMMem AsMem(const std::string& bytes) {
    CMMem mem;
    mem.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return mem;
}

std::string UnpackedTree(CPrgDocData& component) {
    CPrgDocData* program = nullptr;
    EXPECT_TRUE(component.UnpackComponentProgram(&program));
    if (!program) return {};
    std::string dump = doc_dump::Tree(*program);
    program->Release();
    return dump;
}

TEST(GoldenForms, BinaryDocument) {
    FormsSample sample;
    SeedRandomSource(kGoldenSeed);
    const CMMem fresh = SaveBinary(*sample.doc);
    const std::string golden = Golden("sample.q", fresh);
    EXPECT_TRUE(golden == AsString(fresh)) << "the binary form changed";
    CPrgDocData* loaded = LoadBinary(AsMem(golden), kPrgDocKindBinary);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(doc_dump::Tree(*loaded), doc_dump::Tree(*sample.doc));
    loaded->Release();
}

TEST(GoldenForms, ComponentProgram) {
    FormsSample sample;
    SeedRandomSource(kGoldenSeed);
    CMMem fresh;
    ASSERT_TRUE(sample.doc->SavePackedForm(fresh));
    const std::string golden = Golden("sample.tcq", fresh);
    EXPECT_TRUE(golden == AsString(fresh)) << "the component form changed";
    CPrgDocData* loaded = LoadBinary(AsMem(golden), kPrgDocKindComponent);
    CPrgDocData* current = LoadBinary(fresh, kPrgDocKindComponent);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(doc_dump::Tree(*loaded), doc_dump::Tree(*current));
    EXPECT_EQ(UnpackedTree(*loaded), UnpackedTree(*current));
    loaded->Release();
    current->Release();
}

}  // namespace
