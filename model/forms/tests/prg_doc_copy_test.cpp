// Copies made in memory: a clone is the document a write and read of the plain binary form gives, and the
// unfolded working copy is that document unfolded (tree, ids, numbering, counters and flags); each copy's
// id map holds its own elements, and the source is untouched.
#include "model/forms/prg_doc_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/forms/prg_doc_storage.h"
#include "model/forms/tests/forms_sample.h"
#include "model/tests/doc_dump.h"
#include "port/os_path.h"

namespace {

// Each element's display row and ordinal in tree order, then the totals.
std::string Numbers(const CPrgDocData& doc) {
    std::string out;
    std::function<void(const CPrgElementGroup&)> walk = [&](const CPrgElementGroup& group) {
        for (std::int64_t i = 0; i < group.GetCount(); ++i) {
            const CPrgElement* e = group.GetAt(i);
            out += std::to_string(e->GetDisplayRow()) + "/" + std::to_string(e->GetOrdinal()) + " ";
            for (int which = 0; which < 2; ++which)
                if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) walk(*child);
        }
    };
    walk(doc.GetTopGroup());
    return out + "rows " + std::to_string(doc.GetTotalRows()) + " ordinals " + std::to_string(doc.GetOrdinalCount());
}

// Everything the copy must agree on.
std::string Whole(const CPrgDocData& doc) {
    return "kind " + std::to_string(doc.GetKind()) + " options " + std::to_string(doc.GetOptions()) + " flags " +
           std::to_string(doc.GetFlags()) + "/" + std::to_string(doc.GetSecondFlags()) + " top " +
           std::to_string(doc.GetTopGroup().GetFlags()) + " counter " + std::to_string(doc.GetIdCounter()) + "\n" +
           doc_dump::Tree(doc) + Numbers(doc);
}

// Elements of the document whose id the document's map does not give back as that very element.
int ElementsNotFoundById(const CPrgDocData& doc) {
    int missing = 0;
    for (const CPrgElement* e = doc.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
        if (doc.FindElementById(e->GetId()) != e) ++missing;
    return missing;
}

// The reference both in-memory copies must match: the document written in the plain binary form as an
// in-memory copy (which keeps the text form's lines) and read back, with what that form does not hold
// (options, flags, payload) set as the source has it.
CPrgDocData* CopyThroughBinaryForm(CPrgDocData& source) {
    const int kind = source.GetKind();
    source.SetKind(kPrgDocKindBinary);
    CMMem image;
    CMemoryOutputStream save(image);
    save.SetFlags(kStreamFlagMemoryCopy);
    const bool saved = source.SaveBinaryForm(save) && save.Flush();
    source.SetKind(kind);
    if (!saved) return nullptr;
    auto* copy = new CPrgDocData(kPrgDocKindBinary);
    CMemoryInputStream load(image.GetData(), image.GetSize());
    load.SetFlags(kStreamFlagMemoryCopy);
    if (!copy->LoadBinaryForm(load, nullptr)) {
        copy->Release();
        return nullptr;
    }
    copy->SetKind(kind);
    copy->SetOptions(source.GetOptions());
    copy->AddFlags(source.GetFlags());
    copy->SetSecondFlags(source.GetSecondFlags());
    copy->GetAttachedData().Append(source.GetAttachedData().GetData(), source.GetAttachedData().GetSize());
    return copy;
}

std::filesystem::path SamplePath(const char* name) {
    return std::filesystem::path(QUARR_SOURCE_DIR) / "model" / "forms" / "tests" / "samples" / name;
}

CPrgDocData* OpenSample(const char* name) {
    const std::u16string path = FromOsPath(SamplePath(name).string());
    CPrgDocData* doc = nullptr;
    return LoadPrgDocDataFromFile(path.c_str(), nullptr, &doc) ? doc : nullptr;
}

TEST(UnfoldedCopy, EqualsTheStoredFormsCopyUnfoldedAndLeavesTheSourceAlone) {
    const struct Case {
        const char* what;
        std::function<void(FormsSample&)> prepare;
    } cases[] = {
        {"the forms sample with its folds", [](FormsSample&) {}},
        {"a component program, everything collapsed, a temporary mark",
         [](FormsSample& s) {
             s.doc->SetKind(kPrgDocKindComponent);
             s.doc->SetOptions(PRG_DOC_OPTION_ENGLISH_WORDS | PRG_DOC_OPTION_NO_COLLAPSE_STATE);
             s.doc->AddFlags(PRG_DOC_FLAG_COMPONENT | PRG_DOC_FLAG_NOT_COMPILED);
             s.doc->SetSecondFlags(PRG_DOC_FLAG2_HIDDEN_DECLARATIONS);
             s.doc->GetTopGroup().AddFlags(PRG_GROUP_FLAG_PACKED);
             s.method->GetMarks().Append(new CPrgElementMark(CPrgElementMark::kFlagTemporary, u"", 3, u"", u""));
             s.doc->ExpandOrCollapseAll(false);
         }},
        {"ids above the counter, source lines, an emptied child group",
         [](FormsSample& s) {
             s.doc->GetTopGroup().InsertElementWithId(kPrgKindTextLine, 2, 900)->SetLineText(u"高");
             s.method->SetTextFormLine(12);
             s.getter->GetChildGroup(0);  // made and left empty
             s.doc->RenumberLines();
         }},
    };
    for (const Case& c : cases) {
        FormsSample sample;
        c.prepare(sample);
        const std::string before = Whole(*sample.doc);
        CPrgDocData* reference = CopyThroughBinaryForm(*sample.doc);
        ASSERT_NE(reference, nullptr) << c.what;
        CPrgDocData* clone = nullptr;
        ASSERT_TRUE(sample.doc->Clone(&clone)) << c.what;
        EXPECT_EQ(Whole(*clone), Whole(*reference)) << c.what;
        EXPECT_EQ(clone->GetAttachedData().GetSize(), reference->GetAttachedData().GetSize()) << c.what;
        EXPECT_EQ(ElementsNotFoundById(*clone), 0) << c.what;
        reference->ExpandOrCollapseAll(true);
        CPrgDocData* copy = CopyDocumentUnfolded(*sample.doc);
        EXPECT_EQ(Whole(*copy), Whole(*reference)) << c.what;
        EXPECT_EQ(ElementsNotFoundById(*copy), 0) << c.what;
        EXPECT_NE(copy->FindElementById(sample.method->GetId()), sample.method) << c.what;
        EXPECT_EQ(Whole(*sample.doc), before) << c.what;
        EXPECT_EQ(ElementsNotFoundById(*sample.doc), 0) << c.what;
        copy->Release();
        clone->Release();
        reference->Release();
    }
}

TEST(UnfoldedCopy, SampleProgramsCopyAsTheStoredFormCopiesThem) {
    for (const char* name : {"counter_cn.tsq", "shapes_en.tsq"}) {
        CPrgDocData* source = OpenSample(name);
        ASSERT_NE(source, nullptr) << name;
        source->ExpandOrCollapseAll(false);
        const std::string before = Whole(*source);
        CPrgDocData* reference = CopyThroughBinaryForm(*source);
        ASSERT_NE(reference, nullptr) << name;
        CPrgDocData* clone = nullptr;
        ASSERT_TRUE(source->Clone(&clone)) << name;
        EXPECT_EQ(Whole(*clone), Whole(*reference)) << name;
        clone->Release();
        reference->ExpandOrCollapseAll(true);
        CPrgDocData* copy = CopyDocumentUnfolded(*source);
        EXPECT_EQ(Whole(*copy), Whole(*reference)) << name;
        EXPECT_GT(copy->GetTotalRows(), source->GetTotalRows()) << name;
        EXPECT_EQ(Whole(*source), before) << name;
        copy->Release();
        reference->Release();
        source->Release();
    }
}

// A document in use need not pass the check a stored form's reader makes: its copy is still made.
TEST(UnfoldedCopy, ATreeTheReadersCheckRefusesIsCopiedAsItStands) {
    FormsSample source, expected;
    for (FormsSample* s : {&source, &expected}) s->package->RemoveFromGroup();
    CPrgDocData* refused = nullptr;
    ASSERT_FALSE(source.doc->Clone(&refused));
    EXPECT_EQ(CopyThroughBinaryForm(*source.doc), nullptr);
    expected.doc->ExpandOrCollapseAll(true);
    CPrgDocData* copy = CopyDocumentUnfolded(*source.doc);
    EXPECT_EQ(doc_dump::Tree(*copy), doc_dump::Tree(*expected.doc));
    EXPECT_EQ(Numbers(*copy), Numbers(*expected.doc));
    copy->Release();
}

}  // namespace
