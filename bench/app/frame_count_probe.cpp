// Linked into a copy of the game for the cost benchmark, with PresentFrame
// wrapped at link time: each present adds one to a counter in the shared
// memory the benchmark hands over as file descriptor 3, from which it counts
// the frames per second. Without that memory it is the game alone.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include <sys/mman.h>

extern "C" HRESULT __real__Z12PresentFramev();

namespace {

std::atomic<uint64_t>* PresentCounter() {
    static std::atomic<uint64_t>* counter = [] {
        void* shared = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, 3, 0);
        return shared == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(shared);
    }();
    return counter;
}

}  // namespace

extern "C" HRESULT __wrap__Z12PresentFramev() {
    HRESULT result = __real__Z12PresentFramev();
    if (std::atomic<uint64_t>* counter = PresentCounter())
        counter->fetch_add(1, std::memory_order_relaxed);
    return result;
}
