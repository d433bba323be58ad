/*
 * Links window handles to CWnd objects per thread and carries each message through them. Each
 * thread that asks gets two maps: permanent entries made by Attach and removed by Detach, and
 * temporary wrappers made by FromHandle and freed by DeleteTempMap. AfxWndProc attaches a CreateEx
 * object at WM_NCCREATE, finds the object by handle for every message, fills the current-message
 * record and calls WindowProc, then runs FinalCleanup at WM_NCDESTROY. WindowProc tries reflection
 * to the child, then WM_COMMAND routing, then the message map through CallHandler, and otherwise
 * DefWindowProc.
 */
#include "Wnd.h"

#include <new>

#include "FrameWnd.h"
#include "HandleMap.h"
#include "ThreadSlot.h"
#include "WinApp.h"
#include "WindowTimers.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Windows belong to the thread that created them, so each user-interface thread has its own
// handle map (attached objects) and its own temporary wrappers.
struct HandleMaps {
    // Handles linked by Attach, one object each; Detach removes them.
    CHandleMap permanent;
    // Wrappers made by FromHandle; this map owns them until DeleteTempMap frees them.
    CHandleMap temporary;
};

// One per-thread slot holding the thread's HandleMaps. They are allocated on first use and
// deliberately never freed, so that objects destroyed during static destruction can still
// detach safely.
CThreadSlot s_handleMapsSlot;

// Returns the calling thread's maps, made on its first call. It is null when the allocation or the
// slot store fails; every caller here treats null as failure, and the next call tries again.
HandleMaps* Maps() {
    if (auto* maps = static_cast<HandleMaps*>(s_handleMapsSlot.GetValue())) return maps;
    auto* maps = new (std::nothrow) HandleMaps;
    if (maps && !s_handleMapsSlot.SetValue(maps)) {
        delete maps;
        maps = nullptr;
    }
    return maps;
}

// The colour requests a control sends its parent (WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC): one
// run of numbers, in the order of the CTLCOLOR_ control types that the handler is given.
static_assert(WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX == CTLCOLOR_STATIC - CTLCOLOR_MSGBOX,
              "the colour requests are one run, in control-type order");
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// What a window being created hands to AfxWndProc through lpCreateParams.
struct CreationContext {
    CWnd* wnd;
    // AfxWndProc sets this when it attaches the object, so CreateEx learns whether to subclass and
    // whether PostNcDestroy may already have run.
    bool attached;
};

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // No exception crosses this procedure: the program is built without exceptions, and its
    // handlers report failures as results.
    CCurrentMessageScope keep;  // the record is put back on every return
    // Attachment happens at WM_NCCREATE, before WM_CREATE, so the object's OnCreate sees the
    // window; a context already marked attached is left alone.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* ctx = cs ? static_cast<CreationContext*>(cs->lpCreateParams) : nullptr;
        if (ctx && ctx->wnd && !ctx->attached && ctx->wnd->Attach(hwnd)) {
            ctx->attached = true;
            ctx->wnd->PreSubclassWindow();
        }
    }
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Messages that come before WM_NCCREATE (WM_GETMINMAXINFO among them), and those of windows
    // with no object on this thread, get the system's default processing.
    if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);

    AfxSetCurrentMessage(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) wnd->FinalCleanup();  // may delete wnd
    return result;
}

CWnd::~CWnd() {
    if (m_bTemporary || !m_hWnd) return;
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches
    // The handle is still set only when it was already invalid, or when its destruction did not
    // reach this object through AfxWndProc; the map entry is then removed here, so no stale object
    // stays linked.
    if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    HandleMaps* maps = Maps();
    if (!hwnd || !maps) return nullptr;
    return maps->permanent.Lookup(hwnd);
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    HandleMaps* maps = Maps();
    if (!maps) return nullptr;
    // A handle without an attached object gets one wrapper, which is reused until the wrappers are
    // freed: two calls between idle times return the same pointer.
    if (CWnd* wrapper = maps->temporary.Lookup(hwnd)) return wrapper;
    CWnd* wrapper = new (std::nothrow) CWnd;
    if (!wrapper) return nullptr;
    wrapper->m_bTemporary = true;
    wrapper->m_hWnd = hwnd;
    // When the map cannot take the wrapper, the wrapper is dropped and the caller gets null.
    if (!maps->temporary.SetAt(hwnd, wrapper)) {
        wrapper->m_hWnd = nullptr;
        delete wrapper;
        return nullptr;
    }
    return wrapper;
}

void CWnd::DeleteTempMap() {
    HandleMaps* maps = Maps();
    if (!maps) return;
    for (int i = 0; i < maps->temporary.GetCount(); ++i) {
        CWnd* wrapper = maps->temporary.GetAt(i);
        // Clearing the handle first keeps the wrapper's destructor away from the window. Any
        // pointer FromHandle returned before this call is no longer valid afterwards.
        wrapper->m_hWnd = nullptr;
        delete wrapper;
    }
    // The entries are removed in one step after the loop, so the indices stay valid while the
    // wrappers are deleted.
    maps->temporary.RemoveAll();
}

BOOL CWnd::Attach(HWND hwnd) {
    HandleMaps* maps = Maps();
    // Temporary wrappers are never attached, and on each thread a handle maps to at most one
    // object.
    if (!hwnd || m_hWnd || m_bTemporary || !maps) return FALSE;
    if (maps->permanent.Lookup(hwnd) || !maps->permanent.SetAt(hwnd, this)) return FALSE;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (!hwnd) return nullptr;
    if (m_pfnSuper) {
        // Give the window its own procedure back, unless someone has since put theirs in front.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == AfxWndProc)
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    if (HandleMaps* maps = Maps()) {
        // Only an entry naming this object is removed, so a detached object cannot unlink another
        // object's handle.
        if (maps->permanent.Lookup(hwnd) == this) maps->permanent.RemoveKey(hwnd);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attach comes before the procedure swap, so the first message routed through AfxWndProc
    // already finds the object.
    if (!Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (!previous) {
        Detach();
        return FALSE;
    }
    // A window already using AfxWndProc (a framework class) keeps m_pfnSuper null. Storing
    // AfxWndProc there would make DefWindowProc call back into the same object without end.
    if (previous != AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, bool* wasAttached) {
    if (wasAttached) *wasAttached = false;
    if (m_hWnd || m_bTemporary || !className) return FALSE;
    // The context lives on the stack. CreateWindowExA delivers WM_NCCREATE before it returns, so
    // AfxWndProc reads the context while it is still valid.
    CreationContext ctx{this, false};
    HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent,
                                  menuOrId, AfxGetInstanceHandle(), &ctx);
    if (wasAttached) *wasAttached = ctx.attached;
    if (!hwnd) return FALSE;  // if it was attached, WM_NCDESTROY has run PostNcDestroy: hands off
    if (ctx.attached) return TRUE;
    // A class whose procedure is not AfxWndProc is subclassed now. A window that cannot be
    // subclassed is destroyed rather than left without its object.
    if (SubclassWindow(hwnd)) return TRUE;
    ::DestroyWindow(hwnd);
    return FALSE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->m_hWnd) return FALSE;
    // The rectangle becomes a position and a size: {10, 20, 110, 45} gives x 10, y 20, width 100
    // and height 25. A child's id travels in the menu argument.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // This is valid only while a message routed through AfxWndProc is being handled, since that
    // call filled the record.
    const MSG* current = AfxGetCurrentMessage();
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(MSG* msg) {
    // Windows without an object are passed over, but the walk goes on to their parents. For a
    // button in a top-level dialog, the button's object is asked first, then the dialog's, and the
    // walk stops at the dialog.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd))
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        if (!(::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) break;  // top-level reached
    }
    return FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Reflection comes first, so a control that consumes its own notification keeps it from the
    // parent's message map.
    if (ReflectToChild(message, wParam, lParam, result)) return TRUE;
    if (message == WM_COMMAND) {
        // A command that no one routes returns FALSE and so falls through to DefWindowProc.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    const MessageMapEntry* entry =
        FindEntry([message](const MessageMapEntry& row) { return !row.reflected && row.message == message; });
    if (!entry) return FALSE;
    *result = CallHandler(*entry, message, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A menu (or accelerator) command has no control; its code is always treated as 0.
    int code = lParam ? HIWORD(wParam) : 0;
    return OnCmdMsg(LOWORD(wParam), code);
}

LRESULT CWnd::CallHandler(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (entry.kind) {
        case HandlerKind::Int_CreateStruct:
            return Invoke<int(LPCREATESTRUCT)>(entry, reinterpret_cast<LPCREATESTRUCT>(lParam));
        case HandlerKind::Void_Void:
            Invoke<void()>(entry);
            return 0;
        case HandlerKind::Bool_Void:
            return Invoke<BOOL()>(entry);
        case HandlerKind::Void_TimerId:
            Invoke<void(UINT_PTR)>(entry, static_cast<UINT_PTR>(wParam));
            return 0;
        case HandlerKind::Lresult_WParamLParam:
            return Invoke<LRESULT(WPARAM, LPARAM)>(entry, wParam, lParam);
        case HandlerKind::Void_FlagsPoint:
            // The coordinates are signed: a low word of 0xFFF6 becomes -10, as happens for a
            // captured mouse left of the client area.
            Invoke<void(UINT, CPoint)>(
                entry, static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            return 0;
        case HandlerKind::Bool_WndHitMessage:
            // The window named by WM_SETCURSOR may have no object; the handler then gets a
            // temporary wrapper.
            return Invoke<BOOL(CWnd*, UINT, UINT)>(entry, FromHandle(reinterpret_cast<HWND>(wParam)),
                                                   static_cast<UINT>(LOWORD(lParam)),
                                                   static_cast<UINT>(HIWORD(lParam)));
        case HandlerKind::Bool_Dc: {
            // The DC belongs to the message's sender. It is wrapped only for the call and detached
            // before the wrapper goes out of scope.
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(wParam));
            BOOL done = Invoke<BOOL(CDC*)>(entry, &dc);
            dc.Detach();
            return done;
        }
        case HandlerKind::Void_Wnd: {
            // WM_CAPTURECHANGED names the new capture window in lParam, focus messages in wParam.
            HWND other =
                reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : static_cast<LPARAM>(wParam));
            Invoke<void(CWnd*)>(entry, FromHandle(other));
            return 0;
        }
        case HandlerKind::Hcursor_Void:
            return reinterpret_cast<LRESULT>(Invoke<HCURSOR()>(entry));
        case HandlerKind::Hbrush_DcCtlType:
        case HandlerKind::Void_DrawItem:
        case HandlerKind::End:
            break;  // reflected rows are called by OnChildNotify only
    }
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Where each notification names the control that sent it.
    HWND child = nullptr;
    if (message == WM_COMMAND || IsCtlColorMessage(message)) {
        child = reinterpret_cast<HWND>(lParam);  // null for menu commands
    } else if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU) child = item->hwndItem;
    }
    // A notification that names this window itself is handled here rather than reflected.
    if (!child || child == m_hWnd) return FALSE;
    CWnd* control = FromHandlePermanent(child);
    // A control with no object on this thread leaves the notification to the parent.
    return control ? control->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (IsCtlColorMessage(message)) {
        const MessageMapEntry* entry = FindEntry([](const MessageMapEntry& row) {
            return row.reflected && row.message == message_map::kAnyCtlColor;
        });
        if (!entry) return FALSE;
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        // The message's offset gives the control type: WM_CTLCOLORSTATIC minus WM_CTLCOLORMSGBOX
        // is 6, which is CTLCOLOR_STATIC, and WM_CTLCOLOREDIT gives 1, which is CTLCOLOR_EDIT.
        HBRUSH brush = Invoke<HBRUSH(CDC*, UINT)>(*entry, &dc, message - WM_CTLCOLORMSGBOX);
        dc.Detach();
        if (!brush) return FALSE;  // no brush: the parent decides
        *result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    switch (message) {
        case WM_COMMAND: {
            UINT code = HIWORD(wParam);
            const MessageMapEntry* entry = FindEntry([code](const MessageMapEntry& row) {
                return row.reflected && row.message == WM_COMMAND && row.code == code;
            });
            if (!entry) return FALSE;
            *result = 0;
            // A BOOL handler decides for itself: FALSE passes the notification on to the parent.
            if (entry->kind == HandlerKind::Bool_Void) return Invoke<BOOL()>(*entry);
            Invoke<void()>(*entry);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const MessageMapEntry* entry = FindEntry(
                [](const MessageMapEntry& row) { return row.reflected && row.message == WM_DRAWITEM; });
            if (!entry) return FALSE;
            Invoke<void(LPDRAWITEMSTRUCT)>(*entry, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            *result = TRUE;
            return TRUE;
        }
        default:
            return FALSE;
    }
}

void CWnd::FinalCleanup() {
    // PostQuitMessage only queues the request, so Run ends on a later GetMessageA, after the
    // current dispatch has returned.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Detach runs before PostNcDestroy, so an object that deletes itself there is no longer in the
    // map.
    Detach();
    PostNcDestroy();
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts at this window and uses only attached objects, so parents without an
    // object are skipped.
    for (HWND hwnd = m_hWnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame = GetParentFrame();
    // The loop climbs frame by frame, finding the nearest frame above each frame's parent until
    // none is left. A frame inside a frame inside a top-level frame yields the top-level one.
    while (frame) {
        HWND above = ::GetParent(frame->m_hWnd);
        CWnd* aboveWnd = above ? FromHandle(above) : nullptr;
        CFrameWnd* outer = aboveWnd ? aboveWnd->GetParentFrame() : nullptr;
        if (!outer) break;
        frame = outer;
    }
    return frame;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return AfxSetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return AfxKillTimer(m_hWnd, id); }
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}
// The buffer is emptied first, so without a handle the caller still gets a terminated empty
// string.
int CWnd::GetWindowText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    return m_hWnd ? ::GetWindowTextA(m_hWnd, buffer, size) : 0;
}
int CWnd::GetWindowTextLength() const { return m_hWnd ? ::GetWindowTextLengthA(m_hWnd) : 0; }
BOOL CWnd::SetWindowText(LPCSTR text) { return m_hWnd ? ::SetWindowTextA(m_hWnd, text) : FALSE; }
BOOL CWnd::ShowWindow(int command) { return m_hWnd ? ::ShowWindow(m_hWnd, command) : FALSE; }
BOOL CWnd::UpdateWindow() { return m_hWnd ? ::UpdateWindow(m_hWnd) : FALSE; }
BOOL CWnd::EnableWindow(BOOL enable) { return m_hWnd ? ::EnableWindow(m_hWnd, enable) : FALSE; }
CWnd* CWnd::SetFocus() { return m_hWnd ? FromHandle(::SetFocus(m_hWnd)) : nullptr; }
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    if (!caption) caption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, text, caption, type);
}
BOOL CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    return m_hWnd ? ::InvalidateRect(m_hWnd, rect, erase) : FALSE;
}
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) {
    return m_hWnd ? ::RedrawWindow(m_hWnd, rect, region, flags) : FALSE;
}
DWORD CWnd::GetStyle() const {
    return m_hWnd ? static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)) : 0;
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
    if (!m_hWnd) return FALSE;
    DWORD style = GetStyle();
    // With the style WS_CHILD | WS_VISIBLE, removing WS_VISIBLE and adding 0 gives WS_CHILD, a
    // change, so the result is TRUE; removing a bit that is not set gives FALSE.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    return TRUE;
}
BOOL CWnd::GetWindowRect(LPRECT rect) const { return m_hWnd ? ::GetWindowRect(m_hWnd, rect) : FALSE; }
BOOL CWnd::GetClientRect(LPRECT rect) const { return m_hWnd ? ::GetClientRect(m_hWnd, rect) : FALSE; }
BOOL CWnd::ClientToScreen(LPPOINT point) const { return m_hWnd ? ::ClientToScreen(m_hWnd, point) : FALSE; }
BOOL CWnd::ScreenToClient(LPPOINT point) const { return m_hWnd ? ::ScreenToClient(m_hWnd, point) : FALSE; }
BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return m_hWnd ? ::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags) : FALSE;
}
HFONT CWnd::GetFont() const {
    return m_hWnd ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
}
void CWnd::SetFont(HFONT font, BOOL redraw) {
    if (m_hWnd) ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
}
CWnd* CWnd::SetCapture() { return m_hWnd ? FromHandle(::SetCapture(m_hWnd)) : nullptr; }
// The result is null when no window of this thread has the capture, since FromHandle maps a null
// handle to null.
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
