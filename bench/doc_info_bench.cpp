// The document-information services at 10,000 and 100,000 generated program lines, each measured against
// its anchor in the same run. Counters per size: the operation's and the anchor's seconds and their
// ratio; then how the operation grew from the small to the large size and whether each goal was met
// (ratios within the goal, growth at most 11 times):
// - the outline of the whole document (publicOnly 0) against numbering the document's lines (goal 1.5),
//   with the outline's item memory;
// - the component data of one document against the packed form it builds on (goal 1.1);
// - merging ten documents of one package into a component against the component data of one document of
//   the same total size (goal 1.5);
// - the JSON and the Markdown interface of the document against writing its text form (goal 1.5);
// - the class list (slot 20) against numbering the document's lines (goal 1);
// - the help markup and the help site's fragments of every class of a project of 1,000 and 10,000
//   classes in base chains of up to 8 classes that cross document boundaries, against writing the
//   project's text form once (goal 3), with the units the descriptions write per unit of the text form.
// Both sizes are prepared first and timed in rounds that take them in turn; each timing is in the
// thread's CPU time, and the report takes the median round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/doc_info_records.h"
#include "bench/anchor_report.h"
#include "bench/program_generator.h"
#include "editor/info/class_list.h"
#include "editor/info/doc_info_context.h"
#include "editor/info/doc_struct_info.h"
#include "editor/info/element_description.h"
#include "editor/info/interface_description.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/doc_item_html_helper.h"
#include "model/prg_doc_data.h"
#include "port/text_codec.h"

namespace {

CPrgDocData* LoadGenerated(std::int64_t lines, std::uint32_t seed) {
    const std::string text = GenerateProgramText(lines, seed);
    const std::u16string wide = Utf8ToUtf16(text.data(), text.size());
    auto* doc = new CPrgDocData(kPrgDocKindText);
    doc->Clear();
    CWString report;
    if (!doc->LoadFromSourceText(wide.c_str(), &report)) std::abort();
    return doc;
}

std::int64_t CountItems(const CQDocStructItem* item) {
    std::int64_t count = 1;
    for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i) count += CountItems(item->m_children.GetAt(i));
    return count;
}

using Measure = AnchorMeasure;
constexpr std::int64_t kSizes[2] = {10000, 100000};
constexpr int kOutlineRuns = 21;
// Every measurement times both sizes in rounds that take the sizes in turn (small, large, small, ...), so
// that a slower stretch of the loaded machine falls on both alike, and reports the median round.
constexpr int kRounds = 5;
// Work of seconds per run is timed in fewer rounds, single runs of microseconds in more.
constexpr int kLongRounds = 5;
constexpr int kSingleRunRounds = 11;

// Both documents of a measurement, loaded before the first round.
struct GeneratedPair {
    CPrgDocData* docs[2];
    explicit GeneratedPair(std::uint32_t seed) {
        for (int k = 0; k < 2; ++k) docs[k] = LoadGenerated(kSizes[k], seed);
    }
    ~GeneratedPair() {
        for (CPrgDocData* doc : docs) doc->Release();
    }
};

void ReportRounds(benchmark::State& state, double goal, int rounds,
                  const std::function<Measure(int)>& timeOnce) {
    ReportInterleavedAgainstAnchor(state, goal, kSizes, rounds, timeOnce);
}

void BM_OutlineAgainstNumbering(benchmark::State& state) {
    const GeneratedPair pair(1);
    std::int64_t outlineBytes[2] = {};
    ReportRounds(state, 1.5, kRounds, [&](int k) {
        CPrgDocData* doc = pair.docs[k];
        Measure m;
        // Both take milliseconds or less: the median of many runs in the thread's CPU time, not one run
        // that may pay for the first touch or another process's turn.
        CQDocStructInfo* info = nullptr;
        m.operation = MedianCpuSeconds(kOutlineRuns, [&] {
            if (info) info->Release();
            BuildStructInfo(*doc, 1, false, &info, false);
        });
        m.anchor = MedianCpuSeconds(kOutlineRuns, [&] { doc->RenumberLines(); });
        if (!info) std::abort();
        outlineBytes[k] = CountItems(info->m_rootItem) * std::int64_t(sizeof(CQDocStructItem));
        info->Release();
        return m;
    });
    for (int k = 0; k < 2; ++k)
        state.counters["outline_bytes_" + std::to_string(kSizes[k])] = static_cast<double>(outlineBytes[k]);
}
BENCHMARK(BM_OutlineAgainstNumbering)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ComponentDataAgainstPackedForm(benchmark::State& state) {
    const GeneratedPair pair(1);
    ReportRounds(state, 1.1, kLongRounds, [&](int k) {
        CPrgDocData* doc = pair.docs[k];
        CMMem bytes;
        Measure m;
        // Seconds of work in one thread: its CPU time, which other processes' turns do not stretch.
        m.anchor = CpuSeconds([&] { doc->SavePackedForm(bytes); });
        m.operation = CpuSeconds([&] { doc->GenerateComponentData(bytes); });
        return m;
    });
}
BENCHMARK(BM_ComponentDataAgainstPackedForm)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MergeTenAgainstOne(benchmark::State& state) {
    std::vector<CPrgDocData*> parts[2];
    for (int k = 0; k < 2; ++k)
        for (std::uint32_t seed = 1; seed <= 10; ++seed)
            parts[k].push_back(LoadGenerated(kSizes[k] / 10, seed));
    const GeneratedPair whole(1);
    ReportRounds(state, 1.5, kLongRounds, [&](int k) {
        CMMem bytes;
        Measure m;
        m.operation = CpuSeconds([&] {
            if (CPrgDocData::MergeGenerateComponentData(parts[k].data(), 10, bytes)) std::abort();
        });
        m.anchor = CpuSeconds([&] { whole.docs[k]->GenerateComponentData(bytes); });
        return m;
    });
    for (const auto& list : parts)
        for (CPrgDocData* doc : list) doc->Release();
}
BENCHMARK(BM_MergeTenAgainstOne)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InterfaceAgainstSourceText(benchmark::State& state) {
    const GeneratedPair pair(1);
    ReportRounds(state, 1.5, kRounds, [&](int k) {
        CPrgDocData* doc = pair.docs[k];
        CWString json, markdown, text;
        CAddDocInterfaceInfoParam param;
        Measure m;
        // A fraction of a millisecond at the small size: the median of several runs in the thread's CPU
        // time, not one run that may pay for the first touch or a time slice of another process.
        m.operation = MedianCpuSeconds(9, [&] {
            json.Free();
            markdown.Free();
            BuildInterfaceDescription(*doc, json, nullptr);
            BuildInterfaceDescription(*doc, markdown, &param);
        });
        m.anchor = MedianCpuSeconds(5, [&] {
            text.Free();
            doc->WriteSourceText(text);
        });
        if (json.IsEmpty() || markdown.IsEmpty()) std::abort();
        return m;
    });
}
BENCHMARK(BM_InterfaceAgainstSourceText)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClassListAgainstNumbering(benchmark::State& state) {
    const GeneratedPair pair(1);
    // One run of each per round, as the solution tree asks once per change; single runs of tens of
    // microseconds, so more rounds.
    ReportRounds(state, 1.0, kSingleRunRounds, [&](int k) {
        CPrgDocData* doc = pair.docs[k];
        CMMem records;
        Measure m;
        m.operation = CpuSeconds([&] { CollectClassList(doc->GetTopGroup(), records, true); });
        m.anchor = CpuSeconds([&] { doc->RenumberLines(); });
        if (records.GetSize() == 0) std::abort();
        return m;
    });
}
BENCHMARK(BM_ClassListAgainstNumbering)->Iterations(1)->Unit(benchmark::kMillisecond);

// A link builder that answers every request, as the help-site generator does.
class BenchLinkHelper : public IGetDocItemHtmlHelper {
public:
    void GetItemLinkHtml(std::int64_t key, std::int64_t id, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a href=\"%I64X_%I64X.html\">%s</a>", key, id, text);
    }
    void GetBaseTypeLinkHtml(int index, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a href=\"t%d.html\">%s</a>", index, text);
    }
    void GetSpecAttrLinkHtml(int id, const WCHAR* text, const WCHAR*, CWString& out) override {
        out.Format(u"<a href=\"a%X.html\">%s</a>", id, text);
    }
};

std::int64_t TextsLength(const CQDocElementHtmlTexts& texts) {
    return texts.basePath.GetLength() + texts.signature.GetLength() + texts.linkGroups.GetLength() +
           texts.attributeRows.GetLength() + texts.parameterRows.GetLength() + texts.result.GetLength();
}

constexpr int kProjectDocuments = 10;
constexpr int kChainLength = 8;

// The index has five digits at both sizes, so that a name, and so every text naming it, is as long in
// the large project as in the small one and the growth is that of the number of classes alone.
std::u16string ClassName(int document, std::int64_t index) {
    std::string digits = std::to_string(index);
    digits.insert(0, 5 - std::min<std::size_t>(digits.size(), 5), '0');
    digits = std::to_string(document) + "_" + digits;
    return u"类" + Utf8ToUtf16(digits.data(), digits.size());
}

// One document of the project: classes in blocks of kChainLength, each deriving from the one before it,
// except a block's first class (no base) and its middle class, which in every document but the first
// derives from the class before it in the previous document's block at the same place. So a chain is at
// most kChainLength classes deep, its first half in one document and its second half in the next.
std::u16string ProjectDocumentText(int document, std::int64_t classes) {
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 基准\n\n";
    for (std::int64_t i = 0; i < classes; ++i) {
        const std::u16string name = ClassName(document, i);
        const std::int64_t place = i % kChainLength;
        std::u16string base;
        if (place == kChainLength / 2 && document > 0)
            base = ClassName(document - 1, i - 1);
        else if (place)
            base = ClassName(document, i - 1);
        text += u"类 " + name + u" <公开" + (base.empty() ? u"" : u" 基础类 = " + base) + u">\n{\n";
        text += u"    变量 值" + name + u" <公开 类型 = 整数 值 = 1>\n";
        text += u"    方法 取" + name + u" <公开 类型 = " + name + u" 返回值注释 = \"结果\">\n";
        text += u"    参数 甲 <类型 = 整数 @默认值 = 0>\n    {\n    }\n}\n\n";
    }
    return text;
}

// The documents of a generated project and the group made from them.
struct GeneratedProject {
    std::vector<CPrgDocData*> docs;
    CPrgDocDataGroup group;

    explicit GeneratedProject(std::int64_t classes) {
        for (int d = 0; d < kProjectDocuments; ++d) {
            auto* doc = new CPrgDocData(kPrgDocKindText);
            doc->Clear();
            CWString report;
            if (!doc->LoadFromSourceText(ProjectDocumentText(d, classes / kProjectDocuments).c_str(), &report))
                std::abort();
            CPrgDocDataGroupEntry entry;
            entry.data = doc;
            entry.index = d;
            entry.docWord = std::uint64_t(d + 1);
            group.AddEntry(entry, true);
            docs.push_back(doc);
        }
    }
    ~GeneratedProject() {
        group.Clear();
        for (CPrgDocData* doc : docs) doc->Release();
    }
};

void BM_DescriptionsAgainstTextForm(benchmark::State& state) {
    constexpr std::int64_t kClassCounts[2] = {1000, 10000};
    const GeneratedProject projects[2] = {GeneratedProject(kClassCounts[0]),
                                          GeneratedProject(kClassCounts[1])};
    BenchLinkHelper helper;
    std::int64_t written[2] = {}, textForm[2] = {};
    ReportInterleavedAgainstAnchor(state, 3.0, kClassCounts, kRounds, [&](int k) {
        const std::vector<CPrgDocData*>& docs = projects[k].docs;
        const CPrgDocDataGroup& group = projects[k].group;
        Measure m;
        // Both take milliseconds at 1,000 classes: the median of a few runs, not one run that may pay for
        // the first touch; in the thread's CPU time, as the large size's runs take in other processes'
        // time slices on a busy machine and the small size's mostly do not.
        m.operation = MedianCpuSeconds(5, [&] {
            written[k] = 0;
            CWString relations, summary, body;
            CQDocElementHtmlTexts texts;
            for (std::size_t d = 0; d < docs.size(); ++d) {
                const DocInfoContext context{*docs[d], std::int64_t(d + 1), false, group, nullptr, nullptr, &helper};
                const CPrgElementGroup& top = docs[d]->GetTopGroup();
                for (std::int64_t i = 0; i < top.GetCount(); ++i) {
                    if (top.GetAt(i)->GetKind() != kPrgKindClass) continue;
                    const std::int64_t id = std::int64_t(top.GetAt(i)->GetId());
                    relations.Free();
                    summary.Free();
                    body.Free();
                    BuildElementDescription(context, id, 0, 0, relations, summary, body);
                    BuildElementHtmlDoc(context, id, texts);
                    written[k] +=
                        relations.GetLength() + summary.GetLength() + body.GetLength() + TextsLength(texts);
                }
            }
        });
        m.anchor = MedianCpuSeconds(5, [&] {
            textForm[k] = 0;
            for (CPrgDocData* doc : docs) {
                CWString text;
                doc->WriteSourceText(text);
                textForm[k] += text.GetLength();
            }
        });
        return m;
    });
    // What the descriptions write for each unit of the text form: every class lists the members of
    // its whole base chain, so this grows with the chains' depth, not with the project.
    for (int k = 0; k < 2; ++k)
        state.counters["written_per_text_unit_" + std::to_string(kClassCounts[k])] =
            double(written[k]) / double(textForm[k]);
}
BENCHMARK(BM_DescriptionsAgainstTextForm)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
