// The installed face that answers to a font description: shared by the text
// fonts of the Direct3D stand-in and the message boxes of the Windows one, so
// that both draw in the same face.
#pragma once

#include <string>

namespace fonts {

struct FaceChoice {
    std::string file;
    int index;           // face within the file
    std::string family;  // UTF-8
};

// faceName in UTF-8 (empty: none in particular). False when no face with
// Japanese glyphs is installed.
bool ChooseFace(const std::string& faceName, bool bold, bool italic, FaceChoice* choice);

// Any regular outline face at all, for text that must be shown even where no
// Japanese face is installed. False when fontconfig finds none.
bool ChooseAnyFace(FaceChoice* choice);

}  // namespace fonts
