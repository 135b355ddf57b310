// CBuildDocumentReads: the documents of a build request read ahead on threads of their own and taken
// one by one in the request's order, so that what the build does with each (its place in the group,
// its messages) stays in that order while the others are read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin_api/build_documents.h"

class CBuildDocumentReads {
public:
    // The most threads that read at once.
    static constexpr int kMaxReaders = 4;

    // Starts reading the request's documents 0 to count - 1 (on no thread for a single document: Take
    // reads it). A reader starts no further document once the stop flag is set. The request must
    // outlive the object.
    CBuildDocumentReads(const CProjectBuildRequest& request, std::int64_t count,
                        const std::atomic<std::intptr_t>* stopFlag);
    CBuildDocumentReads(const CBuildDocumentReads&) = delete;
    CBuildDocumentReads& operator=(const CBuildDocumentReads&) = delete;
    // Lets no reader start another document, waits for them and releases what was not taken.
    ~CBuildDocumentReads();

    // Waits for the document of index and hands it over: its outcome, the document (one reference,
    // the caller's now) and the reader's reason. False when the stop flag kept it from being read.
    bool Take(std::int64_t index, BuildDocumentLoad& load, CPrgDocData*& document, CWString& reason);

private:
    struct Read {
        bool done = false;
        bool skipped = false;
        BuildDocumentLoad load = BuildDocumentLoad::kMissing;
        CPrgDocData* document = nullptr;
        CWString reason;
    };

    bool IsStopping() const;
    void ReadOne(Read& read, std::int64_t index) const;
    void RunReader();

    const CProjectBuildRequest& m_request;
    const std::atomic<std::intptr_t>* m_stopFlag;
    std::vector<Read> m_reads;
    std::atomic<std::int64_t> m_next{0};
    std::atomic<bool> m_closing{false};
    std::mutex m_lock;
    std::condition_variable m_readDone;
    std::vector<std::thread> m_readers;
};
