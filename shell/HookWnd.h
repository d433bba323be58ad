// CHookWnd: a hook object that sees the messages of a window owned by someone else.
//
// A hook replaces the window's procedure by the shared HookChainProc, without the window's
// class knowing of it. Several hooks may sit on one window: they form a chain, newest first,
// whose head is kept in the window property "HookWnd_P". Each hook handles what it wants in
// OnHookedMessage and hands everything else on with CallNext(); the oldest hands on to the
// procedure the window had before the first hook arrived.
//
// The program relies on this for the tray icon, which takes its animation timer and the
// shell's "TaskbarCreated" broadcast from the hidden frame before the frame sees them, and on
// the chain dissolving itself when the window gets WM_NCDESTROY, so the framework's own
// final clean-up runs with the framework's procedure back in place.
//
// All hooking happens on the thread that owns the window. Install and Uninstall hold the one
// process-wide HookChainLock for their whole body; dispatch takes no lock.
#pragma once

#include <windows.h>

#include "framework/Object.h"
#include "framework/Sync.h"
#include "framework/Wnd.h"

// The window property holding the head of a window's hook chain.
extern const char kHookChainProperty[];  // "HookWnd_P"

// Held while a hook is linked in or out of a chain; one for the whole process (a global, though
// its design-given name has no g_ prefix). Defined in
// shell/ProgramStatics.cpp as the program's first static object, so that it is constructed before
// and destroyed after the others (the registered taskbar message, the application object).
extern CCriticalSection HookChainLock;

class CHookWnd : public CObject {
    DECLARE_DYNAMIC(CHookWnd)

public:
    CHookWnd() = default;
    // An installed hook takes itself out of its chain first, so that no window is left with a
    // property pointing at freed memory.
    ~CHookWnd() override;

    CHookWnd(const CHookWnd&) = delete;
    CHookWnd& operator=(const CHookWnd&) = delete;

    // Puts this hook at the head of the window's chain. Nothing happens when the hook is already
    // installed, or when the window is null or has no handle.
    void Install(CWnd* window);
    // Takes this hook out of its chain; the last hook to leave removes the property and gives
    // the window its own procedure back, provided the window still runs HookChainProc (a
    // procedure put in front of it since stays). Nothing happens when the hook is not installed.
    void Uninstall();

    bool IsInstalled() const { return m_pHookedWnd != nullptr; }
    CWnd* GetHookedWnd() const { return m_pHookedWnd; }
    // The handle the hook is installed on; null when detached.
    HWND GetHookedHwnd() const { return m_hHookedWnd; }

    // Handles one message of the hooked window and returns what the window procedure should
    // return. This base version hands the message on: to the next (older) hook when there is
    // one, otherwise to the window's saved procedure.
    virtual LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Hands on the message now being handled, read from the thread's current-message record.
    LRESULT CallNext();

    // The head of the window's chain, or null when the window is not hooked.
    static CHookWnd* FirstHookOf(HWND window);
    // Uninstalls every hook of the window, newest first.
    static void RemoveAllHooks(HWND window);
    // The window procedure of every hooked window.
    static LRESULT CALLBACK HookChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void LinkIn();
    void LinkOut();

    CWnd* m_pHookedWnd = nullptr;      // window this hook is installed on; null when detached
    WNDPROC m_pfnSavedProc = nullptr;  // procedure the window had before its first hook
    CHookWnd* m_pNextHook = nullptr;   // the hook installed before this one on the same window
    // The handle the hook was installed on. The chain lives on the handle, and the window
    // object may let go of it (Detach) while the hook is still there.
    HWND m_hHookedWnd = nullptr;
};
