// artgen OUTPUT_DIR: writes every picture and piece of music the game ships
// into OUTPUT_DIR/Images, OUTPUT_DIR/Sound and OUTPUT_DIR/icons.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "music.h"
#include "sheets.h"

namespace {

// Replaces an existing file. The one check after the write also covers a failed open, because the
// stream keeps its error state and the write then does nothing.
void WriteFile(const std::filesystem::path& path, const artgen::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when a step throws and 0 on success. Files written
// before a failure stay on disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    namespace fs = std::filesystem;
    const fs::path root(argv[1]);
    // Directories that already exist are no error, so the tool can run again over its own output.
    // They must come first, since opening a file stream does not create its folder.
    fs::create_directories(root / "Images");
    fs::create_directories(root / "Sound");
    fs::create_directories(root / "icons");

    WriteFile(root / "Images" / "Chip.bmp", artgen::EncodeBmp(artgen::MakeChipSheet()));
    WriteFile(root / "Images" / "Frame.bmp", artgen::EncodeBmp(artgen::MakePlateSheet()));
    WriteFile(root / "Images" / "Hamon.bmp", artgen::EncodeBmp(artgen::MakeRippleSheet()));
    WriteFile(root / "Images" / "TMozi.bmp", artgen::EncodeBmp(artgen::MakeTitleSheet()));
    WriteFile(root / "Images" / "IDI_ICON1.bmp", artgen::EncodeBmp(artgen::MakeIconBitmap()));
    for (int size : {48, 64, 128, 256}) {
      WriteFile(root / "icons" / ("tidemark-" + std::to_string(size) + ".png"),
                artgen::EncodePng(artgen::MakeIconImage(size)));
    }
    std::vector<artgen::RgbaImage> windowsIcon;
    // Only the 256 entry is embedded as PNG; the other three become bitmaps with a mask.
    for (int size : {16, 32, 48, 256}) windowsIcon.push_back(artgen::MakeIconImage(size));
    WriteFile(root / "icons" / "tidemark.ico", artgen::EncodeIco(windowsIcon));
    WriteFile(root / "Sound" / "title.mid", artgen::EncodeSmf(artgen::MakeTitleSong()));
    WriteFile(root / "Sound" / "select.mid", artgen::EncodeSmf(artgen::MakeSelectSong()));
  } catch (const std::exception& e) {
    // Directory errors, failed writes and the parse errors of the music text all derive from
    // std::exception and end here.
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
