// Named file mappings: a block of shared memory other processes of the user open by its name. A name
// such as "__quarr_native_compiler_env__.123.1" becomes the system name "/" + name (any '/' in it
// replaced by '_'); the block is created with mode 0600 and exists until its creator closes it.
#pragma once

#include <cstddef>
#include <string>

class CNamedMapping {
public:
    CNamedMapping() = default;
    ~CNamedMapping() { Close(); }
    CNamedMapping(const CNamedMapping&) = delete;
    CNamedMapping& operator=(const CNamedMapping&) = delete;

    // Creates a zero-filled block of size bytes under the name; false when the name is taken or the
    // block cannot be made.
    bool Create(const char* name, std::size_t size);
    // Opens a block another process created; its size is the block's.
    bool Open(const char* name);
    // The block mapped into this process, or null.
    void* Map();
    std::size_t GetSize() const { return m_size; }
    // Unmaps the block; the creator also removes the name.
    void Close();

    static std::string SystemName(const char* name);

private:
    int m_fd = -1;
    void* m_view = nullptr;
    std::size_t m_size = 0;
    bool m_owner = false;
    std::string m_systemName;
};
