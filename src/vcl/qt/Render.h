// Pictures of a form: its client area painted into memory, the way the
// window system would show it on a screen of a given scale.
#pragma once

#include <cstdint>
#include <vector>

namespace vcl {

class TForm;

// A picture, row by row, one 0xRRGGBB value a pixel.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int X, int Y) const {
        return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)];
    }
};

// Paints the client area of Form, as it stands now, into Bitmap at Scale
// (1: one pixel a unit; 2: a screen of double density). Bitmap's storage is
// reused from call to call.
void PaintClientArea(const TForm& Form, double Scale, TBitmap& Bitmap);

}  // namespace vcl
