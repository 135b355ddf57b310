// The special-content dialog's entries over projects of 1,000 and 10,000 documents (three classes each,
// a tenth of them declaring insertable content), against one walk over every top-level element of the
// same document set that tests each for a validly named class (goal 2); growth at most 11 times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "bench/anchor_report.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/spec_content_form.h"
#include "editor/ne_history_setting.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// A host with nothing to ask: the entries need none of it.
class CBenchDialogHost : public INEDialogHost {
public:
    // Each answer is the null, empty or failing one and leaves the output parameters as they were,
    // so an entry that came to depend on the host would be measured on its failure path.
    wxWindow* GetDialogOwner() override { return nullptr; }
    IComViewerOwner* GetViewerOwner() override { return nullptr; }
    const WCHAR* GetDocumentFolder() override { return u""; }
    // The form gets its document set as a constructor argument instead, which is why null will do
    // here.
    CPrgDocDataGroup* GetProjectDocSet() override { return nullptr; }
    const CProjectTypeRecord* GetProjectTypeInfo() override { return nullptr; }
    bool AskFileNameValue(int, const WCHAR*, bool, const WCHAR*, const WCHAR*, CWString&) override { return false; }
    bool CallCustomValueEditor(const WCHAR*, const WCHAR*, CWString&) override { return false; }
    bool FindAttributeDefinition(CPrgElement&, const WCHAR*, NEAttributeDefinition&) override { return false; }
    bool GetAttributeVariableType(CPrgElement&, const WCHAR*, CWString&) override { return false; }
    bool InsertUndeclaredVariables(UndeclaredVarList&) override { return false; }
    bool InsertPropertyMethods(NewPropertyInfo&) override { return false; }
};

constexpr int kClassesPerDocument = 3;

// count documents of one package each holding three public classes with one member; every tenth class
// declares a class and a constant entry.
std::vector<CPrgDocData*> MakeProject(std::int64_t count, CPrgDocDataGroup& group) {
    std::vector<CPrgDocData*> documents;
    // Runs on across documents, so the tenth of the classes that declare content is a tenth of the
    // whole project: 300 of 3,000 or 3,000 of 30,000.
    std::int64_t serial = 0;
    for (std::int64_t d = 0; d < count; ++d) {
        auto* doc = new CPrgDocData(kPrgDocKindText);
        CPrgElementGroup& top = doc->GetTopGroup();
        // Keeps only element 0, which takes the package name below; the classes are appended after
        // it and so start at index 1.
        top.RemoveElements(1, top.GetCount() - 1);
        // Document 27 gives 包BB. The two letters repeat after 676 documents.
        top.GetAt(0)->SetName((u"包" + std::u16string(1, char16_t(u'A' + d % 26)) + std::u16string(1, char16_t(u'A' + d / 26 % 26))).c_str());
        for (int c = 0; c < kClassesPerDocument; ++c, ++serial) {
            CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
            // Serial 30 gives 类e_ba. The letters repeat after 17,576 classes, which the larger
            // project passes, but two classes that share a name then lie 5,858 or 5,859 documents
            // apart and so in differently named packages.
            const std::u16string name = u"类" + std::u16string(1, char16_t(u'a' + serial % 26)) + u"_" +
                                        std::u16string(1, char16_t(u'a' + serial / 26 % 26)) +
                                        std::u16string(1, char16_t(u'a' + serial / 676 % 26));
            cls->SetName(name.c_str());
            cls->SetModifiers(PRG_MOD_PUBLIC);
            CPrgElement* member = cls->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 0);
            member->SetName(u"值");
            member->SetDataTypeText(u"整数");
            if (serial % 10 == 0) cls->AddAttribute(u"@可插入程序类", u"\"type = \\\"class, const\\\" prefix = 新类\"");
        }
        CPrgDocDataGroupEntry entry;
        entry.data = doc;
        group.AddEntry(entry, false);
        // The caller has to release each of these once the group no longer refers to them.
        documents.push_back(doc);
    }
    return documents;
}

void BM_SpecContentEntriesAgainstElementWalk(benchmark::State& state) {
    // Ten times the documents makes linear work grow about 10 times, which leaves little room
    // under the limit of 11.
    const std::int64_t sizes[2] = {1000, 10000};
    ReportAgainstAnchor(state, 2.0, sizes, [&state](std::int64_t count) {
        CPrgDocDataGroup group;
        std::vector<CPrgDocData*> documents = MakeProject(count, group);
        CBenchDialogHost host;
        CNEHistorySetting history;
        // Index 1 is the first class, just after the package. Its serial is 0, so it declares
        // insertable content itself.
        CPrgElement* caretClass = documents[0]->GetTopGroup().GetAt(1);
        std::int64_t classes = 0;
        // The count is not reset between runs, so after the warm-up and the timed run it holds
        // twice the classes found.
        const auto walk = [&] {
            for (std::int64_t d = 0; d < group.GetCount(); ++d) {
                const CPrgElementGroup& top = group.GetAt(d).data->GetTopGroup();
                for (std::int64_t i = 0; i < top.GetCount(); ++i) {
                    const CPrgElement* e = top.GetAt(i);
                    if (e->GetKind() == kPrgKindClass && e->HasValidName()) ++classes;
                }
            }
        };
        walk();  // both measurements start from the same warm memory
        AnchorMeasure m;
        m.anchor = Seconds(walk);
        std::size_t entries = 0;
        // The form lives inside the timed block, so its destruction is measured along with
        // building the entries.
        m.operation = Seconds([&] {
            CSpecContentForm form(host, u"", &group, caretClass, nullptr, history);
            entries = form.Items().size();
        });
        state.counters["entries_" + std::to_string(count)] = static_cast<double>(entries);
        // Using the count keeps the compiler from dropping the walk as work without a result.
        benchmark::DoNotOptimize(classes);
        // Emptied before the documents are released, so that the group never points at a freed
        // one.
        group.Clear();
        for (CPrgDocData* doc : documents) doc->Release();
        return m;
    });
}
BENCHMARK(BM_SpecContentEntriesAgainstElementWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
