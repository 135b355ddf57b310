// The output files of one exported document, built whole on the dialog's thread and written on a
// writer thread, so that one document's files are created while the next document is read and loaded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "base/mem.h"

// One document's output files by system path: the "_p.txt" file and, when its bytes are not empty,
// the "_j.txt" file. The flags tell which were written.
struct CAIExportOutputs {
    std::string programPath;
    CMMem programBytes;
    std::string interfacePath;
    CMMem interfaceBytes;
    bool programWritten = false;
    bool interfaceWritten = false;
};

// A thread that writes one document's outputs at a time while its owner prepares the next one. Each
// file is created exclusively (nothing at its name is replaced) with one write; a failed write leaves
// no file, and no bytes make no file. The interface file is written only after the program file was.
class CAIExportWriter {
public:
    CAIExportWriter();
    // Finishes the outputs in hand first.
    ~CAIExportWriter();
    CAIExportWriter(const CAIExportWriter&) = delete;
    CAIExportWriter& operator=(const CAIExportWriter&) = delete;

    // Hands the outputs over, when none are in hand; the owner leaves them alone until Wait returns.
    void Start(CAIExportOutputs& outputs);
    // Returns when the outputs handed over are written (at once when none are in hand).
    void Wait();

private:
    void Run();
    // Changes the value and wakes the sleeper, if any.
    template <typename T>
    void Set(std::atomic<T>& value, T to);
    // Returns when the condition holds: polled for a while, then slept for.
    template <typename Condition>
    void WaitFor(const Condition& condition);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<CAIExportOutputs*> m_outputs{nullptr};  // handed over and not yet written
    std::atomic<bool> m_quit{false};
    std::thread m_thread;  // last: it starts after the members it uses
};
