#include "widgets/IconButton.h"

#include "widgets/BufferedDC.h"

IMPLEMENT_DYNAMIC(CIconButton, CButton)

BEGIN_MESSAGE_MAP(CIconButton, CButton)
    ON_WM_MOUSEMOVE()       // void OnMouseMove(UINT keyFlags, CPoint clientPoint)
    ON_WM_KILLFOCUS()       // void OnKillFocus(CWnd* gettingFocus)
    ON_WM_CAPTURECHANGED()  // void OnCaptureChanged(CWnd* gettingCapture)
END_MESSAGE_MAP()

namespace {
// Room between the button's left edge and the icon, and between the icon and the caption's box.
constexpr int kIconMargin = 3;
// Longest caption drawn; the program's captions are a few words.
constexpr int kCaptionCapacity = 256;
}  // namespace

CIconButton::CIconButton()
    : m_faceColor(::GetSysColor(COLOR_BTNFACE)), m_textColor(::GetSysColor(COLOR_BTNTEXT)) {}

CIconButton::~CIconButton() = default;

void CIconButton::SetIconResource(UINT id) {
    // The dialog gives the same object its icon at every opening. Loading it once is enough, and
    // more than thrift: Wine does not give back all the memory of an icon loaded and destroyed
    // (about 64 bytes each time), which over weeks of openings would only grow.
    if (m_hIcon.GetSafeHandle() && id == m_nIconId) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    // At the system's large-icon size: the dialog grows with the system's DPI (its units follow
    // the font), and the image drawn for that size keeps icon and button in proportion. The icon
    // held until now is destroyed first.
    m_iconWidth = m_iconHeight = 0;
    m_hIcon.LoadFromResource(id, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    m_nIconId = id;
    ICONINFO info{};
    if (m_hIcon.GetSafeHandle() && ::GetIconInfo(m_hIcon, &info)) {
        // An icon's hot spot is its centre.
        m_iconWidth = static_cast<WORD>(info.xHotspot * 2);
        m_iconHeight = static_cast<WORD>(info.yHotspot * 2);
        // GetIconInfo hands out copies of the icon's two bitmaps; they are the caller's to delete.
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIconButton::PreSubclassWindow() {
    // Keep the low byte's other bits (text alignment and the like), with owner-drawn as the type:
    // from now on the system asks DrawItem for every look of the button.
    SetButtonStyle((GetButtonStyle() & ~static_cast<UINT>(BS_TYPEMASK)) | BS_OWNERDRAW, TRUE);
    CButton::PreSubclassWindow();
}

LRESULT CIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An owner-drawn button reports a double-click as BN_DOUBLECLICKED, which the dialog does not
    // listen to; as a press it gives the second BN_CLICKED the user expects.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CIconButton::OnMouseMove(UINT keyFlags, CPoint point) {
    CButton::OnMouseMove(keyFlags, point);
    const bool leftDown = (keyFlags & MK_LBUTTON) != 0;
    // A pointer that arrives with the mouse button held (a drag from elsewhere) gets no hover look.
    if (leftDown && !m_bHover) return;
    if (::GetCapture() != m_hWnd) {
        // Only while one of the program's windows is active, and for a button in a window.
        if (::GetActiveWindow() && ::GetParent(m_hWnd)) {
            m_bHover = TRUE;
            SetCapture();  // so the move that leaves the button comes here too
            Repaint();
            return;
        }
    }
    ClientToScreen(&point);
    if (::WindowFromPoint(point) == m_hWnd) return;
    if (m_bHover) {
        m_bHover = FALSE;
        Repaint();
    }
    // While the mouse button is down the button's own press tracking needs the capture.
    if (!leftDown) ::ReleaseCapture();
}

void CIconButton::OnKillFocus(CWnd* gettingFocus) {
    CButton::OnKillFocus(gettingFocus);
    if (!m_bHover) return;
    m_bHover = FALSE;
    Repaint();
}

void CIconButton::OnCaptureChanged(CWnd* gettingCapture) {
    // A window that takes the capture it already holds (the button does so when pressed) may be
    // told of it too (Wine does so); nothing has changed then.
    const bool lost = !gettingCapture || gettingCapture->m_hWnd != m_hWnd;
    // After a click the button's own processing gives the capture up; the hover look stays until
    // a mouse move finds the pointer elsewhere (the next move over the button takes the capture
    // again). The capture has already gone when this message comes: to no window, or to another
    // window of the program, which keeps it (taking it back would cancel, say, a push button's
    // press with the space bar).
    if (lost && m_bHover) Repaint();
    CButton::OnCaptureChanged(gettingCapture);
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    CDC target;
    if (!target.Attach(item->hDC)) return;
    {
        CBufferedDC dc(&target);
        const CRect r(item->rcItem);
        const bool pressed = (item->itemState & ODS_SELECTED) != 0;
        const bool disabled = (item->itemState & ODS_DISABLED) != 0;

        dc.FillSolidRect(&r, m_faceColor);

        if (pressed || m_bHover) {
            // Sunken when pressed, raised when hovered. Each line leaves out its end point; the
            // second polyline is drawn last and so owns the two corners both touch.
            const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
            const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
            CPen topLeft(PS_SOLID, 0, pressed ? shadow : highlight);
            CPen bottomRight(PS_SOLID, 0, pressed ? highlight : shadow);
            HGDIOBJ oldPen = dc.SelectObject(topLeft);
            dc.MoveTo(r.left, r.bottom - 1);
            dc.LineTo(r.left, r.top);
            dc.LineTo(r.right, r.top);
            dc.SelectObject(bottomRight);
            dc.MoveTo(r.left, r.bottom - 1);
            dc.LineTo(r.right - 1, r.bottom - 1);
            dc.LineTo(r.right - 1, r.top - 1);
            dc.SelectObject(oldPen);
        }

        char caption[kCaptionCapacity];
        GetWindowText(caption, sizeof caption);
        const bool hasCaption = caption[0] != '\0';
        const UINT look = disabled ? DSS_DISABLED : DSS_NORMAL;
        CRect box = r;  // where the caption is centred

        if (m_hIcon.GetSafeHandle()) {
            int x = r.left + kIconMargin;
            if (hasCaption) box.left += m_iconWidth + kIconMargin;
            else x = r.left + (r.Width() - m_iconWidth) / 2;
            int y = r.top + (r.Height() - m_iconHeight) / 2;
            if (pressed) {
                ++x;
                ++y;
            }
            dc.DrawState(CPoint(x, y), CSize(0, 0), m_hIcon, look);  // 0 x 0: the icon's own size
        }

        if (hasCaption) {
            if (pressed) box.OffsetRect(1, 1);
            HGDIOBJ oldFont = dc.SelectObject(GetFont());
            const COLORREF oldColor = dc.SetTextColor(m_textColor);
            const int oldMode = dc.SetBkMode(TRANSPARENT);
            CRect text = box;
            dc.DrawText(caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
            const int width = text.Width();
            const int height = text.Height();
            const CPoint at(box.left + (box.Width() - width) / 2, box.top + (box.Height() - height) / 2);
            dc.DrawState(at, CSize(width, height), caption, look);
            // Without a buffer these are the target's own settings: leave them as they were.
            dc.SetBkMode(oldMode);
            dc.SetTextColor(oldColor);
            if (oldFont) dc.SelectObject(oldFont);
        }
    }  // the buffer reaches the screen here
    target.Detach();
}
