// Laying out a generated 200 KB help page in the HTML view, with the fixed-width text metrics.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/fixed_text_metrics.h"
#include "ui/html_view_doc.h"

namespace {

// A help page of sections with headings, paragraphs of English and Chinese text, links, quotes and
// filled blocks, about 200 KB of UTF-16 text.
std::u16string MakeHelpPage() {
    std::u16string page;
    for (int section = 0; page.size() * 2 < 200 * 1024; ++section) {
        const std::u16string n(1, char16_t(u'0' + section % 10));
        page += u"<t_bookmark value=" + n + u"><p><font size=@big2><b>Section " + n + u"</b></font></p>";
        page += u"<p>The statement <a href=\"help://stmt" + n +
                u"\" title=\"Statement\">如果</a> chooses a branch "
                u"by its condition; every branch is a block of statements. 条件成立时执行第一个分支，否则执行"
                u"下一个分支。 Long words like internationalisation and characteristically wrap too.</p>";
        page +=
            u"<blockquote><p><i>Note:</i> a quoted remark with <u>underlined</u> words and &lt;tags&gt; "
            u"shown "
            u"literally.</p></blockquote>";
        page +=
            u"<t_div color=@back_lowlight left=5%><p>示例代码：\n  如果 (甲 > 乙)\n    "
            u"输出(甲)\n</p></t_div><hr>";
    }
    return page;
}

void BM_HtmlRelayout200KB(benchmark::State& state) {
    const std::u16string page = MakeHelpPage();
    CHTMLViewStyle style;
    style.margin = 10;
    style.layoutWidth = state.range(0);
    CFixedTextMetrics metrics(96);
    CHTMLViewDoc doc;
    for (auto _ : state) {
        doc.Build(metrics, page.c_str(), style);
        benchmark::DoNotOptimize(doc.GetItems().data());
    }
    state.counters["items"] = double(doc.GetItems().size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size() * 2));
}
// Layout widths of a narrow help pane and of a wide window.
BENCHMARK(BM_HtmlRelayout200KB)->Arg(400)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace
