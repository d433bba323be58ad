// CClockCheck: measures, now and then, how far the PC's clock is from a time server's, so that the
// tray's tooltip can say when the Julian day it shows comes from a clock that is off.
//
// One SNTP exchange per check (clock/Sntp.h): the server's name resolved, one 48-byte request sent
// by UDP, one reply awaited. Everything runs on the user-interface thread, driven by window
// messages to the window the check is attached to (the hidden frame): the resolution by
// WSAAsyncGetHostByName, the reply by WSAAsyncSelect, the schedule and the time-out by one timer
// (kClockTimerId). No thread of our own, and nothing ever waits.
//
// Winsock is loaded by its full System32 path when a check starts and released when it ends (a
// check that resolved a name releases it kClockWinsockReleaseDelayMs later): it is never imported,
// so a program at rest holds none of it. The check never sets the clock.
//
// When: s_nStartDelayMs after Start, then every kClockPeriodMs; s_nTimeChangeDelayMs after
// the clock was set (WM_TIMECHANGE, which also forgets the last answer: it measured the old
// clock) and s_nResumeDelayMs after the PC resumed from sleep. Never two checks at once: a
// check asked for while one runs comes after it (a clock set meanwhile ends the running one,
// whose first time was read on the old clock). A server answering "kiss-o'-death" doubles the
// wait before the next check, up to kClockLongestPeriodMs.
//
// Which server: "./info.ini" section [HORLOGE], key Serveur ("host" or "host:port"); else the
// first name of Windows' own NtpServer setting; else kDefaultClockServer. Verification=0 there
// switches the check off; both keys are read afresh at every check.
//
// Every reading of the PC's clock, every load of Winsock and the reading of Windows' setting go
// through g_clockCheckApi, which starts as the system's own (kSystemClockCheckApi) and may be
// replaced, e.g. to set the clock in 2036 or to count the loads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "clock/ClockServer.h"
#include "clock/ClockText.h"
#include "clock/Sntp.h"

// Messages the check asks Winsock to post to its window (the hidden frame's own message,
// WM_TRAY_CALLBACK, is WM_USER + 100).
constexpr UINT WM_CLOCK_RESOLVED = WM_USER + 101;  // the server's name is resolved, or not
constexpr UINT WM_CLOCK_SOCKET = WM_USER + 102;    // the socket has a datagram to read
// Id of the check's one timer on its window: the next check while none runs, the time-out while
// one runs. (101 and 102 are the tray icon's: ANIMATION_TIMER_ID and kReAddTimerId.)
constexpr UINT_PTR kClockTimerId = 103;

// Schedule (milliseconds); the delays after an event are CClockCheck's s_n...DelayMs.
constexpr UINT kClockPeriodMs = 4 * 3600 * 1000;          // between checks
constexpr UINT kClockLongestPeriodMs = 64 * 3600 * 1000;  // a server's "kiss-o'-death" doubles up to this
// How long a check waits for the name's resolution, and then for the reply (a reply later than
// the round trip allowed would be refused anyway).
constexpr UINT kClockResolveTimeoutMs = 10 * 1000;
constexpr UINT kClockReplyTimeoutMs = static_cast<UINT>(kSntpMaxRoundTripMicros / 1000);
// After a name's resolution has posted its message, the system's thread that did it may still be
// returning through Winsock's code: the library is unloaded this much later, on the same timer.
constexpr UINT kClockWinsockReleaseDelayMs = 2 * 1000;

// The system's routines, as the check uses them.
struct ClockCheckApi {
    // The PC's clock, in microseconds since 1970 UTC. Not the tray's clock (g_utcClockApi, whole
    // seconds): an exchange is timed to the microsecond.
    int64_t (*pfnNowUnixMicros)();
    // Loads Winsock 2 (ws2_32.dll from System32); null when it cannot.
    HMODULE (*pfnLoadWinsock)();
    // Releases what pfnLoadWinsock loaded.
    BOOL(WINAPI* pfnFreeLibrary)(HMODULE module);
    // Windows Time's NtpServer value into out (size bytes); false when there is none.
    bool (*pfnReadWindowsTimeServer)(char* out, size_t size);
};

extern const ClockCheckApi kSystemClockCheckApi;
extern ClockCheckApi g_clockCheckApi;

// How a check ended.
enum class ClockCheckOutcome {
    None,         // no check has ended yet
    Answer,       // a server answered: the reading is new
    NoAnswer,     // no usable reply in time (or no server, no Winsock, no network)
    KissOfDeath,  // the server asked to be left alone
    SwitchedOff,  // Verification=0: nothing was sent
};

class CClockCheck {
public:
    // Called on the user-interface thread when a check ends or the reading is forgotten.
    typedef void (*ChangeCallback)(void* context);

    // Delays before a check (milliseconds): after Start (10 s: the tray first), after the clock
    // was set (5 s), after a resume from sleep (15 s: the network comes back first). Tests may
    // shorten them.
    static UINT s_nStartDelayMs;
    static UINT s_nTimeChangeDelayMs;
    static UINT s_nResumeDelayMs;

    CClockCheck() = default;
    // Ends a running check (socket closed, Winsock released) and kills the timer.
    ~CClockCheck();

    CClockCheck(const CClockCheck&) = delete;
    CClockCheck& operator=(const CClockCheck&) = delete;

    // Attaches the check to its window and schedules the first check after s_nStartDelayMs.
    // onChange, when not null, is called with context whenever the reading may have changed.
    void Start(HWND window, ChangeCallback onChange = nullptr, void* context = nullptr);
    // Ends a running check and stops the schedule.
    void Stop();

    // The window's messages that concern the check; each returns whether it took the message.
    //   WM_TIMER with kClockTimerId: a check starts, or the running one times out.
    bool OnTimer(UINT_PTR id);
    //   WM_CLOCK_RESOLVED: wParam the request's handle, lParam its error and size.
    void OnResolved(WPARAM wParam, LPARAM lParam);
    //   WM_CLOCK_SOCKET: wParam the socket, lParam the event and error.
    void OnSocket(WPARAM wParam, LPARAM lParam);
    //   WM_TIMECHANGE: the clock was set; the last answer is forgotten.
    void OnTimeChange();
    //   WM_POWERBROADCAST: a resume from sleep schedules a check.
    void OnPowerBroadcast(WPARAM event);

    // The last answer (bValid false: none, or forgotten since).
    const ClockReading& GetLastReading() const { return m_reading; }
    ClockCheckOutcome GetLastOutcome() const { return m_lastOutcome; }
    bool IsRunning() const { return m_bRunning; }
    // Milliseconds the scheduled next check waits (0 while a check runs or when stopped).
    UINT GetScheduledDelayMs() const { return m_nScheduledMs; }
    // Checks started since Start.
    unsigned GetChecksStarted() const { return m_nChecksStarted; }

    // The tooltip's second line now (ClockTipLine of the last reading at the present instant).
    bool TipLine(char* out, size_t size) const;

private:
    struct Winsock;  // the functions taken from the loaded library

    void BeginCheck();
    // Sends the request to the server's address (host order) and waits for the reply.
    void SendRequest(uint32_t address);
    // Ends the running check: closes the socket, cancels a pending resolution, releases Winsock,
    // records the outcome and schedules the next check.
    void EndCheck(ClockCheckOutcome outcome);
    // Cleans Winsock up and unloads it.
    void ReleaseWinsock();
    // The same, kClockWinsockReleaseDelayMs later, the schedule kept.
    void ReleaseWinsockLater();
    void Schedule(UINT delayMs);
    void NotifyChange();

    HWND m_hWnd = nullptr;
    ChangeCallback m_pfnOnChange = nullptr;
    void* m_pChangeContext = nullptr;

    bool m_bRunning = false;
    bool m_bCheckSoon = false;  // a check was asked for while one ran
    UINT m_nScheduledMs = 0;
    UINT m_nPeriodMs = kClockPeriodMs;  // doubled by each "kiss-o'-death", reset by an answer
    unsigned m_nChecksStarted = 0;
    ClockCheckOutcome m_lastOutcome = ClockCheckOutcome::None;
    ClockReading m_reading;

    // The running check.
    HMODULE m_hWinsock = nullptr;
    Winsock* m_pWinsock = nullptr;       // owned; null when Winsock is not loaded
    HANDLE m_hResolve = nullptr;         // pending WSAAsyncGetHostByName; null when none
    uintptr_t m_socket = ~uintptr_t(0);  // INVALID_SOCKET when none
    uint16_t m_nPort = kSntpPort;        // host order
    uint32_t m_nAddress = 0;             // the server's, host order
    uint64_t m_nSentStamp = 0;           // our request's transmit timestamp
    int64_t m_nSentMicros = 0;
    HANDLE m_hStaleResolve = nullptr;  // a cancelled resolution whose message is still to come
    bool m_bResolvedByName = false;    // the running check asked for a resolution
    bool m_bReleaseDue = false;        // the timer's next tick unloads Winsock, then schedules
    UINT m_nAfterReleaseMs = 0;        // the delay then scheduled (0: none)
    // Where the resolution writes its result (MAXGETHOSTSTRUCT bytes); kept for the object's life,
    // since a cancelled resolution may still write it.
    char m_hostEntry[1024];
};
