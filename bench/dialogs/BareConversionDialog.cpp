#include "bench/dialogs/BareConversionDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "res/resource.h"

namespace {

constexpr UINT_PTR kCaptionTimerId = 0;
constexpr UINT kCaptionPeriodMs = 200;
// Both button icons are loaded at the system's large-icon size, square, which a system-DPI-aware
// program keeps for its life (32 at 96 DPI, 48 at 144).
const int kIconSize = ::GetSystemMetrics(SM_CXICON);
constexpr int kIconMargin = 3;  // between the button's edge, the icon and the caption's box
const char kSettingsFile[] = "./info.ini";
const char kLongitudeSection[] = "COORD";

// Julian day of 1601 January 1 at 0h UT, where FILETIME counts from, and its ticks per day.
constexpr double kFileTimeEpochJulianDay = 2305813.5;
constexpr double kFileTimeTicksPerDay = 864000000000.0;

// The date and time fields, in the order of GetDateFields: read size, length that makes the
// value complete, largest value accepted; a complete valid value moves the focus to the next
// field (the last one keeps it). The same rules as the program's.
struct DateField {
    int id;
    int readSize;
    size_t completeLength;  // 0: every text is checked
    int maxValue;           // negative: no check
    const char* message;
};
const DateField kDateFields[kDateFieldCount] = {
    {IDC_DAY_EDIT, 3, 2, 31, " Erreur dans le jour !!"},
    {IDC_MONTH_EDIT, 3, 2, 12, " Erreur dans le mois !!"},
    {IDC_YEAR_EDIT, 5, 4, -1, nullptr},
    {IDC_HOUR_EDIT, 3, 2, 24, " Erreur dans les heures !!"},
    {IDC_MINUTE_EDIT, 3, 2, 59, " Erreur dans les minutes !!"},
    {IDC_SECOND_EDIT, 3, 0, 59, " Erreur dans les secondes !!"},
};

struct LongitudeField {
    int id;
    const char* key;
};
const LongitudeField kLongitudeFields[] = {
    {IDC_LONGITUDE_DEGREES_EDIT, "Degr\xE9s"},
    {IDC_LONGITUDE_MINUTES_EDIT, "Minutes"},
    {IDC_LONGITUDE_SECONDS_EDIT, "Secondes"},
};

struct IconButton {
    int id;
    int iconId;
};
const IconButton kIconButtons[] = {
    {IDC_REPORT_BUTTON, IDI_REPORT_ICON},           {IDC_COPY_JULIAN_DAY_BUTTON, IDI_CLIPBOARD_ICON},
    {IDC_COPY_CALENDAR_BUTTON, IDI_CLIPBOARD_ICON}, {IDC_COPY_FRACTION_BUTTON, IDI_CLIPBOARD_ICON},
    {IDC_COPY_SIDEREAL_BUTTON, IDI_CLIPBOARD_ICON},
};
constexpr size_t kIconButtonCount = sizeof kIconButtons / sizeof kIconButtons[0];

// One showing of the dialog; lives on RunBareConversionDialog's stack. The controls used at
// every keystroke are looked up once, at opening: under Wine each GetDlgItem asks the server for
// the dialog's list of children.
struct BareDialog {
    const BareResultTable* table;
    HICON icons[kIconButtonCount];
    HWND dateFields[kDateFieldCount];
    HWND julianDayLabel, decimalDayLabel, siderealLabel;
};

// The program's clipboard rules without its seam: opened for the dialog, a busy clipboard tried
// the same number of times as the program tries it, the text as CF_TEXT and as Unicode.
constexpr int kClipboardOpenTries = 4;
constexpr DWORD kClipboardRetryWaitMs = 5;

void PutClipboardBlock(UINT format, const void* data, SIZE_T bytes) {
    if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes)) {
        if (void* locked = ::GlobalLock(block)) {
            std::memcpy(locked, data, bytes);
            ::GlobalUnlock(block);
            if (::SetClipboardData(format, block)) block = nullptr;
        }
        if (block) ::GlobalFree(block);
    }
}

// The longest text the bare dialogs copy (the report line), in UTF-16 units with the zero.
constexpr int kLongestUnicodeText = 256;

void CopyToClipboard(HWND owner, const char* text, UINT codePage) {
    for (int tried = 1; !::OpenClipboard(owner); ++tried) {
        if (tried == kClipboardOpenTries) return;
        ::Sleep(kClipboardRetryWaitMs);
    }
    ::EmptyClipboard();
    const int length = static_cast<int>(std::strlen(text));
    PutClipboardBlock(CF_TEXT, text, length + 1);
    WCHAR wide[kLongestUnicodeText];
    const int chars = ::MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (chars > 0 && chars <= kLongestUnicodeText &&
        ::MultiByteToWideChar(codePage, 0, text, -1, wide, chars) == chars)
        PutClipboardBlock(CF_UNICODETEXT, wide, chars * sizeof(WCHAR));
    ::CloseClipboard();
}

void OnInitDialog(HWND dialog, BareDialog* state) {
    ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    ::SetTimer(dialog, kCaptionTimerId, kCaptionPeriodMs, nullptr);
    GetDateFields(dialog, state->dateFields);
    state->julianDayLabel = ::GetDlgItem(dialog, IDC_JJ_LABEL);
    state->decimalDayLabel = ::GetDlgItem(dialog, IDC_DECIMAL_DAY_LABEL);
    state->siderealLabel = ::GetDlgItem(dialog, IDC_SIDEREAL_LABEL);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    for (size_t i = 0; i < kIconButtonCount; ++i) {
        ::SendDlgItemMessageA(dialog, kIconButtons[i].id, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
        state->icons[i] = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(kIconButtons[i].iconId),
                                                          IMAGE_ICON, kIconSize, kIconSize, LR_DEFAULTCOLOR));
    }

    // Read all three first: putting one in its field writes that key back at once.
    char values[3][4];
    for (int i = 0; i < 3; ++i)
        ::GetPrivateProfileStringA(kLongitudeSection, kLongitudeFields[i].key, "0", values[i],
                                   sizeof values[i], kSettingsFile);
    for (int i = 0; i < 3; ++i) ::SetDlgItemTextA(dialog, kLongitudeFields[i].id, values[i]);
}

void OnDateFieldChange(HWND dialog, const BareDialog* state, int index) {
    const DateField& field = kDateFields[index];
    HWND edit = state->dateFields[index];
    char text[8];
    ::GetWindowTextA(edit, text, field.readSize);
    if (field.completeLength == 0 || std::strlen(text) == field.completeLength) {
        if (field.maxValue < 0 || std::atoi(text) <= field.maxValue) {
            if (index + 1 < kDateFieldCount) ::SetFocus(state->dateFields[index + 1]);
        } else {
            ::MessageBoxA(dialog, field.message, "Erreur", MB_OK);
            ::SetWindowTextA(edit, "");
        }
    }

    char key[64];
    ReadDateFieldsKey(state->dateFields, key, sizeof key);
    const BareResultTable* table = state->table;
    for (size_t i = 0; i < table->count; ++i) {
        const BareDateResult& result = table->results[i];
        if (std::strcmp(result.fields, key) != 0) continue;
        ::SetWindowTextA(state->julianDayLabel, result.julianDayLabel);
        ::SetWindowTextA(state->decimalDayLabel, result.decimalDayLabel);
        CopyToClipboard(dialog, result.decimalDayLabel, kBareProgramTextCodePage);
        ::SetWindowTextA(state->siderealLabel, result.siderealLabel);
        return;
    }
}

void OnTimer(HWND dialog) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    const double julianDay =
        static_cast<double>(ticks.QuadPart) / kFileTimeTicksPerDay + kFileTimeEpochJulianDay;
    SYSTEMTIME utc;
    ::FileTimeToSystemTime(&now, &utc);
    const double decimalDay =
        utc.wDay +
        (utc.wHour * 3600.0 + utc.wMinute * 60.0 + utc.wSecond + utc.wMilliseconds / 1000.0) / 86400.0;
    char caption[100];
    std::snprintf(caption, sizeof caption, "Vesparo! : %f  JD=%0.5f", julianDay, decimalDay);
    ::SetWindowTextA(dialog, caption);
}

// A flat button: the face, the icon at the left, the caption centred in what is left; pressed,
// both shift by one pixel.
void DrawIconButton(const DRAWITEMSTRUCT* item, HICON icon) {
    HDC dc = item->hDC;
    RECT box = item->rcItem;
    const int shift = (item->itemState & ODS_SELECTED) ? 1 : 0;
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    if (icon) {
        ::DrawIconEx(dc, box.left + kIconMargin + shift,
                     box.top + (box.bottom - box.top - kIconSize) / 2 + shift, icon, 0, 0, 0, nullptr,
                     DI_NORMAL);
        box.left += kIconSize + kIconMargin;
    }
    char caption[64];
    ::GetWindowTextA(item->hwndItem, caption, sizeof caption);
    ::OffsetRect(&box, shift, shift);
    HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(item->hwndItem, WM_GETFONT, 0, 0)));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, caption, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) ::SelectObject(dc, oldFont);
}

BOOL OnCommand(HWND dialog, BareDialog* state, int id, int code) {
    if (code == EN_CHANGE) {
        for (int i = 0; i < kDateFieldCount; ++i)
            if (kDateFields[i].id == id) {
                OnDateFieldChange(dialog, state, i);
                return TRUE;
            }
        for (const LongitudeField& field : kLongitudeFields)
            if (field.id == id) {
                char text[4];
                ::GetDlgItemTextA(dialog, id, text, sizeof text);
                ::WritePrivateProfileStringA(kLongitudeSection, field.key, text, kSettingsFile);
                return TRUE;
            }
        return FALSE;
    }
    if (id == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return id == IDOK;  // Enter never closes the dialog
}

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BareDialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog, reinterpret_cast<BareDialog*>(lParam));
            return TRUE;
        case WM_COMMAND:
            return state ? OnCommand(dialog, state, LOWORD(wParam), HIWORD(wParam)) : FALSE;
        case WM_TIMER:
            OnTimer(dialog);
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            for (size_t i = 0; state && i < kIconButtonCount; ++i)
                if (kIconButtons[i].id == static_cast<int>(item->CtlID)) {
                    DrawIconButton(item, state->icons[i]);
                    return TRUE;
                }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

void GetDateFields(HWND dialog, HWND fields[kDateFieldCount]) {
    for (int i = 0; i < kDateFieldCount; ++i) fields[i] = ::GetDlgItem(dialog, kDateFields[i].id);
}

void ReadDateFieldsKey(const HWND fields[kDateFieldCount], char* key, size_t size) {
    char day[3], month[3], year[19], hour[3], minute[3], second[3];
    ::GetWindowTextA(fields[0], day, sizeof day);
    ::GetWindowTextA(fields[1], month, sizeof month);
    ::GetWindowTextA(fields[2], year, sizeof year);
    ::GetWindowTextA(fields[3], hour, sizeof hour);
    ::GetWindowTextA(fields[4], minute, sizeof minute);
    ::GetWindowTextA(fields[5], second, sizeof second);
    std::snprintf(key, size, "%s|%s|%s|%s|%s|%s", day, month, year, hour, minute, second);
}

INT_PTR RunBareConversionDialog(HINSTANCE instance, const BareResultTable* table) {
    BareDialog state{};
    state.table = table;
    INT_PTR result = ::DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONVERSION), nullptr, &BareDialogProc,
                                       reinterpret_cast<LPARAM>(&state));
    for (HICON icon : state.icons)
        if (icon) ::DestroyIcon(icon);
    return result;
}

void BareCopyTextToClipboard(HWND owner, const char* text, UINT codePage) {
    CopyToClipboard(owner, text, codePage);
}
