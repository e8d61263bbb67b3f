// The picture sheets and the icon, each built from code.
#pragma once

#include <optional>

#include "image_files.h"
#include "raster.h"

namespace artgen {

Canvas MakeChipSheet();
Canvas MakePlateSheet();
Canvas MakeRippleSheet();
Canvas MakeTitleSheet();
Canvas MakeIconBitmap();
RgbaImage MakeIconImage(int size);

// Fills the w x h block at (ox, oy): shade gets the pixel centre in the
// block's own coordinates and returns its colour, or nothing for a
// transparent pixel.
template <class Shade>
void PaintCell(Canvas& canvas, int ox, int oy, int w, int h, Shade shade) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::optional<Rgb> c = shade(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      if (c) {
        canvas.Set(ox + x, oy + y, *c);
      } else {
        canvas.Clear(ox + x, oy + y);
      }
    }
  }
}

}  // namespace artgen
