// CBaseFile: the abstract file behind the file streams; CDiskFile: a file of the disk, opened in binary
// mode by its stored ('\'-separated) path. Positions and lengths are 64-bit.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/com_type_id.h"
#include "base/common_base.h"
#include "base/wstring.h"

class CBaseFile : public CCommonBaseWithDestroyer {
public:
    enum OpenMode { kOpenRead = 0, kOpenWrite = 1 };
    enum SeekOrigin { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    static const CComTypeId& ClassIdentity();

    virtual const CComTypeId& GetClassIdentity() const = 0;
    virtual bool IsKindOf(const CComTypeId& identity) const = 0;
    virtual std::int64_t Read(void* buffer, std::int64_t n) = 0;
    virtual bool Write(const void* data, std::int64_t n) = 0;
    virtual void Close() = 0;
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Tell() = 0;
    // True only after a read that reached the end (or when no file is open).
    virtual bool IsEof() = 0;
    // The length, leaving the position where it was.
    virtual std::int64_t GetLength() = 0;
    // Mode 0 reads, mode 1 writes (truncating); any other mode fails. Any open file is closed first.
    virtual bool Open(const WCHAR* path, int mode) = 0;
};

class CDiskFile : public CBaseFile {
public:
    CDiskFile() = default;
    ~CDiskFile() override { Close(); }

    static const CComTypeId& ClassIdentity();

    const CComTypeId& GetClassIdentity() const override { return ClassIdentity(); }
    bool IsKindOf(const CComTypeId& identity) const override;
    std::int64_t Read(void* buffer, std::int64_t n) override;
    bool Write(const void* data, std::int64_t n) override;
    void Close() override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    bool IsEof() override;
    std::int64_t GetLength() override;
    bool Open(const WCHAR* path, int mode) override;
    // Opens path as a new file for writing (see OpenFreshFile): an existing entry of the name is
    // replaced, never followed as a link, and the file gets the permission bits of modeSource's file.
    bool OpenFresh(const WCHAR* path, const WCHAR* modeSource);

    // The stored path of the open file ('\'-separated), empty while closed.
    const WCHAR* GetPath() const { return m_path.GetText(); }
    // Pushes what was written down to the disk; false without a file or when the system refuses.
    bool FlushToDisk();

private:
    std::FILE* m_file = nullptr;
    CWString m_path;
};
