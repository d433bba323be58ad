/*
 * Implements ownership of GDI handles: each Create call refuses when a handle is already owned,
 * then passes the new handle to AttachCreated, which counts it in the tally and either keeps it or
 * deletes it again.
 */
#include "GdiObject.h"

#include "DC.h"
#include "ObjectTally.h"

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (m_hObject || !handle) return FALSE;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach clears the member before the delete, so the object is empty even when the delete
    // fails; only a successful delete is taken off the tally.
    BOOL deleted = ::DeleteObject(Detach());
    if (deleted) AfxTallyDestroyed(TalliedKind::GdiObject);
    return deleted;
}

BOOL CGdiObject::AttachCreated(HGDIOBJ handle) {
    AfxTallyCreated(TalliedKind::GdiObject, handle);
    if (Attach(handle)) return TRUE;
    if (handle && ::DeleteObject(handle)) AfxTallyDestroyed(TalliedKind::GdiObject);
    return FALSE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* desc) {
    if (m_hObject || !desc) return FALSE;
    return AttachCreated(::CreateFontIndirectA(desc));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    if (m_hObject || !dc || !dc->m_hDC) return FALSE;
    return AttachCreated(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (m_hObject) return FALSE;
    return AttachCreated(::CreateSolidBrush(color));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    if (m_hObject) return FALSE;
    return AttachCreated(::CreatePen(style, width, color));
}
