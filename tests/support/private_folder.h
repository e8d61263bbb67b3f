// A temporary folder of this test process only, made on first use and removed
// when the process ends. Tests keep their class locks there (through
// XDG_RUNTIME_DIR), so a game being played or a test running beside them never
// makes WinMain step aside, and put their fixture files in it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The folder, or an empty text when it could not be made. The pattern ends in
// XXXXXX, as mkdtemp wants; only the first call's pattern counts.
inline const std::string& PrivateTestFolder(const char* pattern = "/tmp/tidemark-test-XXXXXX") {
    static std::string folder;
    if (folder.empty()) {
        std::string made = pattern;
        if (mkdtemp(made.data())) {
            folder = made;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        }
    }
    return folder;
}
