// mingw-w64 and wine for tests of generated Windows programs: compiles against the runtime class
// library as a Windows build does (UNICODE, the plug-in's SDK folder, the runtime header forced in)
// and runs the results under wine in one prefix of the build tree, so nothing in the user's home changes.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline const std::filesystem::path kWinDataFolder = QUARR_WIN_DATA_DIR;
inline const std::filesystem::path kRuntimeFolder = kWinDataFolder / "classlib/sys/basic/runtime";

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The command's output and "exit N" when it fails; the empty text when it succeeds.
inline std::string RunLogged(const std::string& command, const std::filesystem::path& log) {
    const int status = std::system((command + " > " + Quoted(log) + " 2>&1").c_str());
    if (status == 0) return std::string();
    return command + "\n" + ReadWhole(log) + "exit " + std::to_string(status);
}

// mingw-w64's g++ with the options of a test compile (a console program's), the runtime's header
// precompiled once into the folder and forced into every source.
class MingwCompiler {
public:
    explicit MingwCompiler(const std::filesystem::path& folder) : m_folder(folder) {}

    // Precompiles the runtime's header; the compiler's messages when that fails.
    std::string Prepare() {
        if (std::system("command -v x86_64-w64-mingw32-g++ > /dev/null 2>&1") != 0)
            return "mingw-w64 is not installed: scripts/install-deps installs g++-mingw-w64-x86-64";
        std::filesystem::create_directories(m_folder / "pch");
        std::ofstream(m_folder / "pch/quarr_runtime.h") << "#include \"" << (kRuntimeFolder / "quarr_runtime.h").string() << "\"\n";
        return Run(kOptions + std::string(" -x c++-header ") + Quoted(m_folder / "pch/quarr_runtime.h") + " -o " +
                   Quoted(m_folder / "pch/quarr_runtime.h.gch"));
    }
    // The syntax check of a source.
    std::string CheckSyntax(const std::filesystem::path& source, const std::string& options = "") {
        return Run(Forced() + " -fsyntax-only " + options + " " + Quoted(source));
    }
    // Compiles the sources into objects of the folder (appended to the list).
    std::string Compile(const std::vector<std::filesystem::path>& sources, const std::string& options,
                        std::vector<std::filesystem::path>& objects) {
        for (const std::filesystem::path& source : sources) {
            objects.push_back(m_folder / "obj" / (std::to_string(objects.size()) + "_" + source.stem().string() + ".o"));
            std::filesystem::create_directories(objects.back().parent_path());
            const std::string failure = Run(Forced() + " " + options + " -c " + Quoted(source) + " -o " + Quoted(objects.back()));
            if (!failure.empty()) return failure;
        }
        return std::string();
    }
    // The runtime's sources compiled once.
    std::string CompileRuntime() {
        if (!m_runtimeObjects.empty()) return std::string();
        std::vector<std::filesystem::path> sources;
        for (const auto& entry : std::filesystem::directory_iterator(kRuntimeFolder))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        return Compile(sources, "", m_runtimeObjects);
    }
    // Links the objects and the runtime's into a program, with the system libraries the runtime's window
    // classes use (a Windows build links them all).
    std::string Link(const std::vector<std::filesystem::path>& objects, const std::filesystem::path& program,
                     const std::string& options = "") {
        std::string command = std::string(kCompiler) + " -municode -static";
        for (const auto& object : objects) command += " " + Quoted(object);
        for (const auto& object : m_runtimeObjects) command += " " + Quoted(object);
        return Run(command + " " + options + " -luser32 -lgdi32 -o " + Quoted(program));
    }
    // Any command of the tool chain, logged in the folder.
    std::string Run(const std::string& command) { return RunLogged(command, m_folder / "mingw.log"); }

    static constexpr char kCompiler[] = "x86_64-w64-mingw32-g++";

private:
    static constexpr char kOptions[] = "x86_64-w64-mingw32-g++ -std=c++17 -municode -DUNICODE -D_UNICODE -D_QUARR_CONSOLE_EXE";
    std::string Forced() const {
        return std::string(kOptions) + " -Winvalid-pch -I" + Quoted(m_folder / "pch") + " -I" +
               Quoted(kWinDataFolder / "sdk/compiler/normal/include") + " -I" + Quoted(kRuntimeFolder) +
               " -include quarr_runtime.h";
    }

    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_runtimeObjects;
};

// The variables of every wine run: the prefix, HOME and the XDG folders in the build tree, no menu entries.
inline std::vector<std::string> WineEnvironmentVariables() {
    const std::filesystem::path home = QUARR_WINE_HOME;
    return {"HOME=" + home.string(), "WINEPREFIX=" + (home / "prefix").string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(), "XDG_DATA_HOME=" + (home / ".local/share").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string(), "WINEDLLOVERRIDES=winemenubuilder.exe=d", "WINEDEBUG=-all"};
}

// The same as the prefix of a shell command.
inline std::string WineEnvironment() {
    std::string command = "env";
    for (const std::string& variable : WineEnvironmentVariables()) {
        const std::size_t equals = variable.find('=');
        command += " " + variable.substr(0, equals + 1) + Quoted(variable.substr(equals + 1));
    }
    return command + " ";
}

// Makes the shared prefix on first use (about half a minute); its error output when that fails.
inline std::string EnsureWinePrefix() {
    const std::filesystem::path home = QUARR_WINE_HOME;
    if (std::system("command -v wine > /dev/null 2>&1") != 0)
        return "wine is not installed: scripts/install-deps installs wine64 and wine";
    if (std::filesystem::exists(home / "prefix/system.reg")) return std::string();
    std::filesystem::create_directories(home);
    return RunLogged(WineEnvironment() + "wineboot -i", home / "wineboot.log");
}

struct WineResult {
    int exitCode = -1;
    std::string output;  // standard output
};

// Runs the program under wine in its own folder; the exit code is the program's.
inline WineResult RunUnderWine(const std::filesystem::path& program) {
    const std::filesystem::path output = program.parent_path() / "wine.out";
    const std::string command = "cd " + Quoted(program.parent_path()) + " && " + WineEnvironment() + "wine " +
                                Quoted(program.filename()) + " > " + Quoted(output) + " 2> " +
                                Quoted(program.parent_path() / "wine.err");
    const int status = std::system(command.c_str());
    WineResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadWhole(output);
    return result;
}
