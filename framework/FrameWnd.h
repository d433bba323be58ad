// CFrameWnd: a top-level frame window.
//
// The program's hidden main window is a frame. Create makes the window with the framework's
// default frame class (or a class the caller names) at the default position and size; the frame
// sees WM_CREATE in its OnCreate, and returning -1 there makes Create fail cleanly: the half-made
// window is destroyed and the frame object deleted (PostNcDestroy), so the caller must not touch
// it afterwards. Closing the frame destroys it. When the frame is destroyed the framework
// detaches it, posts the quit message first if it was the application's main window, and deletes
// the object: frames must be allocated with new.
// A WM_COMMAND reaching the frame is looked up in the frame's map, then in the application's.
#pragma once
#include "Wnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    // Default position and size: Windows chooses them (CW_USEDEFAULT).
    static const RECT rectDefault;

    CFrameWnd() = default;

    // className null: the framework's default frame class. menuName: a menu resource, or null.
    // FALSE when the window could not be created; the object has then been deleted.
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0);

    // The frame's map first, then the application object's.
    BOOL OnCmdMsg(UINT id, int code) override;

    // Name of the window class frames get by default; registered once per process.
    static LPCSTR DefaultClassName();

protected:
    int OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
    // Closing a frame destroys it.
    void OnClose() { DestroyWindow(); }
    // The frame's window is gone: the frame object deletes itself.
    void PostNcDestroy() override { delete this; }

    DECLARE_MESSAGE_MAP()

private:
    // A Create that failed before the window existed ends like one refused in OnCreate.
    void DiscardUncreated();
};
