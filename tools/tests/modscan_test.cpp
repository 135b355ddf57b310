// The go.mod reader tools/modscan32.so, loaded as the server plug-in loads it: the line format of
// small go.mod files, the messages of invalid ones, its limits, and one result text per thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/exported_symbols.h"
#include "tests/support/scratch_folder.h"

namespace {

using ParseFunction = const char* (*)(const char*);
using CleanupFunction = void (*)();

// Loads the library anew for each test and looks up its two C functions by name. A test writes a
// go.mod into the scratch folder, passes its path to the library and compares the text that comes
// back.
class ModScan : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here with a
        // dlerror text and not in the middle of a test. RTLD_LOCAL keeps the library's symbols out
        // of later lookups.
        m_library = dlopen(QUARR_MODSCAN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // The assertion leaves SetUp at once, so dlsym is not called with a null handle, which
        // could search the test program itself.
        ASSERT_NE(m_library, nullptr) << dlerror();
        parse = reinterpret_cast<ParseFunction>(dlsym(m_library, "ParseModFile"));
        cleanup = reinterpret_cast<CleanupFunction>(dlsym(m_library, "Cleanup"));
        ASSERT_NE(parse, nullptr);
        ASSERT_NE(cleanup, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, hence both null checks.
        // The cleanup code lives inside the library, so it has to run before dlclose unmaps it.
        if (cleanup) cleanup();
        if (m_library) dlclose(m_library);
    }

    std::string Write(const std::string& content, const std::string& name = "go.mod") {
        const std::filesystem::path path = folder.OsFile(name);
        // Binary mode keeps CR LF and NUL bytes as the test wrote them. The temporary stream is
        // closed at the end of this statement, so the file is complete before its path is handed
        // out.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Copies the library's text into a string of its own, so the caller does not depend on how
    // long the returned pointer stays valid.
    std::string Parse(const std::string& content) { return parse(Write(content).c_str()); }

    ScratchFolder folder;
    // Both pointers lead into the loaded library and must not be called after dlclose.
    ParseFunction parse = nullptr;
    CleanupFunction cleanup = nullptr;

private:
    void* m_library = nullptr;
};

TEST_F(ModScan, WritesTheLineFormatOfValidFiles) {
    const struct {
        const char* name;
        const char* content;
        const char* result;
    } cases[] = {
        {"module alone", "module example.com/a\n", "1\nexample.com/a\n\n0\n0"},
        {"no final line end, go version", "module example.com/a\ngo 1.19", "1\nexample.com/a\n1.19\n0\n0"},
        {"comments, blank lines, CR LF",
         "// top\r\n\r\nmodule example.com/a // the module\r\n\r\ngo 1.21.3 // go\r\n",
         "1\nexample.com/a\n1.21.3\n0\n0"},
        {"require single and block, indirect comment",
         "module m.io/a\nrequire x.io/b v1.2.0\nrequire (\n\tx.io/c v0.1.0 // indirect\n\n\tx.io/d "
         "v2.0.0+incompatible\n)\n",
         "1\nm.io/a\n\n3\nx.io/b,v1.2.0\nx.io/c,v0.1.0\nx.io/d,v2.0.0+incompatible\n0"},
        {"quoted and raw strings",
         "module \"m.io/a\"\nrequire `x.io/b` \"v1.0.0-pre.1\"\nreplace x.io/b => \"../b\\u00e9\"\n",
         "1\nm.io/a\n\n1\nx.io/b,v1.0.0-pre.1\n1\nx.io/b|../b\xC3\xA9"},
        {"replace forms",
         "module m.io/a\nreplace x.io/b v1.0.0 => ./b\nreplace (\n x.io/c => y.io/c v1.1.0\n x.io/d v1.0.0 "
         "=> "
         "z.io/d v1.2.0\n x.io/e => /abs/e\n)\n",
         "1\nm.io/a\n\n0\n4\nx.io/b,v1.0.0|./b\nx.io/c|y.io/c,v1.1.0\nx.io/d,v1.0.0|z.io/d,v1.2.0\nx.io/e|/"
         "abs/e"},
        {"exclude, retract and toolchain are read but not reported",
         "module m.io/a\ntoolchain go1.21.0\nexclude x.io/b v1.0.0\nexclude (\n x.io/c v1.0.0\n)\nretract "
         "v1.0.1\nretract [v1.0.0, v1.0.5] // broken\nretract (\n v0.9.0\n)\n",
         "1\nm.io/a\n\n0\n0"},
        {"module in a block, empty block", "module (\n m.io/a\n)\nrequire ()\n", "1\nm.io/a\n\n0\n0"},
        {"byte-order mark", "\xEF\xBB\xBFmodule m.io/a\n", "1\nm.io/a\n\n0\n0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.content), c.result) << c.name;
}

// A refused file gives "0", a line feed and one message without a line end. The table holds only a
// part of each message, so the wording around it may change.
TEST_F(ModScan, GivesZeroAndOneMessageLineForInvalidFiles) {
    const struct {
        const char* name;
        // A std::string and not a plain pointer, because the NUL case needs an explicit length: 14
        // bytes up to the first line feed, then NUL, x and line feed make 17.
        std::string content;
        const char* message;  // a part of the message
    } cases[] = {
        {"no module directive", "go 1.19\n", "no module directive"},
        {"unknown directive", "module m.io/a\nbogus x\n", "line 2: unknown directive: bogus"},
        {"repeated module", "module m.io/a\nmodule m.io/b\n", "repeated module"},
        {"repeated go", "module m.io/a\ngo 1.19\ngo 1.20\n", "repeated go"},
        {"go version with v", "module m.io/a\ngo v1.19\n", "invalid go version"},
        {"require without version", "module m.io/a\nrequire x.io/b\n", "usage: require"},
        {"require with bad version", "module m.io/a\nrequire x.io/b 1.2.0\n", "invalid version \"1.2.0\""},
        {"leading zero in version", "module m.io/a\nrequire x.io/b v1.02.0\n", "invalid version"},
        {"replace without arrow", "module m.io/a\nreplace x.io/b ../b\n", "usage: replace"},
        {"folder replacement with version", "module m.io/a\nreplace x.io/b => ../b v1.0.0\n",
         "takes no version"},
        {"module replacement without version", "module m.io/a\nreplace x.io/b => y.io/b\n",
         "needs a version"},
        {"comma in replacement folder", "module m.io/a\nreplace x.io/b => \"../b,c\"\n", "comma"},
        {"unclosed block", "module m.io/a\nrequire (\n x.io/b v1.0.0\n", "no closing"},
        {"text after block opening", "module m.io/a\nrequire ( x.io/b v1.0.0\n)\n", "must end its line"},
        {"go block", "module m.io/a\ngo (\n1.19\n)\n", "takes no block"},
        {"unterminated string", "module \"m.io/a\n", "newline in string"},
        {"unterminated raw string", "module `m.io/a\n", "unterminated raw string"},
        {"bad escape", "module \"m.io\\q\"\n", "unknown escape"},
        {"line feed smuggled by an escape", "module \"m.io/a\\n2\\nx\"\n", "control character"},
        {"invalid UTF-8", "module m.io/\xFF\n", "not valid UTF-8"},
        {"bad retract interval", "module m.io/a\nretract [v1.0.0 v1.1.0]\n", "usage: retract"},
        {"NUL byte", std::string("module m.io/a\n\0x\n", 17), "control character"},
        {"a line of many words", "module m.io/a\nrequire" + std::string(1000, '('), "too many words"},
        {"a long word is quoted short", "module m.io/a\n" + std::string(100000, 'w'), "wwwwww..."},
    };
    for (const auto& c : cases) {
        const std::string result = Parse(c.content);
        ASSERT_GE(result.size(), 2u) << c.name;
        EXPECT_EQ(result.substr(0, 2), "0\n") << c.name << ": " << result;
        // The search starts behind the line feed at index 1, so any further one fails the test,
        // including one that an escape in the file brought into the message.
        EXPECT_EQ(result.find('\n', 2), std::string::npos) << c.name << ": " << result;
        EXPECT_NE(result.find(c.message), std::string::npos) << c.name << ": " << result;
        // Bounds the message even for the word of 100000 letters, which has to be cut before it is
        // quoted.
        EXPECT_LT(result.size(), 300u) << c.name;
    }
}

// Paths that name no readable file, a null pointer among them, must give the "0" result like any
// invalid file, and the size limit is tested on both of its sides.
TEST_F(ModScan, RefusesMissingAndOversizedFiles) {
    EXPECT_EQ(std::string(parse(folder.OsFile("absent/go.mod").c_str())).substr(0, 2), "0\n");
    EXPECT_EQ(std::string(parse("")).substr(0, 2), "0\n");
    EXPECT_EQ(std::string(parse(nullptr)).substr(0, 2), "0\n");
    EXPECT_EQ(std::string(parse(folder.OsFile("").c_str())).substr(0, 2), "0\n");  // a folder
    std::string large = "module m.io/a\n";
    // One byte above 16 MiB, that is 16777217 bytes. The padding is blanks, so size is the only
    // thing wrong with the file.
    large.resize((16u << 20) + 1, ' ');
    EXPECT_NE(std::string(parse(Write(large).c_str())).find("larger than 16 MiB"), std::string::npos);
    // Exactly 16 MiB is still accepted, and the trailing blanks leave the result as it would be
    // without them.
    large.resize(16u << 20);
    EXPECT_EQ(std::string(parse(Write(large).c_str())), "1\nm.io/a\n\n0\n0");
}

// The first result is kept as the raw pointer and read only after another thread has parsed a
// different file, so a buffer shared between threads would show the second module here.
TEST_F(ModScan, KeepsOneResultPerThread) {
    const std::string first = Write("module m.io/first\n", "first.mod");
    const std::string second = Write("module m.io/second\n", "second.mod");
    const char* mine = parse(first.c_str());
    std::string other;
    // The text is copied inside the thread, since a result held per thread may end with it. The
    // join comes before both comparisons.
    std::thread([&] { other = parse(second.c_str()); }).join();
    EXPECT_EQ(other, "1\nm.io/second\n\n0\n0");
    EXPECT_EQ(std::string(mine), "1\nm.io/first\n\n0\n0");
}

TEST_F(ModScan, ExportsOnlyItsTwoFunctions) {
    // The whole list is compared, so an additional exported symbol fails the test just as a
    // missing function does.
    EXPECT_EQ(ExportedSymbols(QUARR_MODSCAN_LIBRARY), (std::vector<std::string>{"Cleanup", "ParseModFile"}));
}

}  // namespace
