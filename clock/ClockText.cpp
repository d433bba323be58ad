/*
 * Turns a clock reading into French text. FormatClockOffset picks the unit that suits an offset's
 * size. ClockTipLine and FormatClockDialogLine build on it: the first only while the reading is
 * valid, recent and beyond the shown threshold, the second for any reading. AppendClockTipLine
 * then joins the tip line under the tooltip's own text. The formatters write through CBoundedText
 * into the caller's buffer, while AppendClockTipLine writes the bytes itself.
 */
#include "clock/ClockText.h"

#include <cmath>
#include <cstring>

#include "astro/BoundedText.h"
#include "astro/CivilCalendar.h"
#include "astro/NumberText.h"
#include "astro/TimeUnits.h"

namespace {

constexpr int64_t kTenthsPerMinute = 600;
// Past this many days an offset says only that the clock is wrong; beyond it the count stops
// (the protocol reads times within 68 years, some 25,000 days).
constexpr double kLargestOffsetSeconds = 99999.0 * kSecondsPerDay;

const char kRetard[] = "en retard de ";
const char kAvance[] = "en avance de ";
const char kHorloge[] = "Horloge ";

// Appends "<a> <unitA> <b> <unitB>".
void AppendPair(CBoundedText& text, int64_t a, const char* unitA, int64_t b, const char* unitB) {
    // The 32-bit casts hold because FormatClockOffset's clamp keeps the larger part at 99999 days
    // at most.
    text.AppendInt(static_cast<int32_t>(a));
    text.AppendChar(' ');
    text.Append(unitA);
    text.AppendChar(' ');
    text.AppendInt(static_cast<int32_t>(b));
    text.AppendChar(' ');
    text.Append(unitB);
}

}  // namespace

bool FormatClockOffset(double offsetSeconds, char* out, size_t size) {
    CBoundedText text(out, size);
    if (!std::isfinite(offsetSeconds)) return false;
    // Zero is not negative, so an offset of exactly 0 reads "en retard".
    text.Append(offsetSeconds < 0.0 ? kAvance : kRetard);
    // Every offset past 99999 days shows as 99999 days, which keeps each count within the 32-bit
    // integers that AppendPair writes.
    const double magnitude =
        std::fabs(offsetSeconds) < kLargestOffsetSeconds ? std::fabs(offsetSeconds) : kLargestOffsetSeconds;

    // Each unit's rounding picks the branch. 59.96 s is 600 tenths, not under 600, so it falls to
    // whole seconds: 60, written "1 min 0 s". Likewise 3599.6 s rounds to 3600 s and becomes "1 h
    // 0 min".
    const int64_t tenths = RoundToInt64(magnitude * 10.0);
    if (tenths < kTenthsPerMinute) {
        text.AppendFixed(static_cast<double>(tenths) / 10.0, 1);
        text.Append(" s");
        return true;
    }
    const int64_t seconds = RoundToInt64(magnitude);
    if (seconds < kSecondsPerHour) {
        AppendPair(text, seconds / kSecondsPerMinute, "min", seconds % kSecondsPerMinute, "s");
        return true;
    }
    const int64_t minutes = RoundToInt64(magnitude / kSecondsPerMinute);
    if (minutes < kMinutesPerDay) {
        AppendPair(text, minutes / kMinutesPerHour, "h", minutes % kMinutesPerHour, "min");
        return true;
    }
    // At the clamp, 8,639,913,600 s is 2,399,976 hours, written "99999 j 0 h".
    const int64_t hours = RoundToInt64(magnitude / kSecondsPerHour);
    AppendPair(text, hours / kHoursPerDay, "j", hours % kHoursPerDay, "h");
    return true;
}

bool ClockTipLine(const ClockReading& reading, int64_t nowUnixSeconds, char* out, size_t size) {
    CBoundedText text(out, size);
    // The negated comparison also refuses a NaN offset, since every comparison with NaN is false.
    if (!reading.bValid || !(std::fabs(reading.offsetSeconds) > kClockShownOffsetSeconds)) return false;
    const int64_t measured = reading.measuredUnixMicros / kMicrosPerSecond;
    // The age is tested both ways, so a reading left ahead of the clock by more than a day, after
    // the clock was set back, is hidden too.
    const int64_t age = nowUnixSeconds - measured;
    if (age > kClockReadingLifetimeSeconds || age < -kClockReadingLifetimeSeconds) return false;
    char offset[kClockOffsetTextSize];
    if (!FormatClockOffset(reading.offsetSeconds, offset, sizeof(offset))) return false;
    text.Append(kHorloge);
    text.Append(offset);
    return true;
}

bool AppendClockTipLine(char* tip, size_t size, const char* line) {
    if (tip == nullptr || line == nullptr || line[0] == '\0') return false;
    const size_t tipLength = std::strlen(tip);
    const size_t lineLength = std::strlen(line);
    // Both terminators count: a tip of 10 characters and a line of 20 need 10 + 1 + 20 + 1 = 32
    // bytes.
    if (tipLength + 1 + lineLength + 1 > size) return false;
    tip[tipLength] = '\n';
    // The copy carries the line's NUL, so the joined text ends terminated.
    std::memcpy(tip + tipLength + 1, line, lineLength + 1);
    return true;
}

void FormatClockDialogLine(const ClockReading& reading, char* out, size_t size) {
    CBoundedText text(out, size);
    if (!reading.bValid) {
        text.Append(
            "Horloge non v\xE9rifi\xE9"
            "e");
        return;
    }
    char offset[kClockOffsetTextSize];
    text.Append(kHorloge);
    // An offset that rounds to 0.0 s, or one FormatClockOffset refuses, is written as on time.
    if (RoundToInt64(std::fabs(reading.offsetSeconds) * 10.0) == 0 ||
        !FormatClockOffset(reading.offsetSeconds, offset, sizeof(offset))) {
        text.Append("\xE0 l'heure");
    } else {
        text.Append(offset);
    }
    // The moment of the measure, to the minute, in UT.
    const int64_t micros = reading.measuredUnixMicros;
    // Floor division keeps secondOfDay within 0 to 86399 before 1970: -1 µs gives -1 s, day -1 and
    // second 86399, written 23h59.
    const int64_t seconds = FloorDivide(micros, kMicrosPerSecond);
    const int64_t days = FloorDivide(seconds, kSecondsPerDay);
    const int64_t secondOfDay = seconds - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    text.Append(" (mesur\xE9 le ");
    text.AppendInt(date.day, 2);
    text.AppendChar('/');
    text.AppendInt(date.month, 2);
    text.AppendChar('/');
    text.AppendInt(int32_t(date.year));
    text.Append(" \xE0 ");
    text.AppendInt(static_cast<int32_t>(secondOfDay / kSecondsPerHour), 2);
    text.AppendChar('h');
    text.AppendInt(static_cast<int32_t>(secondOfDay % kSecondsPerHour / kSecondsPerMinute), 2);
    text.Append(" UT)");
}
