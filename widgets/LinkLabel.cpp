#include "widgets/LinkLabel.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <climits>
#include <cstring>

#include "framework/ObjectTally.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CLinkLabel, CStatic)

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()                                 // HBRUSH CtlColor(CDC*, UINT)
    ON_WM_SETCURSOR()                                        // BOOL OnSetCursor(CWnd*, UINT, UINT)
    ON_WM_MOUSEMOVE()                                        // void OnMouseMove(UINT, CPoint)
    ON_WM_TIMER()                                            // void OnTimer(UINT_PTR)
    ON_WM_ERASEBKGND()                                       // BOOL OnEraseBkgnd(CDC*)
    ON_WM_DESTROY()                                          // void OnDestroy()
    ON_CONTROL_REFLECT(STN_CLICKED, &CLinkLabel::OnClicked)  // void f()
END_MESSAGE_MAP()

namespace {

static_assert(kRegistryString == REG_SZ && kRegistryExpandString == REG_EXPAND_SZ, "registry value types");

// A function of ole32.dll, or null. The library is loaded at the first call and kept for the rest
// of the run. It is never imported: a run that opens no link does without it (the program's
// resident footprint counts), and its full path keeps the search for it away from the program's
// folder and the working folder.
void* Ole32Function(const char* name) {
    static HMODULE s_hOle32 = nullptr;
    if (s_hOle32 == nullptr) {
        char path[MAX_PATH];
        const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
        const char file[] = "\\ole32.dll";
        if (length == 0 || length + sizeof file > sizeof path) return nullptr;
        std::memcpy(path + length, file, sizeof file);
        s_hOle32 = ::LoadLibraryA(path);
        if (s_hOle32 == nullptr) return nullptr;
    }
    return reinterpret_cast<void*>(::GetProcAddress(s_hOle32, name));
}

HRESULT WINAPI SystemCoInitializeEx(LPVOID reserved, DWORD flags) {
    using Proc = HRESULT(WINAPI*)(LPVOID, DWORD);
    const auto start = reinterpret_cast<Proc>(Ole32Function("CoInitializeEx"));
    return start != nullptr ? start(reserved, flags) : HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
}

void WINAPI SystemCoUninitialize() {
    using Proc = void(WINAPI*)();
    if (const auto end = reinterpret_cast<Proc>(Ole32Function("CoUninitialize"))) end();
}

uint32_t ExpandWithSystem(const char* text, char* out, uint32_t size) {
    return ::ExpandEnvironmentStringsA(text, out, size);
}

bool IsLeadByteOfCodePage(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

const LinkOpenerCalls kSystemOpenerCalls = {&::ShellExecuteA,     &::RegOpenKeyExA, &::RegQueryValueExA,
                                            &::RegCloseKey,       &::WinExec,       &SystemCoInitializeEx,
                                            &SystemCoUninitialize};

// The cursor resource of the Windows help program that shows a pointing hand.
constexpr WORD HELP_HAND_CURSOR_ID = 106;

// The message for each shell-execution error code.
struct OpenErrorMessage {
    int code;
    const char* text;
};
const OpenErrorMessage kOpenErrorMessages[] = {
    {0, "The operating system is out\nof memory or resources."},
    {SE_ERR_FNF, "The specified file was not found."},
    {SE_ERR_PNF, "The specified path was not found."},
    {SE_ERR_ACCESSDENIED, "The operating system denied\naccess to the specified file."},
    {SE_ERR_OOM, "There was not enough memory to complete the operation."},
    {ERROR_BAD_FORMAT, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {SE_ERR_SHARE, "A sharing violation occurred. "},
    {SE_ERR_ASSOCINCOMPLETE, "The filename association is\nincomplete or invalid."},
    {SE_ERR_DDETIMEOUT, "The DDE transaction could not\nbe completed because the request timed out."},
    {SE_ERR_DDEFAIL, "The DDE transaction failed."},
    {SE_ERR_DDEBUSY,
     "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {SE_ERR_NOASSOC, "There is no application associated\nwith the given filename extension."},
    {SE_ERR_DLLNOTFOUND, "The specified dynamic-link library was not found."},
};

// Appends `text` to the terminated string in `out` (`size` bytes), cutting it to fit.
void AppendCut(char* out, size_t size, const char* text) {
    size_t used = std::strlen(out);
    while (*text != '\0' && used + 1 < size) out[used++] = *text++;
    out[used] = '\0';
}

// Whether `text` begins with `prefix` (lower-case ASCII), whatever the case of its letters.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

// Web addresses are what the browser's command line registered for ".htm" files can open; a
// "mailto:" address or a bare text handed to the browser would open nothing useful.
bool IsWebAddress(const char* url) {
    return StartsWithNoCase(url, "http:") || StartsWithNoCase(url, "https:");
}

}  // namespace

const LinkOpenerCalls* CLinkLabel::s_pOpenerCalls = &kSystemOpenerCalls;
bool CLinkLabel::s_bComStarted = false;
HRESULT CLinkLabel::s_hrCom = S_OK;
CLinkLabel::MessageBeepProc CLinkLabel::s_pfnMessageBeep = &::MessageBeep;
CLinkLabel::WindowsDirectoryProc CLinkLabel::s_pfnGetWindowsDirectory = &::GetWindowsDirectoryA;

char* OpenErrorText(int code, char* out, size_t size) {
    if (out == nullptr || size == 0) return out;
    out[0] = '\0';
    AppendCut(out, size, "Unable to open hyperlink:\n\n");
    for (const OpenErrorMessage& message : kOpenErrorMessages) {
        if (message.code == code) {
            AppendCut(out, size, message.text);
            return out;
        }
    }
    char unknown[48];
    ::wsprintfA(unknown, "Unknown Error (%d) occurred.", code);
    AppendCut(out, size, unknown);
    return out;
}

CLinkLabel::CLinkLabel()
    : m_linkColor(RGB(0, 0, 238)),
      m_visitedColor(RGB(85, 26, 139)),
      m_hoverColor(RGB(255, 0, 0)),
      m_bHover(FALSE),
      m_bVisitedLink(FALSE),
      m_underlineMode(-1),
      m_url(),
      m_hNormalFont(nullptr),
      m_hHandCursor(nullptr),
      m_hoverTimerId(LINK_HOVER_TIMER_ID) {}

CLinkLabel::~CLinkLabel() {
    // The control must not be left holding the underlined font deleted below.
    if (m_hWnd != nullptr) DestroyWindow();
    m_underlinedFont.DeleteObject();
    // The pointer may still show the copy (the label went while the pointer was over it), and the
    // system refuses to destroy the cursor in use.
    if (m_hHandCursor != nullptr && ::GetCursor() == m_hHandCursor) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    }
    if (m_hHandCursor != nullptr && ::DestroyCursor(m_hHandCursor)) {
        AfxTallyDestroyed(TalliedKind::IconOrCursor);
    }
}

void CLinkLabel::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    if (m_url[0] == '\0') GetWindowText(m_url, sizeof m_url);
    if (GetWindowTextLength() == 0) SetWindowText(m_url);

    // A control without a font of its own draws with the system font: underline that one.
    m_hNormalFont = GetFont();
    HGDIOBJ described = m_hNormalFont != nullptr ? m_hNormalFont : ::GetStockObject(SYSTEM_FONT);
    LOGFONTA description{};
    m_underlinedFont.DeleteObject();  // from an earlier window of the same label, if any
    if (::GetObjectA(described, sizeof description, &description) == sizeof description) {
        description.lfUnderline = TRUE;
        m_underlinedFont.CreateFontIndirect(&description);
    }

    FitWindowToText();
    LoadHandCursor();
    ApplyUnderlineMode(-1);

    if (m_urlTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_urlTip.AddTool(this, m_url, &client, LINK_TOOL_ID);
    }
    CStatic::PreSubclassWindow();
}

void CLinkLabel::SetLinkUrl(LPCSTR url) {
    ::lstrcpynA(m_url, url != nullptr ? url : "", static_cast<int>(sizeof m_url));
    if (m_hWnd == nullptr) return;
    FitWindowToText();
    m_urlTip.UpdateTipText(m_url, this, LINK_TOOL_ID);
}

void CLinkLabel::MarkVisited() {
    m_bVisitedLink = TRUE;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CLinkLabel::ApplyUnderlineMode(int mode) {
    if (mode == m_underlineMode) return;
    if (m_hWnd != nullptr) {
        SetFont(mode == 1 ? static_cast<HFONT>(m_underlinedFont) : m_hNormalFont, TRUE);
        Invalidate(TRUE);
    }
    m_underlineMode = mode;
}

void CLinkLabel::FitWindowToText() {
    if (m_hWnd == nullptr) return;
    // Both rectangles in the parent's client coordinates; only their differences matter for the
    // size (the border, none for a plain label), the window's for the position.
    const HWND parent = ::GetParent(m_hWnd);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&window), 2);
    ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&client), 2);

    // The text as one line in the underlined font, the widest the label ever shows.
    char text[LINK_URL_CAPACITY];
    const int length = GetWindowText(text, sizeof text);
    CSize extent;
    {
        CClientDC dc(this);
        HGDIOBJ previous = dc.SelectObject(m_underlinedFont);
        extent = dc.GetTextExtent(text, length);
        if (previous != nullptr) dc.SelectObject(previous);
    }
    const int width = extent.cx + (window.Width() - client.Width());
    const int height = extent.cy + (window.Height() - client.Height());

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        const int shrink = (window.Height() - height) / 2;  // toward zero: odd differences keep 1 px
        window.top += shrink;
        window.bottom -= shrink;
    } else {
        window.bottom = window.top + height;
    }
    if (style & SS_CENTER) {
        const int shrink = (window.Width() - width) / 2;
        window.left += shrink;
        window.right -= shrink;
    } else if (style & SS_RIGHT) {
        window.left = window.right - width;
    } else {
        window.right = window.left + width;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor != nullptr) return;
    char path[MAX_PATH + 16];
    const UINT length = s_pfnGetWindowsDirectory(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    ::lstrcatA(path, "\\winhlp32.exe");
    // Only a picture is wanted from the help program: its file is read as data, so none of its
    // code (nor of any library it would load) runs in this process. (Vista's
    // LOAD_LIBRARY_AS_IMAGE_RESOURCE is not asked for: every system takes the data-file form, and
    // Wine answers the image form for this name with a built-in module of its own.)
    HMODULE help = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (help == nullptr) return;
    if (HCURSOR hand = ::LoadCursorA(help, MAKEINTRESOURCEA(HELP_HAND_CURSOR_ID))) {
        // The label's own copy, which outlives the file being released just below.
        m_hHandCursor = ::CopyIcon(hand);
        AfxTallyCreated(TalliedKind::IconOrCursor, m_hHandCursor);
    }
    ::FreeLibrary(help);
}

void CLinkLabel::StartShellCom() {
    if (s_bComStarted) return;
    s_bComStarted = true;
    s_hrCom = s_pOpenerCalls->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

// Each successful CoInitializeEx (S_FALSE included: COM was already started on this thread) is
// balanced by one CoUninitialize; a failed one (another threading model) must not be.
void CLinkLabel::EndShellCom() {
    if (!s_bComStarted) return;
    if (s_hrCom == S_OK || s_hrCom == S_FALSE) s_pOpenerCalls->coUninitialize();
    s_bComStarted = false;
    s_hrCom = S_OK;
}

int CLinkLabel::OpenLink(LPCSTR url, int showCommand) {
    const LinkOpenerCalls& calls = *s_pOpenerCalls;
    if (url == nullptr) url = "";
    StartShellCom();
    const auto shell =
        reinterpret_cast<UINT_PTR>(calls.shellExecute(nullptr, "open", url, nullptr, nullptr, showCommand));
    if (shell > 32) return shell > static_cast<UINT_PTR>(INT_MAX) ? INT_MAX : static_cast<int>(shell);
    const int shellError = static_cast<int>(shell);
    if (!IsWebAddress(url)) return shellError;

    // The file type of ".htm" files, then the command line that opens them.
    char registered[LINK_COMMAND_CAPACITY];
    if (ReadKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm", registered) != ERROR_SUCCESS) return shellError;
    // The type name holds at most MAX_PATH - 1 characters: the sub-key path fits the buffer.
    ::lstrcatA(registered, "\\shell\\open\\command");
    if (ReadKeyDefaultValue(HKEY_CLASSES_ROOT, registered, registered) != ERROR_SUCCESS) return shellError;

    // The file placeholder and whatever follows it make way for the URL; a command that would be
    // cut short would open some other address: the shell's failure is reported instead.
    char command[LINK_COMMAND_CAPACITY];
    if (!ComposeFallbackCommand(registered, url, &IsLeadByteOfCodePage, command, sizeof command))
        return shellError;
    return static_cast<int>(calls.winExec(command, static_cast<UINT>(showCommand)));
}

void CLinkLabel::ShowOpenError(int code) {
    char text[256];
    AfxMessageBox(OpenErrorText(code, text, sizeof text), MB_ICONEXCLAMATION | MB_OK);
}

LONG CLinkLabel::ReadKeyDefaultValue(HKEY root, LPCSTR subKey, char* out) {
    const LinkOpenerCalls& calls = *s_pOpenerCalls;
    HKEY key = nullptr;
    LONG result = calls.regOpenKeyEx(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) return result;
    char value[LINK_REG_VALUE_CAPACITY];
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    result = calls.regQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    calls.regCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    if (size > sizeof value) size = sizeof value;
    // An expandable command line ("%ProgramFiles%\\...") is of no use to WinExec as it is stored.
    switch (RegistryValueText(type, reinterpret_cast<const unsigned char*>(value), size, &ExpandWithSystem,
                              out)) {
        case RegistryTextResult::Ok:
            return ERROR_SUCCESS;
        case RegistryTextResult::NotAString:
            return ERROR_UNSUPPORTED_TYPE;
        case RegistryTextResult::TooLong:
            break;
    }
    return ERROR_MORE_DATA;
}

BOOL CLinkLabel::DestroyWindow() {
    KillTimer(m_hoverTimerId);
    return CStatic::DestroyWindow();
}

BOOL CLinkLabel::PreTranslateMessage(MSG* msg) {
    m_urlTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(m_bHover ? m_hoverColor : m_bVisitedLink ? m_visitedColor : m_linkColor);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_hHandCursor == nullptr) return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void CLinkLabel::OnMouseMove(UINT, CPoint) {
    if (!m_bHover) {
        m_bHover = TRUE;
        if (m_underlineMode == -1 && m_underlinedFont.GetSafeHandle() != nullptr) {
            SetFont(m_underlinedFont, TRUE);
        }
        Invalidate(TRUE);
        SetTimer(m_hoverTimerId, LINK_HOVER_PERIOD_MS);
    }
    Default();
}

void CLinkLabel::OnTimer(UINT_PTR) {
    // Where the pointer was when the tick was queued, in screen coordinates.
    const DWORD position = ::GetMessagePos();
    const POINT screenPoint = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    CPoint point(screenPoint);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // Outside the label, or over another window that now covers it: the pointer has left.
    if (!client.PtInRect(point) || ::WindowFromPoint(screenPoint) != m_hWnd) {
        m_bHover = FALSE;
        KillTimer(m_hoverTimerId);
        if (m_underlineMode != 1) SetFont(m_hNormalFont, TRUE);
        Invalidate(TRUE);
    }
    Default();
}

BOOL CLinkLabel::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CLinkLabel::OnDestroy() {
    KillTimer(m_hoverTimerId);
    m_bHover = FALSE;
    CStatic::OnDestroy();
}

void CLinkLabel::OnClicked() {
    // Out of the hover state, without a repaint: the next paint shows the link or visited colour,
    // and the next mouse move over the label brings the hover look back.
    m_bHover = FALSE;
    const int result = OpenLink(m_url, SW_SHOW);
    m_bVisitedLink = result > 32;
    if (m_bVisitedLink) {
        MarkVisited();
        return;
    }
    s_pfnMessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(result);
}
