/*
 * Creates the folder with mkdtemp on the first call; the exit handler deletes it through the
 * static buffer, because dir is destroyed before it runs.
 */
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz_entries.h"

const std::string& FuzzScratchDir() {
    static char made[] = "/tmp/tidemark-fuzz-XXXXXX";
    static const std::string dir = [] {
        if (!mkdtemp(made)) std::abort();  // nothing can be tested without it
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return std::string(made);
    }();
    return dir;
}
