// A folder of temporary files of its own.
#include "port/temp_folder.h"

#include <cstdlib>
#include <filesystem>

// Makes a uniquely named folder with mkdtemp, which replaces the six X in place, and deletes the
// whole tree on destruction.
CTempFolder::CTempFolder(const char* prefix) {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data())) m_path = pattern;
}

CTempFolder::~CTempFolder() {
    // Takes a failed removal's error, which would otherwise be thrown from the destructor.
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}
