// Loading libraries and finding their files; console output with and without a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/support/scratch_folder.h"
#include "port/console.h"
#include "port/library.h"

TEST(Library, LoadsLooksUpAndNamesItsFile) {
    std::string error;
    HMODULE libm = LoadModule("libm.so.6", &error);
    ASSERT_NE(libm, nullptr) << error;
    auto cosine = reinterpret_cast<double (*)(double)>(GetModuleSymbol(libm, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetModuleSymbol(libm, "no_such_symbol_quarr"), nullptr);
    std::string file = GetModuleFilePath(libm);
    EXPECT_EQ(file.front(), '/');
    EXPECT_NE(file.find("libm"), std::string::npos);
    // The address of cos lies inside the library's own mapping, so looking up the owner by address
    // must give the same path as the lookup by handle.
    EXPECT_EQ(GetModuleFilePathOfAddress(reinterpret_cast<const void*>(cosine)), file);
    FreeModule(libm);

    std::string self = GetModuleFilePath(nullptr);
    // A null handle stands for the running program, whose path the kernel gives as the target of
    // this link.
    EXPECT_EQ(self, std::filesystem::read_symlink("/proc/self/exe").string());
    // Static, so that it lies in the program's image; a local would be on the stack, which belongs
    // to no module.
    static int inThisProgram;
    EXPECT_EQ(GetModuleFilePathOfAddress(&inThisProgram), self);

    EXPECT_EQ(LoadModule("/no/such/library.so", &error), nullptr);
    EXPECT_NE(error.find("library.so"), std::string::npos);
    EXPECT_EQ(LoadModule("", &error), nullptr);
}

TEST(Console, RedirectedErrorOutputGetsNoColourCodes) {
    ScratchFolder folder;
    std::string path = folder.OsFile("err.txt").string();
    std::fflush(stderr);
    // Keeps the original stderr open on a second descriptor, since freopen closes the stream's old
    // file.
    int saved = dup(STDERR_FILENO);
    ASSERT_NE(std::freopen(path.c_str(), "w", stderr), nullptr);
    EXPECT_FALSE(IsConsoleTerminal(true));
    // Ten bytes: two characters of three bytes each, a space, x, CR and LF.
    EXPECT_EQ(WriteConsoleBytes(true, "错误 x\r\n", 10), 10u);
    // Buffered bytes have to reach the file before descriptor 2 is turned back to the original.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "错误 x\r\n");
}
