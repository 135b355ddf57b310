// The writer thread of the AI export's output files. A hand-over and its completion are first polled
// for a short while, yielding the processor between polls, and only then slept for: a sleeping thread
// that is woken tends to take the waker's processor at once, which would undo the overlap.
#include "ide/doctools/ai_export_writer.h"

#include <chrono>

#include "port/file_system.h"

namespace {

// How long a hand-over or a completion is polled for before the thread sleeps: longer than one
// document's read and load, so that a steady run never sleeps.
constexpr auto kPollTime = std::chrono::milliseconds(2);

bool WriteNewFile(const std::string& path, const CMMem& bytes) {
    return bytes.GetSize() > 0 && WriteNewFileExclusive(path, bytes.GetBlock(), bytes.GetSize(), 0644);
}

void WriteOutputs(CAIExportOutputs& outputs) {
    outputs.programWritten = WriteNewFile(outputs.programPath, outputs.programBytes);
    outputs.interfaceWritten =
        outputs.programWritten && WriteNewFile(outputs.interfacePath, outputs.interfaceBytes);
}

}  // namespace

CAIExportWriter::CAIExportWriter() : m_thread([this] { Run(); }) {}

CAIExportWriter::~CAIExportWriter() {
    Set(m_quit, true);
    m_thread.join();
}

void CAIExportWriter::Start(CAIExportOutputs& outputs) { Set(m_outputs, &outputs); }

void CAIExportWriter::Wait() {
    WaitFor([this] { return m_outputs.load() == nullptr; });
}

template <typename T>
void CAIExportWriter::Set(std::atomic<T>& value, T to) {
    {
        // Under the lock, so that a sleeper tests its condition either before or after the change.
        std::lock_guard lock(m_mutex);
        value.store(to);
    }
    m_changed.notify_all();  // no system call when nobody sleeps
}

template <typename Condition>
void CAIExportWriter::WaitFor(const Condition& condition) {
    const auto until = std::chrono::steady_clock::now() + kPollTime;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, condition);
            return;
        }
        std::this_thread::yield();
    }
}

void CAIExportWriter::Run() {
    for (;;) {
        WaitFor([this] { return m_outputs.load() != nullptr || m_quit.load(); });
        CAIExportOutputs* outputs = m_outputs.load();
        if (!outputs) return;
        WriteOutputs(*outputs);
        Set(m_outputs, static_cast<CAIExportOutputs*>(nullptr));
    }
}
