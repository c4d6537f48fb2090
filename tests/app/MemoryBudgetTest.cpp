// The pictures' memory budget: a quarter of the machine's memory, at most 1 GiB, unless
// KIT_IMAGE_MEMORY_MB says otherwise; a value it cannot take means the default and one line
// on standard error.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint64 kMB = uint64(1) << 20;

TEST(MemoryBudget, TheDefaultIsAQuarterOfTheMemoryUpToAGigabyte) {
    const struct {
        uint64 physical;
        uint64 budget;
    } cases[] = {
        {24 * 1024 * kMB, 1024 * kMB},
        {4096 * kMB, 1024 * kMB},
        {2048 * kMB, 512 * kMB},
        {256 * kMB, 64 * kMB},
        {2 * kMB, 1 * kMB},
        // A machine that does not say how much it has.
        {0, 1024 * kMB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.physical);
        EXPECT_EQ(DefaultMemoryBudget(c.physical), c.budget);
    }
}

class MemoryBudgetSetting : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("KIT_IMAGE_MEMORY_MB"); }

    // The budget read with the variable set to `value` (unset when null), and what was said.
    std::pair<uint64, std::string> ReadWith(const char* value) {
        if (value != nullptr)
            setenv("KIT_IMAGE_MEMORY_MB", value, 1);
        else
            unsetenv("KIT_IMAGE_MEMORY_MB");
        testing::internal::CaptureStderr();
        const uint64 budget = MemoryBudgetFromEnvironment();
        return {budget, testing::internal::GetCapturedStderr()};
    }
};

TEST_F(MemoryBudgetSetting, AWholeNumberOfMegabytesIsTakenAndAnythingElseMeansTheDefault) {
    const uint64 fallback = ReadWith(nullptr).first;
    const std::string complaint = "KIT_IMAGE_MEMORY_MB is not a whole number from 1 to " +
                                  std::to_string(kLargestMemoryBudgetMB) + "; using the default, " +
                                  std::to_string(fallback / kMB) + "\n";
    const struct {
        const char* value;
        uint64 budget;
        bool complains;
    } cases[] = {
        {nullptr, fallback, false},
        {"", fallback, false},
        {"1", 1 * kMB, false},
        {"300", 300 * kMB, false},
        {"1048576", kLargestMemoryBudgetMB * kMB, false},
        {"0", fallback, true},
        {"-5", fallback, true},
        {"abc", fallback, true},
        {"nan", fallback, true},
        {"1.5", fallback, true},
        {"1048577", fallback, true},
        {"99999999999999999999999", fallback, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        const auto [budget, said] = ReadWith(c.value);
        EXPECT_EQ(budget, c.budget);
        EXPECT_EQ(said, c.complains ? complaint : "");
    }
}

}  // namespace
