/*
 * Device-context wrappers that record how their handle was obtained and give it back the matching
 * way: a DC made by CreateCompatibleDC is deleted, a window DC released, a paint DC ended, an
 * attached one left to its owner. Creations and releases are reported to the object tally. Each
 * drawing call checks for a handle and returns a neutral value without one.
 */
#include "DC.h"

#include "ObjectTally.h"
#include "Wnd.h"

CDC::~CDC() {
    // Only a DC this object created is deleted here; attached, window and paint DCs are never
    // deleted by the base.
    if (m_ownership == Ownership::Created) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
    // Refuses a second handle or a null one; the attached handle is borrowed, so neither DeleteDC
    // nor the destructor frees it.
    if (m_hDC || !dc) return FALSE;
    m_hDC = dc;
    m_ownership = Ownership::None;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    // Clearing ownership keeps the destructor from deleting a handle the caller now holds.
    m_ownership = Ownership::None;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!m_hDC) return FALSE;
    AfxTallyCreated(TalliedKind::DeviceContext, m_hDC);
    m_ownership = Ownership::Created;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC || m_ownership != Ownership::Created) return FALSE;
    // Detach runs first, so the object is empty whether or not the delete succeeds; only a
    // successful delete is tallied.
    BOOL deleted = ::DeleteDC(Detach());
    if (deleted) AfxTallyDestroyed(TalliedKind::DeviceContext);
    return deleted;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    if (!m_hDC || !object) return nullptr;
    return ::SelectObject(m_hDC, object);
}

COLORREF CDC::SetTextColor(COLORREF color) { return m_hDC ? ::SetTextColor(m_hDC, color) : CLR_INVALID; }
int CDC::SetBkMode(int mode) { return m_hDC ? ::SetBkMode(m_hDC, mode) : 0; }
int CDC::GetClipBox(LPRECT rect) const { return m_hDC ? ::GetClipBox(m_hDC, rect) : ERROR; }

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    if (m_hDC) ::SetWindowOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop) {
    if (!m_hDC) return FALSE;
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, srcX, srcY, rop);
}

int CDC::FillRect(LPCRECT rect, HBRUSH brush) { return m_hDC ? ::FillRect(m_hDC, rect, brush) : 0; }

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!m_hDC) return;
    CBrush brush(color);
    ::FillRect(m_hDC, rect, brush);
}

CPoint CDC::MoveTo(int x, int y) {
    // Without a handle the previous position returned is (0,0).
    POINT old{0, 0};
    if (m_hDC) ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

BOOL CDC::LineTo(int x, int y) { return m_hDC ? ::LineTo(m_hDC, x, y) : FALSE; }

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return m_hDC ? ::DrawTextA(m_hDC, text, length, rect, format) : 0;
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    SIZE size{0, 0};
    if (m_hDC) ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return CSize(size);
}

BOOL CDC::DrawState(CPoint at, CSize size, HICON icon, UINT flags) {
    if (!m_hDC) return FALSE;
    return ::DrawStateA(m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y, size.cx,
                        size.cy, flags | DST_ICON);
}

BOOL CDC::DrawState(CPoint at, CSize size, LPCSTR text, UINT flags) {
    if (!m_hDC) return FALSE;
    return ::DrawStateA(m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, at.x, at.y, size.cx,
                        size.cy, flags | DST_TEXT);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    // With a null window, GetDC gives the screen's DC.
    m_hDC = ::GetDC(m_hWnd);
    AfxTallyCreated(TalliedKind::DeviceContext, m_hDC);
    m_ownership = Ownership::WindowDc;
}

CClientDC::~CClientDC() {
    if (m_hDC && ::ReleaseDC(m_hWnd, Detach())) AfxTallyDestroyed(TalliedKind::DeviceContext);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    if (!m_hWnd) return;
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
    m_ownership = Ownership::Paint;
}

CPaintDC::~CPaintDC() {
    if (!m_hWnd) return;
    // Detached before EndPaint so the base destructor finds no handle.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
