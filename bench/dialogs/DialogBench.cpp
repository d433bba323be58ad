// DialogBench: how fast the program's two dialogs answer under Wine, beside the bare Win32
// conversion dialog of BareConversionDialog.cpp on the same template, in the same process.
//
// The program's application object is started as its WinMain would (hidden frame, tray icon) and
// driven in-process, the way the user's actions reach it:
//  - opening: the tray's double-click command (ID_TRAY_SHOW) sent to the hidden frame, until the
//    dialog is shown and painted: visible, and no window of the thread left with anything to
//    paint. The bare dialog is opened the same way, by the same command sent to a hidden window of
//    its own whose procedure calls DialogBoxParamA;
//  - keystroke: a WM_CHAR sent to the focused date field, as the keyboard delivers it, until the
//    handler is done (labels and clipboard hold the new result), and until the labels are painted
//    too (RedrawWindow of what is left to paint); the 14 keys of 21 02 2000 21 36 00, round after
//    round, the six fields emptied between rounds outside the timing;
//  - report: "Compte rendu" (BN_CLICKED of IDC_REPORT_BUTTON) until the report dialog is shown
//    and painted, then keystrokes in its object and magnitude fields until the preview and the
//    clipboard hold the new line; its openings alternate with those of the bare report dialog of
//    BareReportDialog.cpp on the same template, opened from the same conversion dialog;
//  - observation times: the tray's "Temps de l'&observation..." command (ID_TRAY_OBSERVATION)
//    sent to the hidden frame until the dialog is shown and painted, alternating with the bare
//    dialog of BareObservationDialog.cpp on the same template, opened by the same command sent to
//    a hidden window of its own; then keystrokes of a start time (the date, the length and the
//    place already there) until every result is shown, the middle of the exposure checked.
// Every timed keystroke is checked afterwards (labels, clipboard, focus), on both dialogs, so
// that both are seen doing the same work; the bare dialog's results are those the program's
// dialog showed in an untimed first round. The two conversion dialogs alternate: openings one
// by one, typing in blocks of a few rounds, the order swapped every time. A few more openings
// of each dialog, with message hooks that cost a little, then tell where an opening's time goes.
// Times are wall-clock times (QueryPerformanceCounter) taken in the program's own thread.
//
// Usage: DialogBench [--openings N] [--rounds N] [--report-openings N]
// Prints the figures as a table. Exit code 0 when every measurement ran and every check held.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/dialogs/BareConversionDialog.h"
#include "bench/dialogs/BareObservationDialog.h"
#include "bench/dialogs/BareReportDialog.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "obstime/ObservationEntry.h"
#include "report/ReportLine.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "tests/support/Clipboard.h"
#include "tests/support/ControlText.h"

namespace {

// --- Time -------------------------------------------------------------------------------------

double g_ticksPerMs = 0.0;

LONGLONG Ticks() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(LONGLONG ticks) { return static_cast<double>(ticks) / g_ticksPerMs; }

struct Samples {
    std::vector<double> ms;
    void Add(double value) { ms.push_back(value); }
    double Median() const {
        if (ms.empty()) return NAN;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    // Nearest rank.
    double Percentile(double p) const {
        if (ms.empty()) return NAN;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
        return v[std::max<size_t>(rank, 1) - 1];
    }
};

// --- Messages ---------------------------------------------------------------------------------

// A hidden window of the bench's own receives the probes and the "dialog is painted" signal.
HWND g_driver = nullptr;
constexpr UINT kProbeMessage = WM_APP + 1;
constexpr UINT kDialogPaintedMessage = WM_APP + 2;  // lParam: the Opening
constexpr UINT kOpeningTimeoutMs = 10000;

// Dispatches what is waiting in the queue (paints, timers), without waiting for more.
void DispatchPending() {
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// --- Shown and painted ------------------------------------------------------------------------
//
// A dialog is shown and painted once it is visible and no window of the thread has anything left
// to paint (QS_PAINT clear, no update region in the dialog or its visible controls). Whether that
// holds is looked at in the modal loop itself: a message hook on the thread's message retrieval
// posts a probe message behind every message the loop takes while an opening is watched, and
// looks when the probe comes out of the queue, i.e. once the message before it has been handled.
// Posted messages come out before paints, so the probe after the last paint is the first to see
// everything painted, and its time is the opening's end.

struct Opening {
    const char* captionPrefix;
    std::function<void(HWND)> inside;  // run in the dialog's loop once it is painted
    LONGLONG start = 0;
    LONGLONG initStart = 0;  // WM_INITDIALOG reached the dialog (only seen while phases are timed)
    LONGLONG initEnd = 0;    // and was answered
    LONGLONG painted = 0;
    HWND dialog = nullptr;
    UINT_PTR timer = 0;
    bool watching = false;
    bool probePending = false;
    bool done = false;
};
Opening* g_opening = nullptr;  // the opening being watched (the innermost one)

HWND FindShownDialog(const char* captionPrefix) {
    struct Search {
        const char* prefix;
        HWND found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param) {
            auto* search = reinterpret_cast<Search*>(param);
            char name[16] = "", caption[64] = "";
            ::GetClassNameA(window, name, sizeof name);
            ::GetWindowTextA(window, caption, sizeof caption);
            if (::IsWindowVisible(window) && std::strcmp(name, "#32770") == 0 &&
                std::strncmp(caption, search->prefix, std::strlen(search->prefix)) == 0) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        }
    } search{captionPrefix, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK FindControlToPaint(HWND child, LPARAM clean) {
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(clean) = false;
        return FALSE;
    }
    return TRUE;
}

bool NothingLeftToPaint(HWND dialog) {
    if (::GetQueueStatus(QS_PAINT) & QS_PAINT) return false;
    if (::GetUpdateRect(dialog, nullptr, FALSE)) return false;
    bool clean = true;
    ::EnumChildWindows(dialog, &FindControlToPaint, reinterpret_cast<LPARAM>(&clean));
    return clean;
}

LRESULT CALLBACK OnMessageTaken(int code, WPARAM removal, LPARAM lParam) {
    Opening* opening = g_opening;
    if (code == HC_ACTION && removal == PM_REMOVE && opening && opening->watching) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->hwnd == g_driver && msg->message == kProbeMessage) {
            const LONGLONG now = Ticks();
            opening->probePending = false;
            if (!opening->dialog) opening->dialog = FindShownDialog(opening->captionPrefix);
            if (opening->dialog && ::IsWindowVisible(opening->dialog) &&
                NothingLeftToPaint(opening->dialog)) {
                opening->painted = now;
                opening->watching = false;
                opening->done = true;
                ::KillTimer(nullptr, opening->timer);
                ::PostMessageA(g_driver, kDialogPaintedMessage, 0, reinterpret_cast<LPARAM>(opening));
            }
        } else if (!opening->probePending) {
            opening->probePending = true;
            ::PostMessageA(g_driver, kProbeMessage, 0, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

void CALLBACK OnOpeningTimeout(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    Opening* opening = g_opening;
    if (!opening || !opening->watching || opening->timer != timer) return;
    opening->watching = false;
    std::fprintf(stderr, "DialogBench: \"%s\" not shown and painted within %u ms\n", opening->captionPrefix,
                 kOpeningTimeoutMs);
    if (HWND dialog = FindShownDialog(opening->captionPrefix))
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Where an opening's time goes, with two more hooks on the thread (set only for the openings
// timed this way, since they cost a little on every message sent): the window and its controls
// made (command to WM_INITDIALOG), the dialog's initialisation (WM_INITDIALOG handled), and the
// showing and painting after it.
struct Phases {
    Samples make, init, showAndPaint;
};

LRESULT CALLBACK OnMessageSent(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Opening* opening = g_opening;
    if (code == HC_ACTION && sent->message == WM_INITDIALOG && opening && opening->watching &&
        !opening->initStart)
        opening->initStart = Ticks();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OnMessageAnswered(int code, WPARAM wParam, LPARAM lParam) {
    const auto* answered = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    Opening* opening = g_opening;
    if (code == HC_ACTION && answered->message == WM_INITDIALOG && opening && opening->watching &&
        !opening->initEnd)
        opening->initEnd = Ticks();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbeMessage) return 0;
    if (message == kDialogPaintedMessage) {
        auto* opening = reinterpret_cast<Opening*>(lParam);
        if (opening->inside) opening->inside(opening->dialog);
        if (::IsWindow(opening->dialog)) ::PostMessageA(opening->dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Runs `open`, which must show a modal dialog captioned `captionPrefix`..., runs `inside` in that
// dialog's loop once the dialog is shown and painted, then closes it with IDCANCEL. Returns the
// milliseconds from just before `open` to shown and painted, or a negative number when the
// dialog did not get there. With `phases`, the opening is also cut into its phases (see Phases).
double TimeOpening(const char* captionPrefix, const std::function<void()>& open,
                   const std::function<void(HWND)>& inside = nullptr, Phases* phases = nullptr) {
    HHOOK sentHook = nullptr, answeredHook = nullptr;
    if (phases) {
        sentHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &OnMessageSent, nullptr, ::GetCurrentThreadId());
        answeredHook =
            ::SetWindowsHookExA(WH_CALLWNDPROCRET, &OnMessageAnswered, nullptr, ::GetCurrentThreadId());
    }
    Opening opening;
    opening.captionPrefix = captionPrefix;
    opening.inside = inside;
    Opening* outer = g_opening;
    g_opening = &opening;
    opening.watching = true;
    opening.probePending = true;
    ::PostMessageA(g_driver, kProbeMessage, 0, 0);
    opening.timer = ::SetTimer(nullptr, 0, kOpeningTimeoutMs, &OnOpeningTimeout);
    opening.start = Ticks();
    open();
    ::KillTimer(nullptr, opening.timer);
    g_opening = outer;
    if (phases) {
        ::UnhookWindowsHookEx(sentHook);
        ::UnhookWindowsHookEx(answeredHook);
        if (opening.done && opening.initStart && opening.initEnd) {
            phases->make.Add(Milliseconds(opening.initStart - opening.start));
            phases->init.Add(Milliseconds(opening.initEnd - opening.initStart));
            phases->showAndPaint.Add(Milliseconds(opening.painted - opening.initEnd));
        }
    }
    return opening.done ? Milliseconds(opening.painted - opening.start) : -1.0;
}

// --- The two conversion dialogs ---------------------------------------------------------------

const char kConversionCaption[] = "Vesparo! : ";
const char kReportCaption[] = "Compte rendu";
const char kTypedDate[] = "21022000213600";  // 21 02 2000, 21 36 00
const char kTypedDateStamp[] = "000221.900 2451596.400";
const char kFinalJulianDayLabel[] = "JJ=2451596.40000";
const char kFinalDecimalDayLabel[] =
    "Jour d\xE9"
    "cimal=21.90000000";

// What the date section shows after each key of kTypedDate, as the program's dialog showed it.
struct DateStep {
    BareDateResult result;
    int focusAfter;
};
std::vector<DateStep> g_steps;
std::vector<BareDateResult> g_bareResults;
BareResultTable g_bareTable{nullptr, 0};

HWND g_bareFrame = nullptr;

LRESULT CALLBACK BareFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == ID_TRAY_SHOW) {
        RunBareConversionDialog(::GetModuleHandleA(nullptr), &g_bareTable);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// One of the two conversion dialogs and its figures.
struct Side {
    explicit Side(HWND commandWindow) : frame(commandWindow) {}
    HWND frame;  // gets the tray's double-click command
    Samples opening, keyToResult, keyToPainted;
    Phases phases;
    int failedOpenings = 0;
    int mismatches = 0;
};

void StartTyping(HWND dialog) {
    HWND fields[kDateFieldCount];
    GetDateFields(dialog, fields);
    for (HWND field : fields) ::SetWindowTextA(field, "");
    ::SetFocus(::GetDlgItem(dialog, IDC_DAY_EDIT));
    DispatchPending();
}

BareDateResult ReadDateSection(HWND dialog) {
    BareDateResult r{};
    HWND fields[kDateFieldCount];
    GetDateFields(dialog, fields);
    ReadDateFieldsKey(fields, r.fields, sizeof r.fields);
    std::snprintf(r.julianDayLabel, sizeof r.julianDayLabel, "%s", ControlText(dialog, IDC_JJ_LABEL).c_str());
    std::snprintf(r.decimalDayLabel, sizeof r.decimalDayLabel, "%s",
                  ControlText(dialog, IDC_DECIMAL_DAY_LABEL).c_str());
    std::snprintf(r.siderealLabel, sizeof r.siderealLabel, "%s",
                  ControlText(dialog, IDC_SIDEREAL_LABEL).c_str());
    return r;
}

// The untimed first round on the program's dialog: what each key makes the dialog show.
bool RecordDateSteps(HWND dialog) {
    StartTyping(dialog);
    g_steps.clear();
    for (const char* key = kTypedDate; *key; ++key) {
        ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(*key), 1);
        DateStep step{ReadDateSection(dialog), FocusedControlId(dialog)};
        if (ClipboardText() != step.result.decimalDayLabel) {
            std::fprintf(stderr, "DialogBench: the clipboard does not hold the decimal day after key %d\n",
                         static_cast<int>(key - kTypedDate) + 1);
            return false;
        }
        g_steps.push_back(step);
        DispatchPending();
    }
    const BareDateResult& last = g_steps.back().result;
    if (std::strcmp(last.julianDayLabel, kFinalJulianDayLabel) != 0 ||
        std::strcmp(last.decimalDayLabel, kFinalDecimalDayLabel) != 0 ||
        std::strcmp(last.fields, "21|02|2000|21|36|00") != 0) {
        std::fprintf(stderr, "DialogBench: the typed date gave %s, %s (fields %s)\n", last.julianDayLabel,
                     last.decimalDayLabel, last.fields);
        return false;
    }
    g_bareResults.clear();
    for (const DateStep& step : g_steps) g_bareResults.push_back(step.result);
    g_bareTable = BareResultTable{g_bareResults.data(), g_bareResults.size()};
    return true;
}

bool ShowsStep(HWND dialog, const DateStep& step) {
    BareDateResult now = ReadDateSection(dialog);
    return std::strcmp(now.fields, step.result.fields) == 0 &&
           std::strcmp(now.julianDayLabel, step.result.julianDayLabel) == 0 &&
           std::strcmp(now.decimalDayLabel, step.result.decimalDayLabel) == 0 &&
           std::strcmp(now.siderealLabel, step.result.siderealLabel) == 0 &&
           FocusedControlId(dialog) == step.focusAfter && ClipboardText() == step.result.decimalDayLabel;
}

// One timed keystroke: to the handler's return, and to nothing left to paint in the dialog.
void TimeKey(HWND dialog, char key, Samples& toResult, Samples& toPainted) {
    HWND field = ::GetFocus();
    const LONGLONG start = Ticks();
    ::SendMessageA(field, WM_CHAR, static_cast<unsigned char>(key), 1);
    const LONGLONG handled = Ticks();
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const LONGLONG painted = Ticks();
    toResult.Add(Milliseconds(handled - start));
    toPainted.Add(Milliseconds(painted - start));
}

void TypeDateRounds(HWND dialog, int rounds, Side& side) {
    for (int round = 0; round < rounds; ++round) {
        StartTyping(dialog);
        for (size_t k = 0; k < g_steps.size(); ++k) {
            TimeKey(dialog, kTypedDate[k], side.keyToResult, side.keyToPainted);
            if (!ShowsStep(dialog, g_steps[k])) ++side.mismatches;
            DispatchPending();
        }
    }
}

double OpenConversion(Side& side, const std::function<void(HWND)>& inside = nullptr,
                      Phases* phases = nullptr) {
    return TimeOpening(
        kConversionCaption, [&] { ::SendMessageA(side.frame, WM_COMMAND, ID_TRAY_SHOW, 0); }, inside, phases);
}

// --- The report dialog ------------------------------------------------------------------------

struct ReportFigures {
    Samples opening, keyToLine, keyToPainted;
    Samples bareOpening;  // the bare report dialog, opened alternately with the program's
    Phases phases, barePhases;
    int failedOpenings = 0;
    int mismatches = 0;
};

// Both report dialogs, once painted, must show the first line composed from the observer's field
// and hold it on the clipboard: the work that each opening is timed for.
bool ShowsFirstLine(HWND report) {
    char line[kReportLineSize];
    FormatReportLine("", kTypedDateStamp, "", "C", ControlText(report, IDC_OBSERVER_EDIT).c_str(), line,
                     sizeof line);
    return ControlText(report, IDC_REPORT_PREVIEW) == line && ClipboardText() == line;
}

void TypeReportRound(HWND report, ReportFigures& figures) {
    ::SetDlgItemTextA(report, IDC_OBJECT_EDIT, "");
    ::SetDlgItemTextA(report, IDC_MAGNITUDE_EDIT, "");
    DispatchPending();
    std::string object, magnitude;
    auto typeInto = [&](int fieldId, const char* keys, std::string& typed) {
        ::SetFocus(::GetDlgItem(report, fieldId));
        DispatchPending();
        for (const char* key = keys; *key; ++key) {
            TimeKey(report, *key, figures.keyToLine, figures.keyToPainted);
            typed += *key;
            char line[kReportLineSize];
            FormatReportLine(object.c_str(), kTypedDateStamp, magnitude.c_str(), "C", "", line, sizeof line);
            if (ControlText(report, IDC_REPORT_PREVIEW) != line || ClipboardText() != line)
                ++figures.mismatches;
            DispatchPending();
        }
    };
    typeInto(IDC_OBJECT_EDIT, "M31", object);
    typeInto(IDC_MAGNITUDE_EDIT, "11.2", magnitude);
}

// In the program's conversion dialog: the date typed once, then `openings` times "Compte rendu",
// each report typed into `roundsEach` times. Each opening of the program's dialog is followed or
// preceded (in turn) by one of the bare report dialog, owned by the same conversion dialog.
void MeasureReport(HWND conversion, int openings, int roundsEach, ReportFigures& figures,
                   bool phasesOnly = false) {
    StartTyping(conversion);
    for (const char* key = kTypedDate; *key; ++key)
        ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(*key), 1);
    DispatchPending();
    HWND button = ::GetDlgItem(conversion, IDC_REPORT_BUTTON);
    auto openProgram = [&] {
        double ms = TimeOpening(
            kReportCaption,
            [&] {
                ::SendMessageA(conversion, WM_COMMAND, MAKEWPARAM(IDC_REPORT_BUTTON, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
            },
            [&](HWND report) {
                if (!ShowsFirstLine(report)) ++figures.mismatches;
                for (int round = 0; round < roundsEach; ++round) TypeReportRound(report, figures);
            },
            phasesOnly ? &figures.phases : nullptr);
        if (ms < 0) ++figures.failedOpenings;
        else if (!phasesOnly) figures.opening.Add(ms);
        DispatchPending();
    };
    auto openBare = [&] {
        double ms = TimeOpening(
            kReportCaption,
            [&] { RunBareReportDialog(::GetModuleHandleA(nullptr), conversion, kTypedDateStamp); },
            [&](HWND report) {
                if (!ShowsFirstLine(report)) ++figures.mismatches;
            },
            phasesOnly ? &figures.barePhases : nullptr);
        if (ms < 0) ++figures.failedOpenings;
        else if (!phasesOnly) figures.bareOpening.Add(ms);
        DispatchPending();
    };
    for (int i = 0; i < openings; ++i) {
        if (i % 2) {
            openBare();
            openProgram();
        } else {
            openProgram();
            openBare();
        }
    }
}

// --- The observation times dialog ------------------------------------------------------------

const char kObservationCaption[] = "Temps de l'observation";
const char kTypedStartTime[] = "21:05:33.250";
const char kObservationMiddle[] = "2023-03-14 21:06:33.250";
const ClockReading* g_clockReading = nullptr;
HWND g_bareObservationFrame = nullptr;

LRESULT CALLBACK BareObservationFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == ID_TRAY_OBSERVATION) {
        RunBareObservationDialog(::GetModuleHandleA(nullptr), nullptr, g_clockReading);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

struct ObservationFigures {
    Samples opening, bareOpening, keyToResult, keyToPainted;
    Phases phases, barePhases;
    int failedOpenings = 0;
    int mismatches = 0;
};

// The start time typed key by key, the other fields filled: every key recomputes the results.
void TypeObservationRound(HWND dialog, ObservationFigures& figures) {
    ::SetDlgItemTextA(dialog, IDC_OBS_DATE_EDIT, "2023-03-14");
    ::SetDlgItemTextA(dialog, IDC_OBS_EXPOSURE_EDIT, "120");
    ::SetDlgItemTextA(dialog, IDC_OBS_TIME_EDIT, "");
    ::SetFocus(::GetDlgItem(dialog, IDC_OBS_TIME_EDIT));
    DispatchPending();
    for (const char* key = kTypedStartTime; *key; ++key) {
        TimeKey(dialog, *key, figures.keyToResult, figures.keyToPainted);
        DispatchPending();
    }
    if (ControlText(dialog, IDC_OBS_MIDDLE_VALUE) != kObservationMiddle ||
        ControlText(dialog, IDC_OBS_HJD_VALUE).size() != 16 ||
        ControlText(dialog, IDC_OBS_BJD_VALUE).size() != 16)
        ++figures.mismatches;
}

void MeasureObservation(HWND programFrame, int openings, int rounds, int phaseOpenings,
                        ObservationFigures& figures) {
    auto open = [&](HWND frame, Samples* samples, Phases* phases) {
        const double ms = TimeOpening(
            kObservationCaption, [&] { ::SendMessageA(frame, WM_COMMAND, ID_TRAY_OBSERVATION, 0); }, nullptr,
            phases);
        if (ms < 0) ++figures.failedOpenings;
        else if (samples) samples->Add(ms);
        DispatchPending();
    };
    open(programFrame, nullptr, nullptr);  // warm-up, not counted
    open(g_bareObservationFrame, nullptr, nullptr);
    for (int i = 0; i < openings; ++i) {
        HWND order[2] = {programFrame, g_bareObservationFrame};
        if (i % 2) std::swap(order[0], order[1]);
        for (HWND frame : order)
            open(frame, frame == programFrame ? &figures.opening : &figures.bareOpening, nullptr);
    }
    for (int i = 0; i < phaseOpenings; ++i) {
        open(programFrame, nullptr, &figures.phases);
        open(g_bareObservationFrame, nullptr, &figures.barePhases);
    }
    if (TimeOpening(
            kObservationCaption, [&] { ::SendMessageA(programFrame, WM_COMMAND, ID_TRAY_OBSERVATION, 0); },
            [&](HWND dialog) {
                for (int round = 0; round < rounds; ++round) TypeObservationRound(dialog, figures);
            }) < 0)
        ++figures.failedOpenings;
}

// --- Output -----------------------------------------------------------------------------------

void PrintRow(const char* what, const Samples& vesparo, const Samples* bare, const char* target,
              double ratioLimit, double p99Limit) {
    const double median = vesparo.Median(), p99 = vesparo.Percentile(99);
    std::printf("%-40s %6zu %9.3f %9.3f", what, vesparo.ms.size(), median, p99);
    std::string verdicts;
    if (bare) {
        const double bareMedian = bare->Median(), ratio = median / bareMedian;
        std::printf(" %9.3f %9.3f %7.2f", bareMedian, bare->Percentile(99), ratio);
        if (ratioLimit > 0)
            verdicts += std::string("median <= ") + target + ": " + (ratio <= ratioLimit ? "met" : "MISSED");
    } else {
        std::printf(" %9s %9s %7s", "-", "-", "-");
    }
    if (p99Limit > 0) {
        if (!verdicts.empty()) verdicts += "; ";
        char text[64];
        std::snprintf(text, sizeof text, "p99 <= %.0f ms: %s", p99Limit, p99 <= p99Limit ? "met" : "MISSED");
        verdicts += text;
    }
    std::printf("   %s\n", verdicts.c_str());
}

int ArgumentAfter(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

HWND MakeHiddenWindow(const char* className, WNDPROC procedure, HWND parent) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassA(&windowClass);
    return ::CreateWindowA(className, className, WS_OVERLAPPED, 0, 0, 0, 0, parent, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const int openings = ArgumentAfter(argc, argv, "--openings", 50);
    const int rounds = ArgumentAfter(argc, argv, "--rounds", 200);
    const int reportOpenings = ArgumentAfter(argc, argv, "--report-openings", 50);
    const int phaseOpenings = std::max(1, openings / 5);
    // Short blocks, so that a change of load on a shared machine falls on both dialogs alike.
    constexpr int kRoundsPerBlock = 5;
    constexpr int kReportRoundsEach = 4;

    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    g_ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;

    // The program's application object, started as its WinMain does.
    CWinApp* app = AfxGetApp();
    static char noArguments[] = "";
    if (!app || !app->InitApplication(::GetModuleHandleA(nullptr), noArguments, SW_SHOWNORMAL) ||
        !app->InitInstance() || !app->m_pMainWnd) {
        std::fprintf(stderr, "DialogBench: the application did not start\n");
        return 1;
    }
    Side vesparo(app->m_pMainWnd->GetSafeHwnd());
    g_bareFrame = MakeHiddenWindow("BareConversionFrame", &BareFrameProc, nullptr);
    g_bareObservationFrame = MakeHiddenWindow("BareObservationFrame", &BareObservationFrameProc, nullptr);
    Side bare(g_bareFrame);
    g_driver = MakeHiddenWindow("DialogBenchDriver", &DriverProc, HWND_MESSAGE);
    HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &OnMessageTaken, nullptr, ::GetCurrentThreadId());
    if (!g_bareFrame || !g_bareObservationFrame || !g_driver || !hook) {
        std::fprintf(stderr, "DialogBench: could not set up its windows and hook\n");
        return 1;
    }

    // Warm-up, not counted: each dialog opened and typed into once; the program's dialog gives
    // the results the bare one will show.
    bool recorded = false;
    Side warmUp[2] = {Side(vesparo.frame), Side(bare.frame)};
    OpenConversion(warmUp[0], [&](HWND dialog) { recorded = RecordDateSteps(dialog); });
    if (!recorded) return 1;
    OpenConversion(warmUp[1], [&](HWND dialog) { TypeDateRounds(dialog, 1, warmUp[1]); });
    if (warmUp[1].mismatches) {
        std::fprintf(stderr, "DialogBench: the bare dialog does not show what the program's does\n");
        return 1;
    }

    std::printf("Openings: %d each, alternating\n", openings);
    std::fflush(stdout);
    for (int i = 0; i < openings; ++i) {
        Side* order[2] = {&vesparo, &bare};
        if (i % 2) std::swap(order[0], order[1]);
        for (Side* side : order) {
            double ms = OpenConversion(*side);
            if (ms < 0) ++side->failedOpenings;
            else side->opening.Add(ms);
            DispatchPending();
        }
    }

    const int blocks = (rounds + kRoundsPerBlock - 1) / kRoundsPerBlock;
    std::printf("Typing: %d rounds of %zu keys each, in blocks of %d, alternating\n", rounds, g_steps.size(),
                kRoundsPerBlock);
    std::fflush(stdout);
    for (int block = 0; block < blocks; ++block) {
        const int count = std::min(kRoundsPerBlock, rounds - block * kRoundsPerBlock);
        Side* order[2] = {&vesparo, &bare};
        if (block % 2) std::swap(order[0], order[1]);
        for (Side* side : order) {
            if (OpenConversion(*side, [&](HWND dialog) { TypeDateRounds(dialog, count, *side); }) < 0)
                ++side->failedOpenings;
        }
    }

    std::printf(
        "Report: %d openings of each, alternating with the bare one; %d rounds of 7 keys in the program's\n",
        reportOpenings, kReportRoundsEach);
    std::fflush(stdout);
    ReportFigures report;
    OpenConversion(vesparo, [&](HWND dialog) {
        ReportFigures warmReport;
        MeasureReport(dialog, 1, 1, warmReport);
        MeasureReport(dialog, reportOpenings, kReportRoundsEach, report);
        MeasureReport(dialog, phaseOpenings, 0, report, true);
    });

    std::printf("Phases of the openings: %d more of each, alternating, with message hooks on\n",
                phaseOpenings);
    std::fflush(stdout);
    for (int i = 0; i < phaseOpenings; ++i) {
        Side* order[2] = {&vesparo, &bare};
        if (i % 2) std::swap(order[0], order[1]);
        for (Side* side : order) {
            if (OpenConversion(*side, nullptr, &side->phases) < 0) ++side->failedOpenings;
            DispatchPending();
        }
    }

    std::printf("Observation times: %d openings of each, alternating; %d rounds of %zu keys\n", openings,
                rounds / 4, std::strlen(kTypedStartTime));
    std::fflush(stdout);
    // The object's place as the last opening left it, so that every key computes HJD and BJD.
    ::WritePrivateProfileStringA(kObjectSettingsSection, kRightAscensionKey, "39.3582", "./info.ini");
    ::WritePrivateProfileStringA(kObjectSettingsSection, kDeclinationKey, "+69.6382", "./info.ini");
    g_clockReading = &static_cast<CMainFrame*>(app->m_pMainWnd)->GetClockCheck().GetLastReading();
    ObservationFigures observation;
    MeasureObservation(vesparo.frame, openings, std::max(1, rounds / 4), phaseOpenings, observation);

    ::UnhookWindowsHookEx(hook);
    // "Quitter": the frame closes and takes its tray icon away.
    ::SendMessageA(vesparo.frame, WM_COMMAND, ID_APP_EXIT, 0);

    std::printf("\nDialogs under Wine (milliseconds; ratio = Vesparo median / bare median)\n");
    std::printf("%-40s %6s %9s %9s %9s %9s %7s\n", "", "n", "median", "p99", "bare med", "bare p99", "ratio");
    PrintRow("conversion: keystroke to result", vesparo.keyToResult, &bare.keyToResult, "1.2x", 1.2, 16);
    PrintRow("conversion: keystroke to result painted", vesparo.keyToPainted, &bare.keyToPainted, "", 0, 16);
    PrintRow("conversion: opening to painted", vesparo.opening, &bare.opening, "1.1x", 1.1, 0);
    PrintRow("report: \"Compte rendu\" to painted", report.opening, &report.bareOpening, "1.1x", 1.1, 0);
    PrintRow("report: keystroke to line", report.keyToLine, nullptr, "", 0, 16);
    PrintRow("report: keystroke to line painted", report.keyToPainted, nullptr, "", 0, 16);
    PrintRow("observation: opening to painted", observation.opening, &observation.bareOpening, "1.1x", 1.1,
             0);
    PrintRow("observation: keystroke to result", observation.keyToResult, nullptr, "", 0, 16);
    PrintRow("observation: keystroke to result painted", observation.keyToPainted, nullptr, "", 0, 16);

    std::printf("\nWhere an opening's time goes (medians, milliseconds)   %9s %9s %9s %9s\n", "Vesparo",
                "bare", "report", "bare rep");
    auto phaseRow = [](const char* what, const Samples& a, const Samples& b, const Samples& c,
                       const Samples& d) {
        std::printf("  %-51s %9.3f %9.3f %9.3f %9.3f\n", what, a.Median(), b.Median(), c.Median(),
                    d.Median());
    };
    phaseRow("command to WM_INITDIALOG (window and controls made)", vesparo.phases.make, bare.phases.make,
             report.phases.make, report.barePhases.make);
    phaseRow("WM_INITDIALOG handled", vesparo.phases.init, bare.phases.init, report.phases.init,
             report.barePhases.init);
    phaseRow("then shown and painted", vesparo.phases.showAndPaint, bare.phases.showAndPaint,
             report.phases.showAndPaint, report.barePhases.showAndPaint);

    std::printf(
        "  observation times (Vesparo, bare): made %.3f %.3f, WM_INITDIALOG %.3f %.3f, painted %.3f %.3f\n",
        observation.phases.make.Median(), observation.barePhases.make.Median(),
        observation.phases.init.Median(), observation.barePhases.init.Median(),
        observation.phases.showAndPaint.Median(), observation.barePhases.showAndPaint.Median());

    const int failures =
        vesparo.failedOpenings + bare.failedOpenings + report.failedOpenings + observation.failedOpenings;
    const int mismatches = vesparo.mismatches + bare.mismatches + report.mismatches + observation.mismatches;
    std::printf(
        "\nChecks after every timed keystroke: %d mismatches (Vesparo %d, bare %d, report %d, observation "
        "%d); "
        "openings not painted in time: %d\n",
        mismatches, vesparo.mismatches, bare.mismatches, report.mismatches, observation.mismatches, failures);
    return failures == 0 && mismatches == 0 ? 0 : 1;
}
