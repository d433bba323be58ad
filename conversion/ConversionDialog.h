// CConversionDialog: the program's one working window (template 102).
//
// Three sections convert as the user types, with no "compute" step:
//  - a Julian day (field 1001) into its calendar date and time (label 1002);
//  - a calendar date and UT time (fields 1016, 1015, 1014, 1010, 1011, 1012) into a Julian day
//    and a decimal day (labels 1017 "JJ=" and 1018 "Jour décimal="), the latter text also put on
//    the clipboard at every recalculation; "Compte rendu" opens the observation report from it;
//  - the digits of a day fraction (field 1019) into hours, minutes and seconds (label 1020).
// A fourth section, the local sidereal time at the observer's longitude, is created hidden: its
// longitude still comes from "./info.ini" at every opening and is written back at every change,
// and its result is still computed.
// The caption shows the live Julian day and decimal day, refreshed every 200 ms.
//
// The application object keeps one such object for the whole run and opens it from the tray
// (double-click or "Vesparo!"). Only the members below survive from one opening to the next;
// every opening builds the window anew from the template. The modal loop keeps serving the tray
// icon, so a second request to open can arrive while it is open: DoModal then returns at once.
#pragma once

#include "astro/CalendarText.h"
#include "conversion/DateFields.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/Static.h"
#include "observation/ObservationDialog.h"
#include "report/SettingsFile.h"
#include "widgets/IconButton.h"

class CConversionDialog : public CDialog {
public:
    explicit CConversionDialog(CWnd* parent = nullptr);

    // Shows the dialog modally; returns at once (-1) when it is already open. The open flag is
    // cleared when this returns, however the dialog ended.
    INT_PTR DoModal() override;
    // True from DoModal's start until the user closes the dialog.
    bool IsOpen() const { return m_bOpen; }
    // The dialog an image dropped on this one opens (the application's); none: drops are refused.
    void SetObservationDialog(CObservationDialog* dialog) { m_pObservationDlg = dialog; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Starts the caption's timer, gives the flat buttons their icons and loads the longitude
    // (which writes it straight back). TRUE: the focus goes to the Julian-day field.
    BOOL OnInitDialog() override;
    // Enter: nothing, so that Enter in a field never closes the dialog.
    void OnOK() override;
    // Escape, Alt+F4 and the close box: the dialog ends.
    void OnCancel() override;

    // Every 200 ms: "Vesparo! : <JJ with six decimals>  JD=<decimal day, five decimals>".
    void OnTimer(UINT_PTR timerId);
    // The close box: the dialog is no longer counted as open, then Windows turns it into Cancel.
    void OnClose();

    // The date section: reads the six fields, shows JJ and the decimal day, puts the latter on
    // the clipboard and recomputes the (hidden) sidereal time.
    void Recalculate();
    // The six date and time fields: each passes its row of kDateFieldRows to OnChangeDateField,
    // moves the focus on when a complete valid value has been typed, then recalculates.
    void OnChangeDay();
    void OnChangeMonth();
    void OnChangeYear();
    void OnChangeHour();
    void OnChangeMinute();
    void OnChangeSecond();
    // Julian day typed: its calendar date in label 1002.
    void OnChangeJulianDay();
    // Fraction digits typed: hours, minutes and seconds in label 1020.
    void OnChangeFraction();
    // Longitude fields: the text is written to "./info.ini" at once and the longitude recomputed.
    void OnChangeLongitudeDegrees();
    void OnChangeLongitudeMinutes();
    void OnChangeLongitudeSeconds();
    // East/West: at most one of the two boxes is checked.
    void OnEast();
    void OnWest();
    void UpdateLongitude();
    // A file dropped on the dialog: the first one opens in the observation times dialog.
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    // "Compte rendu": the report dialog with the date stamp of the date section.
    void OnReportButton();
    // "Coller dans clipboard" of each section: a French sentence of what the section shows.
    void OnCopyCalendarConversion();
    void OnCopyJulianDayConversion();
    void OnCopyFractionConversion();

    DECLARE_MESSAGE_MAP()

private:
    // One date or time field: its control, its rule (the check's and the recalculation's read
    // sizes, the complete length, the maximum, the box's message) and the field a complete valid
    // value moves the focus to (null: none), so that a date typed as DD MM YYYY hh mm ss flows
    // from field to field.
    struct DateFieldRow {
        CEdit CConversionDialog::*field;
        DateFieldRule rule;
        CEdit CConversionDialog::*next;
    };
    // The six rows, in the order CalendarToJulianDay takes the values; indexed by DateFieldIndex.
    enum DateFieldIndex { kDay, kMonth, kYear, kHour, kMinute, kSecond, kDateFieldCount };
    static const DateFieldRow kDateFieldRows[kDateFieldCount];

    // The handler of every date and time field: checks the field's text by its row's rule, acts
    // on the verdict, then recalculates.
    void OnChangeDateField(const DateFieldRow& row);
    // Puts a value read from the settings into a longitude field and makes sure its change
    // handler ran, also when the value is empty.
    void PutLongitudeField(CEdit& field, const char* value, void (CConversionDialog::*onChange)());
    // Reads one longitude field into its member, stores it and recomputes the longitude.
    void StoreLongitudeField(const CEdit& field, char* text, LongitudeComponent component);

    // Control members, one per control the dialog uses.
    CButton m_westCheck;                // 1046 "Ouest"
    CButton m_eastCheck;                // 1045 "Est"
    CButton m_recalculateButton;        // 1013, hidden
    CStatic m_siderealLabel;            // 1029 "TSL="
    CStatic m_hmsLabel;                 // 1020
    CStatic m_decimalDayLabel;          // 1018 "Jour décimal="
    CStatic m_julianDayLabel;           // 1017 "JJ="
    CStatic m_calendarLabel;            // 1002
    CEdit m_longitudeSecondsEdit;       // 1028
    CEdit m_longitudeMinutesEdit;       // 1027
    CEdit m_longitudeDegreesEdit;       // 1026
    CEdit m_fractionEdit;               // 1019
    CEdit m_dayEdit;                    // 1016
    CEdit m_monthEdit;                  // 1015
    CEdit m_yearEdit;                   // 1014
    CEdit m_secondEdit;                 // 1012
    CEdit m_minuteEdit;                 // 1011
    CEdit m_hourEdit;                   // 1010
    CEdit m_julianDayEdit;              // 1001
    CIconButton m_copySiderealButton;   // 1025, hidden
    CIconButton m_copyFractionButton;   // 1024
    CIconButton m_copyCalendarButton;   // 1023
    CIconButton m_copyJulianDayButton;  // 1022
    CIconButton m_reportButton;         // 1021

    bool m_bOpen = false;
    double m_longitude = 0.0;  // degrees, West positive, as last computed
    // Each holds what a read of its field keeps: kLongitudeComponentCapacity bytes.
    static constexpr size_t kLongitudeTextSize = 5;
    static_assert(kLongitudeComponentCapacity <= kLongitudeTextSize,
                  "a longitude text holds its field's read");
    char m_szLongitudeSeconds[kLongitudeTextSize] = "";
    char m_szLongitudeMinutes[kLongitudeTextSize] = "";
    char m_szLongitudeDegrees[kLongitudeTextSize] = "";
    // The result texts as last composed ("JJ=..." and "Jour d\xE9" "cimal=...", the calendar date
    // of the Julian day, the hours, minutes and seconds of the fraction); the labels' template
    // texts from each opening until the first conversion. The report and the copied sentences are
    // made from these, never from the labels read back: a label's text comes back in the ANSI
    // code page of the moment, where "\xE0" or "\xE9" may not survive.
    char m_szJulianDayText[64] = "";
    char m_szDecimalDayText[64] = "";
    char m_szCalendarText[kCalendarTextSize] = "";
    char m_szHmsText[kHmsTextSize] = "";
    int m_nLongitudeStores = 0;  // lets OnInitDialog make sure each longitude field is stored
    CObservationDialog* m_pObservationDlg = nullptr;  // not owned
};
