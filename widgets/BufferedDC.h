// CBufferedDC: off-screen drawing for one paint of a control, so the control does not flicker.
//
// Made over the target device context at the start of a drawing, it stands for the target until
// it goes out of scope: everything drawn into it lands in a memory bitmap the size of the
// target's clipping box, addressed in the target's own logical coordinates, and the destructor
// copies that box to the target in one BitBlt. Where the memory device context or its bitmap
// cannot be made (no memory, a box too large), the object stands for the target device context
// itself and the drawing goes straight to it: slower to look at, but nothing is lost and nothing
// leaks.
#pragma once
#include <windows.h>

#include "framework/DC.h"
#include "framework/GdiObject.h"
#include "framework/Geometry.h"

// The system's routines, as the buffer uses them (tests make the bitmap's creation fail).
struct BufferedDCApi {
    // Makes the off-screen bitmaps.
    HBITMAP(WINAPI* pfnCreateCompatibleBitmap)(HDC target, int width, int height);
};

extern const BufferedDCApi kSystemBufferedDCApi;
extern BufferedDCApi g_bufferedDCApi;

class CBufferedDC : public CDC {
public:
    explicit CBufferedDC(CDC* target);
    // Copies the buffer to the target, selects the buffer's first bitmap back, deletes the
    // off-screen bitmap and the memory device context; or, without a buffer, lets go of the
    // target's handle without releasing it.
    ~CBufferedDC() override;

    // TRUE when drawing goes to the off-screen bitmap, FALSE when it goes straight to the target.
    BOOL IsBuffered() const { return m_pOldBitmap != nullptr; }

private:
    CBitmap m_bitmap;                // the off-screen bitmap, owned
    HGDIOBJ m_pOldBitmap = nullptr;  // the buffer's bitmap before m_bitmap; null when unbuffered
    CDC* m_pTarget;                  // where the drawing ends up, not owned
    CRect m_rect;                    // the target's clipping box, in its logical coordinates
};
