// CBoundedText: what each append writes, and that a small buffer is cut, terminated and never
// overrun (guard bytes after the capacity stay untouched). The numbers' own digits are the number
// text's (NumberTextTest).
#include "astro/BoundedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr char kGuard = '#';

// Builds "-(12)007:59.00" through every kind of append into a buffer of `size` bytes followed by
// guard bytes; returns what the buffer holds and checks the guards.
std::string Build(size_t size) {
    char buffer[64];
    std::memset(buffer, kGuard, sizeof buffer);
    {
        CBoundedText text(buffer, size);
        text.AppendChar('-');
        text.AppendPrefix("(12345", 3);
        text.Append(")");
        text.AppendInt(7, 3);
        text.AppendChar(':');
        text.AppendInt(59);
        text.AppendFixed(0.0, 3);
        EXPECT_LE(text.Length(), size == 0 ? 0 : size - 1);
    }
    for (size_t i = size; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], kGuard) << "byte " << i << " of " << size;
    if (size == 0) return std::string();
    return std::string(buffer);
}

TEST(BoundedText, AppendsEveryPieceAndCutsAtTheCapacity) {
    const std::string whole = "-(12)007:590.000";
    EXPECT_EQ(Build(64 - 1), whole);
    EXPECT_EQ(Build(whole.size() + 1), whole);
    for (size_t size = 1; size <= whole.size(); ++size)
        EXPECT_EQ(Build(size), whole.substr(0, size - 1)) << size;
    EXPECT_EQ(Build(0), "");
}

}  // namespace
