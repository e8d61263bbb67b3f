// libFuzzer entry: a fault the entry reports is a crash, with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string faults = FuzzTextureFile(data, size);
    if (!faults.empty()) {
        std::fprintf(stderr, "fault: %s\n", faults.c_str());
        std::abort();
    }
    return 0;
}
