// The committed assets are exactly what the generator makes now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "art_files.h"

namespace fs = std::filesystem;

namespace art_test {
namespace {

// Names are relative to root and use forward slashes, so the sets from two different roots can be
// compared directly. Only regular files count; an empty folder leaves no trace in the result.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), root).generic_string());
  }
  return names;
}

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "artgen-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so the path is only known, and
    // stored in out_, after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    out_ = pattern;
  }
  void TearDown() override { fs::remove_all(out_); }
  fs::path out_;
};

TEST_F(GeneratorRun, ReproducesTheCommittedFilesByteForByte) {
  const std::string command = std::string("\"") + ARTGEN_EXE + "\" \"" + out_.string() + "\"";
  // A failed run stops the test here, before a partial output folder is compared. The quotes keep
  // a path with spaces as one argument.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::set<std::string> made = FilesUnder(out_);
  const std::set<std::string> committed = FilesUnder(AssetsDir());
  EXPECT_EQ(made, committed) << "regenerate with: artgen " << AssetsDir();
  // Every file the game and the installer read is among them.
  for (const char* name : {"Images/Chip.bmp", "Images/Frame.bmp", "Images/Hamon.bmp", "Images/TMozi.bmp",
                           "Images/IDI_ICON1.bmp", "Sound/title.mid", "Sound/select.mid", "icons/tidemark-48.png",
                           "icons/tidemark-64.png", "icons/tidemark-128.png", "icons/tidemark-256.png",
                           "icons/tidemark.ico"}) {
    EXPECT_TRUE(made.count(name)) << name;
  }
  for (const std::string& name : made) {
    // A name missing from the committed set has already failed the set comparison, so there is no
    // second file to read for it.
    if (!committed.count(name)) continue;
    EXPECT_TRUE(ReadFile(out_ / name) == ReadFile(AssetsDir() / name)) << name << " differs from the generator's output";
  }
}

TEST_F(GeneratorRun, RefusesAMissingOutputFolderArgument) {
  const std::string command = std::string("\"") + ARTGEN_EXE + "\" > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace art_test
