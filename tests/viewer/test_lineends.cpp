// The vector scans for line-end bytes against a byte-by-byte reading of the
// rules, on dense mixes of CR and LF at every alignment and length (the
// vector loops, their tails and the CR LF pairs across the seams), with each
// width of vector the processor offers and without vectors.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "viewer/lineends.h"

namespace {

uint64_t SlowCount(const std::vector<uint8_t>& b, size_t from, size_t n, bool prevCR) {
    uint64_t count = 0;
    bool cr = prevCR;
    for (size_t i = from; i < from + n; ++i) {
        if (cr && b[i] == kLF) {
            cr = false;
            continue;
        }
        if (b[i] == kCR || b[i] == kLF) ++count;
        cr = b[i] == kCR;
    }
    return count;
}

std::vector<uint8_t> Mix(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> b(n);
    const uint8_t alphabet[] = {kCR, kLF, 'a', 'b', 9, 0};
    for (auto& x : b) x = alphabet[rng() % 6];
    return b;
}

class LineEnds : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { LimitLineEndVectors(GetParam()); }
    void TearDown() override { LimitLineEndVectors(3); }
};

INSTANTIATE_TEST_SUITE_P(Widths, LineEnds, ::testing::Values(3, 2, 1, 0));

TEST_P(LineEnds, CountMatchesTheRulesAtEveryStartAndLength) {
    const std::vector<uint8_t> b = Mix(400, 1);
    for (size_t from = 0; from < 40; ++from) {
        for (size_t n = 0; from + n <= b.size(); ++n) {
            for (bool prevCR : {false, true}) {
                ASSERT_EQ(CountLineEnds(b.data() + from, n, prevCR), SlowCount(b, from, n, prevCR))
                    << "from " << from << " n " << n << " prevCR " << prevCR;
            }
        }
    }
}

TEST_P(LineEnds, CountWhenTheFirstCrComesLate) {
    // Plain LF text, then a first CR at every offset around the vector
    // seams (alone, or starting a CR LF), then a dense mix.
    const std::vector<uint8_t> mix = Mix(300, 7);
    for (const bool pairAfter : {false, true}) {
        for (size_t firstCr = 0; firstCr < 520; ++firstCr) {
            std::vector<uint8_t> b(firstCr);
            for (size_t i = 0; i < firstCr; ++i) b[i] = i % 7 == 3 ? kLF : 'a';
            b.push_back(kCR);
            if (pairAfter) b.push_back(kLF);
            b.insert(b.end(), mix.begin(), mix.end());
            for (bool prevCR : {false, true}) {
                ASSERT_EQ(CountLineEnds(b.data(), b.size(), prevCR), SlowCount(b, 0, b.size(), prevCR))
                    << "first CR at " << firstCr << " pair " << pairAfter << " prevCR " << prevCR;
            }
        }
    }
}

TEST_P(LineEnds, CountOfLongRunsOfEachKind) {
    struct Case {
        const char* unit;
        uint64_t perUnit;
    } cases[] = {{"\r\n", 1}, {"\n", 1}, {"\r", 1}, {"\n\rx", 2}, {"x\r\ny", 1}, {"\r\r\n", 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b;
        const std::string unit = c.unit;
        for (int i = 0; i < 40000; ++i) b.insert(b.end(), unit.begin(), unit.end());
        EXPECT_EQ(CountLineEnds(b.data(), b.size(), false), 40000 * c.perUnit) << unit;
    }
}

TEST_P(LineEnds, FirstAndLastLineEndBytes) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::vector<uint8_t> b(200, 'x');
        std::mt19937 rng(seed);
        const size_t a = rng() % 200, z = a + rng() % (200 - a);
        b[a] = seed % 2 ? kCR : kLF;
        b[z] = seed % 3 ? kLF : kCR;
        for (size_t n = 0; n <= b.size(); ++n) {
            const size_t first = a < n ? a : n;
            const size_t last = z < n ? z : (a < n ? a : n);
            ASSERT_EQ(FindLineEndByte(b.data(), n), first) << seed << " " << n;
            ASSERT_EQ(FindLastLineEndByte(b.data(), n), last) << seed << " " << n;
        }
    }
}

TEST_P(LineEnds, EitherByteFindsTheFirstOfTwo) {
    std::vector<uint8_t> b(100, 'q');
    b[70] = 'k';
    b[90] = 'K';
    EXPECT_EQ(FindEitherByte(b.data(), b.size(), 'K', 'k'), 70u);
    EXPECT_EQ(FindEitherByte(b.data(), b.size(), 'K', 'K'), 90u);
    EXPECT_EQ(FindEitherByte(b.data(), 70, 'K', 'k'), 70u);
    EXPECT_EQ(FindEitherByte(b.data() + 71, 29, 'K', 'k'), 19u);
}

}  // namespace
