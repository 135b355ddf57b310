// The editor's project-wide questions in projects of 100 and 1,000 program documents, each measured
// against building the project's document group alone, which every question starts with:
// - the member list of a class at the end of a 10-deep base chain (its overridable methods and events,
//   the chain spread over ten documents), as the class glyph's popup asks for it;
// - a hover name resolution of a two-name property path from that class, whose first property is
//   declared by the chain's first class.
// Both build the group as the editor window does per question, then ask. Goals: at most 2 times the
// group alone, growth from the small to the large project at most 11 times; goals_met is 1 when all
// hold. The project's first document is a class library with the default base class, as a real
// project's is, so the group finds it at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/document/project_doc_data.h"
#include "editor/view/ne_class_members.h"
#include "editor/view/ne_name_resolution.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"

namespace {

constexpr int kRuns = 9;
constexpr int kChainDepth = 10;
constexpr int kClassesPerDocument = 4;

const std::u16string kHeader = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 基准\n\n";

std::u16string LibraryText() {
    return kHeader + u"类 对象 <公开 @默认基础类 = 真>\n{\n    方法 到文本 <公开 类型 = 文本型>\n    {\n    }\n}\n\n"
                     u"类 部件类 <公开>\n{\n    变量 宽 <公开 类型 = 整数 @属性变量 = 真>\n}\n";
}

// An ordinary document: classes with a property and a method each; the last kChainDepth documents
// also hold one link of the chain, deriving from the link before it, with an overridable method and
// an event of its own.
std::u16string DocumentText(std::int64_t document, std::int64_t chainLink) {
    std::u16string text = kHeader;
    for (int k = 0; k < kClassesPerDocument; ++k) {
        const std::u16string name = u"类" + DecimalText(document) + u"_" + DecimalText(k);
        text += u"类 " + name + u" <公开>\n{\n    变量 值 <公开 类型 = 整数 @属性变量 = 真>\n"
                u"    方法 取" + name + u" <公开 类型 = 整数>\n    {\n    }\n}\n\n";
    }
    if (chainLink < 0) return text;
    const std::u16string link = DecimalText(chainLink);
    text += u"类 链" + link + u" <公开" + (chainLink ? u" 基础类 = 链" + DecimalText(chainLink - 1) : u"") + u">\n{\n";
    if (chainLink == 0) text += u"    变量 部件 <公开 类型 = 部件类 @属性变量 = 真>\n";
    text += u"    方法 画" + link + u" <公开 @虚拟方法 = 可覆盖>\n    {\n    }\n"
            u"    方法 事件" + link + u" <公开 定义事件>\n    {\n    }\n}\n";
    return text;
}

// The project list of the documents, made by the editor's document manager.
class MembersProject {
public:
    explicit MembersProject(std::int64_t documents) {
        list = new CProjectInstanceInfoSimpleImpl(nullptr);
        for (std::int64_t d = 0; d < documents; ++d) {
            const std::int64_t link = d - (documents - kChainDepth);
            Add(d == 0 ? LibraryText() : DocumentText(d, link), d);
        }
        const CPrgElementGroup& last = m_documents.back()->GetData().GetTopGroup();
        chainEnd = last.GetAt(last.GetCount() - 1);
    }
    ~MembersProject() {
        list->Release();
        for (CComQDocument* document : m_documents) document->Release();
    }

    CProjectInstanceInfoSimpleImpl* list = nullptr;
    CPrgElement* chainEnd = nullptr;

private:
    void Add(const std::u16string& text, std::int64_t key) {
        CComQDocument* document = nullptr;
        if (m_plugin.GetDocManager().CreateDocument(u"q", &document) != 0) std::abort();
        auto* program = static_cast<CComNEDocument*>(document);
        m_documents.push_back(program);
        CWString report;
        program->GetData().Clear();
        if (!program->GetData().LoadFromSourceText(text.c_str(), &report)) std::abort();
        program->GetData().RenumberLines();
        const std::u16string path = u"/p/文档" + DecimalText(key) + u".q";
        document->path.Assign(path.c_str());
        document->hostValue = key + 1;
        document->isSystem = key == 0 ? 1 : 0;
        list->AddDocument(document);
    }

    CNEComLibPlugin m_plugin;
    std::vector<CComNEDocument*> m_documents;
};

constexpr std::int64_t kDocuments[2] = {100, 1000};

// The group alone, built and released as every question builds and releases it.
double GroupSeconds(const MembersProject& project) {
    return MedianSeconds(kRuns, [&] {
        CPrgDocDataGroup group;
        CollectProjectDocData(*project.list, nullptr, group);
        if (group.GetCount() == 0) std::abort();
    });
}

void BM_ClassMembersAgainstProjectGroup(benchmark::State& state) {
    std::size_t entries = 0;
    ReportAgainstAnchor(state, 2.0, kDocuments, [&](std::int64_t documents) {
        const MembersProject project(documents);
        AnchorMeasure measure;
        measure.anchor = GroupSeconds(project);
        measure.operation = MedianSeconds(kRuns, [&] {
            CPrgDocDataGroup group;
            CollectProjectDocData(*project.list, nullptr, group);
            entries = ListClassMembers(group, project.chainEnd, nullptr).size();
        });
        // Nine overridable methods of the bases, and each link's events under it and the links after.
        if (entries != std::size_t(kChainDepth - 1 + kChainDepth * (kChainDepth + 1) / 2)) std::abort();
        return measure;
    });
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_ClassMembersAgainstProjectGroup)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HoverResolutionAgainstProjectGroup(benchmark::State& state) {
    ReportAgainstAnchor(state, 2.0, kDocuments, [&](std::int64_t documents) {
        const MembersProject project(documents);
        NameLookupResult result;
        NameLookupResult::Init(&result);
        AnchorMeasure measure;
        measure.anchor = GroupSeconds(project);
        bool found = false;
        measure.operation = MedianSeconds(kRuns, [&] {
            CPrgDocDataGroup group;
            CollectProjectDocData(*project.list, nullptr, group);
            found = ResolveNameText(group, project.list, nullptr, *project.chainEnd, u"部件.宽", result, false);
        });
        NameLookupResult::Free(&result);
        if (!found) std::abort();
        return measure;
    });
}
BENCHMARK(BM_HoverResolutionAgainstProjectGroup)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
