// Colours. Fixed values, so the look does not depend on the desktop theme.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

using TColor = std::uint32_t;  // 0xRRGGBB

constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindowText = 0x000000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clAqua = 0x00FFFF;
constexpr TColor clRed = 0xFF0000;

// "clBtnFace", "clLime", ... for the named colours; "#RRGGBB" for any other.
std::string ColorToString(TColor c);

}  // namespace vcl
