// The size GDI gives a face for a LOGFONT height. A positive height is the
// cell: the face's Windows ascent plus descent (its OS/2 table) scaled to it,
// which for many Japanese faces is well above one em. A negative height is
// the em itself. Either way the line is the scaled ascent plus descent.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace d3d {

struct CellMetrics {
    int em;       // pixels per em
    int ascent;   // from the cell's top down to the baseline
    int descent;  // from the baseline down to the cell's bottom
};

// The face's vertical extent in font units: the OS/2 Windows ascent and
// descent, or the hhea ascender and descender where those are both 0.
struct FaceExtent {
    long unitsPerEm;
    long ascent;
    long descent;  // downwards, positive
};
FaceExtent ExtentOf(FT_Face face);

// The em for the height: for a cell height the largest whose rounded cell
// does not pass it.
int EmForHeight(const FaceExtent& extent, long height);

// Sets the face to the em for the height and gives the cell it then has.
bool SizeForHeight(FT_Face face, long height, CellMetrics* metrics);

}  // namespace d3d
