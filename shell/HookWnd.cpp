#include "shell/HookWnd.h"

#include "framework/CurrentMessage.h"

const char kHookChainProperty[] = "HookWnd_P";

IMPLEMENT_DYNAMIC(CHookWnd, CObject)

CHookWnd::~CHookWnd() { Uninstall(); }

void CHookWnd::Install(CWnd* window) {
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    CSingleLock lock(&HookChainLock, TRUE);
    if (m_pHookedWnd != nullptr) return;
    m_pHookedWnd = window;
    m_hHookedWnd = window->GetSafeHwnd();
    LinkIn();
}

void CHookWnd::Uninstall() {
    CSingleLock lock(&HookChainLock, TRUE);
    if (m_pHookedWnd == nullptr) return;
    LinkOut();
    m_pHookedWnd = nullptr;
    m_pfnSavedProc = nullptr;
    m_pNextHook = nullptr;
    m_hHookedWnd = nullptr;
}

// Under the lock, m_pHookedWnd set: this hook becomes the head.
void CHookWnd::LinkIn() {
    const HWND handle = m_hHookedWnd;
    CHookWnd* head = FirstHookOf(handle);
    ::SetPropA(handle, kHookChainProperty, static_cast<HANDLE>(this));
    m_pNextHook = head;
    if (head != nullptr) {
        // The window already runs HookChainProc; share the chain's saved procedure.
        m_pfnSavedProc = head->m_pfnSavedProc;
    } else {
        m_pfnSavedProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CHookWnd::HookChainProc)));
    }
}

// Under the lock: unlinks this hook; the last one out restores the saved procedure.
void CHookWnd::LinkOut() {
    const HWND handle = m_hHookedWnd;
    CHookWnd* head = FirstHookOf(handle);
    if (head == this) {
        if (m_pNextHook != nullptr) {
            ::SetPropA(handle, kHookChainProperty, static_cast<HANDLE>(m_pNextHook));
        } else {
            ::RemovePropA(handle, kHookChainProperty);
            // Someone may have subclassed the window after the chain did; putting the saved
            // procedure back then would cut them off. Their procedure still hands on to
            // HookChainProc, which passes what it gets to the default handling.
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(handle, GWLP_WNDPROC)) ==
                &CHookWnd::HookChainProc) {
                ::SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSavedProc));
            }
        }
        return;
    }
    // Somewhere further down: the hook before this one skips over it. Property and procedure
    // stay as they are.
    for (CHookWnd* hook = head; hook != nullptr; hook = hook->m_pNextHook) {
        if (hook->m_pNextHook == this) {
            hook->m_pNextHook = m_pNextHook;
            return;
        }
    }
}

LRESULT CHookWnd::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pNextHook != nullptr) return m_pNextHook->OnHookedMessage(message, wParam, lParam);
    if (m_pfnSavedProc == nullptr) return 0;
    return ::CallWindowProcA(m_pfnSavedProc, m_hHookedWnd, message, wParam, lParam);
}

LRESULT CHookWnd::CallNext() {
    const MSG* current = AfxGetCurrentMessage();
    return CHookWnd::OnHookedMessage(current->message, current->wParam, current->lParam);
}

CHookWnd* CHookWnd::FirstHookOf(HWND window) {
    return static_cast<CHookWnd*>(::GetPropA(window, kHookChainProperty));
}

void CHookWnd::RemoveAllHooks(HWND window) {
    while (CHookWnd* head = FirstHookOf(window)) head->Uninstall();
}

LRESULT CALLBACK CHookWnd::HookChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record of the message being handled: filled here as the framework fills it for its own
    // dispatch, and put back whole on the way out, so a message sent from inside a handler leaves
    // the outer message's record as it was.
    CCurrentMessageScope keep;
    AfxSetCurrentMessage(window, message, wParam, lParam);

    // No exception crosses this procedure (nothing may unwind through the system's message
    // dispatch): the program is built without exceptions.
    CHookWnd* head = FirstHookOf(window);
    if (head == nullptr) {
        // Not one of ours any more (or never was): give the message its default handling.
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window is going: every hook leaves before the saved procedure sees the last
        // message, and no hook is asked about it.
        const WNDPROC saved = head->m_pfnSavedProc;
        RemoveAllHooks(window);
        return ::CallWindowProcA(saved, window, message, wParam, lParam);
    }
    return head->OnHookedMessage(message, wParam, lParam);
}
