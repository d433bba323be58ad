// CReportDialog: composes one brightness measurement as an AUDE report line (template 137).
//
// Opened by the conversion dialog's "Compte rendu" with the date stamp of what that dialog
// shows. The observer comes from "./info.ini"; the user types the object and the magnitude and
// picks the filter. After every change the line is composed again, shown in the preview and put
// on the clipboard, so it can be pasted at once anywhere. "Ecrire la mesure" (or Enter) stores the
// observer and appends the line to "mesures.txt"; "Ignorer la mesure", Escape and the close box
// store nothing. A new object is made for each showing.
#pragma once

#include "framework/ComboBox.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/Static.h"
#include "report/ReportLine.h"
#include "report/SettingsFile.h"
#include "widgets/LinkLabel.h"

class CReportDialog : public CDialog {
public:
    // No parent: the dialog is owned by the active window (the conversion dialog).
    explicit CReportDialog(CWnd* parent = nullptr);

    // The object's name the next showing starts with (cut to 48 characters; empty by default,
    // as from the conversion dialog): the observation times dialog names its object.
    void SetObject(const char* object);

    // Keeps the date stamp, runs the dialog modally and returns how it ended (IDOK, IDCANCEL).
    virtual INT_PTR RunWithDateStamp(const char* dateStamp);

    // The line as composed last (what the preview shows and "Ecrire la mesure" appends).
    const char* Line() const { return m_szLine; }

    // The text of the box shown when "mesures.txt" cannot take the line.
    static const char kLogWriteErrorText[];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Link target, observer from the settings, the first line at once, the filter list.
    // TRUE: the focus goes to "Ecrire la mesure".
    BOOL OnInitDialog() override;
    // "Ecrire la mesure": observer stored, line appended, dialog closed. When the log cannot
    // take the line, an error box says so and the dialog stays open with the line in the
    // preview and on the clipboard.
    void OnOK() override;

    // Each field's change copies its text (cut to the member's capacity) and recomposes.
    void OnChangeObserver();
    void OnChangeObject();
    void OnChangeMagnitude();
    void OnSelChangeFilter();
    // Composes the line, puts it on the clipboard and shows it.
    void UpdateReportLine();

    DECLARE_MESSAGE_MAP()

private:
    CStatic m_previewLabel;  // 1049
    CComboBox m_filterList;  // 1047
    CLinkLabel m_mailLink;   // 1008 "Editer le compte-rendu"
    CEdit m_observerEdit;    // 1005
    CEdit m_objectEdit;      // 1006
    CEdit m_magnitudeEdit;   // 1007

    // The texts' sizes and the reads of their fields (bytes, NUL included). The observer's read
    // keeps what the settings file keeps, 48 characters, so that the name stored is the name
    // shown; a longer magnitude is cut to 9 characters, like every field.
    static constexpr size_t kObserverSize = 50;
    static constexpr int kObserverReadSize = 49;
    static constexpr size_t kObjectSize = 50;
    static constexpr int kObjectReadSize = 49;
    static constexpr size_t kMagnitudeSize = 10;
    static constexpr int kMagnitudeReadSize = 10;
    static_assert(size_t(kObserverReadSize) == kObserverCapacity,
                  "the field and the settings keep the same name");
    static_assert(kObserverCapacity <= kObserverSize && size_t(kObserverReadSize) <= kObserverSize &&
                      size_t(kObjectReadSize) <= kObjectSize && size_t(kMagnitudeReadSize) <= kMagnitudeSize,
                  "every read fits its text");

    char m_szLine[kReportLineSize] = "";
    char m_szObserver[kObserverSize] = "";
    char m_szObject[kObjectSize] = "";
    char m_szMagnitude[kMagnitudeSize] = "";
    char m_szDateStamp[kDateStampSize] = "";
    char m_szFilterCode[3] = "C";
    char m_szInitialObject[kObjectSize] = "";
    int m_nLineUpdates = 0;  // lets OnInitDialog make sure the first line is composed
};
