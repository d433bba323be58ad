// The opening of links, CLinkLabel's other job beside being a label: COM started for the shell,
// the shell's own opening, the fallback through the command line registered for ".htm" files,
// and the error texts and box of a failed opening. Every system call goes through g_linkLabelApi;
// the fallback's text rules are in widgets/LinkCommand.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <climits>

#include "astro/BoundedText.h"
#include "framework/SystemLibrary.h"
#include "framework/WinApp.h"
#include "widgets/LinkLabel.h"

namespace {

static_assert(kRegistryString == REG_SZ && kRegistryExpandString == REG_EXPAND_SZ, "registry value types");

// A function of ole32.dll, or null. The library is loaded at the first call and kept for the rest
// of the run. It is never imported: a run that opens no link does without it (the program's
// resident footprint counts), and its full path keeps the search for it away from the program's
// folder and the working folder.
void* Ole32Function(const char* name) {
    static HMODULE s_hOle32 = nullptr;
    if (s_hOle32 == nullptr) {
        s_hOle32 = AfxLoadSystemLibrary("ole32.dll");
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

const LinkLabelApi kSystemLinkLabelApi = {
    &::ShellExecuteA,      &::RegOpenKeyExA,      &::RegQueryValueExA, &::RegCloseKey,          &::WinExec,
    &SystemCoInitializeEx, &SystemCoUninitialize, &::MessageBeep,      &::GetWindowsDirectoryA,
};

LinkLabelApi g_linkLabelApi = kSystemLinkLabelApi;

bool CLinkLabel::s_bComStarted = false;
HRESULT CLinkLabel::s_hrCom = S_OK;

char* OpenErrorText(int code, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append("Unable to open hyperlink:\n\n");
    for (const OpenErrorMessage& message : kOpenErrorMessages) {
        if (message.code == code) {
            text.Append(message.text);
            return out;
        }
    }
    text.Append("Unknown Error (");
    text.AppendInt(code);
    text.Append(") occurred.");
    return out;
}

void CLinkLabel::StartShellCom() {
    if (s_bComStarted) return;
    s_bComStarted = true;
    s_hrCom = g_linkLabelApi.pfnCoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

// Each successful CoInitializeEx (S_FALSE included: COM was already started on this thread) is
// balanced by one CoUninitialize; a failed one (another threading model) must not be.
void CLinkLabel::EndShellCom() {
    if (!s_bComStarted) return;
    if (s_hrCom == S_OK || s_hrCom == S_FALSE) g_linkLabelApi.pfnCoUninitialize();
    s_bComStarted = false;
    s_hrCom = S_OK;
}

int CLinkLabel::OpenLink(LPCSTR url, int showCommand) {
    const LinkLabelApi& api = g_linkLabelApi;
    if (url == nullptr) url = "";
    StartShellCom();
    const auto shell =
        reinterpret_cast<UINT_PTR>(api.pfnShellExecute(nullptr, "open", url, nullptr, nullptr, showCommand));
    if (shell > 32) return shell > static_cast<UINT_PTR>(INT_MAX) ? INT_MAX : static_cast<int>(shell);
    const int shellError = static_cast<int>(shell);
    if (!IsWebAddress(url)) return shellError;

    // The file type of ".htm" files, then the command line that opens them.
    char typeName[kLinkRegValueCapacity];
    if (ReadKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm", typeName) != ERROR_SUCCESS) return shellError;
    static const char kOpenCommandKey[] = "\\shell\\open\\command";
    char keyPath[sizeof typeName + sizeof kOpenCommandKey - 1];  // any type name fits whole
    CBoundedText path(keyPath, sizeof keyPath);
    path.Append(typeName);
    path.Append(kOpenCommandKey);
    char registered[kLinkRegValueCapacity];
    if (ReadKeyDefaultValue(HKEY_CLASSES_ROOT, keyPath, registered) != ERROR_SUCCESS) return shellError;

    // The file placeholder and whatever follows it make way for the URL; a command that would be
    // cut short would open some other address: the shell's failure is reported instead.
    char command[kLinkCommandCapacity];
    const bool composed =
        ComposeFallbackCommand(registered, url, &IsLeadByteOfCodePage, command, sizeof command);
    if (!composed) return shellError;
    return static_cast<int>(api.pfnWinExec(command, static_cast<UINT>(showCommand)));
}

void CLinkLabel::ShowOpenError(int code) {
    char text[256];
    AfxMessageBox(OpenErrorText(code, text, sizeof text), MB_ICONEXCLAMATION | MB_OK);
}

LONG CLinkLabel::ReadKeyDefaultValue(HKEY root, LPCSTR subKey, char* out) {
    const LinkLabelApi& api = g_linkLabelApi;
    HKEY key = nullptr;
    LONG result = api.pfnRegOpenKeyEx(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) return result;
    char value[kLinkRegValueCapacity];
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    result = api.pfnRegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    api.pfnRegCloseKey(key);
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
