// Replays the committed seed corpus of every fuzz target (reproducers of fixed
// findings included) through the same checks the fuzzers make, so every test run
// covers them; sanitizer builds catch any read past a buffer.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

class FuzzCorpusReplay : public ::testing::TestWithParam<vantor::fuzz::FuzzTarget> {};

TEST_P(FuzzCorpusReplay, EverySeedPassesTheTargetsChecks)
{
    const vantor::fuzz::FuzzTarget &target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(VANTOR_FUZZ_CORPORA) / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::size_t replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        // An exact-size copy, so nothing beyond the input is readable without a report.
        auto copy = std::make_unique<std::uint8_t[]>(text.size());
        std::copy(text.begin(), text.end(), copy.get());
        EXPECT_EQ(target.run(copy.get(), text.size()), "") << entry.path();
        ++replayed;
    }
    EXPECT_GE(replayed, 3u) << "seed corpus missing from " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay, ::testing::ValuesIn(vantor::fuzz::FuzzTargets()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
