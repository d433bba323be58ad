// The program's own operator new and operator delete (framework/Memory.cpp), linked here as the
// program links them. Running out of memory gives null from every form, never an exception.
// Compiled with -fcheck-new, as the program is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// More than any allocator can give, yet a valid request (below PTRDIFF_MAX).
constexpr std::size_t kImpossible = SIZE_MAX / 4;

// Too large for any heap; constructing it would write into the block.
struct Huge {
    Huge() { bytes[0] = 1; }
    char bytes[kImpossible];
};

}  // namespace

TEST(ProgramMemory, ExhaustionGivesNullFromEveryForm) {
    EXPECT_EQ(::operator new(kImpossible), nullptr);
    EXPECT_EQ(::operator new[](kImpossible), nullptr);
    EXPECT_EQ(::operator new(kImpossible, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](kImpossible, std::nothrow), nullptr);
    // A new-expression gets null and constructs nothing.
    EXPECT_EQ(new Huge, nullptr);
    EXPECT_EQ(new (std::nothrow) Huge, nullptr);
}

TEST(ProgramMemory, EveryFormGivesDistinctWritableBlocks) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{24}, std::size_t{1} << 20}) {
        void* blocks[4] = {::operator new(size), ::operator new[](size), ::operator new(size, std::nothrow),
                           ::operator new[](size, std::nothrow)};
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(blocks[i], nullptr) << "form " << i << ", " << size << " bytes";
            std::memset(blocks[i], 0xA5, size);
            for (int j = 0; j < i; ++j) EXPECT_NE(blocks[i], blocks[j]) << "even for " << size << " bytes";
        }
        ::operator delete(blocks[0], size);
        ::operator delete[](blocks[1], size);
        ::operator delete(blocks[2], std::nothrow);
        ::operator delete[](blocks[3]);
    }
    int* numbers = new int[3]{1, 2, 3};
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers[2], 3);
    delete[] numbers;
}
