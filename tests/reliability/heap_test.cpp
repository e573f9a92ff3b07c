// SPDX-License-Identifier: MIT
// The heap's limits. On DOS the heap is what the 64 KB data segment leaves
// after the 4 KB stack and the static data: about 8.4 KB of it (the pool's
// 550 near pointers, the labels, file names and quotation, the palettes, the
// title screen, the decoder's state, the C library's own), so 53,000 bytes.
// That holds the line pool (550 blocks of 86 bytes, 88 each as the heap
// charges them: 48,400) with a stream buffer to spare, and, while the gallery
// has released the pool, the decoder's three tables (4,097 + 4,097 + 8,194
// bytes, 16,396 as charged). The two never fit together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "list/list.h"
#include "pc/host.h"
#include "vgl/vgl.h"

namespace {

constexpr size_t kDosHeap = 53000;
constexpr size_t kPoolCost = 550 * 88;
constexpr size_t kTablesCost = 4100 + 4100 + 8196;

class Heap : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        ASSERT_EQ(chdir(PACKAGE), 0);
    }
    void TearDown() override {
        Free_file();
        pcSetHeapCapacity(0);
    }
};

TEST_F(Heap, PoolAndTablesCostWhatTheFigureAllows) {
    pcSetHeapCapacity(kDosHeap);
    load_filebuf();
    EXPECT_EQ(pcHeapUsed(), kPoolCost);
    for (int k = 0; k < MaxFileSize; k++) ASSERT_NE(filebuf[k], nullptr) << k;
    EXPECT_GT(kPoolCost + kTablesCost, kDosHeap);  // hence the gallery releases the pool
    Free_file();
    EXPECT_EQ(pcHeapUsed(), 0u);

    // The gallery's decode, on the heap the released pool leaves.
    int8_t pal[768];
    EXPECT_EQ(vglGif("plate1.pic", pcVgaMem, pal, nullptr, nullptr), 1);
    EXPECT_EQ(pcHeapUsed(), 0u);
}

TEST_F(Heap, DecodeWithThePoolAllocatedEndsWithStatus2) {
    auto decode = [](size_t spare) {
        load_filebuf();
        pcSetHeapCapacity(pcHeapUsed() + spare);
        int8_t pal[768];
        std::exit(vglGif("plate1.pic", pcVgaMem, pal, nullptr, nullptr) == 1 ? 0 : 1);
    };
    EXPECT_EXIT(decode(kTablesCost - 1), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(decode(kTablesCost), ::testing::ExitedWithCode(0), "");
}

// Through the harness: the splash picture is decoded before the pool
// exists, so a heap one byte short of the tables ends the program there.
TEST(HeapHarness, SplashWithoutRoomForTheTablesEndsWithStatus2) {
    std::string log = testing::TempDir() + "heap-log";
    for (size_t heap : {kTablesCost - 1, kTablesCost}) {
        std::string cmd = std::string("'") + HEADLESS + "' --dir '" + PACKAGE + "' --heap " + std::to_string(heap) +
                          " --log '" + log + "'";
        int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        std::ifstream in(log);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        int status = heap < kTablesCost ? 2 : 100;  // 100: the splash waits for a key
        EXPECT_EQ(WEXITSTATUS(raw), status) << heap;
        EXPECT_EQ(last.substr(last.find(' ') + 1), "end " + std::to_string(status)) << heap;
    }
}

}  // namespace
