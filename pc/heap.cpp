// SPDX-License-Identifier: MIT
// The near heap: blocks counted as a small-model heap counts them, against a
// capacity the harness can limit.
#include <cstdlib>

#include "pc/internal.h"

namespace {

size_t heapCapacity, heapUsed;

struct alignas(std::max_align_t) BlockHeader {
    size_t cost;
};
size_t blockCost(size_t size) { return ((size + 1) & ~size_t(1)) + 2; }

}  // namespace

void* pcMalloc(size_t size) {
    size_t cost = blockCost(size);
    if (heapCapacity && cost > heapCapacity - heapUsed) return nullptr;
    auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->cost = cost;
    heapUsed += cost;
    return h + 1;
}

void pcFree(void* block) {
    if (!block) return;
    auto* h = static_cast<BlockHeader*>(block) - 1;
    heapUsed -= h->cost;
    std::free(h);
}

void pcSetHeapCapacity(size_t bytes) { heapCapacity = bytes; }
size_t pcHeapUsed() { return heapUsed; }
void pcResetHeap() { heapCapacity = 0; }
