// CObservationDialog: "Temps de l'observation" (template 150), the times an observer reports
// for an image: the middle of the exposure, its JJ (UTC), HJD (UTC) and BJD (TDB).
//
// Opened from the tray menu ("Temps de l'&observation...") or by dropping an image on the
// conversion dialog or on this one. "Image FITS..." (or the drop) fills the fields from the
// image's header and says which file and which keywords it used; a file it cannot read gives a
// box naming the file and why, and changes nothing. The user may type or correct every field:
// each keystroke checks the field (the reason, if any, shows beside it: no box while typing) and
// recomputes the results, each with a button that puts its number on the clipboard. "Compte
// rendu" opens the report dialog for the middle of the exposure with the object's name in it.
// The object's name and coordinates are kept in "./info.ini" (observation/ObjectSettings.h).
//
// The application object keeps one such object for the run; its window exists only while shown.
// The modal loop keeps serving the tray, so a second request to open may arrive while it is open:
// it is refused (an image dropped meanwhile is read into the open dialog instead).
#pragma once

#include "clock/ClockText.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/Static.h"
#include "observation/ImageFiles.h"
#include "obstime/ObservationEntry.h"

class CObservationDialog : public CDialog {
public:
    explicit CObservationDialog(CWnd* parent = nullptr);

    // Shows the dialog modally; returns at once (-1) when it is already open.
    INT_PTR DoModal() override;
    // Opens the dialog on an image (a file dropped on another dialog). When the dialog is open
    // already, reads the image into it and returns at once.
    INT_PTR DoModalWithImage(const wchar_t* path);
    bool IsOpen() const { return m_bOpen; }
    // The clock check's last reading, shown on one line at each opening (how far the PC's clock,
    // which the times typed or written by the camera came from, was off, and when that was
    // measured). Not owned; none: the line stays empty.
    void SetClockReading(const ClockReading* reading) { m_pClockReading = reading; }

    // The texts of the results as shown (the empty text when there is none): what each copy
    // button puts on the clipboard, and what the tests read.
    const char* MiddleText() const { return m_szMiddle; }
    const char* JulianDateText() const { return m_szJulianDate; }
    const char* HeliocentricText() const { return m_szHeliocentric; }
    const char* BarycentricText() const { return m_szBarycentric; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The object and its coordinates back from "./info.ini", then the image given to
    // DoModalWithImage, if any. TRUE: the focus goes to "Image FITS...".
    BOOL OnInitDialog() override;
    // Enter: nothing, so that Enter in a field never closes the dialog.
    void OnOK() override;
    // Escape, the close box and "Fermer".
    void OnCancel() override;

    // A file dropped on the dialog: the first one is read as an image.
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    // "Image FITS...": the common open dialog, then the image chosen.
    void OnOpenImage();
    // Each field: checked (its reason beside it), the object's kept in "./info.ini", results
    // recomputed.
    void OnChangeDate();
    void OnChangeTime();
    void OnChangeExposure();
    void OnChangeObject();
    void OnChangeRightAscension();
    void OnChangeDeclination();
    // Each copy button: its result's number on the clipboard.
    void OnCopyJulianDate();
    void OnCopyHeliocentric();
    void OnCopyBarycentric();
    // "Compte rendu": the report dialog for the middle of the exposure, with the object's name.
    void OnReport();

    DECLARE_MESSAGE_MAP()

private:
    // Reads an image and fills the fields from its header; a box when it cannot.
    void ReadImage(const wchar_t* path);
    // Checks one coordinate field and shows its reason; returns the verdict.
    EntryVerdict CheckRightAscension(double* radians);
    EntryVerdict CheckDeclination(double* radians);
    // Every result from every field; the buttons of absent results are disabled.
    void Recalculate();

    CButton m_openImageButton;         // 1100
    CStatic m_sourceLabel;             // 1101
    CEdit m_dateEdit;                  // 1102
    CStatic m_dateReason;              // 1103
    CEdit m_timeEdit;                  // 1104
    CStatic m_timeReason;              // 1105
    CEdit m_exposureEdit;              // 1106
    CStatic m_exposureReason;          // 1107
    CEdit m_objectEdit;                // 1108
    CEdit m_rightAscensionEdit;        // 1109
    CStatic m_rightAscensionReason;    // 1110
    CEdit m_declinationEdit;           // 1111
    CStatic m_declinationReason;       // 1112
    CStatic m_middleValue;             // 1113
    CStatic m_julianDateValue;         // 1114
    CButton m_copyJulianDateButton;    // 1115
    CStatic m_heliocentricValue;       // 1116
    CButton m_copyHeliocentricButton;  // 1117
    CStatic m_barycentricValue;        // 1118
    CButton m_copyBarycentricButton;   // 1119
    CStatic m_leapNote;                // 1120
    CButton m_reportButton;            // 1122

    bool m_bOpen = false;
    bool m_bRestoring = false;  // the fields are being filled from "./info.ini": nothing to store
    bool m_bFilling = false;    // an image fills the fields: one recalculation at the end
    const wchar_t* m_pszImageAtOpening = nullptr;
    const ClockReading* m_pClockReading = nullptr;

    char m_szObject[kObjectNameFieldSize] = "";
    char m_szMiddle[kInstantTextSize] = "";
    char m_szJulianDate[kShownJulianDateSize] = "";
    char m_szHeliocentric[kShownJulianDateSize] = "";
    char m_szBarycentric[kShownJulianDateSize] = "";
    bool m_bHaveMiddle = false;
    DateStampInputs m_stampInputs = {};
};
