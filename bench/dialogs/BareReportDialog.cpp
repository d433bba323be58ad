/*
 * Shows the report dialog modally. Opening fits the mail link label to its text and prepares an
 * underlined font, a copied hand cursor and a tooltip for it. It then reads the observer from the
 * settings file and fills the filter list. Each change to the observer field recomposes the report
 * line and puts it both in the preview and on the clipboard. The BareReport state lives on
 * RunBareReportDialog's stack and is reached through DWLP_USER. The font and the cursor are freed
 * only after DialogBoxParamA returns.
 */
#include "bench/dialogs/BareReportDialog.h"

#include <commctrl.h>

#include "bench/dialogs/BareConversionDialog.h"
#include "report/ReportLine.h"
#include "res/resource.h"

namespace {

const char kSettingsFile[] = "./info.ini";
constexpr int kObserverReadSize = 49;  // 48 characters, as the program reads it
constexpr WORD kHelpHandCursorId = 106;
constexpr UINT_PTR kLinkToolId = 1;
const char kMailUrl[] = "mailto:";

// One showing of the dialog; lives on RunBareReportDialog's stack.
struct BareReport {
    const char* dateStamp;
    char observer[kObserverReadSize];
    char line[kReportLineSize];
    HWND observerEdit, preview;
    HFONT underlinedFont;
    HCURSOR handCursor;
    HWND tooltip;
};

// Uses the first filter's code, the same choice that OnInitDialog selects in the list.
void ComposeLine(BareReport* state) {
    FormatReportLine("", state->dateStamp, "", kFilterChoices[0].code, state->observer, state->line,
                     sizeof state->line);
    // The clipboard's owner is the preview's parent, the dialog itself.
    BareCopyTextToClipboard(::GetParent(state->preview), state->line, CP_ACP);  // the observer was typed
    ::SetWindowTextA(state->preview, state->line);
}

// The hand cursor of the Windows help program, copied out of its file read as data.
HCURSOR CopyHelpHandCursor() {
    // The 16 spare bytes hold "\winhlp32.exe" and its zero after any directory shorter than
    // MAX_PATH.
    char path[MAX_PATH + 16];
    const UINT length = ::GetWindowsDirectoryA(path, MAX_PATH);
    // Zero means failure, and a length of MAX_PATH or more means the directory did not fit.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    ::lstrcatA(path, "\\winhlp32.exe");
    // Loaded as data, so only its resources are reachable and none of its code runs.
    HMODULE help = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!help) return nullptr;
    HCURSOR copy = nullptr;
    // CopyIcon gives a copy that outlives FreeLibrary; the caller owns it and must destroy it.
    if (HCURSOR hand = ::LoadCursorA(help, MAKEINTRESOURCEA(kHelpHandCursorId))) copy = ::CopyIcon(hand);
    ::FreeLibrary(help);
    return copy;
}

// The link label's opening work: notifications on, underlined font, its tooltip, fitted to its
// text (centred, as its template makes it).
void PrepareLinkLabel(HWND dialog, BareReport* state) {
    HWND label = ::GetDlgItem(dialog, IDC_REPORT_MAIL_LINK);
    ::SetWindowLongPtrA(label, GWL_STYLE, ::GetWindowLongPtrA(label, GWL_STYLE) | SS_NOTIFY);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(label, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    // Falls back to the stock system font when the label has none; a short read leaves
    // underlinedFont null.
    if (::GetObjectA(font ? font : ::GetStockObject(SYSTEM_FONT), sizeof description, &description) ==
        sizeof description) {
        description.lfUnderline = TRUE;
        state->underlinedFont = ::CreateFontIndirectA(&description);
    }
    state->handCursor = CopyHelpHandCursor();

    RECT window, client;
    ::GetWindowRect(label, &window);
    ::GetClientRect(label, &client);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&window), 2);
    char text[128];
    const int length = ::GetWindowTextA(label, text, sizeof text);
    SIZE extent{};
    HDC dc = ::GetDC(label);
    HGDIOBJ previous = ::SelectObject(dc, state->underlinedFont);
    ::GetTextExtentPoint32A(dc, text, length, &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(label, dc);
    // Text extent plus the border width. For a 100-pixel window, a 96-pixel client and 80-pixel
    // text, the width is 84 and left moves 8 pixels right, which keeps the label centred.
    const int width = extent.cx + ((window.right - window.left) - client.right);
    const int height = extent.cy + ((window.bottom - window.top) - client.bottom);
    const int left = window.left + ((window.right - window.left) - width) / 2;
    ::SetWindowPos(label, nullptr, left, window.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    // Runs once per process at the first opening; a failure is kept, and every later opening then
    // skips the tooltip.
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    if (!commonControls) return;
    state->tooltip =
        ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, label, nullptr,
                          reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(dialog, GWLP_HINSTANCE)), nullptr);
    if (!state->tooltip) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = label;
    // Without TTF_IDISHWND the tool is the label's client rectangle, named by this id.
    tool.uId = kLinkToolId;
    tool.lpszText = const_cast<char*>(kMailUrl);
    ::GetClientRect(label, &tool.rect);
    ::SendMessageA(state->tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void OnInitDialog(HWND dialog, BareReport* state) {
    ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    state->observerEdit = ::GetDlgItem(dialog, IDC_OBSERVER_EDIT);
    // Must be set before ComposeLine can run, since it writes into the preview.
    state->preview = ::GetDlgItem(dialog, IDC_REPORT_PREVIEW);
    PrepareLinkLabel(dialog, state);

    ::GetPrivateProfileStringA("INFO", "Observateur", "", state->observer, sizeof state->observer,
                               kSettingsFile);
    // An empty field given an empty text raises no change: compose the first line here then.
    if (state->observer[0] == '\0') ComposeLine(state);
    ::SetWindowTextA(state->observerEdit, state->observer);

    HWND list = ::GetDlgItem(dialog, IDC_FILTER_LIST);
    for (const FilterChoice& choice : kFilterChoices)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.shownText));
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
}

INT_PTR CALLBACK BareReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores it, so messages sent earlier are refused.
    auto* state = reinterpret_cast<BareReport*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog, reinterpret_cast<BareReport*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (!state) return FALSE;
            if (LOWORD(wParam) == IDC_OBSERVER_EDIT && HIWORD(wParam) == EN_CHANGE) {
                ::GetWindowTextA(state->observerEdit, state->observer, kObserverReadSize);
                ComposeLine(state);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR RunBareReportDialog(HINSTANCE instance, HWND owner, const char* dateStamp) {
    // Zero-initialised, so any handle that opening never created stays null and is skipped on
    // cleanup.
    BareReport state{};
    state.dateStamp = dateStamp;
    INT_PTR result = ::DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_REPORT), owner, &BareReportProc,
                                       reinterpret_cast<LPARAM>(&state));
    // The dialog and its tooltip are gone; the label no longer holds the font.
    if (state.underlinedFont) ::DeleteObject(state.underlinedFont);
    // Destroys the copy that CopyHelpHandCursor made.
    if (state.handCursor) ::DestroyCursor(state.handCursor);
    return result;
}
