// The extras of elements come from a record pool of their own: extras made, given back and made again
// keep their parts apart from each other.
#include "model/prg_element_extras.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string ValueOf(std::size_t i) { return u"值" + std::u16string(i % 9, u'x') + std::u16string(1, char16_t(u'a' + i % 26)); }

void Fill(CPrgElementExtras& extras, std::size_t i) {
    extras.value.Set(ValueOf(i).c_str());
    extras.typeHash = std::uint32_t(i);
    extras.editInfo[0] = std::uint32_t(i * 3);
    extras.editInfo[3] = std::uint32_t(i * 7);
}

bool Holds(const CPrgElementExtras& extras, std::size_t i) {
    return std::u16string(extras.value.GetText()) == ValueOf(i) && extras.typeHash == std::uint32_t(i) &&
           extras.editInfo[0] == std::uint32_t(i * 3) && extras.editInfo[3] == std::uint32_t(i * 7);
}

}  // namespace

TEST(PrgElementExtras, PooledExtrasStayApartThroughGrowthGivingBackAndReuse) {
    struct Case {
        const char* what;
        std::size_t count;  // extras made
        std::size_t step;   // every step-th is given back and made again
    };
    const Case cases[] = {
        {"a few, within one region", 40, 2},
        {"several regions, every third given back", 5000, 3},
        {"past a 2 MB chunk, all given back", 40000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<CPrgElementExtras>> extras;
        for (std::size_t i = 0; i < c.count; ++i) {
            extras.push_back(std::make_unique<CPrgElementExtras>());
            EXPECT_TRUE(extras.back()->IsEmpty());
            Fill(*extras.back(), i);
        }
        for (std::size_t i = 0; i < c.count; i += c.step) extras[i].reset();
        for (std::size_t i = 0; i < c.count; ++i)
            if (extras[i]) ASSERT_TRUE(Holds(*extras[i], i)) << i;
        for (std::size_t i = 0; i < c.count; i += c.step) {
            extras[i] = std::make_unique<CPrgElementExtras>();
            ASSERT_TRUE(extras[i]->IsEmpty()) << i;  // a reused block starts empty
            Fill(*extras[i], i + c.count);
        }
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_TRUE(Holds(*extras[i], i % c.step == 0 ? i + c.count : i)) << i;
    }
}
