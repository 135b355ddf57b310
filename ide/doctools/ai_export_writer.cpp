// The writer thread of the AI export's output files.
#include "ide/doctools/ai_export_writer.h"

#include "port/file_system.h"

namespace {

bool WriteNewFile(const std::string& path, const CMMem& bytes) {
    return bytes.GetSize() > 0 && WriteNewFileExclusive(path, bytes.GetBlock(), bytes.GetSize(), 0644);
}

}  // namespace

void WriteAIExportOutputs(CAIExportOutputs& outputs) {
    outputs.programWritten = WriteNewFile(outputs.programPath, outputs.programBytes);
    outputs.interfaceWritten =
        outputs.programWritten && WriteNewFile(outputs.interfacePath, outputs.interfaceBytes);
}

CAIExportWriter::CAIExportWriter() : m_thread([this] { Run(); }) {}

CAIExportWriter::~CAIExportWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CAIExportWriter::Start(CAIExportOutputs& outputs) {
    {
        std::lock_guard lock(m_mutex);
        m_outputs = &outputs;
    }
    m_changed.notify_all();
}

void CAIExportWriter::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_outputs == nullptr; });
}

void CAIExportWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_outputs != nullptr || m_quit; });
        if (!m_outputs) return;
        CAIExportOutputs& outputs = *m_outputs;
        lock.unlock();
        WriteAIExportOutputs(outputs);
        lock.lock();
        m_outputs = nullptr;
        m_changed.notify_all();
    }
}
