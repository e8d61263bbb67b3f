// The fuzz targets' seeds and kept failures, each file through its entry: no
// fault reported, and (under the sanitizers) no bad access or leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

// Pairs a folder name with the entry its files go through. The entry returns an empty string on
// success; other text is the fault found.
struct Target {
    const char* name;  // the folder under fuzz/corpus and fuzz/regressions
    std::string (*entry)(const uint8_t*, size_t);
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the target's name and not
// its raw bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// The error code overload makes a folder that can't be opened give an empty list instead of an
// exception. Names starting with a dot are skipped.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads unformatted bytes, so whitespace is kept. A file that fails to open gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegressionTest : public ::testing::TestWithParam<Target> {
protected:
    void FeedFolder(const char* kind) {
        const fs::path folder = fs::path(TIDEMARK_FUZZ_DIR) / kind / GetParam().name;
        for (const fs::path& file : FilesIn(folder)) {
            const std::vector<uint8_t> bytes = Bytes(file);
            // EXPECT, not ASSERT, so that one failing file doesn't hide the rest.
            EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), "") << file;
        }
    }
};

TEST_P(FuzzRegressionTest, EverySeedPasses) {
    // An empty folder would pass without testing anything.
    ASSERT_FALSE(FilesIn(fs::path(TIDEMARK_FUZZ_DIR) / "corpus" / GetParam().name).empty());
    FeedFolder("corpus");
}

// Unlike the seeds, this folder may be empty or absent, and the test then passes.
TEST_P(FuzzRegressionTest, EveryKeptFailurePasses) { FeedFolder("regressions"); }

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest,
                         ::testing::Values(Target{"texture", FuzzTextureFile},
                                           Target{"midi", FuzzMidiFile},
                                           Target{"shift_jis", FuzzShiftJis}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
