#include "widgets/BufferedDC.h"

const BufferedDCApi kSystemBufferedDCApi = {&::CreateCompatibleBitmap};

BufferedDCApi g_bufferedDCApi = kSystemBufferedDCApi;

CBufferedDC::CBufferedDC(CDC* target) : m_pTarget(target) {
    if (!target || !target->GetSafeHdc()) return;  // nothing to draw on: every drawing call does nothing
    target->GetClipBox(&m_rect);
    if (!m_rect.IsRectEmpty() && CreateCompatibleDC(target) &&
        m_bitmap.AttachCreated(g_bufferedDCApi.pfnCreateCompatibleBitmap(target->GetSafeHdc(), m_rect.Width(),
                                                                         m_rect.Height()))) {
        m_pOldBitmap = SelectObject(m_bitmap);
    }
    if (m_pOldBitmap) {
        // Drawing at the target's coordinates lands at the buffer's (0, 0) for the box's corner.
        SetWindowOrg(m_rect.left, m_rect.top);
        return;
    }
    // No buffer: give back whatever was made and draw on the target itself.
    DeleteDC();
    m_bitmap.DeleteObject();
    Attach(target->GetSafeHdc());
}

CBufferedDC::~CBufferedDC() {
    if (!m_pOldBitmap) {
        Detach();  // the target's handle: not ours to delete
        return;
    }
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
    SelectObject(m_pOldBitmap);  // a bitmap cannot be deleted while selected
    m_bitmap.DeleteObject();
    DeleteDC();
}
