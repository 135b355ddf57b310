// The stand-in nmake's build of a makefile.
#include "platforms/windows/toolchain/nmake_build.h"


#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "platforms/windows/toolchain/tool_process.h"

namespace {

// Brings a parsed makefile's first target up to date by walking its dependency graph depth first
// and comparing file times. A target's dependents are made before its own time is read, and the
// newest of them decides whether its commands run. Times are remembered per normalized name, and
// the names on the current path are kept to catch cycles. Sources of batch rules are queued
// instead of run at once; the queue is emptied before other commands start and again at the end of
// the build. Failures travel as a thrown Fatal to the entry function, which prints them and
// returns 2.
constexpr std::int64_t kMissing = -1;

std::int64_t Nanoseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// A file's last-write time in nanoseconds since 1970; kMissing when it does not exist.
std::int64_t FileTime(const std::string& name) {
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(ToSystemPath(name), error);
    return error ? kMissing : Nanoseconds(std::chrono::file_clock::to_sys(time));
}

std::int64_t Now() { return Nanoseconds(std::chrono::system_clock::now()); }

// Ends the build from whatever depth of the recursion it is thrown at. The message starts with its
// U-number, because the catcher prints it right after "NMAKE : fatal error ".
struct Fatal {
    std::string message;
};

// A new empty file of a name no other file has in folder, made exclusively (never one another process
// placed there); its path.
std::string CreateInlineFile(const std::string& folder) {
    std::random_device seed;
    std::mt19937_64 names(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/nm%012llx", static_cast<unsigned long long>(names() >> 16));
        const std::string path = folder + name;
        // The "x" makes fopen fail when the name is taken, so the loop tries another one; a folder
        // that cannot be written also ends in U1070, after 100 tries.
        if (std::FILE* file = std::fopen(path.c_str(), "wbx")) {
            std::fclose(file);
            return path;
        }
    }
    throw Fatal{"U1070: cannot create an inline file"};
}

std::string Extension(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.rfind('.');
    // A dot inside a folder name does not count: "obj.d/main" has its last dot before its last
    // slash and gives an empty string, while "src/a.c" gives ".c".
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : name.substr(dot);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A folder of an inference rule as a name prefix: empty for the current folder, else ending with '/'.
std::string FolderPrefix(const std::string& folder) {
    std::string prefix = NormalizeMakeName(folder);
    if (prefix == "." || prefix.empty()) return std::string();
    if (prefix.back() != '/') prefix += '/';
    return prefix;
}

class Builder {
public:
    Builder(const NmakeMakefile& makefile, const NmakeOptions& options, const volatile std::sig_atomic_t* stop)
        : m_makefile(makefile), m_options(options), m_stop(stop) {
        for (std::size_t i = 0; i < makefile.rules.size(); ++i)
            for (const std::string& target : makefile.rules[i].targets) m_rulesOf[NormalizeMakeName(target)].push_back(i);
    }

    void Build() {
        Make(m_makefile.firstTarget);
        RunBatches();
    }

private:
    // The rule points into the makefile's inferenceRules, and its address also serves as the key
    // of the batch queue; null means that no rule fits.
    struct Inferred {
        const NmakeInferenceRule* rule = nullptr;
        std::string source;
    };

    // The target's time after making it: its file's, or now when commands ran for it.
    std::int64_t Make(const std::string& target) {
        const std::string key = NormalizeMakeName(target);
        const auto done = m_times.find(key);
        if (done != m_times.end()) return done->second;
        // A name still in the set is being made further up the recursion, so meeting it again is a
        // cycle. It leaves the set once made, so two targets may share a dependent.
        if (!m_visiting.insert(key).second) throw Fatal{"U1071: cycle in dependency tree for target '" + target + "'"};

        std::vector<std::string> dependents;
        const NmakeRule* commandRule = nullptr;
        const auto rules = m_rulesOf.find(key);
        if (rules != m_rulesOf.end()) {
            for (std::size_t index : rules->second) {
                const NmakeRule& rule = m_makefile.rules[index];
                dependents.insert(dependents.end(), rule.dependents.begin(), rule.dependents.end());
                if (rule.commands.empty()) continue;
                // Several blocks may add dependents, but one alone may carry commands. Comparing
                // addresses lets a name listed twice in the same block through, since that yields
                // the same index twice.
                if (commandRule && commandRule != &rule) throw Fatal{"U1020: too many rules for target '" + target + "'"};
                commandRule = &rule;
            }
        }
        Inferred inferred;
        // Inference is tried when no block has commands, so a bare "a.obj : a.h" adds a dependent
        // and still leaves the compiling to a rule.
        if (!commandRule) inferred = Infer(key);
        std::int64_t newest = 0;
        for (const std::string& dependent : dependents) newest = std::max(newest, Make(dependent));
        if (inferred.rule) newest = std::max(newest, Make(inferred.source));

        const std::int64_t own = FileTime(target);
        std::int64_t time;
        if (commandRule || inferred.rule) {
            // Equal times count as up to date: with own at 100, a newest of 100 runs nothing and
            // 101 runs the commands.
            const bool outOfDate = m_options.buildAll || own == kMissing || newest > own;
            time = own;
            if (outOfDate) time = commandRule ? RunRule(*commandRule, target) : RunInferred(inferred, target);
        } else {
            if (own == kMissing && rules == m_rulesOf.end()) throw Fatal{"U1073: don't know how to make '" + target + "'"};
            // A name with dependents but no commands and no file passes on the newest time below
            // it, so a target that depends on it is rebuilt when one of them changed.
            time = std::max(own, newest);
        }
        m_visiting.erase(key);
        m_times[key] = time;
        return time;
    }

    // The first inference rule whose target folder and extension fit and whose source exists or has a rule.
    Inferred Infer(const std::string& key) {
        for (const NmakeInferenceRule& rule : m_makefile.inferenceRules) {
            const std::string toFolder = FolderPrefix(rule.toFolder);
            const std::string extension = Extension(key);
            if (!EqualsNoCase(extension, rule.toExtension)) continue;
            const std::size_t slash = key.find_last_of('/');
            const std::string folder = slash == std::string::npos ? std::string() : key.substr(0, slash + 1);
            if (folder != toFolder) continue;
            // For "obj/main.obj" and the rule "{src}.c{obj}.obj", folder is "obj/", the stem is 12
            // - 4 - 4 = 4 characters, "main", and the source becomes "src/main.c".
            const std::string stem = key.substr(folder.size(), key.size() - folder.size() - extension.size());
            const std::string source = FolderPrefix(rule.fromFolder) + stem + rule.fromExtension;
            if (FileTime(source) != kMissing || m_rulesOf.count(NormalizeMakeName(source)))
                return Inferred{&rule, source};
        }
        return Inferred{};
    }

    std::int64_t RunRule(const NmakeRule& rule, const std::string& target) {
        // Queued batches may still owe files that these commands read, such as the objects for a
        // link, so they run first.
        RunBatches();
        RunCommands(rule.commands, NmakeExpansion{&m_makefile.macros, std::string(), target});
        // Every target of the block is made by its one run.
        const std::int64_t time = Now();
        for (const std::string& other : rule.targets) m_times[NormalizeMakeName(other)] = time;
        return time;
    }

    std::int64_t RunInferred(const Inferred& inferred, const std::string& target) {
        if (inferred.rule->batch) {
            // The target's file is not written yet, but the current time returned below makes its
            // dependents out of date, and RunRule empties the queue before their commands start.
            m_batches[inferred.rule].push_back(inferred.source);
        } else {
            RunBatches();
            RunCommands(inferred.rule->commands, NmakeExpansion{&m_makefile.macros, inferred.source, target});
        }
        return Now();
    }

    void RunBatches() {
        std::map<const NmakeInferenceRule*, std::vector<std::string>> batches;
        batches.swap(m_batches);
        for (const auto& [rule, sources] : batches) {
            std::string all;
            // With the sources "a.c" and "b.c", "$<" expands to "a.c b.c" in one command; "$@" is
            // empty, as a batch has no single target.
            for (const std::string& source : sources) all += (all.empty() ? "" : " ") + source;
            RunCommands(rule->commands, NmakeExpansion{&m_makefile.macros, all, std::string()});
        }
    }

    void RunCommands(const std::vector<NmakeCommand>& commands, const NmakeExpansion& context) {
        for (const NmakeCommand& command : commands) RunCommand(command, context);
    }

    void RunCommand(const NmakeCommand& command, const NmakeExpansion& context) {
        std::string text;
        if (!ExpandMacros(command.text, context, text)) throw Fatal{"U1045: a macro that names itself in '" + command.text + "'"};
        std::string inlineFile;
        if (command.hasInlineFile) {
            inlineFile = WriteInlineFile(command, context);
            text.replace(text.find("<<"), 2, inlineFile);
        }
        if (!m_options.silent) std::printf("\t%s\n", text.c_str());
        std::fflush(stdout);
        std::vector<std::string> argv = SplitArguments(text);
        if (argv.empty()) return;
        if (argv[0].find('\\') != std::string::npos) argv[0] = ToSystemPath(argv[0]);
        const int code = RunTool(argv, nullptr, m_stop);
        std::error_code ignored;
        // Removal comes before the checks below, which throw, so a failed or stopped tool does not
        // leave the file behind.
        if (!inlineFile.empty() && !command.keepInlineFile) std::filesystem::remove(inlineFile, ignored);
        // Tested before the exit code, so a stopped tool is reported as U1059 and not as a failure
        // of its own.
        if (m_stop && *m_stop) throw Fatal{"U1059: terminated by user"};
        if (code != 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(code));
            throw Fatal{"U1077: '" + argv[0] + "' : return code '" + hex + "'"};
        }
    }

    std::string WriteInlineFile(const NmakeCommand& command, const NmakeExpansion& context) {
        const char* folder = std::getenv("TMPDIR");
        const std::string path = CreateInlineFile(std::string(folder && *folder ? folder : "/tmp"));
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : command.inlineLines) {
            std::string expanded;
            if (!ExpandMacros(line, context, expanded)) throw Fatal{"U1045: a macro that names itself in '" + line + "'"};
            out << expanded << "\r\n";
        }
        // Stream errors are sticky, so this one test also catches a failed open or an earlier
        // failed write.
        if (!out.flush()) throw Fatal{"U1070: cannot write the inline file " + path};
        return path;
    }

    const NmakeMakefile& m_makefile;
    const NmakeOptions& m_options;
    const volatile std::sig_atomic_t* m_stop;
    std::map<std::string, std::vector<std::size_t>> m_rulesOf;
    // Keyed by normalized name, so ".\a.obj" and "a.obj" are one target and are made once.
    std::map<std::string, std::int64_t> m_times;
    std::set<std::string> m_visiting;
    std::map<const NmakeInferenceRule*, std::vector<std::string>> m_batches;
};

}  // namespace

int BuildFirstTarget(const NmakeMakefile& makefile, const NmakeOptions& options, const volatile std::sig_atomic_t* stop) {
    try {
        if (makefile.firstTarget.empty()) throw Fatal{"U1064: MAKEFILE not found and no target specified"};
        Builder(makefile, options, stop).Build();
        return 0;
    } catch (const Fatal& fatal) {
        std::printf("NMAKE : fatal error %s\nStop.\n", fatal.message.c_str());
        std::fflush(stdout);
        return 2;
    }
}
