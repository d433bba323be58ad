// Live counts of the GDI and USER objects the program creates and destroys itself.
//
// Windows can say how many GDI and USER objects a process holds (GetGuiResources), but Wine,
// where the tests run, always answers 0. So the program counts its own: every creation of a
// GDI object (font, bitmap, brush, pen), of a device context it must release, and of an icon or
// cursor it must destroy goes through AfxTallyCreated, every deletion through AfxTallyDestroyed.
// A test that opens and closes a window many times reads AfxTallyLive before and after and finds
// a leak as a growing count. The counts are plain integers of the user-interface thread: two
// increments per object, nothing else. The running timers are counted apart (WindowTimers.h).
#pragma once

enum class TalliedKind {
    GdiObject,      // fonts, bitmaps, brushes, pens (CGdiObject and its kinds)
    DeviceContext,  // memory DCs (CreateCompatibleDC) and window DCs (GetDC)
    IconOrCursor,   // icons and cursors the program loads or copies and must destroy
    Count
};

// Counts one object of `kind` made; does nothing for a null handle, so callers may pass the
// result of the creating call straight on.
void AfxTallyCreated(TalliedKind kind, const void* handle);
// Counts one object of `kind` destroyed (call it only when the deleting call succeeded or the
// handle is known to be gone).
void AfxTallyDestroyed(TalliedKind kind);
// Objects of `kind` made and not yet destroyed since the program started.
long AfxTallyLive(TalliedKind kind);
