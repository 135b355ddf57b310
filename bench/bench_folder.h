// A scratch folder under the system's temporary folder for one benchmark, removed afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "base/wstring.h"
#include "port/os_path.h"

// The folder lives exactly as long as the object, so paths taken from Path() or Stored() point to
// nothing once it goes out of scope.
class CBenchFolder {
public:
    // The random number keeps benchmarks running at the same time in separate folders.
    CBenchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("quarr_bench_" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(m_path);
    }
    ~CBenchFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }
    // Only builds the path through FromOsPath; the caller creates the file.
    CWString Stored(const std::string& name) const {
        return CWString(FromOsPath((m_path / name).string()).c_str());
    }

private:
    std::filesystem::path m_path;
};
