/*
 * Shows the observation times dialog modally and does all of its work at opening.
 * RunBareObservationDialog passes a BareObservation on its own stack through DialogBoxParamA's
 * lParam, and only OnInitDialog reads it, so it is never stored in the dialog. OnInitDialog first
 * limits the edits and fills the kept fields from the settings file, then calls CheckFields so the
 * kept values are checked too, and last writes the clock line. After opening, only IDCANCEL is
 * acted on.
 */
#include "bench/dialogs/BareObservationDialog.h"

#include <cstring>
#include <initializer_list>

#include "obstime/ObservationEntry.h"
#include "obstime/SkyCoordinates.h"
#include "res/resource.h"

namespace {

const char kSettingsFile[] = "./info.ini";

// Borrowed for the dialog's life; the clock reading must outlive the modal call.
struct BareObservation {
    const ClockReading* clock;
};

void ShowReason(HWND dialog, int id, const char* reason) { ::SetDlgItemTextA(dialog, id, reason); }

// Every field checked as the program checks it at opening, each reason shown beside its field.
void CheckFields(HWND dialog) {
    // One buffer is reused for every field, and each read passes its own field's size, so none of
    // those sizes may exceed this one.
    char text[kObjectNameFieldSize];
    CalendarDate date;
    TimeOfDay time;
    double seconds = 0, degrees = 0;
    ::GetDlgItemTextA(dialog, IDC_OBS_DATE_EDIT, text, int(kStartDateFieldSize));
    ShowReason(dialog, IDC_OBS_DATE_REASON, ReadStartDate(text, &date).reason);
    ::GetDlgItemTextA(dialog, IDC_OBS_TIME_EDIT, text, int(kStartTimeFieldSize));
    ShowReason(dialog, IDC_OBS_TIME_REASON, ReadStartTime(text, &time).reason);
    ::GetDlgItemTextA(dialog, IDC_OBS_EXPOSURE_EDIT, text, int(kExposureFieldSize));
    ShowReason(dialog, IDC_OBS_EXPOSURE_REASON, ReadExposureSeconds(text, &seconds).reason);
    CoordinateError error = CoordinateError::kNone;
    ::GetDlgItemTextA(dialog, IDC_OBS_RA_EDIT, text, int(kCoordinateFieldSize));
    // A right ascension that reads, or an empty field, both show the no-error reason, so only a
    // typed but unreadable value gets a message.
    if (ReadRightAscension(text, std::strlen(text), &degrees, &error) || error == CoordinateError::kEmpty)
        error = CoordinateError::kNone;
    ShowReason(dialog, IDC_OBS_RA_REASON, CoordinateErrorText(error));
    ::GetDlgItemTextA(dialog, IDC_OBS_DEC_EDIT, text, int(kCoordinateFieldSize));
    if (ReadDeclination(text, std::strlen(text), &degrees, &error) || error == CoordinateError::kEmpty)
        error = CoordinateError::kNone;
    ShowReason(dialog, IDC_OBS_DEC_REASON, CoordinateErrorText(error));
    // The result labels and the buttons that act on a result start empty and disabled, since
    // opening computes nothing.
    for (int id :
         {IDC_OBS_MIDDLE_VALUE, IDC_OBS_JD_VALUE, IDC_OBS_HJD_VALUE, IDC_OBS_BJD_VALUE, IDC_OBS_LEAP_NOTE})
        ::SetDlgItemTextA(dialog, id, "");
    for (int id :
         {IDC_OBS_COPY_JD_BUTTON, IDC_OBS_COPY_HJD_BUTTON, IDC_OBS_COPY_BJD_BUTTON, IDC_OBS_REPORT_BUTTON})
        ::EnableWindow(::GetDlgItem(dialog, id), FALSE);
}

void OnInitDialog(HWND dialog, BareObservation* state) {
    const struct {
        int id;
        size_t size;
    } limits[] = {{IDC_OBS_DATE_EDIT, kStartDateFieldSize},    {IDC_OBS_TIME_EDIT, kStartTimeFieldSize},
                  {IDC_OBS_EXPOSURE_EDIT, kExposureFieldSize}, {IDC_OBS_OBJECT_EDIT, kObjectNameFieldSize},
                  {IDC_OBS_RA_EDIT, kCoordinateFieldSize},     {IDC_OBS_DEC_EDIT, kCoordinateFieldSize}};
    // The field sizes count the terminating zero, so each edit accepts one character fewer; a size
    // of 11 allows 10 characters.
    for (const auto& limit : limits)
        ::SendDlgItemMessageA(dialog, limit.id, EM_LIMITTEXT, WPARAM(limit.size - 1), 0);
    const struct {
        const char* key;
        int id;
        size_t size;
    } kept[] = {{kObjectNameKey, IDC_OBS_OBJECT_EDIT, kObjectNameFieldSize},
                {kRightAscensionKey, IDC_OBS_RA_EDIT, kCoordinateFieldSize},
                {kDeclinationKey, IDC_OBS_DEC_EDIT, kCoordinateFieldSize}};
    char value[kObjectNameFieldSize];
    for (const auto& k : kept) {
        ::GetPrivateProfileStringA(kObjectSettingsSection, k.key, "", value, DWORD(k.size), kSettingsFile);
        ::SetDlgItemTextA(dialog, k.id, value);
    }
    CheckFields(dialog);
    char clockLine[kClockDialogLineSize];
    // `clock` must not be null; it is dereferenced without a check.
    FormatClockDialogLine(*state->clock, clockLine, sizeof clockLine);
    ::SetDlgItemTextA(dialog, IDC_OBS_CLOCK_LINE, clockLine);
}

// Every command but IDCANCEL returns FALSE and is left to the dialog manager.
INT_PTR CALLBACK BareObservationProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog, reinterpret_cast<BareObservation*>(lParam));
            return TRUE;
        case WM_COMMAND:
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

// Returns EndDialog's value, or -1 if the dialog could not be created.
INT_PTR RunBareObservationDialog(HINSTANCE instance, HWND owner, const ClockReading* clock) {
    BareObservation state{clock};
    return ::DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OBSERVATION), owner, &BareObservationProc,
                             reinterpret_cast<LPARAM>(&state));
}
