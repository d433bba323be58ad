#include "shell/TrayNotifyIcon.h"

#include <cstring>
#include <new>

#include "astro/JulianDay.h"
#include "clock/ClockText.h"
#include "framework/FrameWnd.h"
#include "framework/WindowTimers.h"
#include "shell/SoakCounts.h"

namespace {

// The whole record: callback message, icon and tooltip.
constexpr UINT kWholeRecordFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
// Position of the default item in the popup, separators counted.
constexpr UINT kDefaultItemPosition = 2;

}  // namespace

const TrayIconApi kSystemTrayIconApi = {&::Shell_NotifyIconA};

TrayIconApi g_trayIconApi = kSystemTrayIconApi;

UINT CTrayNotifyIcon::s_nReAddPeriodMs = 1000;
UINT CTrayNotifyIcon::s_nReAddAttempts = 60;

// The taskbar shows the icon at the system's small-icon size (16 at 100 %, 24 at 150 %, 32 at
// 200 %); loaded at that size, the image drawn for it is taken instead of a 16-pixel one
// enlarged. The program is system-DPI aware, so the size holds for the whole run.
CIcon LoadSmallIcon(UINT resourceId) {
    CIcon icon;
    if (!icon.LoadFromResource(resourceId, ::GetSystemMetrics(SM_CXSMICON),
                               ::GetSystemMetrics(SM_CYSMICON))) {
        icon.LoadFromResource(resourceId, 0, 0);
    }
    return icon;
}

// ---------------------------------------------------------------------------------------------
// CTrayHookWnd

CTrayHookWnd::~CTrayHookWnd() {
    StopReAdding();
    StopAnimation();
}

void CTrayHookWnd::Bind(CTrayNotifyIcon* owner, CWnd* window) {
    CWnd* frame = window->GetTopLevelFrame();
    Install(frame != nullptr ? frame : window);
    m_pOwner = owner;
}

void CTrayHookWnd::StartAnimation(const HICON* icons, int count, UINT periodMs) {
    StopAnimation();
    if (icons == nullptr || count < 1) return;
    m_phFrames = new (std::nothrow) HICON[count];
    if (m_phFrames == nullptr) return;
    std::memcpy(m_phFrames, icons, sizeof(HICON) * static_cast<size_t>(count));
    m_nFrames = count;
    m_nTimer = AfxSetTimer(GetHookedHwnd(), ANIMATION_TIMER_ID, periodMs);
}

void CTrayHookWnd::StopAnimation() {
    KillHookedTimer(&m_nTimer, ANIMATION_TIMER_ID);
    delete[] m_phFrames;
    m_phFrames = nullptr;
    m_nFrame = 0;
    m_nFrames = 0;
}

void CTrayHookWnd::StartReAdding() {
    StopReAdding();
    const HWND window = GetHookedHwnd();
    if (window == nullptr || CTrayNotifyIcon::s_nReAddAttempts == 0) return;
    m_nReAddsLeft = CTrayNotifyIcon::s_nReAddAttempts;
    m_nReAddTimer = AfxSetTimer(window, kReAddTimerId, CTrayNotifyIcon::s_nReAddPeriodMs);
}

void CTrayHookWnd::StopReAdding() {
    KillHookedTimer(&m_nReAddTimer, kReAddTimerId);
    m_nReAddsLeft = 0;
}

void CTrayHookWnd::KillHookedTimer(UINT_PTR* timer, UINT_PTR id) {
    if (*timer != 0) AfxKillTimer(GetHookedHwnd(), id);
    *timer = 0;
}

// Whatever is not taken here is passed on as the current-message record holds it.
LRESULT CTrayHookWnd::OnHookedMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == g_nTaskbarCreatedMsg) return OnTaskbarRestart();
    if (message == WM_TIMER && wParam == ANIMATION_TIMER_ID) {
        OnAnimationTick();
        return 0;
    }
    if (message == WM_TIMER && wParam == kReAddTimerId) {
        OnReAddTick();
        return 0;
    }
    return CallNext();
}

void CTrayHookWnd::OnAnimationTick() {
    // A stray tick with no icon list has nothing to show.
    if (m_nFrames == 0 || m_pOwner == nullptr) return;
    SOAK_NOTE(kSoakAnimationTicks);
    m_nFrame = (m_nFrame + 1) % m_nFrames;
    m_pOwner->ShowIcon(m_phFrames[m_nFrame]);
}

void CTrayHookWnd::OnReAddTick() {
    // A tick already in the queue when the series ended has nothing left to do.
    if (m_nReAddTimer == 0 || m_pOwner == nullptr) return;
    --m_nReAddsLeft;
    if (m_pOwner->AddAgain() || m_nReAddsLeft == 0) StopReAdding();
}

LRESULT CTrayHookWnd::OnTaskbarRestart() {
    SOAK_NOTE(kSoakTaskbarRestarts);
    if (m_pOwner != nullptr && !m_pOwner->IsWithdrawn()) {
        // A new taskbar: whatever series of tries was running belongs to the old one.
        StopReAdding();
        m_pOwner->Withdraw();
        m_pOwner->Restore();
        // A shell that has just started may not take the icon yet; without another try the
        // program would run on with no icon and no way to reach it.
        if (!m_pOwner->IsAdded()) StartReAdding();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// CTrayNotifyIcon

IMPLEMENT_DYNAMIC(CTrayNotifyIcon, CObject)

CTrayNotifyIcon::CTrayNotifyIcon() { std::memset(&m_trayData, 0, sizeof(m_trayData)); }

CTrayNotifyIcon::~CTrayNotifyIcon() {
    RemoveFromTray();
    // Then m_menu and m_trayHook go, in that order (reverse order of declaration).
}

bool CTrayNotifyIcon::Create(CWnd* owner, UINT id, const char* tip, HICON icon, UINT callbackMessage) {
    if (owner == nullptr) return false;
    if (!m_menu.LoadMenu(LOWORD(id))) return false;
    CMenu popup = m_menu.GetSubMenu(0);
    if (popup.GetSafeHmenu() == nullptr) return false;
    popup.SetDefaultItem(kDefaultItemPosition, TRUE);

    m_trayHook.Bind(this, owner);
    m_pOwnerWnd = owner;

    m_trayData.cbSize = kTrayRecordSize;
    m_trayData.hWnd = owner->GetSafeHwnd();
    m_trayData.uID = id;
    m_trayData.uCallbackMessage = callbackMessage;
    m_trayData.hIcon = icon;
    SetTip(tip);
    m_bAdded = AddToTray();
    return m_bAdded;
}

bool CTrayNotifyIcon::Create(CWnd* owner, UINT id, const char* tip, const HICON* icons, int count,
                             UINT periodMs, UINT callbackMessage) {
    if (icons == nullptr || count < 1) return false;
    const bool added = Create(owner, id, tip, icons[0], callbackMessage);
    if (m_trayHook.IsInstalled()) m_trayHook.StartAnimation(icons, count, periodMs);
    return added;
}

bool CTrayNotifyIcon::UpdateTip(const char* tip) {
    if (!m_bAdded) return false;
    SetTip(tip);
    return Notify(NIM_MODIFY, NIF_TIP) != FALSE;
}

void CTrayNotifyIcon::SetTipLineSource(TipLineSource source, void* context) {
    m_pfnTipLine = source;
    m_pTipLineContext = context;
}

void CTrayNotifyIcon::RefreshTip() {
    if (m_bTipFromClock) RefreshTipFromClock();
}

bool CTrayNotifyIcon::AddAgain() {
    if (m_bAdded) return true;
    if (!HasAsked()) return false;  // no menu, no hook: nothing the shell could call back
    m_bAdded = AddToTray();
    if (m_bAdded) m_trayHook.StopReAdding();
    return m_bAdded;
}

// The shell's answer to the delete does not matter (a shell that restarted has forgotten the
// icon anyway); what counts is that the icon is not in the tray afterwards.
void CTrayNotifyIcon::Withdraw() {
    if (m_bWithdrawn) return;
    Notify(NIM_DELETE, NIF_ICON);
    m_bWithdrawn = true;
    m_bAdded = false;
    m_bAddAsked = false;
}

void CTrayNotifyIcon::Restore() {
    if (!m_bWithdrawn) return;
    m_bAdded = AddToTray();
    m_bWithdrawn = false;
}

// A refused add does not prove the icon absent (see AddToTray): the delete is asked for all the
// same, and a shell that holds no such icon merely refuses it.
void CTrayNotifyIcon::RemoveFromTray() {
    if (!MayBeInTray()) return;
    Notify(NIM_DELETE, 0);
    m_bAdded = false;
    m_bAddAsked = false;
}

// The record keeps the icon whatever the shell says, so a later add shows it.
void CTrayNotifyIcon::ShowIcon(HICON icon) {
    m_trayData.hIcon = icon;
    Notify(NIM_MODIFY, NIF_ICON);
}

LRESULT CTrayNotifyIcon::OnTrayMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam != m_trayData.uID) return 0;
    const HMENU popup = ::GetSubMenu(m_menu.GetSafeHmenu(), 0);

    RefreshTipFromClock();
    if (popup == nullptr) return 1;  // not created: there is no menu to show or command to send

    switch (static_cast<UINT>(lParam)) {
        case WM_RBUTTONUP: {
            POINT cursor = {0, 0};
            ::GetCursorPos(&cursor);
            // Without becoming the foreground window the owner would not see the menu close when
            // the user clicks elsewhere; the WM_NULL afterwards lets a second click work at once.
            ::SetForegroundWindow(m_trayData.hWnd);
            ::TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, m_trayData.hWnd, nullptr);
            ::PostMessageA(m_trayData.hWnd, WM_NULL, 0, 0);
            break;
        }
        case WM_LBUTTONDBLCLK: {
            const UINT command = ::GetMenuItemID(popup, kDefaultItemPosition);
            ::SendMessageA(m_trayData.hWnd, WM_COMMAND, command, 0);
            break;
        }
        default:
            break;
    }
    return 1;
}

// Copies the text into the record's tooltip, cut to what the first-version record holds.
void CTrayNotifyIcon::SetTip(const char* tip) {
    size_t length = 0;
    if (tip != nullptr) {
        while (length < kTrayTooltipSize - 1 && tip[length] != '\0') ++length;
        std::memcpy(m_trayData.szTip, tip, length);
    }
    m_trayData.szTip[length] = '\0';
}

BOOL CTrayNotifyIcon::Notify(DWORD operation, UINT flags) {
    m_trayData.uFlags = flags;
    return g_trayIconApi.pfnShellNotifyIcon(operation, &m_trayData);
}

// Shell_NotifyIcon waits about four seconds for the taskbar and then reports failure, though the
// taskbar may still add the icon (at a slow log-on, or while a new taskbar starts); an add asked
// for again is then refused because the icon exists. A modify succeeds only for an icon the shell
// holds, so it tells "refused" from "taken late", and brings the icon up to date with the record.
bool CTrayNotifyIcon::AddToTray() {
    m_bAddAsked = true;
    if (Notify(NIM_ADD, kWholeRecordFlags)) return true;
    return Notify(NIM_MODIFY, kWholeRecordFlags) != FALSE;
}

// The tooltip shows the Julian day and the decimal day of the present instant, in UT, and under
// them the source's line when there is one.
void CTrayNotifyIcon::RefreshTipFromClock() {
    double julianDay = 0.0;
    double decimalDay = 0.0;
    if (!JulianDayFromUtcTime(g_utcClockApi.pfnTime(), &julianDay, &decimalDay)) return;
    char tip[kTrayTooltipSize];
    FormatTrayTooltip(julianDay, decimalDay, tip, sizeof(tip));
    char line[kClockLineSize];
    if (m_pfnTipLine != nullptr && m_pfnTipLine(m_pTipLineContext, line, sizeof line)) {
        AppendClockTipLine(tip, sizeof tip, line);
    }
    m_bTipFromClock = true;
    UpdateTip(tip);
    SOAK_NOTE(kSoakTipRefreshes);
}
