#include "conversion/ConversionDialog.h"

#include <cstring>

#include "astro/BoundedText.h"
#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/NumberText.h"
#include "astro/SiderealTime.h"
#include "conversion/ClipboardSentences.h"
#include "conversion/ClipboardWriter.h"
#include "conversion/DateFields.h"
#include "framework/DataExchange.h"
#include "report/ReportDialog.h"
#include "report/ReportLine.h"
#include "report/SettingsFile.h"
#include "res/resource.h"

namespace {

constexpr UINT_PTR kCaptionTimerId = 0;
constexpr UINT kCaptionPeriodMs = 200;
constexpr size_t kCaptionSize = 100;
constexpr size_t kReportInputLength = 8;   // year and month characters the date stamp takes
constexpr size_t kReportLabelLength = 48;  // label characters the date stamp takes

const char kErrorCaption[] = "Erreur";
// The template's texts of the calendar and hours-minutes-seconds labels, shown until the first
// conversion of their sections.
const char kCalendarLabelTemplateText[] = "Date";
const char kHmsLabelTemplateText[] = "HMS";

}  // namespace

const CConversionDialog::DateFieldRow CConversionDialog::kDateFieldRows[kDateFieldCount] = {
    {&CConversionDialog::m_dayEdit, kDayFieldRule, &CConversionDialog::m_monthEdit},
    {&CConversionDialog::m_monthEdit, kMonthFieldRule, &CConversionDialog::m_yearEdit},
    {&CConversionDialog::m_yearEdit, kYearFieldRule, &CConversionDialog::m_hourEdit},
    {&CConversionDialog::m_hourEdit, kHourFieldRule, &CConversionDialog::m_minuteEdit},
    {&CConversionDialog::m_minuteEdit, kMinuteFieldRule, &CConversionDialog::m_secondEdit},
    {&CConversionDialog::m_secondEdit, kSecondFieldRule, nullptr},
};

BEGIN_MESSAGE_MAP(CConversionDialog, CDialog)
    // These two rows only do the default; they stay because the dialog's design lists them.
    ON_WM_PAINT()                                                           // default drawing
    ON_WM_QUERYDRAGICON()                                                   // default icon
    ON_WM_TIMER()                                                           // void OnTimer(UINT_PTR)
    ON_WM_CLOSE()                                                           // void OnClose()
    ON_BN_CLICKED(IDC_RECALCULATE_BUTTON, &CConversionDialog::Recalculate)  // void f()
    ON_EN_CHANGE(IDC_FRACTION_EDIT, &CConversionDialog::OnChangeFraction)
    ON_EN_CHANGE(IDC_DAY_EDIT, &CConversionDialog::OnChangeDay)
    ON_EN_CHANGE(IDC_MONTH_EDIT, &CConversionDialog::OnChangeMonth)
    ON_EN_CHANGE(IDC_YEAR_EDIT, &CConversionDialog::OnChangeYear)
    ON_EN_CHANGE(IDC_HOUR_EDIT, &CConversionDialog::OnChangeHour)
    ON_EN_CHANGE(IDC_MINUTE_EDIT, &CConversionDialog::OnChangeMinute)
    ON_EN_CHANGE(IDC_SECOND_EDIT, &CConversionDialog::OnChangeSecond)
    ON_EN_CHANGE(IDC_JULIAN_DAY_EDIT, &CConversionDialog::OnChangeJulianDay)
    ON_BN_CLICKED(IDC_REPORT_BUTTON, &CConversionDialog::OnReportButton)
    ON_BN_CLICKED(IDC_COPY_CALENDAR_BUTTON, &CConversionDialog::OnCopyCalendarConversion)
    ON_BN_CLICKED(IDC_COPY_JULIAN_DAY_BUTTON, &CConversionDialog::OnCopyJulianDayConversion)
    ON_BN_CLICKED(IDC_COPY_FRACTION_BUTTON, &CConversionDialog::OnCopyFractionConversion)
    ON_EN_CHANGE(IDC_LONGITUDE_DEGREES_EDIT, &CConversionDialog::OnChangeLongitudeDegrees)
    ON_EN_CHANGE(IDC_LONGITUDE_MINUTES_EDIT, &CConversionDialog::OnChangeLongitudeMinutes)
    ON_EN_CHANGE(IDC_LONGITUDE_SECONDS_EDIT, &CConversionDialog::OnChangeLongitudeSeconds)
    ON_BN_CLICKED(IDC_EAST_CHECK, &CConversionDialog::OnEast)
    ON_BN_CLICKED(IDC_WEST_CHECK, &CConversionDialog::OnWest)
    ON_MESSAGE(WM_DROPFILES, &CConversionDialog::OnDropFiles)  // LRESULT f(WPARAM, LPARAM)
END_MESSAGE_MAP()

CConversionDialog::CConversionDialog(CWnd* parent) : CDialog(IDD_CONVERSION, parent) {}

INT_PTR CConversionDialog::DoModal() {
    if (m_bOpen) return -1;
    m_bOpen = true;
    INT_PTR result = CDialog::DoModal();
    m_bOpen = false;  // however the dialog ended (Escape, close box, the program quitting)
    return result;
}

void CConversionDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WEST_CHECK, m_westCheck);
    DDX_Control(dx, IDC_EAST_CHECK, m_eastCheck);
    DDX_Control(dx, IDC_RECALCULATE_BUTTON, m_recalculateButton);
    DDX_Control(dx, IDC_SIDEREAL_LABEL, m_siderealLabel);
    DDX_Control(dx, IDC_HMS_LABEL, m_hmsLabel);
    DDX_Control(dx, IDC_DECIMAL_DAY_LABEL, m_decimalDayLabel);
    DDX_Control(dx, IDC_JJ_LABEL, m_julianDayLabel);
    DDX_Control(dx, IDC_CALENDAR_LABEL, m_calendarLabel);
    DDX_Control(dx, IDC_LONGITUDE_SECONDS_EDIT, m_longitudeSecondsEdit);
    DDX_Control(dx, IDC_LONGITUDE_MINUTES_EDIT, m_longitudeMinutesEdit);
    DDX_Control(dx, IDC_LONGITUDE_DEGREES_EDIT, m_longitudeDegreesEdit);
    DDX_Control(dx, IDC_FRACTION_EDIT, m_fractionEdit);
    DDX_Control(dx, IDC_DAY_EDIT, m_dayEdit);
    DDX_Control(dx, IDC_MONTH_EDIT, m_monthEdit);
    DDX_Control(dx, IDC_YEAR_EDIT, m_yearEdit);
    DDX_Control(dx, IDC_SECOND_EDIT, m_secondEdit);
    DDX_Control(dx, IDC_MINUTE_EDIT, m_minuteEdit);
    DDX_Control(dx, IDC_HOUR_EDIT, m_hourEdit);
    DDX_Control(dx, IDC_JULIAN_DAY_EDIT, m_julianDayEdit);
    DDX_Control(dx, IDC_COPY_SIDEREAL_BUTTON, m_copySiderealButton);
    DDX_Control(dx, IDC_COPY_FRACTION_BUTTON, m_copyFractionButton);
    DDX_Control(dx, IDC_COPY_CALENDAR_BUTTON, m_copyCalendarButton);
    DDX_Control(dx, IDC_COPY_JULIAN_DAY_BUTTON, m_copyJulianDayButton);
    DDX_Control(dx, IDC_REPORT_BUTTON, m_reportButton);
}

BOOL CConversionDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kCaptionTimerId, kCaptionPeriodMs);
    // An image dropped here opens in the observation times dialog.
    if (m_pObservationDlg != nullptr) ::DragAcceptFiles(m_hWnd, TRUE);
    // Every text a date field can hold is seen whole by its check, pasted ones included.
    for (const DateFieldRow& row : kDateFieldRows)
        (this->*row.field).LimitText(int(kDateFieldTextCapacity - 1));

    m_reportButton.SetIconResource(IDI_REPORT_ICON);
    m_copyJulianDayButton.SetIconResource(IDI_CLIPBOARD_ICON);
    m_copyCalendarButton.SetIconResource(IDI_CLIPBOARD_ICON);
    m_copyFractionButton.SetIconResource(IDI_CLIPBOARD_ICON);
    m_copySiderealButton.SetIconResource(IDI_CLIPBOARD_ICON);

    // All three are read before any is put in its field: putting one in raises the field's
    // change handler, which writes that key back to the file at once.
    char degrees[kLongitudeComponentCapacity];
    char minutes[kLongitudeComponentCapacity];
    char seconds[kLongitudeComponentCapacity];
    ReadLongitudeComponent(LongitudeComponent::Degrees, degrees);
    ReadLongitudeComponent(LongitudeComponent::Minutes, minutes);
    ReadLongitudeComponent(LongitudeComponent::Seconds, seconds);
    PutLongitudeField(m_longitudeDegreesEdit, degrees, &CConversionDialog::OnChangeLongitudeDegrees);
    PutLongitudeField(m_longitudeMinutesEdit, minutes, &CConversionDialog::OnChangeLongitudeMinutes);
    PutLongitudeField(m_longitudeSecondsEdit, seconds, &CConversionDialog::OnChangeLongitudeSeconds);

    // The result labels start with their captions alone, and so does what the report is made
    // from: a report asked for before any typing gets the stamp of empty labels, not the numbers
    // of an earlier opening.
    CBoundedText(m_szJulianDayText, sizeof m_szJulianDayText).Append(kJulianDayCaption);
    CBoundedText(m_szDecimalDayText, sizeof m_szDecimalDayText).Append(kDecimalDayCaption);
    CBoundedText(m_szCalendarText, sizeof m_szCalendarText).Append(kCalendarLabelTemplateText);
    CBoundedText(m_szHmsText, sizeof m_szHmsText).Append(kHmsLabelTemplateText);
    return TRUE;
}

void CConversionDialog::PutLongitudeField(CEdit& field, const char* value,
                                          void (CConversionDialog::*onChange)()) {
    // An empty value put into a field that is still empty raises no change notice: the handler
    // is run here instead, so that the empty value is stored and the longitude recomputed
    // rather than the previous opening's longitude kept.
    const int stores = m_nLongitudeStores;
    field.SetWindowText(value);
    if (m_nLongitudeStores == stores) (this->*onChange)();
}

void CConversionDialog::OnOK() {}

void CConversionDialog::OnCancel() {
    m_bOpen = false;
    CDialog::OnCancel();
}

void CConversionDialog::OnClose() {
    m_bOpen = false;
    Default();
}

void CConversionDialog::OnTimer(UINT_PTR) {
    char julianDay[kJulianDayTextSize];
    double decimalDay = CurrentUtcJulianDay(julianDay, sizeof julianDay);
    char caption[kCaptionSize];
    CBoundedText text(caption, sizeof caption);
    text.Append("Vesparo! : ");
    text.Append(julianDay);
    text.Append("  JD=");
    text.AppendFixed(decimalDay, 5);
    SetWindowText(caption);
}

void CConversionDialog::Recalculate() {
    // Each field through the same rule as its check, so no sign or letter reaches the arithmetic
    // even from a text its handler has not seen yet.
    int32_t values[kDateFieldCount];
    for (int i = 0; i < kDateFieldCount; ++i) {
        const DateFieldRow& row = kDateFieldRows[i];
        char text[kDateFieldReadCapacity];
        (this->*row.field).GetWindowText(text, row.rule.valueReadSize);
        values[i] = DateFieldValue(row.rule, text);
    }

    double decimalDay = 0.0;
    double julianDay = CalendarToJulianDay(values[kDay], values[kMonth], values[kYear], values[kHour],
                                           values[kMinute], values[kSecond], &decimalDay);

    // The texts are kept as composed: the report's date stamp is made from them, never from
    // the labels read back (a label's text may come back in another code page).
    {
        CBoundedText text(m_szJulianDayText, sizeof m_szJulianDayText);
        text.Append(kJulianDayCaption);
        text.AppendFixed(julianDay, kJulianDayLabelDecimals);
    }
    m_julianDayLabel.SetWindowText(m_szJulianDayText);
    {
        CBoundedText text(m_szDecimalDayText, sizeof m_szDecimalDayText);
        text.Append(kDecimalDayCaption);
        text.AppendFixed(decimalDay, kDecimalDayLabelDecimals);
    }
    m_decimalDayLabel.SetWindowText(m_szDecimalDayText);
    CopyTextToClipboard(m_hWnd, m_szDecimalDayText, kProgramTextCodePage);

    char sidereal[kSiderealTimeTextSize];
    LocalSiderealTimeText(julianDay, decimalDay, m_longitude, sidereal, sizeof sidereal);
    m_siderealLabel.SetWindowText(sidereal);
}

void CConversionDialog::OnChangeDateField(const DateFieldRow& row) {
    // The whole text: a sign or letter after the characters the value is read from is refused too.
    char text[kDateFieldTextCapacity];
    CEdit& field = this->*row.field;
    field.GetWindowText(text, int(sizeof text));
    switch (CheckDateField(row.rule, text)) {
        case DateFieldVerdict::Incomplete:
            break;
        case DateFieldVerdict::Complete:
            if (row.next != nullptr) (this->*row.next).SetFocus();
            break;
        case DateFieldVerdict::Refused:
            MessageBox(row.rule.message, kErrorCaption, MB_OK);
            // The box's loop keeps serving the tray: "Quitter" may have closed the dialog meanwhile.
            if (!m_hWnd || !::IsWindow(m_hWnd)) return;
            field.SetWindowText("");
            break;
    }
    Recalculate();
}

void CConversionDialog::OnChangeDay() { OnChangeDateField(kDateFieldRows[kDay]); }
void CConversionDialog::OnChangeMonth() { OnChangeDateField(kDateFieldRows[kMonth]); }
void CConversionDialog::OnChangeYear() { OnChangeDateField(kDateFieldRows[kYear]); }
void CConversionDialog::OnChangeHour() { OnChangeDateField(kDateFieldRows[kHour]); }
void CConversionDialog::OnChangeMinute() { OnChangeDateField(kDateFieldRows[kMinute]); }
void CConversionDialog::OnChangeSecond() { OnChangeDateField(kDateFieldRows[kSecond]); }

void CConversionDialog::OnChangeJulianDay() {
    char input[kJulianDayInputLength + 1];
    m_julianDayEdit.GetWindowText(input, sizeof input);
    JulianDayToCalendarText(input, m_szCalendarText, sizeof m_szCalendarText);
    m_calendarLabel.SetWindowText(m_szCalendarText);
}

void CConversionDialog::OnChangeFraction() {
    char digits[kFractionDigitsInputLength + 1];
    m_fractionEdit.GetWindowText(digits, sizeof digits);
    // A pasted sign or letter gets what an empty field gets, not hours read from it.
    if (!IsDigitsOnly(digits)) digits[0] = '\0';
    FractionDigitsToHms(digits, m_szHmsText, sizeof m_szHmsText);
    m_hmsLabel.SetWindowText(m_szHmsText);
}

void CConversionDialog::StoreLongitudeField(const CEdit& field, char* text, LongitudeComponent component) {
    ++m_nLongitudeStores;
    field.GetWindowText(text, kLongitudeComponentCapacity);
    WriteLongitudeComponent(component, text);
    UpdateLongitude();
}

void CConversionDialog::OnChangeLongitudeDegrees() {
    StoreLongitudeField(m_longitudeDegreesEdit, m_szLongitudeDegrees, LongitudeComponent::Degrees);
}
void CConversionDialog::OnChangeLongitudeMinutes() {
    StoreLongitudeField(m_longitudeMinutesEdit, m_szLongitudeMinutes, LongitudeComponent::Minutes);
}
void CConversionDialog::OnChangeLongitudeSeconds() {
    StoreLongitudeField(m_longitudeSecondsEdit, m_szLongitudeSeconds, LongitudeComponent::Seconds);
}

void CConversionDialog::UpdateLongitude() {
    bool east = m_eastCheck.GetCheck() == BST_CHECKED;
    m_longitude = LongitudeFromDms(m_szLongitudeDegrees, m_szLongitudeMinutes, m_szLongitudeSeconds, east);
}

void CConversionDialog::OnEast() {
    m_westCheck.SetCheck(BST_UNCHECKED);
    UpdateLongitude();
}

void CConversionDialog::OnWest() {
    m_eastCheck.SetCheck(BST_UNCHECKED);
    UpdateLongitude();
}

LRESULT CConversionDialog::OnDropFiles(WPARAM drop, LPARAM) {
    HDROP files = reinterpret_cast<HDROP>(drop);
    wchar_t path[kImagePathCapacity];
    const bool named = DroppedFileName(files, path);
    ::DragFinish(files);  // the shell's block goes before the other dialog's loop runs
    if (named && m_pObservationDlg != nullptr) m_pObservationDlg->DoModalWithImage(path);
    return 0;
}

void CConversionDialog::OnReportButton() {
    char year[kReportInputLength + 1], month[kReportInputLength + 1];
    char decimalDayLabel[kReportLabelLength + 1], julianDayLabel[kReportLabelLength + 1];
    m_yearEdit.GetWindowText(year, sizeof year);
    m_monthEdit.GetWindowText(month, sizeof month);
    // The labels' texts as this dialog composed them: read back from their windows, they come
    // in the ANSI code page of the moment, where "\xE9" may not be one byte.
    CBoundedText(decimalDayLabel, sizeof decimalDayLabel).Append(m_szDecimalDayText);
    CBoundedText(julianDayLabel, sizeof julianDayLabel).Append(m_szJulianDayText);
    char dateStamp[kDateStampSize];
    FormatDateStamp(year, month, decimalDayLabel, julianDayLabel, dateStamp, sizeof dateStamp);

    // No parent named: the report dialog is owned by the active window, this dialog.
    CReportDialog report;
    report.RunWithDateStamp(dateStamp);
}

// The sentences take the fields' texts as typed, and the labels' texts as this dialog composed
// them (each cut to its place in the sentence by the formatting).
void CConversionDialog::OnCopyJulianDayConversion() {
    char input[kSentenceJulianDayInputLength + 1];
    m_julianDayEdit.GetWindowText(input, sizeof input);
    char sentence[kJulianDaySentenceSize];
    FormatJulianDayConversionSentence(input, m_szCalendarText, sentence, sizeof sentence);
    CopyTextToClipboard(m_hWnd, sentence, kProgramTextCodePage);
}

void CConversionDialog::OnCopyCalendarConversion() {
    char day[kSentenceDateFieldLength + 1], month[kSentenceDateFieldLength + 1];
    char year[1 + kSentenceYearLength + 1], hour[kSentenceDateFieldLength + 1];  // the year's sign
    char minute[kSentenceDateFieldLength + 1], second[kSentenceDateFieldLength + 1];
    m_dayEdit.GetWindowText(day, sizeof day);
    m_monthEdit.GetWindowText(month, sizeof month);
    m_yearEdit.GetWindowText(year, sizeof year);
    m_hourEdit.GetWindowText(hour, sizeof hour);
    m_minuteEdit.GetWindowText(minute, sizeof minute);
    m_secondEdit.GetWindowText(second, sizeof second);
    char sentence[kCalendarSentenceSize];
    FormatCalendarConversionSentence(day, month, year, hour, minute, second, m_szJulianDayText,
                                     m_szDecimalDayText, sentence, sizeof sentence);
    CopyTextToClipboard(m_hWnd, sentence, kProgramTextCodePage);
}

void CConversionDialog::OnCopyFractionConversion() {
    char digits[kSentenceFractionDigitsLength + 1];
    m_fractionEdit.GetWindowText(digits, sizeof digits);
    char sentence[kFractionSentenceSize];
    FormatFractionConversionSentence(digits, m_szHmsText, sentence, sizeof sentence);
    CopyTextToClipboard(m_hWnd, sentence, kProgramTextCodePage);
}
