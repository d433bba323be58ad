// CLinkLabel: a static text of a dialog that behaves as a hyperlink.
//
// The dialog keeps the label as a member and attaches it to its static control with DDX_Control;
// everything the label does to the control starts there (PreSubclassWindow): the control gets
// SS_NOTIFY so that a click sends STN_CLICKED, is resized to fit its text, gets an underlined
// twin of its font and a tooltip showing the URL. The dialog may then give the URL with
// SetLinkUrl; until then the label's own text is its URL.
//
// Look: link blue, purple once opened successfully, red and underlined while the pointer is over
// it. Hovering starts with the first mouse move over the label; a 100 ms timer then watches the
// pointer position and ends the hover state as soon as a tick finds the pointer outside, however
// it left. A click hands the URL to the shell; when the shell cannot open a web address, the
// command line registered for ".htm" files is run with the URL appended; when that fails too,
// the label beeps and explains the failure in a message box captioned with the program's title.
//
// Every call that opens a link (COM's start and end, ShellExecuteA, the three registry calls,
// WinExec), the failure beep and the search for the hand cursor's file go through g_linkLabelApi,
// so tests can answer for the system without starting a browser. The label is in
// widgets/LinkLabel.cpp, the opening of links (with the error texts) in widgets/LinkOpening.cpp.
//
// The shell may hand an opening to extensions activated through COM, so COM is started on the
// user-interface thread (apartment-threaded, OLE1 DDE off) before the first opening, and not
// earlier: ole32.dll is loaded from the system folder then, and only then (a run that opens no
// link never maps it). EndShellCom, at the program's exit, ends what that start began.
#pragma once

#include <windows.h>

#include <cstddef>

#include "framework/GdiObject.h"
#include "framework/Icon.h"
#include "framework/Static.h"
#include "framework/SystemLibrary.h"
#include "framework/ToolTipCtrl.h"
#include "widgets/LinkCommand.h"

// The system's routines, as the label uses them: the platform calls a click may make, the beep of
// a failed opening, and the folder where the hand cursor's file is looked for.
struct LinkLabelApi {
    HINSTANCE(WINAPI* pfnShellExecute)
    (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand);
    LONG(WINAPI* pfnRegOpenKeyEx)(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, PHKEY key);
    LONG(WINAPI* pfnRegQueryValueEx)
    (HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
    LONG(WINAPI* pfnRegCloseKey)(HKEY key);
    UINT(WINAPI* pfnWinExec)(LPCSTR commandLine, UINT showCommand);
    // CoInitializeEx and CoUninitialize; the system's own load ole32.dll at their first call.
    HRESULT(WINAPI* pfnCoInitializeEx)(LPVOID reserved, DWORD flags);
    void(WINAPI* pfnCoUninitialize)();
    BOOL(WINAPI* pfnMessageBeep)(UINT type);
    // The Windows folder, where the help program with the hand cursor lives.
    SystemFolderReader pfnGetWindowsDirectory;
};

extern const LinkLabelApi kSystemLinkLabelApi;
extern LinkLabelApi g_linkLabelApi;

// Capacity of the label's URL, terminator included: the longest URL a browser of the program's
// era accepts (INTERNET_MAX_URL_LENGTH). A longer text is cut, as every text the program reads.
constexpr size_t kLinkUrlCapacity = 2084;
static_assert(kLinkRegValueCapacity == MAX_PATH, "one registry value read holds MAX_PATH bytes");
// The id of the timer that watches for the pointer leaving the label, and its period.
constexpr UINT kLinkHoverTimerId = 100;
constexpr UINT kLinkHoverPeriodMs = 100;
// The only tool of the label's tooltip.
constexpr UINT_PTR kLinkToolId = 1;

// The text of the box that reports a failed opening: "Unable to open hyperlink:\n\n" and the
// message for the shell-execution error `code` ("Unknown Error (<code>) occurred." for a code
// without a message of its own). Written into `out` (`size` bytes), cut to fit, always
// terminated; returns out.
char* OpenErrorText(int code, char* out, size_t size);

class CLinkLabel : public CStatic {
    DECLARE_DYNAMIC(CLinkLabel)

public:
    // Link colours, no URL, not hovered, not visited, underlined only while hovered. No window yet.
    CLinkLabel();
    // Destroys the window if it still exists, then the underlined font and the hand cursor.
    ~CLinkLabel() override;

    // The URL to open and to show in the tooltip. With a window, the label is fitted to its text
    // again and the tooltip's text replaced (the tool keeps its rectangle).
    void SetLinkUrl(LPCSTR url);
    // The link counts as opened: visited colour, repainted at once.
    void MarkVisited();
    // When the text is underlined: 1 always, 0 never, -1 only while hovered. Switches the font
    // at once when it differs from the current mode.
    void ApplyUnderlineMode(int mode);
    // Resizes the control to its text measured in the underlined font; the side it keeps fixed
    // follows its alignment (left edge, centre, right edge; vertically the top, or the centre with
    // SS_CENTERIMAGE). Nothing without a window.
    void FitWindowToText();
    // Takes a private copy of the hand cursor of the Windows help program, read from that file as
    // data only (none of its code runs). Without the file or the cursor, the label has none.
    void LoadHandCursor();

    // Opens `url` with the program the shell associates with it, COM started first (once per run).
    // For a web address the shell cannot open, runs the command line registered for ".htm" files
    // with the URL appended.
    // Above 32: success. Otherwise an error code: the shell's own when the fallback does not apply
    // (not a web address, no readable association, a command line that would not fit its buffer),
    // else what running the registered command line returned.
    static int OpenLink(LPCSTR url, int showCommand);
    // The error box for a failed opening: exclamation icon, OK, the program's title as caption.
    void ShowOpenError(int code);
    // Reads the default (unnamed) value of `root`\`subKey`, which must be a string, into `out`
    // (at least kLinkRegValueCapacity bytes), always terminated; an expandable string
    // (REG_EXPAND_SZ) comes with its %variables% expanded. ERROR_SUCCESS, the opening's error, or
    // the reading's error (ERROR_UNSUPPORTED_TYPE for a value that is no string, ERROR_MORE_DATA
    // for one too long to fit, expanded or not); on failure `out` is left as it was. `subKey` and
    // `out` may be the same buffer.
    static LONG ReadKeyDefaultValue(HKEY root, LPCSTR subKey, char* out);
    // At the program's exit, on the user-interface thread: ends COM when the start before the
    // first opening succeeded (S_OK or S_FALSE), and forgets that start either way.
    static void EndShellCom();

    // Destroys the window; OnDestroy kills the hover timer on the way, as for any destruction.
    BOOL DestroyWindow() override;
    // Shows every message to the tooltip (so it sees the mouse), then as the base class does.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Attachment: SS_NOTIFY, URL and text from each other, fonts, fitting, cursor, tooltip.
    void PreSubclassWindow() override;

    // Reflected WM_CTLCOLORSTATIC: the text colour of the state, transparent text, and the hollow
    // brush, so that the control paints no background of its own.
    HBRUSH CtlColor(CDC* dc, UINT ctlType);
    // The hand cursor when there is one (TRUE); otherwise FALSE and the pointer keeps its shape.
    BOOL OnSetCursor(CWnd* under, UINT hitTest, UINT mouseMessage);
    // The first move over the label enters the hover state and starts the hover timer.
    void OnMouseMove(UINT keyFlags, CPoint point);
    // A tick that finds the pointer outside ends the hover state and stops the timer.
    void OnTimer(UINT_PTR timerId);
    // Fills the client area with the dialog face colour; TRUE.
    BOOL OnEraseBkgnd(CDC* dc);
    // The window is going: no timer outlives it, however it was destroyed (the one place, with the
    // pointer leaving, where the hover timer is killed).
    void OnDestroy();
    // Reflected STN_CLICKED: leaves the hover state and opens the link; success marks it visited,
    // failure clears the visited state, beeps and shows the error box.
    void OnClicked();

    COLORREF m_linkColor;
    COLORREF m_visitedColor;
    COLORREF m_hoverColor;
    BOOL m_bHover;
    BOOL m_bVisitedLink;
    int m_underlineMode;
    char m_url[kLinkUrlCapacity];
    CFont m_underlinedFont;
    HFONT m_hNormalFont;
    CIcon m_hHandCursor;  // the label's own copy of the hand cursor, or empty
    CToolTipCtrl m_urlTip;
    UINT m_hoverTimerId;

    DECLARE_MESSAGE_MAP()

private:
    // Starts COM for the shell once per run, before the first opening.
    static void StartShellCom();

    static bool s_bComStarted;  // StartShellCom has run since the last EndShellCom
    static HRESULT s_hrCom;     // what it returned
};
