// Named file mappings over POSIX shared memory.
#include "port/named_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Creates or opens a shared memory object, maps it on request and takes it down again. Create and
// Open first close what the object held, then set the descriptor and size that Map relies on. Only
// Create sets m_owner, which makes Close remove the name.
std::string CNamedMapping::SystemName(const char* name) {
    std::string text = "/";
    for (const char* p = name ? name : ""; *p; ++p) text += *p == '/' ? '_' : *p;
    return text;
}

bool CNamedMapping::Create(const char* name, std::size_t size) {
    Close();
    m_systemName = SystemName(name);
    m_fd = shm_open(m_systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (m_fd < 0) return false;
    // Set before the resize, so that a failing ftruncate makes Close remove the name just created.
    m_owner = true;
    if (ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        Close();
        return false;
    }
    m_size = size;
    return true;
}

bool CNamedMapping::Open(const char* name) {
    Close();
    m_systemName = SystemName(name);
    m_fd = shm_open(m_systemName.c_str(), O_RDWR, 0);
    if (m_fd < 0) return false;
    struct stat info {};
    // A block its creator has not sized yet has size 0 and is refused here.
    if (fstat(m_fd, &info) != 0 || info.st_size <= 0) {
        Close();
        return false;
    }
    m_size = static_cast<std::size_t>(info.st_size);
    return true;
}

void* CNamedMapping::Map() {
    if (m_view || m_fd < 0) return m_view;
    void* view = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    m_view = view == MAP_FAILED ? nullptr : view;
    return m_view;
}

void CNamedMapping::Close() {
    if (m_view) munmap(m_view, m_size);
    if (m_fd >= 0) close(m_fd);
    if (m_owner) shm_unlink(m_systemName.c_str());
    m_view = nullptr;
    m_fd = -1;
    m_size = 0;
    m_owner = false;
}
