// The conversion dialog on its real template, driven in-process under Wine: keystrokes as the
// edit controls receive them, clicks as the buttons receive them, the clipboard and "./info.ini"
// read back as another program would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "astro/JulianDay.h"
#include "astro/NumberText.h"
#include "astro/SiderealTime.h"
#include "conversion/ClipboardWriter.h"
#include "conversion/ConversionDialog.h"
#include "framework/ObjectTally.h"
#include "res/resource.h"
#include "tests/support/Clipboard.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/SeamRestore.h"

namespace {

const std::string kDecimalDay =
    "Jour d\xE9"
    "cimal=";

void Focus(HWND dialog, int id) { ::SetFocus(::GetDlgItem(dialog, id)); }

// Pastes text into the field as Ctrl+V does: through the clipboard, which ES_NUMBER does not
// filter. The dialog writes the clipboard at every recalculation, so the text goes there first.
void Paste(HWND dialog, int id, const char* text) {
    PutOnClipboard(text);
    ASSERT_EQ(ClipboardText(), text);
    Focus(dialog, id);
    ::SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
    ::SendDlgItemMessageA(dialog, id, WM_PASTE, 0, 0);
}

// Presses "Compte rendu" and returns the line the report dialog shows as it opens (its date
// stamp between spaces, then the filter code "C"), closing that dialog at once.
struct ReportPeek {
    static inline std::string s_line;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        for (HWND window : ThreadWindowsOfClass("#32770")) {
            char title[32] = "";
            ::GetWindowTextA(window, title, sizeof title);
            if (std::string(title) != "Compte rendu" || ::GetPropA(window, "VesparoTestSeen")) continue;
            ::SetPropA(window, "VesparoTestSeen", reinterpret_cast<HANDLE>(1));
            s_line = ControlText(window, IDC_REPORT_PREVIEW);
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
    }
    static std::string LineAtOpening(HWND conversionDialog) {
        s_line = "(no report dialog)";
        UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &OnTimer);
        ::SendDlgItemMessageA(conversionDialog, IDC_REPORT_BUTTON, BM_CLICK, 0, 0);
        ::KillTimer(nullptr, timer);
        return s_line;
    }
};

std::string JulianDayLabel(double julianDay) {
    char number[64];
    FormatFixed(julianDay, 5, number, sizeof number);
    return std::string("JJ=") + number;
}

void TypeDate(HWND dialog, const char* digits) {
    Focus(dialog, IDC_DAY_EDIT);
    TypeKeys(digits);
}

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

TEST_F(ConversionDialogTest, PastedSignsLettersAndBlanksAreRefusedLikeOutOfRangeValues) {
    const std::pair<int, const char*> fields[] = {{IDC_DAY_EDIT, " Erreur dans le jour !!"},
                                                  {IDC_MONTH_EDIT, " Erreur dans le mois !!"},
                                                  {IDC_HOUR_EDIT, " Erreur dans les heures !!"},
                                                  {IDC_MINUTE_EDIT, " Erreur dans les minutes !!"},
                                                  {IDC_SECOND_EDIT, " Erreur dans les secondes !!"}};
    // "12-" and "07 ": the value would be read from the first two characters alone.
    const char* pasted[] = {"-1", "+5", "1a", " 7", "-", "12-", "07 "};
    RunScript(m_dialog, [&](HWND dlg) {
        for (const auto& field : fields) {
            for (const char* text : pasted) {
                const std::string what = std::to_string(field.first) + " \"" + text + "\"";
                MessageBoxCloser closer(dlg);
                Paste(dlg, field.first, text);
                const auto& boxes = MessageBoxCloser::Seen();
                ASSERT_EQ(boxes.size(), 1u) << what;
                EXPECT_EQ(boxes[0].caption, "Erreur") << what;
                EXPECT_EQ(boxes[0].text, field.second) << what;
                EXPECT_EQ(ControlText(dlg, field.first), "") << what;
                // Recalculated on the emptied field: every field empty.
                EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=1721024.50000") << what;
            }
        }

        // A pasted value of digits goes on as a typed one.
        MessageBoxCloser closer(dlg);
        Paste(dlg, IDC_DAY_EDIT, "12");
        EXPECT_TRUE(MessageBoxCloser::Seen().empty());
        EXPECT_EQ(FocusedControlId(dlg), IDC_MONTH_EDIT);
        EXPECT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "12.00000000");
    });
}

// The year is read as atoi reads it, so a minus sign before its digits is the year before year 0
// that the program's own calendar texts print ("1/1/-4712"); any other text is refused with its
// box, rather than read as some other year.
TEST_F(ConversionDialogTest, AYearIsDigitsAfterAnOptionalMinusAndAnyOtherTextGetsItsBox) {
    const std::string yearBox =
        " Erreur dans l'ann\xE9"
        "e !!";
    struct Case {
        const char* pasted;
        bool refused;
        int32_t year;    // the year the recalculation takes (0 for an emptied field)
        int focusAfter;  // without a box: where the focus goes
    } const cases[] = {
        {"-4712", false, -4712, IDC_HOUR_EDIT},
        {"2000", false, 2000, IDC_HOUR_EDIT},
        {"-0", false, 0, IDC_YEAR_EDIT},
        {"-471", false, -471, IDC_YEAR_EDIT},  // the sign is no digit: three of four typed
        {"-", false, 0, IDC_YEAR_EDIT},        // the sign pasted first, the digits to follow
        {"-12345", false, -12345, IDC_HOUR_EDIT},
        {"2024-05-17", true, 0, 0},
        {"1.5e3", true, 0, 0},
        {"12/05/2024", true, 0, 0},
        {" 2000", true, 0, 0},
        {"2000 ", true, 0, 0},
        {"+2000", true, 0, 0},
        {"--4", true, 0, 0},
        {"4-", true, 0, 0},
    };
    RunScript(m_dialog, [&](HWND dlg) {
        const std::pair<int, const char*> fields[] = {{IDC_DAY_EDIT, "01"},
                                                      {IDC_MONTH_EDIT, "01"},
                                                      {IDC_HOUR_EDIT, "12"},
                                                      {IDC_MINUTE_EDIT, "00"},
                                                      {IDC_SECOND_EDIT, "00"}};
        for (const auto& field : fields) ::SetDlgItemTextA(dlg, field.first, field.second);
        for (const Case& c : cases) {
            MessageBoxCloser closer(dlg);
            Paste(dlg, IDC_YEAR_EDIT, c.pasted);
            const auto& boxes = MessageBoxCloser::Seen();
            if (c.refused) {
                ASSERT_EQ(boxes.size(), 1u) << c.pasted;
                EXPECT_EQ(boxes[0].caption, "Erreur") << c.pasted;
                EXPECT_EQ(boxes[0].text, yearBox) << c.pasted;
                EXPECT_EQ(ControlText(dlg, IDC_YEAR_EDIT), "") << c.pasted;
            } else {
                EXPECT_TRUE(boxes.empty()) << c.pasted;
                EXPECT_EQ(ControlText(dlg, IDC_YEAR_EDIT), c.pasted) << c.pasted;
                EXPECT_EQ(FocusedControlId(dlg), c.focusAfter) << c.pasted;
            }
            EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL),
                      JulianDayLabel(CalendarToJulianDay(1, 1, c.year, 12, 0, 0, nullptr)))
                << c.pasted;
        }
        // The Julian day 0 is the noon of -4712 January 1, and the calendar label says so back.
        Paste(dlg, IDC_YEAR_EDIT, "-4712");
        EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=0.00000");
        ::SendDlgItemMessageA(dlg, IDC_COPY_CALENDAR_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion du 01 01 -4712 \xE0 12h00mn00s : JJ=0.00000 " + kDecimalDay + "1.50000000");
        ::SetDlgItemTextA(dlg, IDC_JULIAN_DAY_EDIT, "0");
        EXPECT_EQ(ControlText(dlg, IDC_CALENDAR_LABEL).substr(0, 10), "1/1/-4712 ");
    });
}

TEST_F(ConversionDialogTest, TheFractionReadsAnythingButDigitsAsAnEmptyField) {
    RunScript(m_dialog, [&](HWND dlg) {
        const char* notDigits[] = {"-5", "0.5", " 658", "06e1"};
        for (const char* text : notDigits) {
            Paste(dlg, IDC_FRACTION_EDIT, "0658");
            ASSERT_EQ(ControlText(dlg, IDC_HMS_LABEL), "1h34mn45.120s");
            Paste(dlg, IDC_FRACTION_EDIT, text);
            EXPECT_EQ(ControlText(dlg, IDC_HMS_LABEL), "0h0mn0.000s") << text << ": as an empty field";
        }
    });
}

TEST_F(ConversionDialogTest, TheReportStampComesFromTheTextsTheDialogComposed) {
    std::string atFirstOpening, underUtf8, afterReopening;
    RunScript(m_dialog, [&](HWND dlg) {
        atFirstOpening = ReportPeek::LineAtOpening(dlg);
        TypeDate(dlg, "21022000213600");
        ASSERT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "21.90000000");
        // What GetWindowTextA gives back under the ANSI code page 65001: the "\xE9", not valid
        // UTF-8, comes back as the three bytes of U+FFFD.
        ::SetDlgItemTextA(dlg, IDC_DECIMAL_DAY_LABEL,
                          "Jour d\xEF\xBF\xBD"
                          "cimal=21.90000000");
        underUtf8 = ReportPeek::LineAtOpening(dlg);
    });
    // A report asked for first thing after a reopening: the labels hold their captions alone.
    RunScript(m_dialog, [&](HWND dlg) { afterReopening = ReportPeek::LineAtOpening(dlg); });
    EXPECT_EQ(atFirstOpening, " 0000.000 0.000 C ");
    EXPECT_EQ(underUtf8, " 000221.900 2451596.400 C ");
    EXPECT_EQ(afterReopening, " 0000.000 0.000 C ");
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
        // Before any conversion the labels show their template texts, and so do the sentences.
        ::SendDlgItemMessageA(dlg, IDC_COPY_JULIAN_DAY_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(), "Conversion du jour julien  : Date");
        ::SendDlgItemMessageA(dlg, IDC_COPY_CALENDAR_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(), "Conversion du    \xE0 hmns : JJ= " + kDecimalDay);
        ::SendDlgItemMessageA(dlg, IDC_COPY_FRACTION_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion de la partie d\xE9"
                  "cimale  : HMS");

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

        // The labels as GetWindowTextA gives them back under the ANSI code page 65001: "\xE0"
        // and "\xE9", not valid UTF-8, come back as the three bytes of U+FFFD. The sentences are
        // made from the texts the dialog composed.
        ::SetDlgItemTextA(dlg, IDC_CALENDAR_LABEL,
                          "1/1/2000 \xEF\xBF\xBD 12h0mn0.000s TU\nou le 1.50000/1/2000");
        ::SetDlgItemTextA(dlg, IDC_JJ_LABEL, "JJ=?");
        ::SetDlgItemTextA(dlg, IDC_DECIMAL_DAY_LABEL,
                          "Jour d\xEF\xBF\xBD"
                          "cimal=21.90000000");
        ::SetDlgItemTextA(dlg, IDC_HMS_LABEL, "?");
        ::SendDlgItemMessageA(dlg, IDC_COPY_JULIAN_DAY_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion du jour julien 2451545 : 1/1/2000 \xE0 12h0mn0.000s TU ou le 1.50000/1/2000");
        ::SendDlgItemMessageA(dlg, IDC_COPY_CALENDAR_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(), "Conversion du 21 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 " +
                                       kDecimalDay + "21.90000000");
        ::SendDlgItemMessageA(dlg, IDC_COPY_FRACTION_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(ClipboardText(),
                  "Conversion de la partie d\xE9"
                  "cimale 0658 : 1h34mn45.120s");
    });
}

// Whatever the system's ANSI code page, the dialog's texts are its own, in 1252: their Unicode
// form is read in 1252 (here under a system whose ANSI code page would be 1250).

TEST_F(ConversionDialogTest, ItsTextsKeepTheirUnicodeLettersUnderAnotherAnsiCodePage) {
    SeamRestore clipboard(g_clipboardApi);
    g_clipboardApi.pfnMultiByteToWideChar = &ConvertUnder1250;
    RunScript(m_dialog, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "21");
        EXPECT_EQ(ClipboardUnicodeText(), L"Jour d\u00E9cimal=21.00000000");
        ::SetDlgItemTextA(dlg, IDC_JULIAN_DAY_EDIT, "2451545");
        ::SendDlgItemMessageA(dlg, IDC_COPY_JULIAN_DAY_BUTTON, BM_CLICK, 0, 0);
        EXPECT_EQ(
            ClipboardUnicodeText(),
            L"Conversion du jour julien 2451545 : 1/1/2000 \u00E0 12h0mn0.000s TU ou le 1.50000/1/2000");
    });
}

TEST_F(ConversionDialogTest, AClipboardHeldElsewhereLeavesItAloneAndTheLabelsStillChange) {
    PutOnClipboard("before");
    RunScript(m_dialog, [&](HWND dlg) {
        ClipboardHolder holder;
        EXPECT_TRUE(holder.Hold()) << "the other thread really held the clipboard";
        ::SetDlgItemTextA(dlg, IDC_DAY_EDIT, "01");
        EXPECT_EQ(ControlText(dlg, IDC_DECIMAL_DAY_LABEL), kDecimalDay + "1.00000000");
        EXPECT_TRUE(holder.Release());
    });
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(ConversionDialogTest, LongitudeComesFromTheSettingsFileAndGoesStraightBack) {
    RunScript(m_dialog, [](HWND) {});
    EXPECT_EQ(ReadFileBytes("info.ini"), "[COORD]\r\nDegr\xE9s=0\r\nMinutes=0\r\nSecondes=0\r\n")
        << "the first opening creates the file";

    WriteFileBytes("info.ini", "[coord]\r\nDEGR\xE9S=12345\r\nminutes=30\r\n");  // other letter case, by hand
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

// While alive, edit fields created on this thread ignore an empty text put into them while they
// are empty, raising no change notice, as Windows' edit fields may (Wine's raise one).
class QuietEmptyEdits {
public:
    QuietEmptyEdits() {
        HWND probe = ::CreateWindowA("EDIT", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        s_original = reinterpret_cast<WNDPROC>(
            ::SetClassLongPtrA(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
        ::DestroyWindow(probe);
    }
    ~QuietEmptyEdits() {
        HWND probe = ::CreateWindowA("EDIT", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ::SetClassLongPtrA(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_original));
        ::DestroyWindow(probe);
    }
    static inline int s_ignored = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SETTEXT && lParam != 0 && *reinterpret_cast<const char*>(lParam) == '\0' &&
            ::GetWindowTextLengthA(window) == 0) {
            ++s_ignored;
            return TRUE;
        }
        return ::CallWindowProcA(s_original, window, message, wParam, lParam);
    }
    static inline WNDPROC s_original = nullptr;
};

TEST_F(ConversionDialogTest, AnEmptyStoredLongitudeReplacesThePreviousOpeningsOne) {
    QuietEmptyEdits quiet;
    auto siderealAtJ2000 = [&] {
        std::string sidereal;
        RunScript(m_dialog, [&](HWND dlg) {
            TypeDate(dlg, "01012000120000");
            sidereal = ControlText(dlg, IDC_SIDEREAL_LABEL);
        });
        return sidereal;
    };
    auto expected = [](double longitude) {
        char text[kSiderealTimeTextSize];
        LocalSiderealTimeText(2451545.0, 1.5, longitude, text, sizeof text);
        return std::string(text);
    };
    WriteFileBytes("info.ini", "[COORD]\r\nDegr\xE9s=90\r\nMinutes=0\r\nSecondes=0\r\n");
    ASSERT_EQ(siderealAtJ2000(), expected(90.0));
    WriteFileBytes("info.ini", "[COORD]\r\nDegr\xE9s=\r\nMinutes=0\r\nSecondes=0\r\n");
    EXPECT_EQ(siderealAtJ2000(), expected(0.0));
    EXPECT_GT(QuietEmptyEdits::s_ignored, 0) << "the empty degrees raised no change notice";
    EXPECT_EQ(ReadFileBytes("info.ini"), "[COORD]\r\nDegr\xE9s=\r\nMinutes=0\r\nSecondes=0\r\n");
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
        PumpFor(150, PumpStyle::AsFrameworkLoop);
        openAfterEnter = ::IsWindowVisible(dlg) != FALSE;
        ::PostMessageA(field, WM_KEYDOWN, VK_ESCAPE, 0);
        closedByEscape = PumpUntil([&] { return !::IsWindowVisible(dlg); }, 2000, PumpStyle::AsFrameworkLoop);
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

namespace {
// The caption of the open dialog once its clock has written it.
std::string CaptionOnceShown(CConversionDialog& dialog) {
    std::string caption;
    RunScript(dialog, [&](HWND dlg) {
        PumpUntil(
            [&] {
                char text[128] = "";
                ::GetWindowTextA(dlg, text, sizeof text);
                caption = text;
                return caption != "Vesparo! : ";
            },
            2000);
    });
    return caption;
}
}  // namespace

TEST_F(ConversionDialogTest, CaptionShowsTheLiveJulianDay) {
    const std::string caption = CaptionOnceShown(m_dialog);
    // For example "Vesparo! : 2461391.654321  JD=17.65432".
    EXPECT_TRUE(std::regex_match(caption, std::regex(R"(Vesparo! : 24\d{5}\.\d{6}  JD=\d{1,2}\.\d{5})")))
        << caption;
}

// The caption reads the program's one clock, as the tray's tooltip does.
TEST_F(ConversionDialogTest, CaptionReadsTheProgramsClock) {
    struct FixedClock {
        static time_t Now() { return time_t(951169006); }  // 2000 February 21, 21:36:46 UT
    };
    SeamRestore clock(g_utcClockApi);
    g_utcClockApi.pfnTime = &FixedClock::Now;
    EXPECT_EQ(CaptionOnceShown(m_dialog), "Vesparo! : 2451596.400532  JD=21.90053");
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
