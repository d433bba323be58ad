#include "widgets/LinkLabel.h"

#include <windows.h>

#include "astro/BoundedText.h"
#include "framework/SystemLibrary.h"

IMPLEMENT_DYNAMIC(CLinkLabel, CStatic)

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()                                 // HBRUSH CtlColor(CDC*, UINT)
    ON_WM_SETCURSOR()                                        // BOOL OnSetCursor(CWnd*, UINT, UINT)
    ON_WM_MOUSEMOVE()                                        // void OnMouseMove(UINT, CPoint)
    ON_WM_TIMER()                                            // void OnTimer(UINT_PTR)
    ON_WM_ERASEBKGND()                                       // BOOL OnEraseBkgnd(CDC*)
    ON_WM_DESTROY()                                          // void OnDestroy()
    ON_CONTROL_REFLECT(STN_CLICKED, &CLinkLabel::OnClicked)  // void f()
END_MESSAGE_MAP()

namespace {

// The cursor resource of the Windows help program that shows a pointing hand.
constexpr WORD kHelpHandCursorId = 106;

}  // namespace

CLinkLabel::CLinkLabel()
    : m_linkColor(RGB(0, 0, 238)),
      m_visitedColor(RGB(85, 26, 139)),
      m_hoverColor(RGB(255, 0, 0)),
      m_bHover(FALSE),
      m_bVisitedLink(FALSE),
      m_underlineMode(-1),
      m_url(),
      m_hNormalFont(nullptr),
      m_hoverTimerId(kLinkHoverTimerId) {}

CLinkLabel::~CLinkLabel() {
    // The control must not be left holding the underlined font deleted below.
    if (m_hWnd != nullptr) DestroyWindow();
    m_underlinedFont.DeleteObject();
    // The hand cursor goes with its member, even when the pointer still shows it (the label went
    // while the pointer was over it): the arrow is put back first.
}

void CLinkLabel::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    if (m_url[0] == '\0') GetWindowText(m_url, sizeof m_url);
    if (GetWindowTextLength() == 0) SetWindowText(m_url);

    // A control without a font of its own draws with the system font: underline that one.
    m_hNormalFont = GetFont();
    HGDIOBJ described = m_hNormalFont != nullptr ? m_hNormalFont : ::GetStockObject(SYSTEM_FONT);
    LOGFONTA description{};
    m_underlinedFont.DeleteObject();  // from an earlier window of the same label, if any
    if (::GetObjectA(described, sizeof description, &description) == sizeof description) {
        description.lfUnderline = TRUE;
        m_underlinedFont.CreateFontIndirect(&description);
    }

    FitWindowToText();
    LoadHandCursor();
    ApplyUnderlineMode(-1);

    if (m_urlTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_urlTip.AddTool(this, m_url, &client, kLinkToolId);
    }
    CStatic::PreSubclassWindow();
}

void CLinkLabel::SetLinkUrl(LPCSTR url) {
    CBoundedText(m_url, sizeof m_url).Append(url);
    if (m_hWnd == nullptr) return;
    FitWindowToText();
    m_urlTip.UpdateTipText(m_url, this, kLinkToolId);
}

void CLinkLabel::MarkVisited() {
    m_bVisitedLink = TRUE;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CLinkLabel::ApplyUnderlineMode(int mode) {
    if (mode == m_underlineMode) return;
    if (m_hWnd != nullptr) {
        SetFont(mode == 1 ? static_cast<HFONT>(m_underlinedFont) : m_hNormalFont, TRUE);
        Invalidate(TRUE);
    }
    m_underlineMode = mode;
}

void CLinkLabel::FitWindowToText() {
    if (m_hWnd == nullptr) return;
    // Both rectangles in the parent's client coordinates; only their differences matter for the
    // size (the border, none for a plain label), the window's for the position.
    const HWND parent = ::GetParent(m_hWnd);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&window), 2);
    ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&client), 2);

    // The text as one line in the underlined font, the widest the label ever shows.
    char text[kLinkUrlCapacity];
    const int length = GetWindowText(text, sizeof text);
    CSize extent;
    {
        CClientDC dc(this);
        HGDIOBJ previous = dc.SelectObject(m_underlinedFont);
        extent = dc.GetTextExtent(text, length);
        if (previous != nullptr) dc.SelectObject(previous);
    }
    const int width = extent.cx + (window.Width() - client.Width());
    const int height = extent.cy + (window.Height() - client.Height());

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        const int shrink = (window.Height() - height) / 2;  // toward zero: odd differences keep 1 px
        window.top += shrink;
        window.bottom -= shrink;
    } else {
        window.bottom = window.top + height;
    }
    if (style & SS_CENTER) {
        const int shrink = (window.Width() - width) / 2;
        window.left += shrink;
        window.right -= shrink;
    } else if (style & SS_RIGHT) {
        window.left = window.right - width;
    } else {
        window.right = window.left + width;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor.GetSafeHandle() != nullptr) return;
    char path[MAX_PATH + 16];  // any folder and the file's name fit whole
    if (!AfxSystemFilePath(g_linkLabelApi.pfnGetWindowsDirectory, "winhlp32.exe", path, sizeof path)) return;
    // Only a picture is wanted from the help program: its file is read as data, so none of its
    // code (nor of any library it would load) runs in this process. (Vista's
    // LOAD_LIBRARY_AS_IMAGE_RESOURCE is not asked for: every system takes the data-file form, and
    // Wine answers the image form for this name with a built-in module of its own.)
    HMODULE help = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (help == nullptr) return;
    if (HCURSOR hand = ::LoadCursorA(help, MAKEINTRESOURCEA(kHelpHandCursorId))) {
        // The label's own copy, which outlives the file being released just below.
        m_hHandCursor.CopyCursorFrom(hand);
    }
    ::FreeLibrary(help);
}

// Only the base's work, kept because the label's design names it: the hover timer goes in
// OnDestroy, which every way of destroying the window reaches first.
BOOL CLinkLabel::DestroyWindow() { return CStatic::DestroyWindow(); }

BOOL CLinkLabel::PreTranslateMessage(MSG* msg) {
    m_urlTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(m_bHover ? m_hoverColor : m_bVisitedLink ? m_visitedColor : m_linkColor);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_hHandCursor.GetSafeHandle() == nullptr) return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void CLinkLabel::OnMouseMove(UINT, CPoint) {
    if (!m_bHover) {
        m_bHover = TRUE;
        if (m_underlineMode == -1 && m_underlinedFont.GetSafeHandle() != nullptr) {
            SetFont(m_underlinedFont, TRUE);
        }
        Invalidate(TRUE);
        SetTimer(m_hoverTimerId, kLinkHoverPeriodMs);
    }
    Default();
}

void CLinkLabel::OnTimer(UINT_PTR) {
    // Where the pointer was when the tick was queued, in screen coordinates.
    const DWORD position = ::GetMessagePos();
    const POINT screenPoint = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    CPoint point(screenPoint);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // Outside the label, or over another window that now covers it: the pointer has left.
    if (!client.PtInRect(point) || ::WindowFromPoint(screenPoint) != m_hWnd) {
        m_bHover = FALSE;
        KillTimer(m_hoverTimerId);
        if (m_underlineMode != 1) SetFont(m_hNormalFont, TRUE);
        Invalidate(TRUE);
    }
    Default();
}

BOOL CLinkLabel::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CLinkLabel::OnDestroy() {
    KillTimer(m_hoverTimerId);
    m_bHover = FALSE;
    CStatic::OnDestroy();
}

void CLinkLabel::OnClicked() {
    // Out of the hover state, without a repaint: the next paint shows the link or visited colour,
    // and the next mouse move over the label brings the hover look back.
    m_bHover = FALSE;
    const int result = OpenLink(m_url, SW_SHOW);
    m_bVisitedLink = result > 32;
    if (m_bVisitedLink) {
        MarkVisited();
        return;
    }
    g_linkLabelApi.pfnMessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(result);
}
