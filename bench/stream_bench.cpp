// Throughput of enciphered stream writes and reads over memory, for each keystream.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/random_source.h"

namespace {

// Times the cipher layer of the memory streams in both directions. Each benchmark takes one state
// from BenchState, gives it to a new stream in every iteration together with the variant from the
// benchmark's argument, and moves kTotal bytes through in pieces. Keep kTotal a multiple of
// kPiece: 16 MiB is exactly 4,096 pieces, so the bytes moved match what ReportThroughput counts.
constexpr std::int64_t kTotal = 16 << 20;  // bytes per iteration
constexpr std::int64_t kPiece = 4096;      // bytes per write or read call

CipherState BenchState() {
    SeedRandomSource(2024);
    CipherState state;
    InitRandomRc4State(&state);
    return state;
}

void ReportThroughput(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * kTotal);  // printed as bytes_per_second (M/s)
}

void EncipheredWrite(benchmark::State& state) {
    const CipherState cipher = BenchState();
    std::vector<BYTE> piece(kPiece, 0x5A);
    CMMem target;
    for (auto _ : state) {
        CMemoryOutputStream stream(target);
        // The iterations share target, so each one starts it again from size zero.
        target.SetSize(0);
        stream.SetCipherState(&cipher);
        stream.SetCipherVariant(state.range(0));
        for (std::int64_t done = 0; done < kTotal; done += kPiece) stream.Write(piece.data(), kPiece);
        benchmark::DoNotOptimize(target.GetData());
    }
    ReportThroughput(state);
}

void EncipheredRead(benchmark::State& state) {
    const CipherState cipher = BenchState();
    std::vector<BYTE> source(kTotal, 0xA5);
    std::vector<BYTE> piece(kPiece);
    for (auto _ : state) {
        // A new stream begins at the first byte again; the loop below ends at the first short
        // read, after 4,096 full pieces.
        CMemoryInputStream stream(source.data(), kTotal);
        stream.SetCipherState(&cipher);
        stream.SetCipherVariant(state.range(0));
        while (stream.Read(piece.data(), kPiece) == kPiece) benchmark::DoNotOptimize(piece.data());
    }
    ReportThroughput(state);
}

}  // namespace

// Argument: 0 RC4, 1 the modified keystream.
BENCHMARK(EncipheredWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EncipheredRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
