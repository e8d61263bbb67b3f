// The page's one face: the Mincho file it carries, whatever face is asked for.
#include "face_choice.h"

namespace fonts {

namespace {
const char* const PAGE_FONT_FILE = "/fonts/TidemarkMincho.ttf";
const char* const PAGE_FONT_FAMILY = "Tidemark Mincho";
}  // namespace

bool ChooseFace(const std::string&, bool, bool, FaceChoice* choice) {
    *choice = FaceChoice{PAGE_FONT_FILE, 0, PAGE_FONT_FAMILY};
    return true;
}

bool ChooseAnyFace(FaceChoice* choice) { return ChooseFace("", false, false, choice); }

}  // namespace fonts
