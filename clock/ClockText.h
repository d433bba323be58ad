// What the observer reads of the clock check: the tray tooltip's second line while the PC's
// clock is off, and one line for a dialog telling the last offset and when it was measured.
//
// The offset is the server's time minus the PC's: positive, the PC's clock is behind ("en
// retard"); negative, ahead ("en avance"). Texts are French, code page 1252.
#pragma once

#include <cstddef>
#include <cstdint>

// The last answer of a time server, as the program keeps it.
struct ClockReading {
    bool bValid = false;             // false until a server has answered (and after the clock was set)
    double offsetSeconds = 0.0;      // server minus PC, seconds
    int64_t measuredUnixMicros = 0;  // when the answer came, on the PC's clock (Unix microseconds)
};

// An offset must pass this to be shown in the tooltip (seconds, either sense): within it the
// Julian day's fifth decimal (0.864 s) is as right as the clock can say.
constexpr double kClockShownOffsetSeconds = 1.0;
// An answer older than this is no longer shown in the tooltip (seconds): the tooltip never warns
// from a stale measure.
constexpr int64_t kClockReadingLifetimeSeconds = 24 * 3600;
// Capacities (bytes, terminating NUL included) of the texts below.
constexpr size_t kClockOffsetTextSize = 32;  // "en avance de 99999 j 23 h" at most
constexpr size_t kClockLineSize = 48;        // "Horloge en retard de ..."
constexpr size_t kClockDialogLineSize = 96;  // the line with the moment of the measure

// FormatClockOffset: the sense and size of an offset, in the unit that fits.
//   Given: offsetSeconds (server minus PC); out, a buffer of size bytes (kClockOffsetTextSize).
//   Writes: "en retard de " for a positive offset, "en avance de " for a negative one, then the
//   size: under a minute "4.2 s" (tenths); under an hour "3 min 12 s"; under a day "2 h 5 min";
//   beyond, "1 j 2 h". Each form is rounded to its smallest unit first, so 59.96 s is
//   "1 min 0 s", never "60.0 s". An offset of 0 reads "en retard de 0.0 s".
//   Returns: false, writing the empty text, when the offset is not a finite number.
bool FormatClockOffset(double offsetSeconds, char* out, size_t size);

// ClockTipLine: the tooltip's second line for a reading at a given moment.
//   Given: reading; nowUnixSeconds, the PC's clock now; out, a buffer of size bytes
//   (kClockLineSize).
//   Returns: true with "Horloge en retard de 4.2 s" (or "en avance") written when the reading is
//   valid, not older than kClockReadingLifetimeSeconds (nor more than that in the future, as after
//   the clock was set back) and its offset beyond kClockShownOffsetSeconds; false, writing the
//   empty text, otherwise.
bool ClockTipLine(const ClockReading& reading, int64_t nowUnixSeconds, char* out, size_t size);

// AppendClockTipLine: puts a second line under a tooltip's text, when both fit.
//   Given: tip, a NUL-terminated text in a buffer of size bytes (kTrayTooltipSize, in
//   astro/JulianDay.h); line, the second line (null or empty appends nothing).
//   Writes: tip, a line break ("\n", as the shell reads tooltips), line, when the whole fits the
//   buffer; otherwise tip is left as it was, byte for byte.
//   Returns: whether the line was appended.
bool AppendClockTipLine(char* tip, size_t size, const char* line);

// FormatClockDialogLine: one line telling the last offset and when it was measured.
//   Given: reading; out, a buffer of size bytes (kClockDialogLineSize).
//   Writes: for a valid reading "Horloge en retard de 4.2 s (mesur\xE9 le 17/12/2026 \xE0 13h05 UT)",
//   "Horloge \xE0 l'heure (...)" when the offset rounds to 0.0 s, the date and time of the
//   measure in UT on the PC's clock; "Horloge non v\xE9rifi\xE9e" without one.
void FormatClockDialogLine(const ClockReading& reading, char* out, size_t size);
