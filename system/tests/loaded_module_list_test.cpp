// The loaded-module cache: look-up without case, the 15 s check and the 60 s idle limit.
#include "system/loaded_module_list.h"

#include <gtest/gtest.h>

TEST(CLoadedModuleList, CachesUnderAnyLetterCaseAndRecordsNoFailedLoad) {
    CLoadedModuleList list;
    EXPECT_EQ(list.Load(u""), nullptr);
    EXPECT_EQ(list.Load(u"\\no\\such\\library.so"), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    HMODULE libm = list.Load(u"libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_NE(GetModuleSymbol(libm, "cos"), nullptr);
    EXPECT_EQ(list.Load(u"LIBM.SO.6"), libm);
    ASSERT_NE(list.Load(u"libdl.so.2"), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    list.FreeAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CLoadedModuleList, FreesWhatWasNotUsedForAMinuteCheckingEvery15Seconds) {
    struct Case {
        std::uint32_t firstCheck;   // after the last use
        std::uint32_t secondCheck;  // after the last use; 0 for none
        std::int64_t countAfter;
    } cases[] = {
        {59999, 0, 1},      // used 59 999 ms ago: stays
        {60000, 0, 0},      // 60 000 ms ago: freed
        {59999, 60000, 1},  // a second check within 15 s of the first does nothing
        {59999, 59999 + 15000, 0},
    };
    for (const Case& c : cases) {
        CLoadedModuleList list;
        ASSERT_NE(list.Load(u"libm.so.6"), nullptr);
        std::uint32_t used = list.GetLastUse(0);
        list.ReleaseIdle(used + c.firstCheck);
        if (c.secondCheck) list.ReleaseIdle(used + c.secondCheck);
        EXPECT_EQ(list.GetCount(), c.countAfter) << c.firstCheck << " " << c.secondCheck;
    }
}
