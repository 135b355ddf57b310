// Folders of temporary files: each one new and of its own under TMPDIR (else /tmp), named with its
// prefix, and gone with everything in it when the object goes; none when TMPDIR leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "port/temp_folder.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(TempFolder, IsMadeUnderTmpdirAndRemovedWithItsFiles) {
    ScratchFolder scratch;
    const std::string own = scratch.OsFile("tmp").string();
    fs::create_directories(own);
    const struct {
        const char* name;
        std::string tmpdir;
        std::string parent;  // where the folders are to be; empty: none is made
    } cases[] = {
        {"TMPDIR names a folder", own, own},
        {"TMPDIR empty", "", "/tmp"},
        {"TMPDIR does not exist", scratch.OsFile("missing").string(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvVar tmpdir("TMPDIR", c.tmpdir);
        std::string first, second;
        {
            const CTempFolder one("quarr-test-");
            const CTempFolder two("quarr-test-");
            first = one.Path();
            second = two.Path();
            if (c.parent.empty()) {
                EXPECT_EQ(first, "");
                EXPECT_EQ(second, "");
                continue;
            }
            ASSERT_NE(first, "");
            EXPECT_NE(first, second);
            EXPECT_EQ(fs::path(first).parent_path(), fs::path(c.parent));
            EXPECT_EQ(fs::path(first).filename().string().rfind("quarr-test-", 0), 0u) << first;
            EXPECT_TRUE(fs::is_directory(first));
            fs::create_directories(first + "/inner");
            std::ofstream(first + "/inner/file") << "text";
        }
        EXPECT_FALSE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
    }
}
