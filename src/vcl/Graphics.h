// Colours. Fixed values, so the look does not depend on the desktop theme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

using TColor = std::uint32_t;  // 0xRRGGBB

constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindowText = 0x000000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clAqua = 0x00FFFF;
constexpr TColor clRed = 0xFF0000;

// "clBtnFace", "clLime", ... for the named colours; "#RRGGBB" for any other.
std::string ColorToString(TColor c);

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
// (1: one pixel a unit; 2: a screen of double density), the way the window
// system would show it on such a screen. Bitmap's storage is reused from
// call to call. Where the back end cannot paint into memory (see
// Backend.h: the Qt back end can, the browser's and Windows' cannot),
// Bitmap is left empty (0 x 0).
void PaintClientArea(const TForm& Form, double Scale, TBitmap& Bitmap);

// Whether PaintClientArea can draw text: false where the window system
// finds no font at all, so every digit would be an empty box, and where
// the back end cannot paint into memory. Call it once the application is
// initialised.
bool CanPaintText();

}  // namespace vcl
