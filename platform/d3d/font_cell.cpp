#include "font_cell.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>

namespace d3d {

namespace {

constexpr long LARGEST_EM = 0xFFFF;

// a * b / c rounded to the nearest, halves away from zero (c > 0).
long MulDivRounded(long a, long b, long c) {
    long long product = (long long)a * b;
    long long half = c / 2;
    return (long)(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

}  // namespace

FaceExtent ExtentOf(FT_Face face) {
    FaceExtent extent{std::max<long>(1, face->units_per_EM), face->ascender, -face->descender};
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) extent.ascent = hhea->Ascender, extent.descent = -hhea->Descender;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Some faces store the descent as a negative number: its size is meant.
    long winDescent = os2 ? std::abs((FT_Short)os2->usWinDescent) : 0;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + winDescent > 0)
        extent.ascent = os2->usWinAscent, extent.descent = winDescent;
    return extent;
}

int EmForHeight(const FaceExtent& extent, long height) {
    if (height < 0) return (int)std::min(-height, LARGEST_EM);
    long cellUnits = std::max<long>(1, extent.ascent + extent.descent);
    long em = std::min(MulDivRounded(extent.unitsPerEm, height, cellUnits), LARGEST_EM);
    // Rounded up, the em may make a cell a pixel taller than asked for.
    if (em > 1 && MulDivRounded(cellUnits, em, extent.unitsPerEm) > height) --em;
    return (int)std::max<long>(1, em);
}

bool SizeForHeight(FT_Face face, long height, CellMetrics* metrics) {
    FaceExtent extent = ExtentOf(face);
    int em = EmForHeight(extent, height);
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em) != 0) return false;
    FT_Fixed scale = face->size->metrics.y_scale;
    metrics->em = em;
    metrics->ascent = (int)((FT_MulFix(extent.ascent, scale) + 32) >> 6);
    metrics->descent = (int)((FT_MulFix(extent.descent, scale) + 32) >> 6);
    return true;
}

}  // namespace d3d
