// javac of OpenJDK against the tests' stub Android API, for tests that check generated Java: the
// check is skipped where javac or the stub is missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef QUARR_ANDROID_STUB_JAR
#define QUARR_ANDROID_STUB_JAR ""
#endif

// Whether javac and the stub android.jar are there; a test skips its javac check otherwise.
inline bool CanCompileJava() {
    return std::filesystem::exists(QUARR_ANDROID_STUB_JAR) && std::system("command -v javac > /dev/null 2>&1") == 0;
}

// Compiles the Java files into the folder's "classes" with Java 8 rules against the stub; javac's
// output on failure, the empty text on success.
inline std::string CompileJava(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path log = folder / "javac.log";
    std::string command = "javac -nowarn -Xlint:-options -source 1.8 -target 1.8 -encoding utf-8 -bootclasspath '" +
                          std::string(QUARR_ANDROID_STUB_JAR) + "' -d '" + (folder / "classes").string() + "'";
    for (const auto& file : files) command += " '" + file.string() + "'";
    if (std::system((command + " > '" + log.string() + "' 2>&1").c_str()) == 0) return std::string();
    std::ifstream in(log, std::ios::binary);
    return command + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
}
