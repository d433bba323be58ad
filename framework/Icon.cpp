/*
 * Owns one icon or cursor handle and remembers which kind it is, so Destroy calls the matching
 * Win32 release; every handle passed to Take is counted in the tally, and the moves hand ownership
 * over by nulling the source's handle.
 */
#include "Icon.h"

#include "ObjectTally.h"
#include "WinApp.h"

CIcon::CIcon(CIcon&& other) noexcept : m_hIcon(other.m_hIcon), m_bCursor(other.m_bCursor) {
    other.m_hIcon = nullptr;
}

CIcon& CIcon::operator=(CIcon&& other) noexcept {
    if (this != &other) {
        Destroy();
        m_hIcon = other.m_hIcon;
        m_bCursor = other.m_bCursor;
        other.m_hIcon = nullptr;
    }
    return *this;
}

BOOL CIcon::LoadFromResource(UINT id, int width, int height) {
    Destroy();
    // Without LR_SHARED: a handle of this object's own, which it may (and must) destroy.
    const UINT flags = (width == 0 && height == 0) ? LR_DEFAULTCOLOR | LR_DEFAULTSIZE : LR_DEFAULTCOLOR;
    return Take(static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(LOWORD(id)),
                                                IMAGE_ICON, width, height, flags)),
                false);
}

BOOL CIcon::CopyCursorFrom(HCURSOR source) {
    Destroy();
    return source != nullptr && Take(::CopyIcon(source), true);
}

BOOL CIcon::Take(HICON handle, bool cursor) {
    AfxTallyCreated(TalliedKind::IconOrCursor, handle);
    m_hIcon = handle;
    m_bCursor = cursor;
    return handle != nullptr;
}

void CIcon::Destroy() {
    if (m_hIcon == nullptr) return;
    const HICON handle = m_hIcon;
    m_hIcon = nullptr;
    // A cursor that is currently shown is replaced by the arrow before it is destroyed, so the
    // current cursor never refers to a destroyed handle.
    if (m_bCursor && ::GetCursor() == handle) ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    const BOOL destroyed = m_bCursor ? ::DestroyCursor(handle) : ::DestroyIcon(handle);
    if (destroyed) AfxTallyDestroyed(TalliedKind::IconOrCursor);
}
