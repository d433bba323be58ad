// The observation times dialog on its real template, driven in-process under Wine: typing with
// the reasons beside the fields, images read from a drop (a DROPFILES block as the shell builds
// it) and from the open dialog, unreadable files, the object in "./info.ini", the copy buttons,
// "Compte rendu" and the refusal of a second opening.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conversion/ConversionDialog.h"
#include "observation/ImageFiles.h"
#include "observation/ObservationDialog.h"
#include "obstime/FitsFileReader.h"
#include "res/resource.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FitsFile.h"
#include "tests/support/ModalWatcher.h"

namespace {

// The header of the images used here: the start, the length and the place of the fixture the
// program is checked against (tests/obstime/fixtures/obs-2023-03-14.fits).
const char* const kImageCards[] = {
    "SIMPLE  =                    T",      "BITPIX  =                   16", "NAXIS   =                    0",
    "DATE-OBS= '2023-03-14T21:05:33.250'", "EXPTIME =                120.0", "RA      =              39.3582",
    "DEC     =              69.6382",      "EQUINOX =               2000.0", "OBJECT  = 'Etoile test'",
};

// What the dialog shows for it. The middle is the start plus 60 s; HJD and BJD are astropy's
// (Time.light_travel_time, builtin ephemeris, geocentric), 2460018.3783787243 and
// 2460018.3791646881, written with eight decimals.
const char kMiddle[] = "2023-03-14 21:06:33.250";
// The Julian date of the middle instant 2023-03-14 21:06:33.250 UTC: the day starts at 2460017.5,
// and 75993.25 s / 86400 = 0.87955150, giving 2460018.37955150 with eight decimals.
const char kJulianDate[] = "2460018.37955150";
const double kAstropyHeliocentric = 2460018.3783787243;
const double kAstropyBarycentric = 2460018.3791646881;
// About 1.16e-8 day. Rounding to eight decimals moves a date by at most 0.5e-8 day (0.432 ms),
// which leaves room under this bound for the computation's own difference from astropy.
constexpr double kOneMillisecondInDays = 0.001 / 86400;

// Builds a FITS header from cards. Each card is padded or cut to 80 columns, an END card closes
// the list, and the whole is padded with spaces to a multiple of the 2880-byte block.
std::string FitsBytes(const char* const* cards, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        std::string card = cards[i];
        card.resize(80, ' ');
        bytes += card;
    }
    std::string end = "END";
    end.resize(80, ' ');
    bytes += end;
    // Rounds up to whole blocks. For example, nine cards plus END make 800 bytes, and (800 + 2879)
    // / 2880 * 2880 = 2880.
    bytes.resize((bytes.size() + 2879) / 2880 * 2880, ' ');
    return bytes;
}

// Writes the bytes to a UTF-16 path, replacing any file already there. The ASSERT only leaves this
// helper, not the calling test.
void WriteWideFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The current directory, where every test here writes its files and where "./info.ini" and
// "mesures.txt" are found.
std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// A folder named in Cyrillic ("Наблюдения"), which code page 1252 cannot write.
std::wstring CyrillicFolder() {
    // CreateDirectoryW fails on a folder that already exists and its result is ignored, so a later
    // run reuses the folder.
    std::wstring folder = CurrentFolder() + L"\\\x041D\x0430\x0431\x043B\x044E\x0434\x0435\x043D\x0438\x044F";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The block the shell hands over with WM_DROPFILES: a DROPFILES header, then the names in
// UTF-16, each ended by a NUL, the list by a second NUL. The receiver frees it (DragFinish).
HDROP MakeDrop(const std::wstring& path) {
    // The header, then the name's characters, then two NULs: one ends the name and one ends the
    // list. For a 10-character path that is sizeof(DROPFILES) + 24 bytes.
    const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    // GMEM_ZEROINIT supplies both closing NULs (memcpy copies the name without its own), and
    // zeroes the drop point and the other header fields.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
    // pFiles is the offset of the first name from the start of the block.
    drop->pFiles = sizeof(DROPFILES);
    // The names are wide. Without this, the receiver would read the Cyrillic names as ANSI.
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(),
                path.size() * sizeof(wchar_t));
    ::GlobalUnlock(block);
    // The handle goes to the dialog with WM_DROPFILES and is not freed here.
    return static_cast<HDROP>(block);
}

// Wide text of a control, needed for Cyrillic names that the ANSI ControlText cannot carry. The
// text is cut at 1023 characters.
std::wstring WideControlText(HWND dialog, int id) {
    wchar_t text[1024] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, 1024);
    return text;
}

bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// Sends the WM_COMMAND a click would send. It is synchronous, so the button's handler has finished
// when this returns.
void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The texts of the six input fields, compared before and after a drop or a refusal.
struct Fields {
    std::string date, time, exposure, object, rightAscension, declination;
};

Fields ReadFields(HWND dlg) {
    return {ControlText(dlg, IDC_OBS_DATE_EDIT),     ControlText(dlg, IDC_OBS_TIME_EDIT),
            ControlText(dlg, IDC_OBS_EXPOSURE_EDIT), ControlText(dlg, IDC_OBS_OBJECT_EDIT),
            ControlText(dlg, IDC_OBS_RA_EDIT),       ControlText(dlg, IDC_OBS_DEC_EDIT)};
}

// The results of the image above, read as the user reads them.
void ExpectImageResults(HWND dlg) {
    EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), kMiddle);
    EXPECT_EQ(ControlText(dlg, IDC_OBS_JD_VALUE), kJulianDate);
    const std::string heliocentric = ControlText(dlg, IDC_OBS_HJD_VALUE);
    const std::string barycentric = ControlText(dlg, IDC_OBS_BJD_VALUE);
    // Sixteen characters: seven digits, the point and eight decimals, with no " *" mark after
    // them.
    ASSERT_EQ(heliocentric.size(), 16u);
    ASSERT_EQ(barycentric.size(), 16u);
    // Eight decimals are 0.864 ms: the text itself is within 1 ms of astropy's date.
    EXPECT_NEAR(std::atof(heliocentric.c_str()), kAstropyHeliocentric, kOneMillisecondInDays) << heliocentric;
    EXPECT_NEAR(std::atof(barycentric.c_str()), kAstropyBarycentric, kOneMillisecondInDays) << barycentric;
}

class ObservationDialogTest : public ::testing::Test {
protected:
    // Each test starts with no saved object, no report file and a clipboard holding "before", so a
    // copy that did nothing is seen.
    void SetUp() override {
        std::remove("info.ini");
        std::remove("mesures.txt");
        PutOnClipboard("before");
        g_imageFileApi = kSystemImageFileApi;
    }
    // g_imageFileApi is global. A test that replaces the open dialog must not leave its
    // replacement to the tests that follow.
    void TearDown() override { g_imageFileApi = kSystemImageFileApi; }

    // Runs DoModal through RunDialogScript, which gives the script the dialog's window, and
    // returns what DoModal returned.
    INT_PTR Run(CObservationDialog& dialog, const std::function<void(HWND)>& script) {
        return RunDialogScript(
            dialog, [&] { return dialog.DoModal(); }, script);
    }
};

TEST_F(ObservationDialogTest, TypingChecksEachFieldBesideItAndRecomputesAtEveryKeystroke) {
    CObservationDialog dialog;
    Run(dialog, [](HWND dlg) {
        // Nothing has been entered yet, so there is no result and neither copy nor report is
        // possible.
        EXPECT_EQ(ControlText(dlg, IDC_OBS_JD_VALUE), "");
        EXPECT_FALSE(IsEnabled(dlg, IDC_OBS_COPY_JD_BUTTON)) << "nothing to copy yet";
        EXPECT_FALSE(IsEnabled(dlg, IDC_OBS_REPORT_BUTTON));

        // Typed key by key: the reason comes at the key that makes the text wrong, beside its
        // field, with no box.
        const struct {
            int field, reasonLabel;
            const char* keys;
            const char* reason;
        } refusals[] = {
            {IDC_OBS_DATE_EDIT, IDC_OBS_DATE_REASON, "2023-13", "Mois de 01 \xE0 12"},
            {IDC_OBS_DATE_EDIT, IDC_OBS_DATE_REASON, "2023-02-30", "Ce jour n'existe pas dans ce mois"},
            {IDC_OBS_TIME_EDIT, IDC_OBS_TIME_REASON, "25", "Heures de 00 \xE0 23"},
            {IDC_OBS_TIME_EDIT, IDC_OBS_TIME_REASON, "21:05:33.2501",
             "Au plus 3 d\xE9"
             "cimales (ms)"},
            {IDC_OBS_EXPOSURE_EDIT, IDC_OBS_EXPOSURE_REASON, "-5", "Des secondes, ex. 120 ou 0.5"},
        };
        // The closer records every message box. The check after the leap-second case relies on it
        // to show that no box came while typing.
        MessageBoxCloser noBox(dlg);
        // Each case clears the field and focuses it so TypeKeys reaches it. The reason is read
        // after the last key, and it must vanish once the field is empty again.
        for (const auto& r : refusals) {
            ::SetDlgItemTextA(dlg, r.field, "");
            ::SetFocus(::GetDlgItem(dlg, r.field));
            TypeKeys(r.keys);
            EXPECT_EQ(ControlText(dlg, r.reasonLabel), r.reason) << r.keys;
            ::SetDlgItemTextA(dlg, r.field, "");
            EXPECT_EQ(ControlText(dlg, r.reasonLabel), "") << "an empty field has no reason";
        }
        // 23:59:60 only on a day that ends with a leap second.
        ::SetDlgItemTextA(dlg, IDC_OBS_EXPOSURE_EDIT, "0");
        ::SetDlgItemTextA(dlg, IDC_OBS_TIME_EDIT, "23:59:60.500");
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2016-12-30");
        // Exposure 0 makes the middle the start itself. 2016-12-30 ends without a leap second, so
        // :60 is refused and no middle is shown.
        EXPECT_EQ(ControlText(dlg, IDC_OBS_TIME_REASON), "Pas de seconde intercalaire ce jour-l\xE0");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), "");
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2016-12-31");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_TIME_REASON), "");
        // 2016-12-31 ends with a leap second, so 23:59:60.500 is a real instant and becomes the
        // middle.
        EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), "2016-12-31 23:59:60.500");
        EXPECT_TRUE(MessageBoxCloser::Seen().empty()) << "no box while typing";

        // The fixture's values typed: the middle and JJ at once, HJD and BJD with the place.
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2023-03-14");
        ::SetDlgItemTextA(dlg, IDC_OBS_TIME_EDIT, "21:05:33.250");
        ::SetFocus(::GetDlgItem(dlg, IDC_OBS_EXPOSURE_EDIT));
        ::SetDlgItemTextA(dlg, IDC_OBS_EXPOSURE_EDIT, "");
        // With "12" typed, the middle is the start plus 6 s: 21:05:33.250 becomes 21:05:39.250.
        TypeKeys("12");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), "2023-03-14 21:05:39.250");
        // The "0" makes 120 s, so the middle moves to start + 60 s at that keystroke.
        TypeKeys("0");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), kMiddle);
        EXPECT_EQ(ControlText(dlg, IDC_OBS_JD_VALUE), kJulianDate);
        // HJD and BJD need the object's place, so both stay empty and cannot be copied until it is
        // given.
        EXPECT_EQ(ControlText(dlg, IDC_OBS_HJD_VALUE), "") << "no place yet";
        EXPECT_FALSE(IsEnabled(dlg, IDC_OBS_COPY_HJD_BUTTON));
        ::SetDlgItemTextA(dlg, IDC_OBS_RA_EDIT, "02:37:25.97");
        ::SetDlgItemTextA(dlg, IDC_OBS_DEC_EDIT, "+69 38 17.5");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_RA_REASON), "");
        // 02:37:25.97 is 2.6238806 h × 15 = 39.35821°, and +69 38 17.5 is 69.63819°. A 2e-7 day
        // bound (17 ms) covers the light time change that the few-arcsecond difference makes.
        EXPECT_NEAR(std::atof(ControlText(dlg, IDC_OBS_HJD_VALUE).c_str()), kAstropyHeliocentric, 2e-7)
            << "sexagesimal, within a second of arc of the fixture's place";
        ::SetDlgItemTextA(dlg, IDC_OBS_RA_EDIT, "39.3582");
        ::SetDlgItemTextA(dlg, IDC_OBS_DEC_EDIT, "69.6382");
        // With the decimal place, every result matches the drop of the image exactly.
        ExpectImageResults(dlg);

        // Each copy button puts its number, and nothing else, on the clipboard for the dialog.
        const struct {
            int button, value;
        } copies[] = {{IDC_OBS_COPY_JD_BUTTON, IDC_OBS_JD_VALUE},
                      {IDC_OBS_COPY_HJD_BUTTON, IDC_OBS_HJD_VALUE},
                      {IDC_OBS_COPY_BJD_BUTTON, IDC_OBS_BJD_VALUE}};
        // The test expects each button enabled, the clipboard holding exactly the shown text after
        // a click, and the dialog's window as the clipboard's owner.
        for (const auto& c : copies) {
            ASSERT_TRUE(IsEnabled(dlg, c.button));
            Click(dlg, c.button);
            EXPECT_EQ(ClipboardText(), ControlText(dlg, c.value));
            EXPECT_EQ(::GetClipboardOwner(), dlg);
        }

        // A place refused: its reason beside it, HJD and BJD gone, JJ still there.
        ::SetDlgItemTextA(dlg, IDC_OBS_DEC_EDIT, "+95");
        EXPECT_NE(ControlText(dlg, IDC_OBS_DEC_REASON), "");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_HJD_VALUE), "");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_JD_VALUE), kJulianDate);
        ::SetDlgItemTextA(dlg, IDC_OBS_RA_EDIT, "25h");
        // An hour of 25 is refused for the right ascension.
        EXPECT_NE(ControlText(dlg, IDC_OBS_RA_REASON), "");

        // Past the leap-second table's expiry the BJD is marked, and the note says why; back
        // within it, neither.
        ::SetDlgItemTextA(dlg, IDC_OBS_RA_EDIT, "39.3582");
        ::SetDlgItemTextA(dlg, IDC_OBS_DEC_EDIT, "69.6382");
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2030-01-01");
        // 2030-01-01 lies past the leap-second table's expiry.
        const std::string marked = ControlText(dlg, IDC_OBS_BJD_VALUE);
        // The 16-character BJD with " *" appended.
        ASSERT_EQ(marked.size(), 18u) << marked;
        EXPECT_EQ(marked.substr(16), " *");
        // The rfind at position 0 checks that the note starts with this text. The date that
        // follows is not compared.
        EXPECT_EQ(ControlText(dlg, IDC_OBS_LEAP_NOTE)
                      .rfind("* La table des secondes intercalaires a expir\xE9 le ", 0),
                  0u);
        EXPECT_EQ(ControlText(dlg, IDC_OBS_HJD_VALUE).size(), 16u) << "the mark is the BJD's alone";
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2023-03-14");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_BJD_VALUE).size(), 16u);
        EXPECT_EQ(ControlText(dlg, IDC_OBS_LEAP_NOTE), "");
    });
}

TEST_F(ObservationDialogTest, TheObjectAndItsPlaceAreKeptInASectionOfTheirOwnAndComeBack) {
    ::WritePrivateProfileStringA("INFO", "Observateur", "Dupr\xE9", "./info.ini");
    const std::string before = ReadFileBytes("info.ini");
    {
        CObservationDialog dialog;
        Run(dialog, [&](HWND dlg) {
            EXPECT_EQ(ReadFileBytes("info.ini"), before) << "opening writes nothing";
            ::SetFocus(::GetDlgItem(dlg, IDC_OBS_OBJECT_EDIT));
            // "\xC9" is É in code page 1252, typed as a key like the rest.
            TypeKeys("\xC9ta Cas");
            ::SetDlgItemTextA(dlg, IDC_OBS_RA_EDIT, "00:49:06.3");
            ::SetDlgItemTextA(dlg, IDC_OBS_DEC_EDIT, "+57:48:55");
        });
    }
    // Once the dialog has closed, the file holds the earlier bytes followed by the OBJET section
    // with the three typed values.
    EXPECT_EQ(ReadFileBytes("info.ini"), before +
                                             "[OBJET]\r\nNom=\xC9ta Cas\r\nAscension droite=00:49:06.3\r\n"
                                             "D\xE9"
                                             "clinaison=+57:48:55\r\n");
    // A fresh dialog reads the saved object and place back into its fields.
    CObservationDialog again;
    Run(again, [](HWND dlg) {
        EXPECT_EQ(ControlText(dlg, IDC_OBS_OBJECT_EDIT), "\xC9ta Cas");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_RA_EDIT), "00:49:06.3");
        EXPECT_EQ(ControlText(dlg, IDC_OBS_DEC_EDIT), "+57:48:55");
    });
}

TEST_F(ObservationDialogTest, AnImageDroppedFromAFolderCodePage1252CannotNameFillsTheFields) {
    const std::wstring path = CyrillicFolder() + L"\\\x0441\x043D\x0438\x043C\x043E\x043A.fits";
    WriteWideFile(path, FitsBytes(kImageCards, sizeof kImageCards / sizeof kImageCards[0]));
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        ::SendMessageA(dlg, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
        const Fields f = ReadFields(dlg);
        EXPECT_EQ(f.date, "2023-03-14");
        EXPECT_EQ(f.time, "21:05:33.250");
        // EXPTIME = 120.0 is shown as "120", and the declination is given a "+" sign.
        EXPECT_EQ(f.exposure, "120");
        EXPECT_EQ(f.object, "Etoile test");
        EXPECT_EQ(f.rightAscension, "39.3582");
        EXPECT_EQ(f.declination, "+69.6382");
        ExpectImageResults(dlg);
        // The label names the file as it is, and the keywords the values came from.
        const std::wstring source = WideControlText(dlg, IDC_OBS_SOURCE_LABEL);
        // The rfind at position 0 checks that the label starts with the file's own Cyrillic name
        // followed by a line break.
        EXPECT_EQ(source.rfind(L"\x0441\x043D\x0438\x043C\x043E\x043A.fits\n", 0), 0u);
        for (const wchar_t* keyword : {L"DATE-OBS", L"EXPTIME", L"RA", L"DEC", L"OBJECT"})
            EXPECT_NE(source.find(keyword), std::wstring::npos) << keyword;
    });
    ::DeleteFileW(path.c_str());
}

TEST_F(ObservationDialogTest, AFileThatCannotBeReadGivesABoxNamingItAndChangesNothing) {
    // Text, not FITS.
    WriteFileBytes("notes.fits", "Pas une image FITS, seulement des notes.\r\n");
    // Four cards plus END pad to one 2880-byte block, cut here to 2000 bytes, so the header is
    // truncated.
    WriteFileBytes("short.fits", FitsBytes(kImageCards, 4).substr(0, 2000));
    const std::wstring folder = CurrentFolder();
    // absent.fits is never written, so its drop meets a missing file.
    const struct {
        std::wstring path;
        const char* why;  // a word of the reason
    } files[] = {
        {folder + L"\\notes.fits", "Ce n'est pas un fichier FITS."},
        {folder + L"\\short.fits", "Fichier FITS tronqu\xE9."},
        {folder + L"\\absent.fits", "n'existe pas"},
    };
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2000-02-21");
        ::SetDlgItemTextA(dlg, IDC_OBS_OBJECT_EDIT, "SS Cyg");
        const Fields before = ReadFields(dlg);
        for (const auto& file : files) {
            // A closer made for each drop. The test expects exactly one box per drop.
            MessageBoxCloser closer(dlg);
            ::SendMessageA(dlg, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(file.path)), 0);
            ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
            const SeenMessageBox& box = MessageBoxCloser::Seen()[0];
            EXPECT_EQ(box.caption, "Erreur");
            // The file's name after its last backslash. The wide characters are narrowed one by
            // one, which holds for these ASCII names.
            const std::string name(file.path.begin() + file.path.rfind(L'\\') + 1, file.path.end());
            EXPECT_NE(box.text.find(name), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(file.why), std::string::npos) << box.text;
            // Only the date, object and time are compared for "changes nothing".
            const Fields after = ReadFields(dlg);
            EXPECT_EQ(after.date, before.date);
            EXPECT_EQ(after.object, before.object);
            EXPECT_EQ(after.time, before.time);
        }
    });
}

// Every image of the fixture set, each header dialect: what the reader takes from it reaches the
// fields and gives the same middle back; what it refuses gives the box with its reason and leaves
// the fields as they were.
TEST_F(ObservationDialogTest, EachHeaderDialectOfTheFixtureSetReachesTheFieldsOrTheBox) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(VESPARO_FITS_FIXTURES "/*.fits", &found);
    // VESPARO_FITS_FIXTURES names the fixture folder, and the test cannot run without at least one
    // image in it.
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << VESPARO_FITS_FIXTURES;
    int readable = 0, refused = 0;
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        do {
            const std::string name = found.cFileName;
            SCOPED_TRACE(name);
            const std::string path = std::string(VESPARO_FITS_FIXTURES) + "/" + name;
            FitsObservation expected;
            FitsRefusal refusal;
            // The FITS reader's own verdict on the file is what the dialog must agree with.
            const bool reads = ReadFitsObservationFromFile(path.c_str(), &expected, &refusal);
            ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "1999-12-31");
            ::SetDlgItemTextA(dlg, IDC_OBS_TIME_EDIT, "");
            MessageBoxCloser closer(dlg);
            ::SendMessageA(dlg, WM_DROPFILES,
                           reinterpret_cast<WPARAM>(MakeDrop(std::wstring(path.begin(), path.end()))), 0);
            if (reads) {
                ++readable;
                EXPECT_TRUE(MessageBoxCloser::Seen().empty());
                // Rounded to the millisecond with that day's length (86401 s on a day with a leap
                // second), then formatted as the dialog formats its middle.
                const DayAndSeconds middle =
                    RoundToMillisecond(expected.middleUtc, UtcDayLength(expected.middleUtc.mjd));
                CalendarDate date;
                TimeOfDay time;
                CalendarFromUtc(middle, &date.year, &date.month, &date.day, &time.hour, &time.minute,
                                &time.second);
                char text[kInstantTextSize];
                FormatInstantText(date, time, text, sizeof text);
                EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), text);
                EXPECT_EQ(ControlText(dlg, IDC_OBS_DATE_REASON), "");
                EXPECT_EQ(ControlText(dlg, IDC_OBS_TIME_REASON), "");
                // HJD can only be computed when the header gave a place.
                if (expected.hasCoordinates) {
                    EXPECT_EQ(ControlText(dlg, IDC_OBS_HJD_VALUE).size(), 16u);
                }
            } else {
                ++refused;
                ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
                char reason[256];
                FitsRefusalText(refusal, nullptr, reason, sizeof reason);
                // Capitalized to match the box, where the reason is expected to start with an
                // upper-case letter.
                reason[0] = char(std::toupper(static_cast<unsigned char>(reason[0])));
                EXPECT_NE(MessageBoxCloser::Seen()[0].text.find(reason), std::string::npos)
                    << MessageBoxCloser::Seen()[0].text;
                EXPECT_EQ(ControlText(dlg, IDC_OBS_DATE_EDIT), "1999-12-31") << "unchanged";
            }
        } while (::FindNextFileA(search, &found));
    });
    ::FindClose(search);
    // These minimums make sure the folder holds both kinds, so the loop cannot pass with neither
    // tested.
    EXPECT_GE(readable, 5);
    EXPECT_GE(refused, 3);
}

// Stands in for GetOpenFileNameW. g_answer is the chosen path, and empty means the user cancelled.
// The two globals after it record what the dialog asked.
BOOL WINAPI AnswerOpenDialog(LPOPENFILENAMEW request);
std::wstring g_answer;
std::wstring g_filterSeen;
HWND g_ownerSeen;

BOOL WINAPI AnswerOpenDialog(LPOPENFILENAMEW request) {
    g_ownerSeen = request->hwndOwner;
    // The filter is a list of NUL-separated strings, so a fixed 80 characters are copied rather
    // than stopping at the first NUL.
    g_filterSeen.assign(request->lpstrFilter, 80);
    if (g_answer.empty()) return FALSE;  // the user cancelled
    // The answer is copied into the caller's buffer, at most nMaxFile characters, and TRUE reports
    // a chosen file.
    wcsncpy(request->lpstrFile, g_answer.c_str(), request->nMaxFile);
    return TRUE;
}

TEST_F(ObservationDialogTest, ImageFitsAsksTheOpenDialogForAFitsImageAndReadsIt) {
    const std::wstring path = CurrentFolder() + L"\\open.fits";
    WriteWideFile(path, FitsBytes(kImageCards, sizeof kImageCards / sizeof kImageCards[0]));
    g_imageFileApi.pfnGetOpenFileNameW = &AnswerOpenDialog;
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        // Cancelled first: the dialog must read nothing.
        g_answer.clear();
        Click(dlg, IDC_OBS_OPEN_IMAGE_BUTTON);
        EXPECT_EQ(g_ownerSeen, dlg);
        EXPECT_NE(g_filterSeen.find(L"*.fits;*.fit;*.fts"), std::wstring::npos);
        EXPECT_EQ(ControlText(dlg, IDC_OBS_DATE_EDIT), "") << "cancelled: nothing read";
        g_answer = path;
        Click(dlg, IDC_OBS_OPEN_IMAGE_BUTTON);
        ExpectImageResults(dlg);
    });
}

// Watches for the report dialog opened from inside the dialog's loop: notes its line and accepts.
struct ReportWatch {
    // Static, because the timer callback gets no pointer to carry the results back.
    static inline std::string s_line;
    static inline std::string s_object;
    // A thread timer runs inside the report dialog's modal loop. It finds that dialog by class and
    // title, kills itself so it acts once, reads the line and posts OK.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        for (HWND dialog : ThreadWindowsOfClass("#32770")) {
            char title[64] = "";
            ::GetWindowTextA(dialog, title, sizeof title);
            if (std::string(title) != "Compte rendu") continue;
            ::KillTimer(nullptr, timer);
            s_line = ControlText(dialog, IDC_REPORT_PREVIEW);
            s_object = ControlText(dialog, IDC_OBJECT_EDIT);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }
    }
};

TEST_F(ObservationDialogTest, CompteRenduWritesARecordStampedWithTheMiddleAndTheObject) {
    ::WritePrivateProfileStringA("INFO", "Observateur", "Martin", "./info.ini");
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        ::SetDlgItemTextA(dlg, IDC_OBS_DATE_EDIT, "2023-03-14");
        ::SetDlgItemTextA(dlg, IDC_OBS_TIME_EDIT, "21:05:33.250");
        ::SetDlgItemTextA(dlg, IDC_OBS_EXPOSURE_EDIT, "120");
        ::SetDlgItemTextA(dlg, IDC_OBS_OBJECT_EDIT, "SS Cyg");
        // Set before the click, because the click returns only when the report dialog has closed.
        // It is killed afterwards whatever happened.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &ReportWatch::OnTimer);
        Click(dlg, IDC_OBS_REPORT_BUTTON);
        ::KillTimer(nullptr, timer);
    });
    EXPECT_EQ(ReportWatch::s_object, "SS Cyg");
    // 230314.880 is the date with the middle's day fraction, 75993.25 / 86400 = 0.87955, to three
    // decimals. The JD is rounded to three decimals, and "Martin" comes from INFO's Observateur.
    EXPECT_EQ(ReportWatch::s_line, "SS Cyg 230314.880 2460018.380 C Martin");
    // The same line appended to mesures.txt, ended by CRLF.
    EXPECT_EQ(ReadFileBytes("mesures.txt"), "SS Cyg 230314.880 2460018.380 C Martin\r\n");
}

TEST_F(ObservationDialogTest, ASecondOpeningIsRefusedAndAnImageDroppedMeanwhileGoesToTheOpenDialog) {
    const std::wstring path = CurrentFolder() + L"\\second.fits";
    WriteWideFile(path, FitsBytes(kImageCards, sizeof kImageCards / sizeof kImageCards[0]));
    CObservationDialog dialog;
    Run(dialog, [&](HWND dlg) {
        EXPECT_TRUE(dialog.IsOpen());
        // While the dialog is open, a second DoModal is refused with -1.
        EXPECT_EQ(dialog.DoModal(), -1);
        // Also refused with -1, yet the image is read into the open dialog: the middle appears
        // without anything typed.
        EXPECT_EQ(dialog.DoModalWithImage(path.c_str()), -1);
        EXPECT_EQ(ControlText(dlg, IDC_OBS_MIDDLE_VALUE), kMiddle);
        ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    // Closing the dialog clears its open state.
    EXPECT_FALSE(dialog.IsOpen());
}

// An image dropped on the conversion dialog opens the observation times dialog on it; the
// conversion dialog itself is otherwise unchanged.
struct ObservationWatch {
    // Static for the same reason as ReportWatch. The callback notes the middle, then cancels the
    // observation dialog.
    static inline std::string s_middle;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        for (HWND dialog : ThreadWindowsOfClass("#32770")) {
            char title[64] = "";
            ::GetWindowTextA(dialog, title, sizeof title);
            if (std::string(title) != "Temps de l'observation") continue;
            ::KillTimer(nullptr, timer);
            s_middle = ControlText(dialog, IDC_OBS_MIDDLE_VALUE);
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
};

TEST_F(ObservationDialogTest, AnImageDroppedOnTheConversionDialogOpensInTheObservationDialog) {
    const std::wstring path = CyrillicFolder() + L"\\conversion.fits";
    WriteWideFile(path, FitsBytes(kImageCards, sizeof kImageCards / sizeof kImageCards[0]));
    CObservationDialog observation;
    CConversionDialog conversion;
    conversion.SetObservationDialog(&observation);
    RunDialogScript(
        conversion, [&] { return conversion.DoModal(); },
        [&](HWND dlg) {
            // The conversion dialog accepts drops.
            EXPECT_TRUE(::GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
            // Set before the drop, because the drop runs the observation dialog modally inside
            // SendMessage.
            UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &ObservationWatch::OnTimer);
            ::SendMessageA(dlg, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
            ::KillTimer(nullptr, timer);
            // By the time the drop returns, the observation dialog has been cancelled and is
            // closed.
            EXPECT_FALSE(observation.IsOpen());
            EXPECT_EQ(ControlText(dlg, IDC_JJ_LABEL), "JJ=")
                << "the conversion dialog's fields are left alone";
        });
    // The observation dialog showed the dropped image's middle.
    EXPECT_EQ(ObservationWatch::s_middle, kMiddle);
}

}  // namespace
