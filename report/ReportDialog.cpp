#include "report/ReportDialog.h"

#include "astro/BoundedText.h"
#include "conversion/ClipboardWriter.h"
#include "framework/DataExchange.h"
#include "report/MeasurementLog.h"
#include "report/SettingsFile.h"
#include "res/resource.h"

const char CReportDialog::kLogWriteErrorText[] =
    "La mesure n'a pas pu \xEAtre \xE9"
    "crite dans le fichier \"mesures.txt\".\n\n"
    "Le fichier est peut-\xEAtre prot\xE9g\xE9 en \xE9"
    "criture ou ouvert dans un autre programme, "
    "ou le disque est plein. La ligne reste dans le presse-papiers.";

BEGIN_MESSAGE_MAP(CReportDialog, CDialog)
    ON_EN_CHANGE(IDC_OBSERVER_EDIT, &CReportDialog::OnChangeObserver)  // void f()
    ON_EN_CHANGE(IDC_OBJECT_EDIT, &CReportDialog::OnChangeObject)
    ON_EN_CHANGE(IDC_MAGNITUDE_EDIT, &CReportDialog::OnChangeMagnitude)
    ON_CBN_SELCHANGE(IDC_FILTER_LIST, &CReportDialog::OnSelChangeFilter)
END_MESSAGE_MAP()

CReportDialog::CReportDialog(CWnd* parent) : CDialog(IDD_REPORT, parent) {}

INT_PTR CReportDialog::RunWithDateStamp(const char* dateStamp) {
    CBoundedText(m_szDateStamp, sizeof m_szDateStamp).Append(dateStamp);
    return DoModal();
}

void CReportDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT_PREVIEW, m_previewLabel);
    DDX_Control(dx, IDC_FILTER_LIST, m_filterList);
    DDX_Control(dx, IDC_REPORT_MAIL_LINK, m_mailLink);
    DDX_Control(dx, IDC_OBSERVER_EDIT, m_observerEdit);
    DDX_Control(dx, IDC_OBJECT_EDIT, m_objectEdit);
    DDX_Control(dx, IDC_MAGNITUDE_EDIT, m_magnitudeEdit);
}

BOOL CReportDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A new message with no recipient in the user's mail program.
    m_mailLink.SetLinkUrl("mailto:");

    ReadObserver(m_szObserver);
    m_szLine[0] = '\0';
    m_szObject[0] = '\0';
    m_szMagnitude[0] = '\0';
    CBoundedText(m_szFilterCode, sizeof m_szFilterCode).Append(kFilterChoices[0].code);

    // Putting the observer in its field composes the first line through the field's change
    // handler. An empty field given an empty text may raise no change, so make sure the line
    // is composed once here whatever the observer.
    int updates = m_nLineUpdates;
    m_observerEdit.SetWindowText(m_szObserver);
    if (m_nLineUpdates == updates) UpdateReportLine();

    for (const FilterChoice& choice : kFilterChoices) m_filterList.AddString(choice.shownText);
    m_filterList.SetCurSel(0);
    return TRUE;
}

void CReportDialog::UpdateReportLine() {
    ++m_nLineUpdates;
    FormatReportLine(m_szObject, m_szDateStamp, m_szMagnitude, m_szFilterCode, m_szObserver, m_szLine,
                     sizeof m_szLine);
    // The object, magnitude and observer come from the edit controls, in the system's ANSI code
    // page: their Unicode form is read in it.
    CopyTextToClipboard(m_hWnd, m_szLine, CP_ACP);
    m_previewLabel.SetWindowText(m_szLine);
}

void CReportDialog::OnChangeObserver() {
    m_observerEdit.GetWindowText(m_szObserver, kObserverReadSize);
    UpdateReportLine();
}

void CReportDialog::OnChangeObject() {
    m_objectEdit.GetWindowText(m_szObject, kObjectReadSize);
    UpdateReportLine();
}

void CReportDialog::OnChangeMagnitude() {
    m_magnitudeEdit.GetWindowText(m_szMagnitude, kMagnitudeReadSize);
    UpdateReportLine();
}

void CReportDialog::OnSelChangeFilter() {
    const char* code = FilterCodeForIndex(m_filterList.GetCurSel(), m_szFilterCode);
    if (code != m_szFilterCode) CBoundedText(m_szFilterCode, sizeof m_szFilterCode).Append(code);
    UpdateReportLine();
}

void CReportDialog::OnOK() {
    // An ended dialog whose window still waits for an inner loop to return writes nothing more.
    if (!ContinueModal()) return;
    WriteObserver(m_szObserver);
    if (!AppendMeasurement(m_szLine)) {
        // Owned by this dialog, so "Ecrire la mesure" cannot be pressed again while it is up.
        MessageBox(kLogWriteErrorText, "Erreur", MB_OK | MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}
