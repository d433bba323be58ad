// Putting a seam back: the tests replace a system routine, a whole seam (the g_...Api records) or
// a tunable static of the program for a while, and the next test must find it as it was.
#pragma once

// While alive, `value` may be changed by the test; at the end of the scope it is what it was at
// the start, however the test left (an early return, a failed ASSERT). With a second argument the
// value is replaced for the scope: SeamRestore clock(g_utcClockApi, kFixedClockApi).
template <class T>
class SeamRestore {
public:
    explicit SeamRestore(T& value) : m_value(value), m_saved(value) {}
    SeamRestore(T& value, const T& replacement) : SeamRestore(value) { m_value = replacement; }
    ~SeamRestore() { m_value = m_saved; }
    SeamRestore(const SeamRestore&) = delete;
    SeamRestore& operator=(const SeamRestore&) = delete;

private:
    T& m_value;
    const T m_saved;
};
