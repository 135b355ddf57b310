// The embedded-line scan: every line of a method body of 10,000 and 100,000 text lines inside one open
// "@begin" block asked for its embedded code (the block is known only from the marks before each line),
// against reading every line's text once, in the same run. Both documents are made first and timed in
// turn, seven times each, in the thread's CPU time: the times are the medians per size, the growth the
// median of the turns' growths. Goal: the scan grows at most 11 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>

#include "bench/anchor_report.h"
#include "compiler/embedded_line.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int64_t kLines[2] = {10000, 100000};
constexpr int kTimedRuns = 7;

// A document whose method body holds the lines: "@begin" and then lines of Go code.
struct CBenchBody {
    explicit CBenchBody(std::int64_t lines) {
        CPrgElementGroup& top = doc.GetTopGroup();
        body = top.InsertNewElement(kPrgKindMethod, top.GetCount())->GetChildGroup(1);
        body->AppendTextLine(u"@begin");
        for (std::int64_t i = 1; i < lines; ++i) body->AppendTextLine(u"fmt.Println(\"http://x\") // note");
    }
    CPrgDocData doc{kPrgDocKindText};
    CPrgElementGroup* body = nullptr;
};

void BM_EmbeddedLineScan(benchmark::State& state) {
    const CBenchBody bodies[2] = {CBenchBody(kLines[0]), CBenchBody(kLines[1])};
    std::int64_t code[2] = {}, length = 0;
    // Only the growth has a goal: the scan does more per line than reading its text.
    ReportInterleavedAgainstAnchor(
        state, std::numeric_limits<double>::infinity(), kLines, kTimedRuns, [&](int k) {
            CPrgElementGroup& body = *bodies[k].body;
            body.NoteChange();  // as after an edit: the scan finds the body's table of blocks stale
            AnchorMeasure m;
            m.operation = CpuSeconds([&] {
                CWString text;
                for (std::int64_t i = 0; i < body.GetCount(); ++i)
                    code[k] += GetEmbeddedLineText(body.GetAt(i), text);
            });
            m.anchor = CpuSeconds([&] {
                for (std::int64_t i = 0; i < body.GetCount(); ++i)
                    length += std::int64_t(wcslen(body.GetAt(i)->GetLineText()));
            });
            return m;
        });
    if (code[0] != kTimedRuns * kLines[0] || code[1] != kTimedRuns * kLines[1] || length == 0) std::abort();
}
BENCHMARK(BM_EmbeddedLineScan)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
