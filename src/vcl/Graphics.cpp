/*
 * Turns a colour value into its name or hex digits.
 */
#include "vcl/Graphics.h"

#include <cstdio>

namespace vcl {

std::string ColorToString(TColor c) {
    switch (c) {
        case clBtnFace: return "clBtnFace";
        case clLime: return "clLime";
        case clAqua: return "clAqua";
        case clRed: return "clRed";
        case clWindowText: return "clWindowText";
        default: {
            // Holds "#", six digits and the closing zero; the mask keeps it at six, so 0x1ABCDEF
            // gives #ABCDEF.
            char buf[8];
            std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
            return buf;
        }
    }
}

}  // namespace vcl
