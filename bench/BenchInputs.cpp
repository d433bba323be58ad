/*
 * Builds, once, the fixed input set every benchmark reads. A seeded generator draws each value in
 * turn, and ERFA's calendar conversion turns each drawn instant into the Julian day and day
 * fraction that the other texts are formatted from. Every value depends on how many draws came
 * before it, so adding or reordering a draw changes all later inputs.
 */
#include "bench/BenchInputs.h"

#include <cstdint>
#include <cstdio>

namespace {

// A small linear congruential generator: the same sequence everywhere, unlike std::rand.
class InputSequence {
public:
    uint32_t Next(uint32_t bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high bits are kept because the low bits of this generator repeat quickly. The result
        // lies in [0, bound), and bound must not be zero.
        return static_cast<uint32_t>(m_state >> 33) % bound;
    }

private:
    uint64_t m_state = 0x5eed5eedULL;
};

BenchInputs BuildInputs() {
    static const char* const kFilterCodes[] = {"C", "Rc", "V", "I"};
    InputSequence sequence;
    BenchInputs inputs = {};
    for (size_t i = 0; i < kBenchInputCount; ++i) {
        CalendarInstant& instant = inputs.instants[i];
        instant.year = 1600 + static_cast<int32_t>(sequence.Next(501));
        instant.month = 1 + static_cast<int32_t>(sequence.Next(12));
        // Days stop at 28 so that every month and year gives a valid date.
        instant.day = 1 + static_cast<int32_t>(sequence.Next(28));
        instant.hour = static_cast<int32_t>(sequence.Next(24));
        instant.minute = static_cast<int32_t>(sequence.Next(60));
        instant.second = static_cast<int32_t>(sequence.Next(60));

        double decimalDay = 0;
        const double julianDay = ErfaCalendarToJulianDay(instant, &decimalDay);
        std::snprintf(inputs.julianDayTexts[i], sizeof inputs.julianDayTexts[i], "%.5f", julianDay);

        // One to eight digits, leading zeros included, as typed after "0.".
        const uint32_t digitCount = 1 + sequence.Next(8);
        // At most eight digits go into nine bytes, and the zeroed `inputs` supplies the
        // terminating NUL.
        for (uint32_t d = 0; d < digitCount; ++d)
            inputs.fractionDigits[i][d] = static_cast<char>('0' + sequence.Next(10));

        // Next(360001) gives 0 to 360000, which maps to [-180, 180] degrees in steps of 0.001. For
        // example, 0 gives -180.
        inputs.sidereal[i] = {julianDay, decimalDay,
                              static_cast<double>(sequence.Next(360001)) / 1000.0 - 180.0};

        ReportInput& report = inputs.reports[i];
        std::snprintf(report.yearText, sizeof report.yearText, "%d", static_cast<int>(instant.year));
        std::snprintf(report.monthText, sizeof report.monthText, "%d", static_cast<int>(instant.month));
        std::snprintf(report.decimalDayLabel, sizeof report.decimalDayLabel,
                      "Jour d\xE9"
                      "cimal=%.8f",
                      decimalDay);
        std::snprintf(report.julianDayLabel, sizeof report.julianDayLabel, "JJ=%.5f", julianDay);
        std::snprintf(report.object, sizeof report.object, "SS CYG %u", static_cast<unsigned>(i));
        std::snprintf(report.magnitude, sizeof report.magnitude, "%u.%u", 8 + sequence.Next(8),
                      sequence.Next(10));
        report.filterCode = kFilterCodes[sequence.Next(4)];
        std::snprintf(report.observer, sizeof report.observer, "Observateur %u",
                      static_cast<unsigned>(i % 5));
    }
    return inputs;
}

}  // namespace

const BenchInputs& GetBenchInputs() {
    // The static is built on the first call only, and later calls return the same object.
    static const BenchInputs inputs = BuildInputs();
    return inputs;
}
