// Copies of a few units: every length the copy takes gives the units and touches nothing past them.
#include "model/few_units.h"

#include <gtest/gtest.h>

#include <string>

TEST(FewUnits, EveryLengthCopiesItsUnitsAndNothingPastThem) {
    const std::u16string from = u"名字a1数量_zQ";
    for (std::int64_t n = 0; n <= kMaxFewUnits; ++n) {
        SCOPED_TRACE(n);
        std::u16string to(12, u'#');
        CopyFewUnits(to.data(), from.data(), n);
        const auto copied = static_cast<std::size_t>(n);
        EXPECT_EQ(to.substr(0, copied), from.substr(0, copied));
        EXPECT_EQ(to.substr(copied), std::u16string(12 - copied, u'#'));
    }
}
