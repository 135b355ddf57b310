// File input and output streams.
#include "base/file_stream.h"

#include <algorithm>

// Connects the stream base classes to a CBaseFile by passing their source and sink calls on to it.
// Destruction resets the stream, which closes the file, and then destroys the file. After
// DetachFile the pointer is null: nothing is closed or destroyed any more, reads give 0 bytes and
// writes fail.
CFileInputStream::CFileInputStream(CBaseFile* file, std::int64_t blockSize)
    : CBaseInputStream(blockSize), m_file(file) {}

CFileInputStream::~CFileInputStream() {
    Reset();
    if (m_file) m_file->Destroy();
}

bool CFileInputStream::Reset() {
    if (m_file) m_file->Close();
    // Forgotten so that the length is measured anew after a reset.
    m_length = -1;
    return CBaseInputStream::Reset();
}

std::int64_t CFileInputStream::ReadSource(void* buffer, std::int64_t n) {
    return m_file ? m_file->Read(buffer, n) : 0;
}

bool CFileInputStream::SkipSource(std::int64_t n) {
    return m_file && m_file->Seek(n, CBaseFile::kSeekCurrent);
}

bool CFileInputStream::IsSourceAtEnd() { return !m_file || m_file->IsEof(); }

std::int64_t CFileInputStream::GetSourceRemaining() {
    if (!m_file) return 0;
    if (m_length < 0) m_length = m_file->GetLength();
    // A position beyond the length taken earlier counts as nothing remaining.
    return std::max<std::int64_t>(m_length - m_file->Tell(), 0);
}

CBaseFile* CFileInputStream::DetachFile() {
    CBaseFile* file = m_file;
    m_file = nullptr;
    return file;
}

CFileOutputStream::CFileOutputStream(CBaseFile* file, std::int64_t bufferSize)
    : CBaseOutputStream(bufferSize), m_file(file) {}

CFileOutputStream::~CFileOutputStream() {
    Reset();
    if (m_file) m_file->Destroy();
}

bool CFileOutputStream::Reset() {
    if (m_file) m_file->Close();
    return CBaseOutputStream::Reset();
}

bool CFileOutputStream::WriteSink(const void* data, std::int64_t n) {
    return m_file && m_file->Write(data, n);
}

CBaseFile* CFileOutputStream::DetachFile() {
    CBaseFile* file = m_file;
    m_file = nullptr;
    return file;
}
