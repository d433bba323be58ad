// The conversion dialog on its real template, driven in-process under Wine: keystrokes as the
// edit controls receive them, clicks as the buttons receive them, the clipboard and "./info.ini"
// read back as another program would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "conversion/ConversionDialog.h"
#include "framework/ObjectTally.h"
#include "res/resource.h"
#include "tests/DialogScript.h"
#include "tests/shell/ModalWatcher.h"

namespace {

const std::string kDecimalDay =
    "Jour d\xE9"
    "cimal=";

std::string FileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "(missing)";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Another thread holding the clipboard open, as another program does, until released.
struct ClipboardHolder {
    HANDLE held, release;
    static DWORD WINAPI Run(LPVOID param) {
        auto* h = static_cast<ClipboardHolder*>(param);
        HWND owner = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        BOOL opened = ::OpenClipboard(owner);
        ::SetEvent(h->held);
        ::WaitForSingleObject(h->release, 5000);
        if (opened) ::CloseClipboard();
        ::DestroyWindow(owner);
        return opened ? 0 : 1;
    }
};

void Focus(HWND dialog, int id) { ::SetFocus(::GetDlgItem(dialog, id)); }

INT_PTR RunScript(CConversionDialog& dialog, const std::function<void(HWND)>& script) {
    return RunDialogScript(
        dialog, [&] { return dialog.DoModal(); }, script);
}

class ConversionDialogTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove("info.ini"); }
    CConversionDialog m_dialog;
};

TEST_F(ConversionDialogTest, SixteenKeystrokesFlowFromFieldToFieldAndGiveJ2000) {
    std::string focusTrail;
    RunScript(m_dialog, [&](HWND dlg) {
        EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=") << "no recalculation at opening";
        Focus(dlg, IDC_DAY_EDIT);
        const char* pairs[] = {"01", "01", "20", "00", "12", "00", "00"};
        for (const char* pair : pairs) {
            TypeKeys(pair);
            focusTrail += std::to_string(FocusedControlId(dlg)) + " ";
        }
        EXPECT_EQ(ControlText(dlg, IDC_DAY_EDIT), "01");
        EXPECT_EQ(ControlText(dlg, IDC_MONTH_EDIT), "01");
        EXPECT_EQ(ControlText(dlg, IDC_YEAR_EDIT), "2000");
        EXPECT_EQ(ControlText(dlg, IDC_HOUR_EDIT), "12");
        EXPECT_EQ(ControlText(dlg, IDC_MINUTE_EDIT), "00");
        EXPECT_EQ(ControlText(dlg, IDC_SECOND_EDIT), "00");
        EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=2451545.00000");
        EXPECT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "1.50000000");
        EXPECT_EQ(ClipboardText(), kDecimalDay + "1.50000000");
        EXPECT_EQ(::GetClipboardOwner(), dlg) << "copied on behalf of the dialog";
        EXPECT_EQ(ControlText(dlg, IDC_SIDEREAL_LABEL).find("TSL="), std::string::npos)
            << "the hidden sidereal time is computed too";
    });
    // After day and month the focus moved on; the year moves it at its fourth digit only.
    std::string expected = std::to_string(IDC_MONTH_EDIT) + " " + std::to_string(IDC_YEAR_EDIT) + " " +
                           std::to_string(IDC_YEAR_EDIT) + " " + std::to_string(IDC_HOUR_EDIT) + " " +
                           std::to_string(IDC_MINUTE_EDIT) + " " + std::to_string(IDC_SECOND_EDIT) + " " +
                           std::to_string(IDC_SECOND_EDIT) + " ";
    EXPECT_EQ(focusTrail, expected);
}

TEST_F(ConversionDialogTest, EachFieldChecksTheCharactersItUses) {
    struct Case {
        int field;
        const char* text;
        const char* box;        // null: no box
        const char* textAfter;  // what the field holds afterwards
        int focusAfter;         // 0: the field keeps the focus
    } cases[] = {
        {IDC_DAY_EDIT, "32", " Erreur dans le jour !!", "", 0},
        {IDC_DAY_EDIT, "31", nullptr, "31", IDC_MONTH_EDIT},
        {IDC_DAY_EDIT, "015", nullptr, "015", IDC_MONTH_EDIT},  // checked and used as 01
        {IDC_DAY_EDIT, "501", " Erreur dans le jour !!", "", 0},
        {IDC_DAY_EDIT, "7", nullptr, "7", 0},  // incomplete: not checked
        {IDC_MONTH_EDIT, "13", " Erreur dans le mois !!", "", 0},
        {IDC_MONTH_EDIT, "312", " Erreur dans le mois !!", "", 0},  // a digit typed in front of 12
        {IDC_MONTH_EDIT, "120", nullptr, "120", IDC_YEAR_EDIT},
        {IDC_YEAR_EDIT, "1987", nullptr, "1987", IDC_HOUR_EDIT},
        {IDC_YEAR_EDIT, "198", nullptr, "198", 0},
        {IDC_HOUR_EDIT, "24", nullptr, "24", IDC_MINUTE_EDIT},
        {IDC_HOUR_EDIT, "25", " Erreur dans les heures !!", "", 0},
        {IDC_MINUTE_EDIT, "60", " Erreur dans les minutes !!", "", 0},
        {IDC_MINUTE_EDIT, "59", nullptr, "59", IDC_SECOND_EDIT},
        {IDC_SECOND_EDIT, "60", " Erreur dans les secondes !!", "", 0},
        {IDC_SECOND_EDIT, "9", nullptr, "9", 0},
    };
    RunScript(m_dialog, [&](HWND dlg) {
        for (const Case& c : cases) {
            Focus(dlg, c.field);
            MessageBoxCloser closer(dlg);
            ::SetDlgItemTextA(dlg, c.field, c.text);
            const auto& boxes = MessageBoxCloser::Seen();
            std::string what = std::to_string(c.field) + " \"" + c.text + "\"";
            if (c.box) {
                ASSERT_EQ(boxes.size(), 1u) << what;
                EXPECT_EQ(boxes[0].caption, "Erreur") << what;
                EXPECT_EQ(boxes[0].text, c.box) << what;
            } else {
                EXPECT_TRUE(boxes.empty()) << what;
            }
            EXPECT_EQ(ControlText(dlg, c.field), c.textAfter) << what;
            // After a box the focus comes back with the activation, which other programs of a
            // busy test run may hold for a while: the end-to-end scenario checks it there.
            if (!c.box) {
                EXPECT_EQ(FocusedControlId(dlg), c.focusAfter ? c.focusAfter : c.field) << what;
            }
            ::SetDlgItemTextA(dlg, c.field, "");
        }
    });
}

TEST_F(ConversionDialogTest, EmptiedFieldsReadAsZeroAndOtherSectionsConvertAsTyped) {
    RunScript(m_dialog, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "5");
        ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "");
        EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=1721024.50000");
        EXPECT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "0.00000000");

        Focus(dlg, IDC_JULIAN_DAY_EDIT);
        TypeKeys("2451545");
        EXPECT_EQ(ControlText(dlg, IDC_CALENDAR_LABEL),
                  "1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000");
        Focus(dlg, IDC_FRACTION_EDIT);
        TypeKeys("0658");
        EXPECT_EQ(ControlText(dlg, IDC_HMS_LABEL), "1h34mn45.120s");
        TypeKeys("-.");  // digits only: the field refuses a sign and a decimal point
        EXPECT_EQ(ControlText(dlg, IDC_FRACTION_EDIT), "0658");
    });
}

TEST_F(ConversionDialogTest, ButtonsPutTheirSentencesOnTheClipboard) {
    RunScript(m_dialog, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_JULIAN_DAY_EDIT, "2451545");
        ::SendDlgItemMessageA(dlg, IDC_COPY_JULIAN_DAY_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion du jour julien 2451545 : 1/1/2000 \xE0 12h0mn0.000s TU ou le 1.50000/1/2000");
        EXPECT_EQ(::GetClipboardOwner(), dlg) << "copied on behalf of the dialog";
        EXPECT_EQ(ControlText(dlg, IDC_CALENDAR_LABEL).find('\n'), 26u) << "the label keeps its line break";

        const std::pair<int, const char*> fields[] = {{IDC_DAY_EDIT, "21"},    {IDC_MONTH_EDIT, "02"},
                                                      {IDC_YEAR_EDIT, "2000"}, {IDC_HOUR_EDIT, "21"},
                                                      {IDC_MINUTE_EDIT, "36"}, {IDC_SECOND_EDIT, "00"}};
        for (const auto& field : fields) ::SetDlgItemTextA(dlg, field.first, field.second);
        ::SendDlgItemMessageA(dlg, IDC_COPY_CALENDAR_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(), "Conversion du 21 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 " +
                                       kDecimalDay + "21.90000000");

        ::SetDlgItemTextA(dlg, IDC_FRACTION_EDIT, "0658");
        ::SendDlgItemMessageA(dlg, IDC_COPY_FRACTION_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion de la partie d\xE9"
                  "cimale 0658 : 1h34mn45.120s");
    });
}

TEST_F(ConversionDialogTest, AClipboardHeldElsewhereLeavesItAloneAndTheLabelsStillChange) {
    PutOnClipboard("before");
    RunScript(m_dialog, [&](HWND dlg) {
        HANDLE held = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ClipboardHolder holder{held, release};
        HANDLE thread = ::CreateThread(nullptr, 0, &ClipboardHolder::Run, &holder, 0, nullptr);
        ::WaitForSingleObject(held, 5000);
        ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "01");
        EXPECT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "1.00000000");
        ::SetEvent(release);
        ::WaitForSingleObject(thread, 5000);
        DWORD code = 2;
        ::GetExitCodeThread(thread, &code);
        EXPECT_EQ(code, 0u) << "the other thread really held the clipboard";
        ::CloseHandle(thread);
        ::CloseHandle(held);
        ::CloseHandle(release);
    });
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(ConversionDialogTest, LongitudeComesFromTheSettingsFileAndGoesStraightBack) {
    RunScript(m_dialog, [](HWND) {});
    EXPECT_EQ(FileBytes("info.ini"), "[COORD]\r\nDegr\xE9s=0\r\nMinutes=0\r\nSecondes=0\r\n")
        << "the first opening creates the file";

    {
        std::ofstream ini("info.ini", std::ios::binary);
        ini << "[coord]\r\nDEGR\xE9S=12345\r\nminutes=30\r\n";  // other letter case, by hand
    }
    RunScript(m_dialog, [](HWND dlg) {
        EXPECT_EQ(ControlText(dlg, IDC_LONGITUDE_DEGREES_EDIT), "123");
        EXPECT_EQ(ControlText(dlg, IDC_LONGITUDE_MINUTES_EDIT), "30");
        EXPECT_EQ(ControlText(dlg, IDC_LONGITUDE_SECONDS_EDIT), "0");
        // East and West: a click checks the box clicked and unchecks the other one.
        ::SendDlgItemMessageA(dlg, IDC_EAST_CHECK, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(dlg, IDC_WEST_CHECK, BM_CLICK, 0, 0);
        EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_EAST_CHECK), BST_UNCHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_WEST_CHECK), BST_CHECKED);
        ::SendDlgItemMessageA(dlg, IDC_WEST_CHECK, BM_CLICK, 0, 0);
        EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_WEST_CHECK), BST_UNCHECKED);
        ::SetDlgItemTextA(dlg, IDC_LONGITUDE_SECONDS_EDIT, "15");
    });
    char value[16];
    ::GetPrivateProfileStringA("COORD", "Degr\xE9s", "?", value, sizeof value, "./info.ini");
    EXPECT_STREQ(value, "123") << "a longer value is replaced by its first three characters";
    ::GetPrivateProfileStringA("COORD", "Secondes", "?", value, sizeof value, "./info.ini");
    EXPECT_STREQ(value, "15") << "a changed field is written at once";
}

TEST_F(ConversionDialogTest, EnterKeepsItOpenEscapeClosesAndASecondOpeningIsRefused) {
    INT_PTR nested = 0;
    bool openAfterEnter = false;
    bool closedByEscape = false;
    INT_PTR result = RunScript(m_dialog, [&](HWND dlg) {
        EXPECT_TRUE(m_dialog.IsOpen());
        nested = m_dialog.DoModal();  // as the tray menu would ask from inside the loop
        HWND field = ::GetDlgItem(dlg, IDC_DAY_EDIT);
        ::SetFocus(field);
        ::PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
        PumpAsModalLoop([] { return false; }, 150);
        openAfterEnter = ::IsWindowVisible(dlg) != FALSE;
        ::PostMessageA(field, WM_KEYDOWN, VK_ESCAPE, 0);
        closedByEscape = PumpAsModalLoop([&] { return !::IsWindowVisible(dlg); }, 2000);
    });
    EXPECT_EQ(nested, -1);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(m_dialog.IsOpen());
    // And it opens again: the close box this time.
    EXPECT_EQ(RunScript(m_dialog, [](HWND) {}), IDCANCEL);
    EXPECT_FALSE(m_dialog.IsOpen());
}

TEST_F(ConversionDialogTest, CaptionShowsTheLiveJulianDay) {
    std::string caption;
    RunScript(m_dialog, [&](HWND dlg) {
        PumpUntil(
            [&] {
                char text[128] = "";
                ::GetWindowTextA(dlg, text, sizeof text);
                caption = text;
                return caption != "Vesparo! : ";
            },
            2000);
    });
    // For example "Vesparo! : 2461391.654321  JD=17.65432".
    EXPECT_TRUE(std::regex_match(caption, std::regex(R"(Vesparo! : 24\d{5}\.\d{6}  JD=\d{1,2}\.\d{5})")))
        << caption;
}

TEST_F(ConversionDialogTest, OpeningAndClosingTenTimesLeavesNoObjectBehind) {
    auto openOnce = [&] {
        RunScript(m_dialog, [](HWND dlg) {
            ::RedrawWindow(dlg, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "01");
        });
    };
    openOnce();  // first use of classes, fonts and so on
    long gdi = AfxTallyLive(TalliedKind::GdiObject);
    long dcs = AfxTallyLive(TalliedKind::DeviceContext);
    long icons = AfxTallyLive(TalliedKind::IconOrCursor);
    for (int i = 0; i < 10; ++i) openOnce();
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), dcs);
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), icons);
    EXPECT_GT(icons, 0) << "the five buttons hold their icons between openings";
}

}  // namespace
