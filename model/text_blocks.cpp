// Texts' blocks from pools of their size steps.
#include "model/text_blocks.h"

#include <array>
#include <cstring>
#include <utility>

#include "model/record_pool.h"
#include "port/heapkit/heapkit.h"

namespace {

constexpr std::size_t kStepBytes = 16;
constexpr std::size_t kSteps = (kPooledTextUnits + 1) * sizeof(WCHAR) / kStepBytes;
static_assert((kPooledTextUnits + 1) * sizeof(WCHAR) == kSteps * kStepBytes, "the last step is full");
// Regions of 64 blocks: a step a small document uses little of leaves little of a region unused.
constexpr std::size_t kBlocksPerRegion = 64;

std::size_t BlockBytes(std::int64_t n) { return static_cast<std::size_t>(n + 1) * sizeof(WCHAR); }
// The step of a block of up to kPooledTextUnits units: 0 for up to 16 bytes.
std::size_t StepOf(std::int64_t n) { return (BlockBytes(n) - 1) / kStepBytes; }

// Their regions come from the heap, as the element extras' do, to reuse what a load's scratch work freed.
CRecordPool& Pool(std::size_t step) {
    static const std::array<CRecordPool*, kSteps> pools = [] {  // for the whole process
        std::array<CRecordPool*, kSteps> made{};
        for (std::size_t k = 0; k < kSteps; ++k)
            made[k] = new CRecordPool((k + 1) * kStepBytes, kBlocksPerRegion, BlockPoolRegions::kHeap);
        return made;
    }();
    return *pools[step];
}

template <std::size_t... Step>
std::array<CRecordSpares, kSteps> MakeSpares(std::index_sequence<Step...>) {
    return {CRecordSpares(Pool(Step))...};
}

CRecordSpares& Spares(std::size_t step) {
    thread_local std::array<CRecordSpares, kSteps> spares = MakeSpares(std::make_index_sequence<kSteps>());
    return spares[step];
}

}  // namespace

WCHAR* AllocTextBlock(std::int64_t n) {
    if (n > kPooledTextUnits) return static_cast<WCHAR*>(_MAllocMemory(BlockBytes(n)));
    return static_cast<WCHAR*>(Spares(StepOf(n)).Take());
}

void FreeTextBlock(WCHAR* block, std::int64_t n) {
    if (!block) return;
    if (n > kPooledTextUnits)
        MFreeMemory(block);
    else
        Spares(StepOf(n)).Give(block);
}

WCHAR* CopyToTextBlock(const WCHAR* units, std::int64_t n) {
    WCHAR* block = AllocTextBlock(n);
    std::memcpy(block, units, static_cast<std::size_t>(n) * sizeof(WCHAR));
    block[n] = 0;
    return block;
}

std::size_t CountPooledTextBlocks() {
    std::size_t count = 0;
    for (std::size_t k = 0; k < kSteps; ++k) count += Pool(k).GetUsedCount();
    return count;
}
