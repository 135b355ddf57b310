// Install packages: making a package of a generated folder (half random bytes, half text) and installing
// it, at 16 MB and 64 MB by default (QUARR_PACKAGE_BENCH_MB adds a size, e.g. 200). Each step runs in a
// child process; the time is the child's and the counters are its peak memory (wait4) in MB and as a
// multiple of the folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "base/mem.h"
#include "base/safe_file_save.h"
#include "bench/bench_folder.h"
#include "ide/packages/package_install.h"
#include "ide/packages/package_maker.h"
#include "ide/packages/package_prompter.h"

namespace {

// Has to stay a multiple of 8: GenerateFolder fills its random buffer in 8-byte steps, and the
// last copy must end exactly at the buffer's end.
constexpr std::int64_t kFileBytes = std::int64_t{1} << 20;
constexpr char kPassphrase[] = "bench";

// Answers every question with the first button.
class CYesPrompter : public IPackagePrompter {
public:
    // The password string is left untouched and the request declined, so a step that needs a
    // password has to get it through its arguments.
    bool AskPassword(const WCHAR*, CWString&) override { return false; }
    bool AskDetail(const WCHAR*, const WCHAR*, bool) override { return true; }
    void ShowError(const WCHAR*) override {}
    void ShowInfo(const WCHAR*) override {}
    void ShowWarning(const WCHAR*) override {}
    int AskYesNoCancel(const WCHAR*) override { return kAnswerYes; }
};

// megabytes files of 1 MB in folders of 16: even ones random bytes, odd ones program-like text.
void GenerateFolder(const std::filesystem::path& root, int megabytes) {
    // The fixed seed gives the same random files in each run, so figures of different runs compare
    // the same input.
    std::mt19937_64 random(42);
    std::string random_bytes(static_cast<std::size_t>(kFileBytes), '\0');
    std::string text;
    // Each line carries the length of the text before it, so no two lines are equal. The loop
    // overshoots and the resize below cuts to the exact size, possibly in the middle of a line.
    while (static_cast<std::int64_t>(text.size()) < kFileBytes)
        text += "如果 (计数 > 100) { 返回 计数 * 2; } // line " + std::to_string(text.size()) + "\n";
    text.resize(static_cast<std::size_t>(kFileBytes));
    std::filesystem::create_directories(root);
    // The folder has to exist by now, since an ofstream creates files but no folders. The
    // temporary stream closes at the end of the statement.
    std::ofstream(root / "bench.qgrp") << "doc_format_version = 1\nname = bench\nfile.name = f0.bin\n";
    for (int i = 0; i < megabytes; ++i) {
        // Files 0 to 15 go to d0, 16 to 31 to d1 and so on; 64 files fill d0 to d3.
        const std::filesystem::path folder = root / ("d" + std::to_string(i / 16));
        std::filesystem::create_directories(folder);
        // The buffer is refilled for each even file, so the random files differ from one another,
        // while the odd files all hold the same text.
        if (i % 2 == 0)
            for (std::size_t j = 0; j < random_bytes.size(); j += 8) {
                const std::uint64_t v = random();
                std::memcpy(&random_bytes[j], &v, 8);
            }
        std::ofstream(folder / ("f" + std::to_string(i) + ".bin"), std::ios::binary)
            << (i % 2 ? text : random_bytes);
    }
}

struct STEP_RESULT {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0;
};

// Runs step in a child; its exit status, wall time and peak resident memory.
template <typename Step>
STEP_RESULT RunInChild(Step step) {
    const auto start = std::chrono::steady_clock::now();
    // The child works on a copy of the parent's memory: whatever step changes in captured
    // variables is lost, and only its exit status and the files it writes come back. _exit leaves
    // out the exit handlers and stdio buffers inherited from the parent, which would otherwise run
    // or be written twice.
    const pid_t child = fork();
    if (child == 0) _exit(step() ? 0 : 1);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. RUSAGE_CHILDREN would give the largest peak of
    // all children so far, so the install could show the peak of the make.
    wait4(child, &status, 0, &usage);
    STEP_RESULT result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal has no exit status and counts as failed, so a crash in a step is
    // reported like a returned false.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Linux gives ru_maxrss in kilobytes: 51200 becomes 50 MB.
    result.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

// Folder, certificate and parameters are prepared once before the loop. Only the times passed to
// SetIterationTime count, so none of this preparation is in the result.
void BM_PackageMakeAndInstall(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    CBenchFolder folder;
    GenerateFolder(folder.Path() / "mods" / "bench_lib", megabytes);
    const CWString certificate = folder.Stored("bench.qcert");
    CWString error;
    if (!CreateDefaultCertificate(certificate.GetText(), kPassphrase, u"bench", &error)) {
        state.SkipWithError("no certificate");
        return;
    }
    std::filesystem::create_directories(folder.Path() / "plugin");
    const CWString package = folder.Stored("bench.qcip");
    PACKAGE_PARAMS params;
    params.project_identifier.Assign(u"bench.qproject.1");
    params.install_sub_dir.Assign(u"bench_lib");
    params.cert_file.Assign(certificate.GetText());
    params.data_path.Assign(folder.Stored("mods/bench_lib").GetText());
    PACKAGE_INSTALL_CONTEXT context;
    // The identifier is the one given to the package's parameters above; change both together.
    context.project_types.push_back(
        {CWString(u"bench.qproject.1"), folder.Stored("plugin/"), CWString(u"bench")});
    CYesPrompter prompter;
    context.prompter = &prompter;

    // Declared outside the loop because the counters below read the results of the last iteration.
    STEP_RESULT make;
    STEP_RESULT install;
    for (auto _ : state) {
        // The package is built in the child's memory, so the file at the package path is the only
        // thing that reaches the install step. Saving it is part of the make time and peak.
        make = RunInChild([&] {
            CMMem bytes;
            return MakeQComPackage(params, u"", kPassphrase, bytes, nullptr) &&
                   SaveBytesToFileSafely(package.GetText(), bytes.GetData(), bytes.GetSize());
        });
        // Only a result of exactly 1 counts as installed; any other value makes the child exit
        // with 1.
        install = RunInChild([&] { return InstallQComPackage(package.GetText(), context) == 1; });
        // The install runs even after a failed make, so make is checked first and the message
        // names the step that failed first.
        if (!make.ok || !install.ok) {
            state.SkipWithError(make.ok ? "install failed" : "make failed");
            return;
        }
        state.SetIterationTime(make.seconds + install.seconds);
    }
    state.counters["make_s"] = make.seconds;
    state.counters["install_s"] = install.seconds;
    state.counters["make_peak_MB"] = make.peak_mb;
    state.counters["install_peak_MB"] = install.peak_mb;
    // A peak of 48 MB for the 16 MB folder gives 3.
    state.counters["make_peak_x"] = make.peak_mb / megabytes;
    state.counters["install_peak_x"] = install.peak_mb / megabytes;
    state.SetBytesProcessed(state.iterations() * megabytes * kFileBytes);
}

// Runs while the benchmark is being registered, so the variable has to be set before the program
// starts. Text that is not a number reads as 0 and adds no size; 200 adds a third run after 16 and
// 64.
void PackageSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(16)->Arg(64);
    if (const char* extra = std::getenv("QUARR_PACKAGE_BENCH_MB"); extra && std::atoi(extra) > 0)
        bench->Arg(std::atoi(extra));
}

// Without UseManualTime the library would time the loop itself and ignore SetIterationTime.
BENCHMARK(BM_PackageMakeAndInstall)
    ->Apply(PackageSizes)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
