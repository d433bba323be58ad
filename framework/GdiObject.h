// Owners of GDI objects: CFont, CBitmap, CBrush, CPen.
//
// Each object owns the one GDI handle it created (or was given with Attach) and deletes it in its
// destructor, so drawing code cannot leak fonts, bitmaps, brushes or pens. Copying is deleted; a
// handle can be released with Detach. Objects created here are counted (ObjectTally.h); one
// given with Attach was counted by whoever created it, and Detach hands the count on with it. A
// handle must not be deleted while selected into a device context: select the previous object
// back first (CDC::SelectObject returns it).
#pragma once
#include <windows.h>

class CGdiObject {
public:
    CGdiObject() = default;
    ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership of `handle`; fails when this object already owns one.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Deletes the owned handle, if any.
    BOOL DeleteObject();
    // Takes ownership of a handle this object's creating call just made (counted in the object
    // tally); deletes it again when it cannot be taken.
    BOOL AttachCreated(HGDIOBJ handle);

    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* desc);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CDC;
class CBitmap : public CGdiObject {
public:
    // A bitmap in the format of `dc`, `width` x `height` pixels.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};
