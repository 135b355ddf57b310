// The settings grid: filling it from a catalogue and re-reading every item after one stored change, for
// catalogues of 100 and 1,000 options, against the anchor of filling a bare toolkit grid with as many
// text properties in the same run (needs a display; skipped without one). Counters give each time in
// seconds, the ratio to the anchor (goal 1.5 or less), the growth from 100 to 1,000 (goal 11 or less)
// and goals_met (1 when all four goals are met).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/editing_prop_table.h"
#include "bench/bench_toolkit.h"
#include "ide/settings/prop_grid.h"

namespace {

// A catalogue of count integer options in groups of 20.
class CBenchCatalogue : public CEditingPropTable {
public:
    explicit CBenchCatalogue(int count) : CEditingPropTable(u"bench", u"bench"), m_values(count, 1) {
        // Each record keeps a raw pointer to its key's characters. Reserving up front keeps m_keys
        // from reallocating while it fills; a move could relocate short strings stored inside the
        // string object and leave earlier records pointing at freed memory.
        m_keys.reserve(count);
        for (int i = 0; i < count; ++i) {
            const std::string digits = std::to_string(i);
            m_keys.push_back(u"option_" + std::u16string(digits.begin(), digits.end()));
            EDITING_PROP_ITEM item;
            // The option's index travels in arg and comes back to Get and Set, which use it to
            // pick the element of m_values.
            item.arg = i;
            item.key = m_keys.back().c_str();
            item.caption = item.key;
            item.getter = MakePropGetter(&CBenchCatalogue::Get);
            item.setter = MakePropSetter(&CBenchCatalogue::Set);
            // Options 0, 20, 40 and so on carry the category text and the 19 after each carry
            // kEmptyText, so 100 options give five groups and 1,000 give fifty.
            item.category = i % 20 == 0 ? u"组" : kEmptyText;
            m_items.push_back(PropItem(item));
        }
        // A default record closes the array, because GetItemTables hands over a bare pointer with
        // no length. m_items therefore holds count + 1 records.
        m_items.push_back({});
    }
    // The clone is built from the count alone, so its values start again at 1 instead of following
    // the current ones.
    CEditingPropTable* Clone() const override { return new CBenchCatalogue(static_cast<int>(m_values.size())); }
    void GetItemTables(CPropItemTables& tables) const override { tables.Add(m_items.data()); }
    void Get(std::int32_t arg, CPropValue& value, CTextPropertyTable*) const { value.SetInt(m_values[arg]); }
    // There is no range check: arg must lie between 0 and count - 1, as the constructor's records
    // guarantee. The 64-bit value is narrowed to int.
    void Set(std::int32_t arg, const CPropValue& value) { m_values[arg] = static_cast<int>(value.ToInt64()); }
    // The address is that of the record inside the array given out by GetItemTables, which lets
    // Measure look up the grid's property by record.
    const EDITING_PROP_ITEM* Item(int i) const { return &m_items[i]; }

private:
    std::vector<int> m_values;
    std::vector<std::u16string> m_keys;
    std::vector<EDITING_PROP_ITEM> m_items;
};

// Passes on a table it does not own; the table must outlive this object.
class CBenchData : public CPropGridData {
public:
    explicit CBenchData(CEditingPropTable* table) : m_table(table) {}
    CEditingPropTable* GetTable() override { return m_table; }

private:
    CEditingPropTable* m_table;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Times {
    double fill = 0, refresh = 0, anchor = 0;
};

// Takes one sample at one size. The catalogue is a local, so both grids are destroyed before it
// goes out of scope.
Times Measure(wxFrame& frame, int count) {
    Times times;
    CBenchCatalogue catalogue(count);
    auto* data = new CBenchData(&catalogue);
    auto* grid = new CPropGrid(&frame, wxID_ANY, nullptr, 0.4);
    grid->SetDataSource(data);
    // Gives up the creator's reference now that the grid has been handed the data; the pointer is
    // not used after this.
    data->Release();
    // The clock starts after the grid is constructed and connected, so the fill time covers Fill
    // alone. The anchor below likewise leaves out its grid's construction.
    auto start = std::chrono::steady_clock::now();
    grid->Fill();
    times.fill = SecondsSince(start);
    // Takes the option in the middle, 50 of 100 or 500 of 1,000, and finds it before the clock
    // restarts so that the lookup is not counted.
    wxPGProperty* item = grid->FindItemByRecord(catalogue.Item(count / 2));
    start = std::chrono::steady_clock::now();
    // The stored values start at 1, so 7 is a real change.
    grid->GetGrid()->ChangePropertyValue(item, 7L);
    times.refresh = SecondsSince(start);
    grid->Destroy();

    auto* bare = new wxPropertyGrid(&frame, wxID_ANY);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        bare->Append(new wxStringProperty(wxString::Format("option_%d", i), wxPG_LABEL, "1"));
    times.anchor = SecondsSince(start);
    bare->Destroy();
    return times;
}

void BM_PropGridFillAndRefresh(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    Times small, large;
    for (auto _ : state) {
        // Both sizes are measured in each iteration, so a slow spell of the machine tends to touch
        // both sides of the growth figures.
        const Times a = Measure(*frame, 100), b = Measure(*frame, 1000);
        small.fill += a.fill, small.refresh += a.refresh, small.anchor += a.anchor;
        large.fill += b.fill, large.refresh += b.refresh, large.anchor += b.anchor;
    }
    frame->Destroy();
    const double n = static_cast<double>(state.iterations());
    state.counters["fill_100_s"] = small.fill / n;
    state.counters["fill_1000_s"] = large.fill / n;
    state.counters["refresh_100_s"] = small.refresh / n;
    state.counters["refresh_1000_s"] = large.refresh / n;
    state.counters["anchor_100_s"] = small.anchor / n;
    state.counters["anchor_1000_s"] = large.anchor / n;
    // Ratios are taken from the sums, since the iteration count would cancel out. A summed fill of
    // 0.06 s against an anchor of 0.05 s gives 1.2, which meets the goal of 1.5.
    const double ratio100 = small.fill / small.anchor, ratio1000 = large.fill / large.anchor;
    const double fillGrowth = large.fill / small.fill, refreshGrowth = large.refresh / small.refresh;
    state.counters["ratio_100"] = ratio100;
    state.counters["ratio_1000"] = ratio1000;
    state.counters["fill_growth"] = fillGrowth;
    state.counters["refresh_growth"] = refreshGrowth;
    state.counters["goals_met"] = ratio100 <= 1.5 && ratio1000 <= 1.5 && fillGrowth <= 11 && refreshGrowth <= 11;
}
// The iteration count is fixed because one iteration already builds and destroys four grids.
BENCHMARK(BM_PropGridFillAndRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
