// What the tests that depend on the screen's resolution need: the resolution itself, a length of
// the 100 % screen at that resolution, and the size and depth of an icon handle.
//
// The programs are system-DPI aware (their manifest says so): they see the resolution the session
// started with, and the system's icon sizes follow it (16 and 32 pixels at 96 DPI, 24 and 48 at
// 144, 32 and 64 at 192). The suite runs these tests at 96 DPI, and again at 144 and 192 DPI
// with VESPARO_EXPECT_DPI naming the resolution the session was given.
#pragma once
#include <windows.h>

#include <cstdlib>

namespace screen_dpi {

inline int Dpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// A length in pixels of a 96-DPI screen, at this screen's resolution.
inline int Scaled(int pixelsAt96) { return ::MulDiv(pixelsAt96, Dpi(), 96); }

// The resolution this run was started at on purpose, or 0 when it names none.
inline int Expected() {
    const char* text = std::getenv("VESPARO_EXPECT_DPI");
    return text != nullptr ? std::atoi(text) : 0;
}

struct IconShape {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // of the colour image: 32 when the image with alpha was taken
};

// Size and depth of the image an icon handle holds; all zero for an invalid handle.
inline IconShape ShapeOf(HICON icon) {
    IconShape shape;
    ICONINFO info = {};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return shape;
    BITMAP bitmap = {};
    if (info.hbmColor != nullptr && ::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap)) {
        shape = {bitmap.bmWidth, bitmap.bmHeight, bitmap.bmBitsPixel};
    } else if (::GetObjectA(info.hbmMask, sizeof bitmap, &bitmap)) {
        shape = {bitmap.bmWidth, bitmap.bmHeight / 2, 1};  // a monochrome icon: mask over image
    }
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    return shape;
}

}  // namespace screen_dpi
