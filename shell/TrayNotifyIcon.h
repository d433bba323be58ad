// CTrayNotifyIcon: one icon in the notification area of the shell's taskbar, on behalf of an
// owner window, for the owner's lifetime. CTrayHookWnd: the hook the icon puts on its owner's
// top-level frame to receive its animation timer and the shell's "TaskbarCreated" broadcast.
//
// The icon loads its popup menu from the menu resource whose number is the icon's id, makes
// the item at position 2 the default (bold) one, can cycle through a list of icons on a
// timer, is deleted and added again when the shell re-creates its taskbar, and handles the
// shell's callback message: every mouse event over the icon first refreshes the tooltip with
// the present Julian day and decimal day (UTC); a right-button release opens the popup menu
// and a double-click sends the default item's command to the owner, synchronously.
//
// A shell that is still starting (at log-on, or just after its taskbar was re-created) may
// refuse the add. After "TaskbarCreated" a refused add is tried again on a timer, about once
// a second for a minute; IsAdded() tells at every moment whether the shell holds the icon, so
// the tooltip is refreshed exactly when it is there.
//
// The shell also answers "failed" when its taskbar takes more than about four seconds to
// answer, and may add the icon all the same; a later add is then refused because the icon is
// there. So every refused add is followed by a modify of the whole record, which succeeds only
// when the shell holds the icon: then the icon counts as added. And since no answer proves the
// icon absent, it is deleted at the end whenever an add was asked for since the last delete.
//
// The tooltip may carry a second line under the Julian day (the clock check's warning), asked of
// a source at every refresh; it is left out whenever the two lines would not fit the record.
//
// Every request to the shell goes through g_trayIconApi, which starts as the system's own
// (kSystemTrayIconApi) and may be replaced, e.g. to record requests; the clock is the program's
// one clock, g_utcClockApi (astro/JulianDay.h).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>

#include "astro/JulianDay.h"
#include "framework/Icon.h"
#include "framework/Menu.h"
#include "framework/Object.h"
#include "framework/Wnd.h"
#include "shell/HookWnd.h"

// Id of the animation timer, set on the hooked window (a constant, whatever its design-given
// spelling suggests; the program's other constants are k-prefixed).
constexpr UINT_PTR ANIMATION_TIMER_ID = 101;
// Id of the timer that adds the icon again after the shell refused it, on the hooked window.
constexpr UINT_PTR kReAddTimerId = 102;

// Number of the shell's "TaskbarCreated" broadcast, registered during static initialisation.
// Defined in shell/ProgramStatics.cpp: after HookChainLock and before the application object.
extern const UINT g_nTaskbarCreatedMsg;

// The tray record is the shell's first version of NOTIFYICONDATAA, which every shell accepts;
// its tooltip holds kTrayTooltipSize bytes (63 characters and the terminating zero).
constexpr DWORD kTrayRecordSize = NOTIFYICONDATAA_V1_SIZE;
#if defined(_WIN64)
static_assert(NOTIFYICONDATAA_V1_SIZE == 104, "first-version tray record, 64-bit layout");
#else
static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "first-version tray record, 32-bit layout");
#endif
// The tooltip text ends the first-version record: the shell reads exactly kTrayTooltipSize bytes.
static_assert(offsetof(NOTIFYICONDATAA, szTip) + kTrayTooltipSize == NOTIFYICONDATAA_V1_SIZE,
              "the tooltip's capacity is what the first-version record holds");

// Loads an icon resource of the program at the system's small-icon size (SM_CXSMICON x
// SM_CYSMICON), or failing that at its standard icon size. Each call gives a handle of its own,
// never a shared one, in the owner returned (empty when there is no such icon), which destroys
// it.
CIcon LoadSmallIcon(UINT resourceId);

// The system's routines, as the tray icon uses them.
struct TrayIconApi {
    // Where every add, modify and delete request goes.
    BOOL(WINAPI* pfnShellNotifyIcon)(DWORD operation, PNOTIFYICONDATAA record);
};

extern const TrayIconApi kSystemTrayIconApi;
extern TrayIconApi g_trayIconApi;

class CTrayNotifyIcon;

class CTrayHookWnd : public CHookWnd {
public:
    CTrayHookWnd() = default;
    // Stops the animation and the re-adding; the hook itself leaves through its base class.
    ~CTrayHookWnd() override;

    // Hooks the top-level frame of the window (or the window itself when it has none) on behalf
    // of the given tray icon.
    void Bind(CTrayNotifyIcon* owner, CWnd* window);

    // Starts cycling through a copy of the icon list, one icon per period, from the first
    // one; stops any previous animation first. A list that is null or empty only stops.
    void StartAnimation(const HICON* icons, int count, UINT periodMs);
    void StopAnimation();
    bool IsAnimating() const { return m_nFrames != 0; }

    // Tries the add again every CTrayNotifyIcon::s_nReAddPeriodMs, at most
    // CTrayNotifyIcon::s_nReAddAttempts times, until the shell takes the icon; a running
    // series starts over.
    void StartReAdding();
    void StopReAdding();
    bool IsReAdding() const { return m_nReAddTimer != 0; }

    // Takes the animation timer, the re-add timer and "TaskbarCreated"; everything else goes on
    // down the chain.
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the next icon of the list.
    void OnAnimationTick();
    // One more try at an add the shell refused; the series ends with success or its last try.
    void OnReAddTick();
    // The shell has a new taskbar: deletes and adds the icon again, and keeps trying when the
    // new taskbar refuses it. Returns 0.
    LRESULT OnTaskbarRestart();

private:
    // Kills the hooked window's timer `id` when `timer` (SetTimer's result) says it runs, and
    // clears `timer`. After WM_NCDESTROY the hook has no window any more and the timer died
    // with it.
    void KillHookedTimer(UINT_PTR* timer, UINT_PTR id);

    CTrayNotifyIcon* m_pOwner = nullptr;  // the icon this hook serves (not owned)
    HICON* m_phFrames = nullptr;          // owned copy of the list of icon handles (not the icons)
    int m_nFrames = 0;                    // number of icons; 0 when not animating
    UINT_PTR m_nTimer = 0;                // SetTimer's result; 0 when no timer runs
    int m_nFrame = 0;                     // index of the icon shown now
    UINT_PTR m_nReAddTimer = 0;           // SetTimer's result for the re-add timer; 0 when off
    UINT m_nReAddsLeft = 0;               // tries left in the running series
};

class CTrayNotifyIcon : public CObject {
    DECLARE_DYNAMIC(CTrayNotifyIcon)

public:
    // How an add refused after "TaskbarCreated" is tried again: one try per period, at most this
    // many tries (a second and a minute's worth unless replaced, e.g. by tests).
    static UINT s_nReAddPeriodMs;
    static UINT s_nReAddAttempts;

    CTrayNotifyIcon();
    // Deletes the icon from the tray if it was added, then frees the menu and the hook.
    ~CTrayNotifyIcon() override;

    CTrayNotifyIcon(const CTrayNotifyIcon&) = delete;
    CTrayNotifyIcon& operator=(const CTrayNotifyIcon&) = delete;

    // Loads menu `id`, hooks the owner's frame and adds the icon. True when the shell took it.
    // Fails before hooking anything when the menu or its first submenu is missing.
    bool Create(CWnd* owner, UINT id, const char* tip, HICON icon, UINT callbackMessage);
    // The same with the first icon of the list, then animates over the list, one icon per
    // period (also when the shell refused the icon, as long as the hook is in place).
    bool Create(CWnd* owner, UINT id, const char* tip, const HICON* icons, int count, UINT periodMs,
                UINT callbackMessage);

    // Replaces the tooltip; longer texts are cut to what the record holds. False, with no
    // request, while the icon is not in the tray.
    bool UpdateTip(const char* tip);

    // Where the tooltip's second line comes from: source(context, out, size) writes it and
    // returns true when there is one. Null: no second line.
    typedef bool (*TipLineSource)(void* context, char* out, size_t size);
    void SetTipLineSource(TipLineSource source, void* context);
    // Once the tooltip shows the Julian day (after the first mouse event), shows it again with the
    // source's line as it is now; before that, the first tooltip stays.
    void RefreshTip();
    // Asks the shell once more to add the icon, with the record as it is now, when Create got as
    // far as asking and the icon is not in the tray. True when the icon is in the tray after it.
    bool AddAgain();
    // Takes the icon out of the tray / puts it back, for a re-created taskbar. IsAdded() follows:
    // false after Withdraw, the shell's answer after Restore.
    void Withdraw();
    void Restore();
    // Takes the icon out of the tray for good: one delete when an add was asked for since the
    // last delete, whatever the shell answered then.
    void RemoveFromTray();
    // Puts `icon` in the record and asks the shell to show it, whatever it holds now (its answer
    // does not matter): a later add shows this icon too. The animation's step.
    void ShowIcon(HICON icon);

    // To be called by the owner with every callback message it receives. Returns 1 when the
    // message was about this icon, 0 (and does nothing) otherwise.
    virtual LRESULT OnTrayMessage(WPARAM wParam, LPARAM lParam);

    // Whether the shell holds the icon now (its last add or re-add was taken and it was not
    // deleted since).
    bool IsAdded() const { return m_bAdded; }
    // Whether Create got as far as asking the shell for the icon (menu loaded, owner hooked).
    bool HasAsked() const { return m_trayData.cbSize != 0; }
    // Whether an add was asked for since the icon was last deleted, whatever the shell answered:
    // the icon may be in the tray, and is deleted at the end.
    bool MayBeInTray() const { return m_bAdded || m_bAddAsked; }
    // Whether a refused re-add is being tried again on a timer.
    bool IsReAdding() const { return m_trayHook.IsReAdding(); }
    bool IsWithdrawn() const { return m_bWithdrawn; }
    const NOTIFYICONDATAA& GetTrayData() const { return m_trayData; }

private:
    void SetTip(const char* tip);
    BOOL Notify(DWORD operation, UINT flags);
    // Asks the shell to add the icon with the whole record; when it refuses, asks it to modify
    // the icon, which succeeds only when the shell holds it after all. True when it is there.
    bool AddToTray();
    void RefreshTipFromClock();

    NOTIFYICONDATAA m_trayData;
    bool m_bAdded = false;
    bool m_bWithdrawn = false;
    bool m_bAddAsked = false;      // an add was asked for since the last delete
    bool m_bTipFromClock = false;  // the tooltip has shown the Julian day
    TipLineSource m_pfnTipLine = nullptr;
    void* m_pTipLineContext = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    CTrayHookWnd m_trayHook;
    CMenu m_menu;
};
