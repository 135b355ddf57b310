// Reading a build's documents ahead on several threads: taken in order they agree with reading them
// one by one (program, missing and unreadable files, the IDE's snapshots), what is not taken is
// released, and a stopped build reads no more.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/prg_element_group.h"
#include "platforms/server/build_document_reads.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

// Compares what CBuildDocumentReads hands out with what ReadBuildDocument gives for the same
// request, one document at a time. DocumentRequest writes the files and fills the request's path
// and object lists in step, and Describe turns each result into plain values that outlive the
// document. The first test also compares the snapshots' reference counts before and after, which
// would show a reference kept or dropped by mistake. The second raises the stop flag before the
// reader exists and expects each take to fail.
enum class DocumentKind { kProgram, kMissing, kUnreadable, kSnapshot };

struct Outcome {
    BuildDocumentLoad load;
    std::int64_t topCount;  // -1 without a document
    std::string reason;
    bool operator==(const Outcome&) const = default;
};

// Leaves the document's reference with the caller. A null document gives -1, which keeps it apart
// from a loaded document with no top-level elements, whose count is 0.
Outcome Describe(BuildDocumentLoad load, CPrgDocData* document, const CWString& reason) {
    const std::u16string text(reason.GetText());
    return {load, document ? document->GetTopGroup().GetCount() : -1, Utf16ToUtf8(text.data(), text.size())};
}

// A request over documents of the given kinds in the scratch folder; snapshots are documents the
// request holds (one reference each, as the IDE's copies).
class DocumentRequest {
public:
    DocumentRequest(const ScratchFolder& folder, const std::vector<DocumentKind>& kinds) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string name = "d" + std::to_string(i) + ".tsq";
            const std::filesystem::path path = folder.OsFile(name);
            // The temporary stream closes at the end of its statement, so the file is complete
            // before anything reads it. A missing document gets no file, though its path is still
            // added below.
            if (kinds[i] == DocumentKind::kUnreadable) std::ofstream(path) << "<quarrprg type = normal version = 3 />\n";
            if (kinds[i] == DocumentKind::kProgram || kinds[i] == DocumentKind::kSnapshot)
                std::ofstream(path) << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 p" << i << "\n\n类 C" << i
                                    << "\n{\n    方法 M\n    {\n    }\n}\n";
            request.documentPaths.Add(FromOsPath(path.string()).c_str());
            CPrgDocData* snapshot = nullptr;
            if (kinds[i] == DocumentKind::kSnapshot) {
                CWString reason;
                // Entry i of the object list is appended only after this read, so the snapshot is
                // made from the file just written.
                EXPECT_EQ(ReadBuildDocument(request, static_cast<std::int64_t>(i), snapshot, &reason),
                          BuildDocumentLoad::kLoaded);
            }
            // Appended for each kind, null when there is no snapshot, so that both lists keep the
            // same index. The reference from the read goes into the list and is not released here.
            request.documentObjects.Append(static_cast<CCommonRefBase*>(snapshot));
        }
    }
    // The snapshots' reference counts, in order.
    std::vector<std::int64_t> SnapshotReferences() const {
        std::vector<std::int64_t> counts;
        // Null entries are skipped, so the counts follow the order of the snapshots, not the
        // document indexes.
        for (std::int64_t i = 0; i < request.documentObjects.GetCount(); ++i)
            if (auto* object = static_cast<CCommonRefBase*>(request.documentObjects.GetAt(i)))
                counts.push_back(object->GetRefCount());
        return counts;
    }

    CProjectBuildRequest request;
};

std::vector<DocumentKind> RandomKinds(std::mt19937& random) {
    // Gives 0 to 9 documents, so an empty request can occur too. The 4 below has to match the
    // number of DocumentKind values.
    std::vector<DocumentKind> kinds(random() % 10);
    for (DocumentKind& kind : kinds) kind = static_cast<DocumentKind>(random() % 4);
    return kinds;
}

}  // namespace

TEST(BuildDocumentReads, TakenInOrderTheyAgreeWithReadingOneByOne) {
    // A fixed seed gives the same kinds on each run, so a failing round can be repeated.
    std::mt19937 random(82);
    for (int round = 0; round < 30; ++round) {
        ScratchFolder folder;
        const std::vector<DocumentKind> kinds = RandomKinds(random);
        DocumentRequest documents(folder, kinds);
        const auto count = static_cast<std::int64_t>(kinds.size());
        std::vector<Outcome> expected;
        for (std::int64_t i = 0; i < count; ++i) {
            CPrgDocData* document = nullptr;
            CWString reason;
            const BuildDocumentLoad load = ReadBuildDocument(documents.request, i, document, &reason);
            const DocumentKind kind = kinds[static_cast<std::size_t>(i)];
            EXPECT_EQ(load, kind == DocumentKind::kMissing      ? BuildDocumentLoad::kMissing
                            : kind == DocumentKind::kUnreadable ? BuildDocumentLoad::kUnreadable
                                                                : BuildDocumentLoad::kLoaded);
            // Described before the release below, as the element count is read from the document.
            expected.push_back(Describe(load, document, reason));
            if (document) document->Release();
        }
        // Taken once the one-by-one reads have released their references, so it is the level the
        // counts must return to.
        const std::vector<std::int64_t> references = documents.SnapshotReferences();
        {
            // The inner block destroys the reader before the counts are compared; documents not
            // taken have to be released by then. The null argument means there is no stop flag.
            CBuildDocumentReads reads(documents.request, count, nullptr);
            // Every second round takes only the first half: the rest is released unseen.
            const std::int64_t taken = round % 2 ? count / 2 : count;
            // With 7 documents an odd round takes 0 to 2 and leaves four to the destructor.
            for (std::int64_t i = 0; i < taken; ++i) {
                BuildDocumentLoad load = BuildDocumentLoad::kMissing;
                CPrgDocData* document = nullptr;
                CWString reason;
                ASSERT_TRUE(reads.Take(i, load, document, reason));
                EXPECT_EQ(Describe(load, document, reason), expected[static_cast<std::size_t>(i)])
                    << "round " << round << ", document " << i;
                // A taken document brings a reference that the caller has to release.
                if (document) document->Release();
            }
        }
        EXPECT_EQ(documents.SnapshotReferences(), references) << "round " << round;
    }
}

TEST(BuildDocumentReads, AStoppedBuildReadsNoMore) {
    // Covers a single document as well as several.
    for (const std::size_t count : {1u, 5u}) {
        ScratchFolder folder;
        DocumentRequest documents(folder, std::vector<DocumentKind>(count, DocumentKind::kProgram));
        std::atomic<std::intptr_t> stop{1};
        // Declared after the request and the flag, so it is destroyed before them and they outlast
        // its use.
        CBuildDocumentReads reads(documents.request, static_cast<std::int64_t>(count), &stop);
        for (std::size_t i = 0; i < count; ++i) {
            // Starts as kLoaded, so the test relies on the return value and the null document, not
            // on load.
            BuildDocumentLoad load = BuildDocumentLoad::kLoaded;
            CPrgDocData* document = nullptr;
            CWString reason;
            EXPECT_FALSE(reads.Take(static_cast<std::int64_t>(i), load, document, reason)) << count;
            EXPECT_EQ(document, nullptr);
        }
    }
}
