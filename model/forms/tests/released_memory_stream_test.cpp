// The stream that gives back the pages it has passed: every mix of reads and skips delivers the bytes a
// plain memory stream delivers, the pages a whole step behind the reader leave memory, and the pages at
// and after the reader keep their bytes.
#include "model/forms/released_memory_stream.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kStep = CReleasingMemoryInputStream::kReleaseStep;

// A mapped block of whole pages holding a pattern, so that residence can be asked page by page.
class MappedBlock {
public:
    explicit MappedBlock(std::int64_t length) : m_length(length) {
        m_data = static_cast<BYTE*>(
            mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        for (std::int64_t i = 0; i < length; ++i) m_data[i] = Pattern(i);
    }
    ~MappedBlock() { munmap(m_data, static_cast<std::size_t>(m_length)); }
    static BYTE Pattern(std::int64_t i) { return static_cast<BYTE>(i * 7 + i / 4096 + 1); }
    BYTE* Data() const { return m_data; }
    // Whether the page holding byte `at` is resident.
    bool IsResident(std::int64_t at) const {
        const std::int64_t page = sysconf(_SC_PAGESIZE);
        unsigned char resident = 0;
        EXPECT_EQ(mincore(m_data + at / page * page, static_cast<std::size_t>(page), &resident), 0);
        return (resident & 1) != 0;
    }

private:
    BYTE* m_data;
    std::int64_t m_length;
};

TEST(ReleasingMemoryStream, DeliversThePlainStreamsBytesAndGivesBackWhatItPassed) {
    struct Step {
        std::int64_t bytes;
        bool skip;
    };
    const std::vector<std::vector<Step>> runs = {
        {{kStep * 3 + 100, false}},                                      // one read over three steps
        {{1, false}, {kStep - 1, true}, {5000, false}, {kStep * 2, true}},  // crossing steps by skips
        {{4095, false}, {4097, false}, {kStep, false}, {kStep + 8191, false}, {kStep, true}},
    };
    const std::int64_t length = kStep * 4 + 12345;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        MappedBlock block(length);
        CReleasingMemoryInputStream stream(block.Data(), length);
        std::int64_t at = 0;
        for (const Step& step : runs[r]) {
            if (step.skip) {
                ASSERT_TRUE(stream.Skip(step.bytes));
            } else {
                std::vector<BYTE> got(static_cast<std::size_t>(step.bytes));
                ASSERT_TRUE(stream.ReadExact(got.data(), step.bytes));
                for (std::int64_t i = 0; i < step.bytes; ++i)
                    ASSERT_EQ(got[static_cast<std::size_t>(i)], MappedBlock::Pattern(at + i)) << at + i;
            }
            at += step.bytes;
            EXPECT_EQ(stream.GetRemainingBytes(), length - at);
        }
        // Every page wholly behind the reader is gone once a step lies behind; the page at the reader and
        // those after it keep their bytes.
        const std::int64_t page = sysconf(_SC_PAGESIZE);
        if (at >= kStep) {
            for (std::int64_t p = 0; p + page <= at; p += page) ASSERT_FALSE(block.IsResident(p)) << p;
        }
        for (std::int64_t i = at / page * page; i < length; i += 997) ASSERT_EQ(block.Data()[i], MappedBlock::Pattern(i)) << i;
        // The rest reads as a plain stream would give it, and then the stream is at its end.
        std::vector<BYTE> rest(static_cast<std::size_t>(length - at));
        ASSERT_TRUE(stream.ReadExact(rest.data(), length - at));
        EXPECT_EQ(rest.back(), MappedBlock::Pattern(length - 1));
        EXPECT_TRUE(stream.IsSourceAtEnd());
        BYTE more = 0;
        EXPECT_EQ(stream.Read(&more, 1), 0);
        EXPECT_FALSE(stream.Skip(1));
    }
}

TEST(ReleasingMemoryStream, AShortBlockIsNeverGivenBack) {
    MappedBlock block(kStep - 1);
    CReleasingMemoryInputStream stream(block.Data(), kStep - 1);
    ASSERT_TRUE(stream.Skip(kStep - 1));
    EXPECT_TRUE(block.IsResident(0));
    EXPECT_EQ(block.Data()[0], MappedBlock::Pattern(0));
}

}  // namespace
