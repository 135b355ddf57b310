// The recent lists: newest first, one place per path whatever its case, the limits, the file round trip.
#include "ide/documents/recent_lists.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_folder.h"

TEST(RecentLists, NewestFirstOncePerPathWithinTheLimits) {
    CRecentLists lists;
    // After eight files the limit of six has dropped \d1 and \d2. Adding \D3.Q then finds \d3.q
    // despite the case, moves it to the front and keeps the newer spelling; the empty path adds
    // nothing.
    for (int i = 1; i <= 8; ++i) lists.AddFile((u"\\d" + std::u16string(1, u'0' + i) + u".q").c_str());
    lists.AddFile(u"\\D3.Q");
    lists.AddFile(u"");
    EXPECT_EQ(lists.Files(), (std::vector<std::u16string>{u"\\D3.Q", u"\\d8.q", u"\\d7.q", u"\\d6.q", u"\\d5.q",
                                                          u"\\d4.q"}));
    // Twenty solutions run from \sa to \st, so the last one added must lead the shortened list.
    for (int i = 0; i < 20; ++i) lists.AddSolution((u"\\s" + std::u16string(1, u'a' + i) + u".qsln").c_str());
    EXPECT_EQ(lists.Solutions().size(), CRecentLists::kMaxSolutions);
    EXPECT_EQ(lists.Solutions().front(), u"\\st.qsln");

    ScratchFolder folder;
    std::filesystem::create_directories(folder.OsFile("u"));
    const std::u16string path = folder.File("u/recent_lists.cfg_w");
    ASSERT_TRUE(lists.Save(path.c_str()));
    CRecentLists loaded;
    loaded.Load(path.c_str());
    EXPECT_EQ(loaded.Files(), lists.Files());
    EXPECT_EQ(loaded.Solutions(), lists.Solutions());
    // Loading a missing file empties lists that were filled before; old entries do not stay.
    loaded.Load(folder.File("u/missing").c_str());
    EXPECT_TRUE(loaded.Files().empty() && loaded.Solutions().empty());
}
