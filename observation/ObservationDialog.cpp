/*
 * Turns a start date, time and exposure, plus the object's right ascension and declination, into
 * the exposure's middle in UTC and its Julian, heliocentric and barycentric dates, with copy and
 * report buttons. The fields are typed, restored from the settings at opening, or filled from a
 * FITS header that is dropped or chosen through the open dialog. Every relevant field change ends
 * in Recalculate, which rereads and checks all the fields, rebuilds the shown texts and enables
 * the buttons to match. The m_bRestoring and m_bFilling flags mute the change handlers while the
 * code itself sets fields, and m_bOpen keeps a second modal run from starting.
 */
#include "observation/ObservationDialog.h"

#include <cmath>
#include <cstring>

#include "astro/AngleUnits.h"
#include "astro/BoundedText.h"
#include "astro/NumberText.h"
#include "conversion/ClipboardWriter.h"
#include "framework/DataExchange.h"
#include "observation/ObjectSettings.h"
#include "obstime/FitsFileReader.h"
#include "obstime/LeapSecondTable.h"
#include "obstime/SkyCoordinates.h"
#include "report/ReportDialog.h"
#include "report/ReportLine.h"
#include "res/resource.h"

namespace {

// Decimals of the degrees an image's coordinates are written into their fields with: 1e-6
// degree is 3.6 milliseconds of arc, far below what a light time can feel.
constexpr int kCoordinateDecimals = 6;
// The source label: the file's name, then the keywords read.
constexpr size_t kSourceTextCapacity = kImagePathCapacity + 256;

// The source label's texts, in the program's code page and widened by AppendCp1252 below.
const char kKeywordsIntro[] = "Mots-cl\xE9s lus : ";
const char kTimeScaleAssumed[] = "UTC suppos\xE9";
const char kEquinoxAssumed[] =
    "\xE9quinoxe J2000 suppos\xE9"
    "e";
// The note is prefix, kLeapSecondTableExpiryText, then suffix, and is shown only when the
// barycentric date lies past the table's expiry.
const char kLeapNotePrefix[] = "* La table des secondes intercalaires a expir\xE9 le ";
const char kLeapNoteSuffix[] =
    " : une seconde annonc\xE9"
    "e depuis peut manquer.";
// Added after the barycentric value when the leap second table has expired, tying that value to
// the note.
const char kExpiredMark[] = " *";

// Degrees as the shortest text of at most kCoordinateDecimals decimals; a sign on request.
void FormatDegrees(double degrees, bool withSign, char* out, size_t size) {
    // FormatFixed writes kCoordinateDecimals decimals, for example "12.500000", and the trailing
    // zeros are then cut.
    char fixed[kMaxFixedTextLength + 1];
    FormatFixed(degrees, kCoordinateDecimals, fixed, sizeof fixed);
    size_t length = std::strlen(fixed);
    while (length > 0 && fixed[length - 1] == '0') --length;
    if (length > 0 && fixed[length - 1] == '.') ++length;  // keep one decimal: "12.0"
    CBoundedText text(out, size);
    // A positive or zero value gets "+" for the declination; a negative one keeps its own "-".
    if (withSign && fixed[0] != '-') text.AppendChar('+');
    text.AppendPrefix(fixed, length);
}

// Widens one byte at a time, one wide character per byte, and stops one short of capacity so the
// NUL always fits.
void AppendCp1252(wchar_t* out, size_t capacity, size_t* length, const char* text) {
    for (; *text && *length + 1 < capacity; ++text) {
        wchar_t c;
        ::MultiByteToWideChar(kProgramTextCodePage, 0, text, 1, &c, 1);
        out[(*length)++] = c;
    }
    out[*length] = L'\0';
}

// The file's name without its folders, as the label shows it.
const wchar_t* FileNamePart(const wchar_t* path) {
    // The name starts after the last "\", "/" or ":". So "C:\img\a.fits" and "C:a.fits" both give
    // "a.fits", and a path ending in a separator gives "".
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
    return name;
}

// Reads one field of the start or the exposure with its entry rule, and shows the rule's reason
// (empty when there is none) in the label beside the field.
template <size_t FieldSize, typename Value>
EntryVerdict CheckEntryField(CEdit& field, CStatic& reasonLabel, EntryCheck (*read)(const char*, Value*),
                             Value* value) {
    // FieldSize matches the field's LimitText plus its NUL, so the whole typed text is read.
    char text[FieldSize];
    field.GetWindowText(text, int(sizeof text));
    const EntryCheck check = read(text, value);
    // Set on every check, so a reason from an earlier text is cleared once the field reads well.
    reasonLabel.SetWindowText(check.reason);
    return check.verdict;
}

}  // namespace

// The drop arrives as a raw message because the handler needs the HDROP in WPARAM. Date, time and
// exposure changes only recompute, the object name is only stored, and the coordinates are stored
// and recomputed.
BEGIN_MESSAGE_MAP(CObservationDialog, CDialog)
    ON_MESSAGE(WM_DROPFILES, &CObservationDialog::OnDropFiles)                  // LRESULT f(WPARAM, LPARAM)
    ON_BN_CLICKED(IDC_OBS_OPEN_IMAGE_BUTTON, &CObservationDialog::OnOpenImage)  // void f()
    ON_EN_CHANGE(IDC_OBS_DATE_EDIT, &CObservationDialog::OnChangeDate)
    ON_EN_CHANGE(IDC_OBS_TIME_EDIT, &CObservationDialog::OnChangeTime)
    ON_EN_CHANGE(IDC_OBS_EXPOSURE_EDIT, &CObservationDialog::OnChangeExposure)
    ON_EN_CHANGE(IDC_OBS_OBJECT_EDIT, &CObservationDialog::OnChangeObject)
    ON_EN_CHANGE(IDC_OBS_RA_EDIT, &CObservationDialog::OnChangeRightAscension)
    ON_EN_CHANGE(IDC_OBS_DEC_EDIT, &CObservationDialog::OnChangeDeclination)
    ON_BN_CLICKED(IDC_OBS_COPY_JD_BUTTON, &CObservationDialog::OnCopyJulianDate)
    ON_BN_CLICKED(IDC_OBS_COPY_HJD_BUTTON, &CObservationDialog::OnCopyHeliocentric)
    ON_BN_CLICKED(IDC_OBS_COPY_BJD_BUTTON, &CObservationDialog::OnCopyBarycentric)
    ON_BN_CLICKED(IDC_OBS_REPORT_BUTTON, &CObservationDialog::OnReport)
END_MESSAGE_MAP()

CObservationDialog::CObservationDialog(CWnd* parent) : CDialog(IDD_OBSERVATION, parent) {}

INT_PTR CObservationDialog::DoModal() {
    // Refuses a second modal run of the same object while one is in progress.
    if (m_bOpen) return -1;
    m_bOpen = true;
    INT_PTR result = CDialog::DoModal();
    m_bOpen = false;  // however the dialog ended (Escape, the close box, the program quitting)
    // The image path is the caller's and is used only during OnInitDialog, so it must not survive
    // into a later run.
    m_pszImageAtOpening = nullptr;
    return result;
}

// When the dialog is already open, the image goes into the running dialog, which is brought to the
// front. The call returns -1 there, whether or not the image was read.
INT_PTR CObservationDialog::DoModalWithImage(const wchar_t* path) {
    if (m_bOpen) {
        // Dropped on another dialog while this one is open: read into it, in front.
        if (m_hWnd && ContinueModal()) {
            ::SetForegroundWindow(m_hWnd);
            ReadImage(path);
        }
        return -1;
    }
    // Kept only until OnInitDialog reads it inside DoModal, while the caller's buffer is still
    // alive.
    m_pszImageAtOpening = path;
    return DoModal();
}

// Binds each field to its member control, which the checks and the recalculation read and write.
void CObservationDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // The source label is left to the system's own (Unicode) procedure: it shows the image's
    // name as it is, whatever the code page.
    DDX_Control(dx, IDC_OBS_OPEN_IMAGE_BUTTON, m_openImageButton);
    DDX_Control(dx, IDC_OBS_DATE_EDIT, m_dateEdit);
    DDX_Control(dx, IDC_OBS_DATE_REASON, m_dateReason);
    DDX_Control(dx, IDC_OBS_TIME_EDIT, m_timeEdit);
    DDX_Control(dx, IDC_OBS_TIME_REASON, m_timeReason);
    DDX_Control(dx, IDC_OBS_EXPOSURE_EDIT, m_exposureEdit);
    DDX_Control(dx, IDC_OBS_EXPOSURE_REASON, m_exposureReason);
    DDX_Control(dx, IDC_OBS_OBJECT_EDIT, m_objectEdit);
    DDX_Control(dx, IDC_OBS_RA_EDIT, m_rightAscensionEdit);
    DDX_Control(dx, IDC_OBS_RA_REASON, m_rightAscensionReason);
    DDX_Control(dx, IDC_OBS_DEC_EDIT, m_declinationEdit);
    DDX_Control(dx, IDC_OBS_DEC_REASON, m_declinationReason);
    DDX_Control(dx, IDC_OBS_MIDDLE_VALUE, m_middleValue);
    DDX_Control(dx, IDC_OBS_JD_VALUE, m_julianDateValue);
    DDX_Control(dx, IDC_OBS_COPY_JD_BUTTON, m_copyJulianDateButton);
    DDX_Control(dx, IDC_OBS_HJD_VALUE, m_heliocentricValue);
    DDX_Control(dx, IDC_OBS_COPY_HJD_BUTTON, m_copyHeliocentricButton);
    DDX_Control(dx, IDC_OBS_BJD_VALUE, m_barycentricValue);
    DDX_Control(dx, IDC_OBS_COPY_BJD_BUTTON, m_copyBarycentricButton);
    DDX_Control(dx, IDC_OBS_LEAP_NOTE, m_leapNote);
    DDX_Control(dx, IDC_OBS_REPORT_BUTTON, m_reportButton);
}

BOOL CObservationDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Each limit leaves room for the NUL, so GetWindowText into a FieldSize buffer gets the entire
    // text.
    m_dateEdit.LimitText(int(kStartDateFieldSize - 1));
    m_timeEdit.LimitText(int(kStartTimeFieldSize - 1));
    m_exposureEdit.LimitText(int(kExposureFieldSize - 1));
    m_objectEdit.LimitText(int(kObjectNameFieldSize - 1));
    m_rightAscensionEdit.LimitText(int(kCoordinateFieldSize - 1));
    m_declinationEdit.LimitText(int(kCoordinateFieldSize - 1));

    // The object of the last opening: put back, not stored again.
    m_bRestoring = true;
    char value[kObjectNameFieldSize > kCoordinateFieldSize ? kObjectNameFieldSize : kCoordinateFieldSize];
    // One buffer serves all three reads, each bounded by its own field's size, so the restored
    // text never exceeds the field's limit.
    ReadObjectSetting(kObjectNameKey, value, kObjectNameFieldSize);
    m_objectEdit.SetWindowText(value);
    ReadObjectSetting(kRightAscensionKey, value, kCoordinateFieldSize);
    m_rightAscensionEdit.SetWindowText(value);
    ReadObjectSetting(kDeclinationKey, value, kCoordinateFieldSize);
    m_declinationEdit.SetWindowText(value);
    m_bRestoring = false;
    // Leaves m_szObject holding the restored name, which the same-object test in ReadImage and the
    // report both use.
    m_objectEdit.GetWindowText(m_szObject, int(sizeof m_szObject));
    Recalculate();

    // The clock line is filled only when a clock reading was given to the dialog before it opened.
    if (m_pClockReading != nullptr) {
        char clockLine[kClockDialogLineSize];
        FormatClockDialogLine(*m_pClockReading, clockLine, sizeof clockLine);
        ::SetDlgItemTextA(m_hWnd, IDC_OBS_CLOCK_LINE, clockLine);
    }

    // The image is read after the restore, so its header is compared with the restored object and
    // coordinates, and its values replace them.
    if (m_pszImageAtOpening != nullptr) ReadImage(m_pszImageAtOpening);
    m_pszImageAtOpening = nullptr;
    return TRUE;
}

// Left empty so that Enter in a field does not close the dialog; the dialog ends through cancel.
void CObservationDialog::OnOK() {}

void CObservationDialog::OnCancel() {
    m_bOpen = false;
    CDialog::OnCancel();
}

// Only the first dropped file is read; any others are ignored.
LRESULT CObservationDialog::OnDropFiles(WPARAM drop, LPARAM) {
    HDROP files = reinterpret_cast<HDROP>(drop);
    wchar_t path[kImagePathCapacity];
    const bool named = DroppedFileName(files, path);
    ::DragFinish(files);  // the shell's block goes before any box is shown
    // path is a copy, so it stays usable after DragFinish has released the drop block.
    if (named) ReadImage(path);
    return 0;
}

void CObservationDialog::OnOpenImage() {
    wchar_t path[kImagePathCapacity];
    // On a cancel, or when no dialog can be shown, path is untouched and nothing is read.
    if (ChooseImageFile(m_hWnd, path)) ReadImage(path);
}

void CObservationDialog::ReadImage(const wchar_t* path) {
    CImageFile file;
    const char* reason = nullptr;
    FitsObservation observation;
    FitsRefusal refusal;
    char refusalText[256];
    // Open sets reason only on failure, and the box then names the file with that reason.
    if (!file.Open(path, &reason)) {
        ShowImageError(m_hWnd, path, reason);
        return;
    }
    // The header is pulled through CImageFile::Read. The file's destructor closes the handle on
    // each of the returns below.
    if (!ReadFitsObservationFrom(&CImageFile::Read, &file, &observation, &refusal)) {
        // The refusal text is bounded to 256 characters.
        FitsRefusalText(refusal, nullptr, refusalText, sizeof refusalText);
        // The reason stands as a sentence of its own under the file's name.
        if (refusalText[0] >= 'a' && refusalText[0] <= 'z') refusalText[0] = char(refusalText[0] - 'a' + 'A');
        ShowImageError(m_hWnd, path, refusalText);
        return;
    }

    // The start of the exposure, so that the fields say what the camera did: the middle less
    // half the length (the middle itself when the header gives only that).
    const DayAndSeconds start = AddElapsedSeconds(observation.middleUtc, -observation.exposureSeconds / 2);
    // Rounding uses the day's real UTC length, so the 86401 s of a day with a leap second are
    // accounted for.
    const DayAndSeconds rounded = RoundToMillisecond(start, UtcDayLength(start.mjd));
    CalendarDate date;
    TimeOfDay time;
    CalendarFromUtc(rounded, &date.year, &date.month, &date.day, &time.hour, &time.minute, &time.second);
    char dateText[kStartDateTextSize], timeText[kStartTimeTextSize], exposureText[kExposureTextSize];
    FormatStartDate(date, dateText, sizeof dateText);
    FormatStartTime(time, timeText, sizeof timeText);
    FormatExposureSeconds(observation.exposureSeconds, exposureText, sizeof exposureText);

    // Each SetWindowText fires EN_CHANGE; with this flag set, Recalculate returns at once, and the
    // single pass runs at the end. The coordinate and object handlers still store what is written,
    // so the image's values become the stored ones.
    m_bFilling = true;
    m_dateEdit.SetWindowText(dateText);
    m_timeEdit.SetWindowText(timeText);
    m_exposureEdit.SetWindowText(exposureText);
    if (observation.hasCoordinates) {
        // The header holds where the telescope pointed. Coordinates the user typed for this same
        // object (its catalogue place) stay; another object's are replaced.
        double ignored;
        // m_szObject still holds the name from before this image, because the object field is
        // replaced only further down. Moving that replacement above this test would make every
        // image's object match itself.
        const bool sameObject = observation.hasObject && SameObjectName(observation.object, m_szObject);
        // These checks also refresh both coordinate reason labels; only their verdicts are used
        // here.
        const bool typedValid = CheckRightAscension(&ignored) == EntryVerdict::Valid &&
                                CheckDeclination(&ignored) == EntryVerdict::Valid;
        if (!(sameObject && typedValid)) {
            char text[kCoordinateFieldSize];
            // The right ascension is written without a sign and the declination with one, for
            // example "+41.269".
            FormatDegrees(observation.rightAscensionJ2000, false, text, sizeof text);
            m_rightAscensionEdit.SetWindowText(text);
            FormatDegrees(observation.declinationJ2000, true, text, sizeof text);
            m_declinationEdit.SetWindowText(text);
        }
    }
    if (observation.hasObject) {
        char object[kObjectNameFieldSize];
        // The header's name is cut to the field's size.
        CBoundedText(object, sizeof object).Append(observation.object);
        m_objectEdit.SetWindowText(object);
    }
    m_bFilling = false;

    // The file, and the keywords the times and the place came from.
    wchar_t source[kSourceTextCapacity];
    size_t length = 0;
    source[0] = L'\0';
    // The file name is copied wide, character by character, so names outside the code page show
    // unchanged.
    for (const wchar_t* c = FileNamePart(path); *c && length + 1 < kSourceTextCapacity; ++c)
        source[length++] = *c;
    source[length] = L'\0';
    AppendCp1252(source, kSourceTextCapacity, &length, "\n");
    AppendCp1252(source, kSourceTextCapacity, &length, kKeywordsIntro);
    for (size_t i = 0; i < observation.keywordCount; ++i) {
        if (i > 0) AppendCp1252(source, kSourceTextCapacity, &length, ", ");
        AppendCp1252(source, kSourceTextCapacity, &length, observation.keywords[i]);
    }
    // What the header left out and was assumed: "; UTC suppos\xE9, \xE9quinoxe J2000 suppos\xE9" "e".
    const char* assumed[2] = {
        observation.timeScaleAssumed ? kTimeScaleAssumed : nullptr,
        observation.hasCoordinates && observation.equinoxAssumed ? kEquinoxAssumed : nullptr};
    // The first assumption is set off by " ; " and any later one by ", "; with no assumptions
    // nothing is added.
    const char* separator = " ; ";
    for (const char* assumption : assumed) {
        if (assumption == nullptr) continue;
        AppendCp1252(source, kSourceTextCapacity, &length, separator);
        AppendCp1252(source, kSourceTextCapacity, &length, assumption);
        separator = ", ";
    }
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_OBS_SOURCE_LABEL), source);
    // The one recalculation for all the fields set above.
    Recalculate();
}

// The coordinate readers name no "still being typed" state: an empty field is empty, any other
// text is read or refused with the reader's reason.
EntryVerdict CObservationDialog::CheckRightAscension(double* radians) {
    // The field's limit matches this buffer, so the whole text is read.
    char text[kCoordinateFieldSize];
    m_rightAscensionEdit.GetWindowText(text, int(sizeof text));
    double degrees = 0.0;
    CoordinateError error = CoordinateError::kNone;
    const bool read = ReadRightAscension(text, std::strlen(text), &degrees, &error);
    // An empty field gives no reason and the Empty verdict; any other failure gives the reader's
    // reason and Refused.
    if (!read && error == CoordinateError::kEmpty) error = CoordinateError::kNone;
    m_rightAscensionReason.SetWindowText(CoordinateErrorText(error));
    if (!read) return error == CoordinateError::kNone ? EntryVerdict::Empty : EntryVerdict::Refused;
    *radians = degrees * kRadiansPerDegree;
    return EntryVerdict::Valid;
}

// Works like CheckRightAscension, on the declination field and its reason label.
EntryVerdict CObservationDialog::CheckDeclination(double* radians) {
    char text[kCoordinateFieldSize];
    m_declinationEdit.GetWindowText(text, int(sizeof text));
    double degrees = 0.0;
    CoordinateError error = CoordinateError::kNone;
    const bool read = ReadDeclination(text, std::strlen(text), &degrees, &error);
    if (!read && error == CoordinateError::kEmpty) error = CoordinateError::kNone;
    m_declinationReason.SetWindowText(CoordinateErrorText(error));
    if (!read) return error == CoordinateError::kNone ? EntryVerdict::Empty : EntryVerdict::Refused;
    *radians = degrees * kRadiansPerDegree;
    return EntryVerdict::Valid;
}

void CObservationDialog::Recalculate() {
    // Set while ReadImage fills several fields, so there is no pass with half of them changed.
    if (m_bFilling) return;
    // Everything starts blank, so any failed step below leaves its values empty and the matching
    // buttons disabled.
    m_szMiddle[0] = m_szJulianDate[0] = m_szHeliocentric[0] = m_szBarycentric[0] = '\0';
    m_bHaveMiddle = false;
    bool expired = false;

    CalendarDate date = {};
    TimeOfDay time = {};
    double exposure = 0.0, rightAscension = 0.0, declination = 0.0;
    // Every field is checked even after an earlier one fails, so each reason label stays current.
    const bool dateValid = CheckEntryField<kStartDateFieldSize>(m_dateEdit, m_dateReason, ReadStartDate,
                                                                &date) == EntryVerdict::Valid;
    const bool timeValid = CheckEntryField<kStartTimeFieldSize>(m_timeEdit, m_timeReason, ReadStartTime,
                                                                &time) == EntryVerdict::Valid;
    const bool exposureValid =
        CheckEntryField<kExposureFieldSize>(m_exposureEdit, m_exposureReason, ReadExposureSeconds,
                                            &exposure) == EntryVerdict::Valid;
    // Both coordinates checked, so that both reasons show.
    const bool rightAscensionValid = CheckRightAscension(&rightAscension) == EntryVerdict::Valid;
    const bool declinationValid = CheckDeclination(&declination) == EntryVerdict::Valid;
    const bool placeValid = rightAscensionValid && declinationValid;

    DayAndSeconds start;
    if (dateValid && timeValid && exposureValid) {
        if (!UtcFromCalendar(date.year, date.month, date.day, time.hour, time.minute, time.second, &start)) {
            // The checks let only 23:59:60 of a day without a leap second through to here.
            m_timeReason.SetWindowText(kNoLeapSecondReason);
        } else {
            // Example: a start at 22:00:00 with 30 s of exposure gives a middle at 22:00:15.
            const DayAndSeconds middle = AddElapsedSeconds(start, exposure / 2);
            // The range is tested on the middle, not the start, and the refusal is shown under the
            // date.
            if (middle.mjd < kObservationTimesFirstMjd || middle.mjd > kObservationTimesLastMjd) {
                m_dateReason.SetWindowText(kOutsideComputedYearsReason);
            } else {
                const double dayLength = UtcDayLength(middle.mjd);
                // Only the shown text is rounded; the Julian date and the stamp use the exact
                // middle.
                const DayAndSeconds shown = RoundToMillisecond(middle, dayLength);
                CalendarDate middleDate;
                TimeOfDay middleTime;
                CalendarFromUtc(shown, &middleDate.year, &middleDate.month, &middleDate.day, &middleTime.hour,
                                &middleTime.minute, &middleTime.second);
                FormatInstantText(middleDate, middleTime, m_szMiddle, sizeof m_szMiddle);
                FormatUtcJulianDate(middle, dayLength, kShownJulianDateDecimals, m_szJulianDate,
                                    sizeof m_szJulianDate);
                // The calendar date is taken from the unrounded middle, as the Julian date is, so
                // the report's stamp agrees with it.
                CalendarDate stampDate;
                TimeOfDay unused;
                CalendarFromUtc(middle, &stampDate.year, &stampDate.month, &stampDate.day, &unused.hour,
                                &unused.minute, &unused.second);
                MakeDateStampInputs(stampDate, middle, dayLength, &m_stampInputs);
                m_bHaveMiddle = true;

                ObservationTimes times;
                // The heliocentric and barycentric dates need both coordinates valid and the
                // computation to succeed; otherwise they stay blank.
                if (placeValid && ComputeObservationTimes(middle, rightAscension, declination, &times)) {
                    FormatShownJulianDate(times.heliocentricJulianDateUtcParts, m_szHeliocentric,
                                          sizeof m_szHeliocentric);
                    FormatShownJulianDate(times.barycentricJulianDateTdbParts, m_szBarycentric,
                                          sizeof m_szBarycentric);
                    expired = times.pastLeapSecondTableExpiry;
                }
            }
        }
    }

    m_middleValue.SetWindowText(m_szMiddle);
    m_julianDateValue.SetWindowText(m_szJulianDate);
    m_heliocentricValue.SetWindowText(m_szHeliocentric);
    // Sized for the longest shown date plus the mark and its NUL.
    char barycentric[kShownJulianDateSize + sizeof kExpiredMark];
    {
        CBoundedText text(barycentric, sizeof barycentric);
        text.Append(m_szBarycentric);
        if (expired) text.Append(kExpiredMark);
    }
    m_barycentricValue.SetWindowText(barycentric);
    // An empty note clears one left by an earlier pass.
    char note[160] = "";
    if (expired) {
        CBoundedText text(note, sizeof note);
        text.Append(kLeapNotePrefix);
        text.Append(kLeapSecondTableExpiryText);
        text.Append(kLeapNoteSuffix);
    }
    m_leapNote.SetWindowText(note);

    // Each copy button is enabled only while its text is non-empty, and the report button only
    // when a middle was found.
    m_copyJulianDateButton.EnableWindow(m_szJulianDate[0] != '\0');
    m_copyHeliocentricButton.EnableWindow(m_szHeliocentric[0] != '\0');
    m_copyBarycentricButton.EnableWindow(m_szBarycentric[0] != '\0');
    m_reportButton.EnableWindow(m_bHaveMiddle);
}

void CObservationDialog::OnChangeDate() { Recalculate(); }
void CObservationDialog::OnChangeTime() { Recalculate(); }
void CObservationDialog::OnChangeExposure() { Recalculate(); }

// The object name does not enter the times, so it is stored but nothing is recomputed.
void CObservationDialog::OnChangeObject() {
    m_objectEdit.GetWindowText(m_szObject, int(sizeof m_szObject));
    if (!m_bRestoring) WriteObjectSetting(kObjectNameKey, m_szObject);
}

void CObservationDialog::OnChangeRightAscension() {
    // Put back at opening: neither stored again nor recomputed (OnInitDialog recomputes once).
    if (m_bRestoring) return;
    char text[kCoordinateFieldSize];
    m_rightAscensionEdit.GetWindowText(text, int(sizeof text));
    // The text is stored as typed, even when it is refused, so the next opening shows the same
    // entry.
    WriteObjectSetting(kRightAscensionKey, text);
    Recalculate();
}

void CObservationDialog::OnChangeDeclination() {
    if (m_bRestoring) return;  // as the right ascension
    char text[kCoordinateFieldSize];
    m_declinationEdit.GetWindowText(text, int(sizeof text));
    WriteObjectSetting(kDeclinationKey, text);
    Recalculate();
}

void CObservationDialog::OnCopyJulianDate() {
    // Copies the last computed text; the button is disabled while that text is empty.
    CopyTextToClipboard(m_hWnd, m_szJulianDate, kProgramTextCodePage);
}
void CObservationDialog::OnCopyHeliocentric() {
    CopyTextToClipboard(m_hWnd, m_szHeliocentric, kProgramTextCodePage);
}
void CObservationDialog::OnCopyBarycentric() {
    CopyTextToClipboard(m_hWnd, m_szBarycentric, kProgramTextCodePage);
}

void CObservationDialog::OnReport() {
    // The button can still be clicked in the moment before it is disabled, so the stamp inputs
    // from the last good pass are required.
    if (!m_bHaveMiddle) return;
    char dateStamp[kDateStampSize];
    FormatDateStamp(m_stampInputs.year, m_stampInputs.month, m_stampInputs.decimalDayLabel,
                    m_stampInputs.julianDayLabel, dateStamp, sizeof dateStamp);
    // No parent named: the report dialog is owned by the active window, this dialog.
    CReportDialog report;
    // The report gets the name as it was at the last change of the object field.
    report.SetObject(m_szObject);
    report.RunWithDateStamp(dateStamp);
}
