// The go tool's targets and host asked on a thread of their own: the answers of a fake go whose host
// answer comes from the environment block given, a failing question, and a query started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platforms/server/go_sdk_info.h"
#include "platforms/server/go_target_query.h"
#include "platforms/server/tests/env_block.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A fake SDK whose go answers "tool dist list" with distList (a failure when empty) and "env GOHOSTOS
// GOHOSTARCH" with hostLines, where $HOST_OS and $HOST_ARCH come from the child's environment.
void LocateFakeSdk(GoSdkInfo& sdk, const ScratchFolder& folder, const std::string& distList,
                   const std::string& hostLines) {
    const fs::path root = folder.OsFile("sdk");
    fs::create_directories(root / "bin");
    std::ofstream(root / "bin" / "go") << "#!/bin/sh\ncase \"$1 $2 $3\" in\n"
                                       << "\"tool dist list\") " << (distList.empty() ? "exit 1" : distList)
                                       << ";;\n\"env GOHOSTOS GOHOSTARCH\") " << hostLines
                                       << ";;\n*) exit 1;;\nesac\n";
    fs::permissions(root / "bin" / "go", fs::perms::owner_all);
    ASSERT_TRUE(sdk.Locate(FromOsPath(folder.OsFile("data").string()).c_str(),
                           FromOsPath(root.string()).c_str(), true));
}

}  // namespace

TEST(GoTargetQuery, AnswersLikeTheToolRunsAndFailsWithEither) {
    const std::u16string block = EnvironmentBlock({u"HOST_OS=plan9", u"HOST_ARCH=mips"});
    const struct {
        const char* name;
        std::string distList;
        std::string hostLines;
        bool answered;
    } cases[] = {
        {"both answer, the host from the block", "echo linux/amd64; echo windows/arm64",
         "echo $HOST_OS; echo $HOST_ARCH", true},
        {"the target list fails", "", "echo $HOST_OS; echo $HOST_ARCH", false},
        {"the host answer lacks its architecture", "echo linux/amd64", "echo $HOST_OS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        GoSdkInfo sdk;
        LocateFakeSdk(sdk, folder, c.distList, c.hostLines);
        GoTargetQuery query;
        EXPECT_FALSE(query.IsStarted());
        EXPECT_FALSE(query.Wait());
        query.Start(sdk, block);
        EXPECT_TRUE(query.IsStarted());
        ASSERT_EQ(query.Wait(), c.answered);
        if (!c.answered) continue;
        ASSERT_EQ(query.Targets().GetCount(), 2);
        EXPECT_EQ(std::u16string(query.Targets().GetAt(1)), u"windows/arm64");
        EXPECT_EQ(query.Host().system, u"plan9");
        EXPECT_EQ(query.Host().architecture, u"mips");
        // Asked again with another block, the new answers replace the old ones.
        query.Start(sdk, EnvironmentBlock({u"HOST_OS=linux", u"HOST_ARCH=arm64"}));
        ASSERT_TRUE(query.Wait());
        EXPECT_EQ(query.Targets().GetCount(), 2);
        EXPECT_EQ(query.Host().architecture, u"arm64");
        query.Reset();
        EXPECT_FALSE(query.IsStarted());
        EXPECT_FALSE(query.Wait());
        EXPECT_EQ(query.Targets().GetCount(), 0);
    }
}
