// Streams over a CBaseFile. The stream owns the file: it closes and destroys it when it goes, unless
// the creator takes the file back with DetachFile first.
#pragma once

#include <cstdint>

#include "base/base_file.h"
#include "base/input_stream.h"
#include "base/output_stream.h"

class CFileInputStream : public CBaseInputStream {
public:
    CFileInputStream(CBaseFile* file, std::int64_t blockSize);
    ~CFileInputStream() override;

    // Closes the file, then resets the stream.
    bool Reset() override;
    std::int64_t ReadSource(void* buffer, std::int64_t n) override;
    bool SkipSource(std::int64_t n) override;
    bool IsSourceAtEnd() override;
    std::int64_t GetSourceRemaining() override;

    CBaseFile* GetFile() const { return m_file; }
    CBaseFile* DetachFile();

private:
    CBaseFile* m_file;
    std::int64_t m_length = -1;  // taken once, on the first question of what remains
};

class CFileOutputStream : public CBaseOutputStream {
public:
    CFileOutputStream(CBaseFile* file, std::int64_t bufferSize);
    ~CFileOutputStream() override;

    // Closes the file (bytes still buffered are not written: writers flush first), then resets.
    bool Reset() override;
    bool WriteSink(const void* data, std::int64_t n) override;

    CBaseFile* GetFile() const { return m_file; }
    CBaseFile* DetachFile();

private:
    CBaseFile* m_file;
};
