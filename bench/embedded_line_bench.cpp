// The embedded-line scan: every line of a method body of 10,000 and 100,000 text lines inside one open
// "@begin" block asked for its embedded code (the block is known only from the marks before each line),
// against reading every line's text once, in the same run. Goal: the scan grows at most 11 times.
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

void BM_EmbeddedLineScan(benchmark::State& state) {
    static constexpr std::int64_t kSizes[2] = {10000, 100000};
    // Only the growth has a goal: the scan does more per line than reading its text.
    ReportAgainstAnchor(state, std::numeric_limits<double>::infinity(), kSizes, [](std::int64_t lines) {
        CPrgDocData doc{kPrgDocKindText};
        CPrgElementGroup& top = doc.GetTopGroup();
        CPrgElementGroup& body = *top.InsertNewElement(kPrgKindMethod, top.GetCount())->GetChildGroup(1);
        body.AppendTextLine(u"@begin");
        for (std::int64_t i = 1; i < lines; ++i) body.AppendTextLine(u"fmt.Println(\"http://x\") // note");
        AnchorMeasure m;
        std::int64_t code = 0, length = 0;
        m.operation = Seconds([&] {
            CWString text;
            for (std::int64_t i = 0; i < body.GetCount(); ++i) code += GetEmbeddedLineText(body.GetAt(i), text);
        });
        m.anchor = Seconds([&] {
            for (std::int64_t i = 0; i < body.GetCount(); ++i)
                length += std::int64_t(wcslen(body.GetAt(i)->GetLineText()));
        });
        if (code != lines || length == 0) std::abort();
        return m;
    });
}
BENCHMARK(BM_EmbeddedLineScan)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
