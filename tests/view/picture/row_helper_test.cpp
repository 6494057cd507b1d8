#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "view/picture/row_helper.h"

namespace {

// Every row is filled exactly once, whatever the bands and whichever thread takes them, and all of
// them before Fill returns; one helper serves fill after fill, the helper often waking only after the
// caller took every band.
TEST(RowHelper, FillsEveryRowOnceBeforeItReturns) {
    const struct {
        int rowCount;
        int bandRows;
    } cases[] = {{0, 64}, {1, 64}, {63, 64}, {64, 64}, {65, 64}, {683, 64}, {1000, 1}, {7, 0}};
    RowHelper helper;
    for (int round = 0; round < 50; ++round) {
        for (const auto& c : cases) {
            const auto filled = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(c.rowCount) + 1);
            helper.Fill(c.rowCount, c.bandRows, [&](int firstRow, int rowCount) {
                for (int row = firstRow; row < firstRow + rowCount; ++row)
                    ++filled[static_cast<std::size_t>(row)];
            });
            for (int row = 0; row < c.rowCount; ++row)
                ASSERT_EQ(filled[static_cast<std::size_t>(row)].load(), 1)
                    << "row " << row << " of " << c.rowCount << " in bands of " << c.bandRows;
            ASSERT_EQ(filled[static_cast<std::size_t>(c.rowCount)].load(), 0) << c.rowCount << " rows";
        }
    }
}

// The caller's first band waits until the helper has filled one: the helper takes what the caller
// leaves, and Fill waits for it.
TEST(RowHelper, TheHelperFillsBandsBesideTheCaller) {
    RowHelper helper;
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable helped;
    int helperRows = 0;
    std::vector<int> filledBy(8, 0);
    helper.Fill(8, 1, [&](int firstRow, int) {
        std::unique_lock<std::mutex> lock(mutex);
        if (std::this_thread::get_id() == caller) {
            filledBy[static_cast<std::size_t>(firstRow)] = 1;
            helped.wait(lock, [&] { return helperRows > 0; });
            return;
        }
        filledBy[static_cast<std::size_t>(firstRow)] = 2;
        ++helperRows;
        helped.notify_one();
    });
    EXPECT_GT(helperRows, 0);
    EXPECT_EQ(std::count(filledBy.begin(), filledBy.end(), 0), 0);
}

} // namespace
