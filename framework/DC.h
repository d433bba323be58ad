// Device contexts: CDC and the scoped kinds the program draws with.
//
//  - CDC over a handle it does not own (Attach/Detach), e.g. the device context of an owner-draw
//    request or of WM_ERASEBKGND; or a memory device context it made with CreateCompatibleDC
//    (for off-screen drawing) and deletes in its destructor.
//  - CClientDC: the client area of a window, released in the destructor (measuring text).
//  - CPaintDC: BeginPaint/EndPaint around a WM_PAINT handler.
// The drawing members are thin wrappers: one Win32 call each, nothing when there is no handle.
// Copying is deleted.
#pragma once
#include <windows.h>

#include "GdiObject.h"
#include "Geometry.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // Wraps a device context owned elsewhere; fails when this object already has one.
    BOOL Attach(HDC dc);
    HDC Detach();
    // A memory device context compatible with `dc` (the screen when null), owned by this object.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectObject(const CGdiObject& object) { return SelectObject(object.m_hObject); }

    COLORREF SetTextColor(COLORREF color);
    int SetBkMode(int mode);
    int GetClipBox(LPRECT rect) const;
    CPoint SetWindowOrg(int x, int y);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop);
    int FillRect(LPCRECT rect, HBRUSH brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCSTR text, int length) const;
    BOOL DrawState(CPoint at, CSize size, HICON icon, UINT flags);
    BOOL DrawState(CPoint at, CSize size, LPCSTR text, UINT flags);

    HDC m_hDC = nullptr;

protected:
    enum class Ownership { None, Created, WindowDc, Paint };
    Ownership m_ownership = Ownership::None;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
