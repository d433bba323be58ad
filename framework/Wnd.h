// CWnd: one object per window handle, and the framework's window procedure.
//
// The program's windows are objects of classes derived from CWnd. A window handle meets its
// object in one of two ways:
//  - windows the framework creates (CreateEx with a framework class such as the frame's default
//    class) are attached when WM_NCCREATE arrives, so the object sees WM_CREATE;
//  - windows made by someone else (dialog controls, dialogs) are attached and subclassed
//    afterwards: SubclassWindow puts the framework's procedure in front of the window's own and
//    keeps that one for the default processing.
// Attach/Detach only link a handle and an object (a per-thread handle map); they do not route
// messages. The framework's procedure, AfxWndProc, finds the object by handle alone, so it keeps
// working when some other procedure (the program's window hook chain) is put in front of it and
// later removed again.
//
// Every message reaching the object goes through WindowProc: notifications that a child control
// sent are first offered to that control's object (reflection), then the message map is searched
// from the most derived class up, and unmatched messages go to DefWindowProc — the window's
// previous procedure for subclassed windows, ::DefWindowProcA otherwise. While a message is being
// handled the thread's current-message record holds it (CurrentMessage.h); Default() passes it on.
// When the window is destroyed (WM_NCDESTROY) the object is detached and PostNcDestroy runs; if
// it was the application's main window, the quit message (exit code 0) is posted first.
// No exception crosses the window procedure: the program is built without exceptions, and
// handlers report failures as results.
#pragma once
#include <windows.h>

#include "CmdTarget.h"
#include "CurrentMessage.h"
#include "DC.h"
#include "Geometry.h"

class CFrameWnd;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    // Destroys the window if the object still has one (the object owns its window).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to `hwnd` on this thread, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The attached object, or a temporary wrapper owned by the framework (valid until the main
    // message loop next runs out of messages); null only for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    // Frees the temporary wrappers; the main message loop calls it when idle.
    static void DeleteTempMap();

    // Links `hwnd` and this object; fails when either is already linked or hwnd is null.
    BOOL Attach(HWND hwnd);
    // Unlinks the object (and gives the window its own procedure back if this object subclassed it).
    HWND Detach();
    // Attach, PreSubclassWindow, then route the window's messages through this object.
    BOOL SubclassWindow(HWND hwnd);

    // Creates a window whose messages this object receives. With a framework-registered class the
    // object is attached at WM_NCCREATE (it sees WM_CREATE); with any other class it is
    // subclassed once the window exists. On failure returns FALSE: if the window had been
    // attached (reported in *wasAttached when given), its destruction has already run
    // PostNcDestroy and the object must not be touched.
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, bool* wasAttached = nullptr);
    // A child window with control id `id`.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Called once the handle is attached and before the window's messages reach this object.
    virtual void PreSubclassWindow() {}
    // Every message of the window passes here: reflection, message map, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's default processing: the previous procedure, or ::DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called by the message loops for each queued message aimed at this window or a child of it,
    // innermost window first. TRUE = the message was dealt with and must not be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Last call for the object once its window is gone; frames delete themselves here.
    virtual void PostNcDestroy() {}
    // A notification this control sent its parent, offered back to the control (see MessageMap.h).
    // TRUE = consumed, with the parent's answer in *result.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Commands and notifications arriving as WM_COMMAND (after reflection). TRUE = handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL DestroyWindow();

    // Calls PreTranslateMessage from msg->hwnd's object up through its parents to the top-level
    // window; TRUE as soon as one of them returns TRUE.
    static BOOL WalkPreTranslateTree(MSG* msg);

    // The default processing of the message being handled (the current-message record).
    LRESULT Default();

    // The nearest frame among the parents, or the outermost one for GetTopLevelFrame; this window
    // itself counts when it is a frame. Null when there is none.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;

    // Thin wrappers: a null handle makes each one fail (FALSE, 0 or null) without calling Windows.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    int GetWindowText(char* buffer, int size) const;  // copies at most size - 1 characters
    int GetWindowTextLength() const;
    BOOL SetWindowText(LPCSTR text);
    BOOL ShowWindow(int command);
    BOOL UpdateWindow();
    BOOL EnableWindow(BOOL enable = TRUE);
    CWnd* SetFocus();
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr,
                   UINT type = MB_OK);  // null caption: application title
    BOOL InvalidateRect(LPCRECT rect = nullptr, BOOL erase = TRUE);
    BOOL Invalidate(BOOL erase = TRUE) { return InvalidateRect(nullptr, erase); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL GetWindowRect(LPRECT rect) const;
    BOOL GetClientRect(LPRECT rect) const;
    BOOL ClientToScreen(LPPOINT point) const;
    BOOL ScreenToClient(LPPOINT point) const;
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags);
    HFONT GetFont() const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    static CWnd* WindowFromPoint(POINT point);

protected:
    // Reflection, then the message map. TRUE = handled, with the answer in *result.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Default handlers: each passes the message to the default processing. Derived classes bind
    // their own with the ON_WM_xxx rows and usually call these first or last.
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnCaptureChanged(CWnd*) { Default(); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

    // The procedure the window had before this object subclassed it; null for framework classes.
    WNDPROC m_pfnSuper = nullptr;

private:
    LRESULT CallHandler(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam);
    // Offers a child's notification to the child's object; the one place that knows where each
    // notification names its child.
    BOOL ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After WM_NCDESTROY: main-window quit, detach, PostNcDestroy.
    void FinalCleanup();

    bool m_bTemporary = false;  // a FromHandle wrapper: never destroys its window

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

// The procedure of the framework's window classes and of subclassed windows.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
