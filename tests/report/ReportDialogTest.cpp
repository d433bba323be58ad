// The report dialog on its real template, driven in-process under Wine: the line after every
// change (preview and clipboard), the observer in "./info.ini", the records in "mesures.txt",
// and what happens when the log cannot take a record.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "conversion/ClipboardWriter.h"
#include "report/MeasurementLog.h"
#include "report/ReportDialog.h"
#include "res/resource.h"
#include "tests/support/Clipboard.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/SeamRestore.h"

namespace {

// The fixed date stamp passed to RunWithDateStamp; every expected line has it after the object and
// a space, then magnitude, filter letter and observer.
const char kStamp[] = "000221.900 2451596.400";

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Reads the stored observer back from the INFO section of ./info.ini; "(absent)" is returned when
// the key or the file is missing, so a test can tell no value from an empty one.
std::string StoredObserver() {
    char value[128];
    ::GetPrivateProfileStringA("INFO", "Observateur", "(absent)", value, sizeof value, "./info.ini");
    return value;
}

// Picks a filter as the user does: the selection, then the list's notification to the dialog.
void ChooseFilter(HWND dialog, int index) {
    // CB_SETCURSEL alone does not notify the parent, so the CBN_SELCHANGE is sent by hand; without
    // it the dialog would not recompose its line.
    HWND list = ::GetDlgItem(dialog, IDC_FILTER_LIST);
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FILTER_LIST, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

// Runs the dialog with kStamp as its date and hands the script the dialog's window; returns the
// code the dialog ended with.
INT_PTR RunReport(CReportDialog& report, const std::function<void(HWND)>& script) {
    return RunDialogScript(
        report, [&] { return report.RunWithDateStamp(kStamp); }, script);
}

class ReportDialogTest : public ::testing::Test {
protected:
    // Each test starts with no observer and no log, and with "before" on the clipboard, so a
    // clipboard check cannot pass on an earlier test's line.
    void SetUp() override {
        std::remove("info.ini");
        std::remove("mesures.txt");
        PutOnClipboard("before");
    }
};

TEST_F(ReportDialogTest, TheFirstLineIsThereAtOnceAndEveryKeystrokeRecomposesIt) {
    ::WritePrivateProfileStringA("INFO", "Observateur", "Dupr\xE9", "./info.ini");
    CReportDialog report;
    RunReport(report, [](HWND dlg) {
        // The object is still empty, so the line starts with a space; the magnitude is empty too,
        // so the filter letter C of entry 0 follows the stamp directly.
        const std::string first = std::string(" ") + kStamp + " C Dupr\xE9";
        EXPECT_EQ(ControlText(dlg, IDC_REPORT_PREVIEW), first);
        EXPECT_EQ(ClipboardText(), first);
        EXPECT_EQ(::GetClipboardOwner(), dlg) << "copied on behalf of the dialog";
        EXPECT_EQ(ControlText(dlg, IDC_OBSERVER_EDIT), "Dupr\xE9");
        char entry[32] = "";
        ::SendDlgItemMessageA(dlg, IDC_FILTER_LIST, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, "Filtre I");
        EXPECT_EQ(::SendDlgItemMessageA(dlg, IDC_FILTER_LIST, CB_GETCURSEL, 0, 0), 0);

        ::SetFocus(::GetDlgItem(dlg, IDC_OBJECT_EDIT));
        TypeKeys("R");
        EXPECT_EQ(ClipboardText(), std::string("R ") + kStamp + " C Dupr\xE9");
        // Typing appends to the object field: "R" then "T&Aur" gives "RT&Aur".
        TypeKeys("T&Aur");  // an "&" is shown as it is, not as an underline
        ::SetFocus(::GetDlgItem(dlg, IDC_MAGNITUDE_EDIT));
        TypeKeys("11.2");
        ChooseFilter(dlg, 3);
        const std::string line = std::string("RT&Aur ") + kStamp + " 11.2I Dupr\xE9";
        EXPECT_EQ(ControlText(dlg, IDC_REPORT_PREVIEW), line);
        EXPECT_EQ(ClipboardText(), line);
        // SS_NOPREFIX on the preview is what keeps the "&" from being taken as an underline mark.
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg, IDC_REPORT_PREVIEW), GWL_STYLE) & SS_NOPREFIX);
    });
}

TEST_F(ReportDialogTest, WithoutSettingsTheFirstLineStillComesAndNothingIsStoredOnIgnore) {
    CReportDialog report;
    INT_PTR result = RunReport(report, [](HWND dlg) {
        // Without info.ini the observer is empty, so the line ends with "C " and its space.
        EXPECT_EQ(ClipboardText(), std::string(" ") + kStamp + " C ");
        ::SetDlgItemTextA(dlg, IDC_OBSERVER_EDIT, "Martin");
        ::SetDlgItemTextA(dlg, IDC_OBJECT_EDIT, "SS Cyg");
        ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);  // "Ignorer la mesure"
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(FileExists("mesures.txt"));
    EXPECT_FALSE(FileExists("info.ini"));
    // Ignoring writes neither file, yet the clipboard keeps the line as last composed, with both
    // texts set.
    EXPECT_EQ(ClipboardText(), std::string("SS Cyg ") + kStamp + " C Martin") << "the last line stays";
}

// Under a system whose ANSI code page is 1250 the edit controls give the typed letters in 1250,
// and the writer is to read them so.

TEST_F(ReportDialogTest, TheLinesUnicodeTextIsReadInTheCodePageItWasTypedIn) {
    // The conversion is swapped for a 1250 one and put back when the scope ends; the byte 0xA3
    // then reads as U+0141.
    SeamRestore clipboard(g_clipboardApi);
    g_clipboardApi.pfnMultiByteToWideChar = &ConvertUnder1250;
    CReportDialog report;
    RunReport(report, [](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_OBSERVER_EDIT, "\xA3ukasz");
        ::SetDlgItemTextA(dlg, IDC_OBJECT_EDIT, "SS Cyg");
        ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ClipboardText(), std::string("SS Cyg ") + kStamp + " C \xA3ukasz") << "the bytes as typed";
    EXPECT_EQ(ClipboardUnicodeText(), L"SS Cyg 000221.900 2451596.400 C \u0141ukasz");
}

TEST_F(ReportDialogTest, EnterAcceptsAndTwoMeasurementsGiveTwoRecordsInOrder) {
    const char* objects[] = {"SS Cyg", "R CrB"};
    for (const char* object : objects) {
        CReportDialog report;
        INT_PTR result = RunReport(report, [&](HWND dlg) {
            ::SetDlgItemTextA(dlg, IDC_OBSERVER_EDIT, "Martin");
            ::SetDlgItemTextA(dlg, IDC_OBJECT_EDIT, object);
            ::SetDlgItemTextA(dlg, IDC_MAGNITUDE_EDIT, "12.3");
            HWND field = ::GetDlgItem(dlg, IDC_MAGNITUDE_EDIT);
            ::SetFocus(field);
            ::PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
            // Queued behind the Enter: once the dialog has ended, a further "Ecrire la mesure"
            // and the close box change nothing and write nothing.
            ::PostMessageA(dlg, WM_COMMAND, IDOK, 0);
            ::PostMessageA(dlg, WM_CLOSE, 0, 0);
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(dlg); }, 2000, PumpStyle::AsFrameworkLoop))
                << "Enter accepts";
        });
        EXPECT_EQ(result, IDOK) << object;
    }
    // Each accepted measurement adds one CR LF record, in run order; the magnitude and filter
    // letter stand together, as in "12.3C".
    EXPECT_EQ(ReadFileBytes("mesures.txt"), std::string("SS Cyg ") + kStamp + " 12.3C Martin\r\n" + "R CrB " +
                                                kStamp + " 12.3C Martin\r\n");
    EXPECT_EQ(StoredObserver(), "Martin");
}

TEST_F(ReportDialogTest, LongTextsAreCutToTheirCapacities) {
    // 60 letters against an observer capacity of 48: the field, the line and the stored value all
    // keep the first 48.
    const std::string longName(60, 'n');
    ::WritePrivateProfileStringA("INFO", "Observateur", longName.c_str(), "./info.ini");
    CReportDialog report;
    RunReport(report, [&](HWND dlg) {
        EXPECT_EQ(ControlText(dlg, IDC_OBSERVER_EDIT), longName.substr(0, 48));
        ::SetDlgItemTextA(dlg, IDC_OBJECT_EDIT, std::string(55, 'o').c_str());
        ::SetDlgItemTextA(dlg, IDC_MAGNITUDE_EDIT, "12.3456789012");
        EXPECT_EQ(ControlText(dlg, IDC_OBJECT_EDIT).size(), 55u) << "the field shows it all";
        // The object is cut to 48 in the line, although its field shows all 55; the magnitude
        // "12.3456789012" keeps 9 characters, "12.345678".
        EXPECT_EQ(ControlText(dlg, IDC_REPORT_PREVIEW),
                  std::string(48, 'o') + " " + kStamp + " 12.345678C " + longName.substr(0, 48));
        ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(StoredObserver(), longName.substr(0, 48));
}

// Stands in for CreateFile and fails every open with ERROR_ACCESS_DENIED, so the log cannot take a
// record.
HANDLE WINAPI RefuseToOpen(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
}

// The log's file operations go through a seam (see MeasurementLog.h): as root under Wine nothing
// is truly unwritable.
TEST_F(ReportDialogTest, AnUnwritableLogKeepsTheDialogOpenWithTheLineAndSaysSo) {
    WriteFileBytes("mesures.txt", "earlier line\r\n");
    // Only the open routine is replaced; the others stay the system's, and the whole table is put
    // back when the scope ends.
    SeamRestore log(g_measurementFileApi);
    g_measurementFileApi.pfnCreateFile = &RefuseToOpen;
    CReportDialog report;
    bool stillOpen = false;
    std::string preview;
    INT_PTR result = RunReport(report, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_OBSERVER_EDIT, "Martin");
        ::SetDlgItemTextA(dlg, IDC_OBJECT_EDIT, "SS Cyg");
        // Closes the message box the failed write raises and records its caption and text for the
        // checks that follow.
        MessageBoxCloser closer(dlg);
        ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
        ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
        EXPECT_EQ(MessageBoxCloser::Seen()[0].caption, "Erreur");
        EXPECT_EQ(MessageBoxCloser::Seen()[0].text, CReportDialog::kLogWriteErrorText);
        EXPECT_NE(MessageBoxCloser::Seen()[0].text.find("mesures.txt"), std::string::npos);
        stillOpen = ::IsWindowVisible(dlg) != FALSE;
        preview = ControlText(dlg, IDC_REPORT_PREVIEW);
        ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stillOpen);
    // The failed write leaves the dialog showing the same line, which is still on the clipboard,
    // and the earlier log bytes untouched.
    EXPECT_EQ(preview, std::string("SS Cyg ") + kStamp + " C Martin");
    EXPECT_EQ(ClipboardText(), preview);
    EXPECT_EQ(ReadFileBytes("mesures.txt"), "earlier line\r\n");
    EXPECT_EQ(StoredObserver(), "Martin") << "the observer is stored before the line is written";
}

}  // namespace
