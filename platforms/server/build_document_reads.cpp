// Reading a build's documents ahead, in parallel, for the build to take in order.
#include "platforms/server/build_document_reads.h"

#include <algorithm>

// Starts reader threads that fetch documents by index into m_reads, while the build collects them
// with Take. With one document or none no thread is started, and Take reads on the caller's
// thread. A raised stop flag or the destructor makes the remaining reads end as skipped. Untaken
// documents belong to this object.
CBuildDocumentReads::CBuildDocumentReads(const CProjectBuildRequest& request, std::int64_t count,
                                         const std::atomic<std::intptr_t>* stopFlag)
    : m_request(request), m_stopFlag(stopFlag), m_reads(static_cast<std::size_t>(std::max<std::int64_t>(count, 0))) {
    if (count <= 1) return;
    // hardware_concurrency may return 0, hence the minimum of 1.
    const std::int64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t readers = std::min({count, cores, std::int64_t{kMaxReaders}});
    for (std::int64_t i = 0; i < readers; ++i) m_readers.emplace_back(&CBuildDocumentReads::RunReader, this);
}

CBuildDocumentReads::~CBuildDocumentReads() {
    m_closing = true;
    // Joining comes before the release because readers still write into m_reads.
    for (std::thread& reader : m_readers) reader.join();
    for (Read& read : m_reads)
        if (read.document) read.document->Release();
}

bool CBuildDocumentReads::IsStopping() const {
    return m_closing || (m_stopFlag && m_stopFlag->load() != 0);
}

void CBuildDocumentReads::ReadOne(Read& read, std::int64_t index) const {
    if (IsStopping())
        read.skipped = true;
    else
        read.load = ReadBuildDocument(m_request, index, read.document, &read.reason);
}

void CBuildDocumentReads::RunReader() {
    const auto count = static_cast<std::int64_t>(m_reads.size());
    for (std::int64_t index = m_next++; index < count; index = m_next++) {
        // Read into a local record so that the lock is held only for storing it.
        Read read;
        ReadOne(read, index);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            read.done = true;
            m_reads[static_cast<std::size_t>(index)] = std::move(read);
        }
        // Wakes all waiters, as each may await a different index.
        m_readDone.notify_all();
    }
}

bool CBuildDocumentReads::Take(std::int64_t index, BuildDocumentLoad& load, CPrgDocData*& document,
                               CWString& reason) {
    Read& read = m_reads[static_cast<std::size_t>(index)];
    if (m_readers.empty()) {
        ReadOne(read, index);
    } else {
        std::unique_lock<std::mutex> guard(m_lock);
        m_readDone.wait(guard, [&read] { return read.done; });
    }
    load = read.load;
    document = read.document;
    // Ownership passes to the caller, so the destructor will not release it.
    read.document = nullptr;
    reason = std::move(read.reason);
    return !read.skipped;
}
