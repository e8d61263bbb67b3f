// The installed face that answers to a font description.
#pragma once

#include <string>

namespace d3d {

struct FaceChoice {
    std::string file;
    int index;           // face within the file
    std::string family;  // UTF-8
};

// faceName in UTF-8. False when no face with Japanese glyphs is installed.
bool ChooseFace(const std::string& faceName, bool bold, bool italic, FaceChoice* choice);

}  // namespace d3d
