// A scratch folder per test, removed afterwards, for tests that read and write files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "port/os_path.h"

class ScratchFolder {
public:
    ScratchFolder() {
        m_path = std::filesystem::temp_directory_path() /
                 ("quarr_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    // The stored ('\'-separated) form of a file in the folder.
    std::u16string File(const std::string& name) const { return FromOsPath((m_path / name).string()); }
    std::filesystem::path OsFile(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
