// CIconButton: a flat push button with an icon to the left of its caption.
//
// A dialog keeps one as a member, attaches it to a push button of its template (DDX_Control) and
// gives it an icon resource in OnInitDialog. Attaching makes the button owner-drawn; from then
// on it draws itself, always off-screen (CBufferedDC), in one of these looks:
//  - at rest: the face colour, the icon and the caption, no border;
//  - hovered (the pointer over it while one of the program's windows is active): a one-pixel
//    raised border, highlight on the left and top, shadow on the right and bottom;
//  - pressed: a one-pixel sunken border, icon and caption shifted one pixel right and down;
//  - disabled: icon and caption greyed.
// The focus is not shown. Face and caption colours are the system's when the object is made;
// the border colours are read at every drawing.
//
// Hover is tracked with the mouse capture: the first mouse move over the button takes the
// capture, so the button also hears the move that leaves it, and gives the capture up then.
// A double-click counts as two clicks.
//
// The object outlives its window: a dialog opened again attaches the same object to the new
// button and gives it its icon again. The icon it already holds is kept (a dialog opened many
// times a day loads it once); another one replaces it, the old one destroyed, and the last one
// is destroyed when the object goes.
#pragma once
#include <windows.h>

#include "framework/Button.h"
#include "framework/Icon.h"

class CIconButton : public CButton {
    DECLARE_DYNAMIC(CIconButton)
public:
    CIconButton();
    // The icon goes with its member; the window, if any, with the base class.
    ~CIconButton() override;

    // Loads the icon resource `id` of the program at the system's large-icon size, unless the button
    // holds that icon already, and repaints the button at once. An icon that cannot be loaded
    // leaves the button without one (and the caption centred in the whole button).
    void SetIconResource(UINT id);

    // Draws the button for an owner-draw request (reflected from the parent's WM_DRAWITEM).
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    // Makes the button owner-drawn before its messages reach this object.
    void PreSubclassWindow() override;
    // The default processing, with a double-click taken as a second press.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnMouseMove(UINT keyFlags, CPoint point);
    void OnKillFocus(CWnd* gettingFocus);
    void OnCaptureChanged(CWnd* gettingCapture);

    BOOL m_bHover = FALSE;  // shows the raised border and, as a rule, holds the mouse capture
    CIcon m_hIcon;          // drawn at its own size
    UINT m_nIconId = 0;     // the resource m_hIcon was loaded from
    WORD m_iconHeight = 0;  // pixels; up to 256 at the largest scales
    WORD m_iconWidth = 0;   // pixels
    COLORREF m_faceColor;   // COLOR_BTNFACE when the object was made
    COLORREF m_textColor;   // COLOR_BTNTEXT when the object was made

    DECLARE_MESSAGE_MAP()

private:
    // Repaints the whole button, background included.
    void Repaint() { InvalidateRect(nullptr, TRUE); }
};
