#include "obstime/FitsFileReader.h"

#include <cstdlib>
#include <cstring>

namespace {

// Whether a block holds the END card at one of its card starts.
bool BlockHoldsEnd(const uint8_t* block) {
    for (size_t card = 0; card < kFitsBlockSize; card += kFitsCardSize) {
        if (std::memcmp(block + card, "END     ", 8) == 0) return true;
    }
    return false;
}

bool CannotRead(FitsRefusal* refusal) {
    *refusal = FitsRefusal{};
    refusal->reason = FitsRefusalReason::kCannotRead;
    return false;
}

}  // namespace

bool ReadFitsObservationFrom(FitsReadFunction read, void* context, FitsObservation* observation,
                             FitsRefusal* refusal) {
    // The header's blocks, read one at a time until the one with END: the image is never read.
    // The buffer doubles as blocks come (malloc, not new: running out of memory is a refusal).
    uint8_t* header = nullptr;
    size_t size = 0, capacity = 0;
    for (size_t block = 0; block < kMaxFitsHeaderBlocks; ++block) {
        if (size + kFitsBlockSize > capacity) {
            capacity = capacity == 0 ? kFitsBlockSize : 2 * capacity;
            uint8_t* grown = static_cast<uint8_t*>(std::realloc(header, capacity));
            if (grown == nullptr) {
                std::free(header);
                return CannotRead(refusal);
            }
            header = grown;
        }
        size_t filled = 0;
        while (filled < kFitsBlockSize) {
            const size_t got = read(context, header + size + filled, kFitsBlockSize - filled);
            if (got == kFitsReadError) {
                std::free(header);
                return CannotRead(refusal);
            }
            if (got == 0) break;
            filled += got < kFitsBlockSize - filled ? got : kFitsBlockSize - filled;
        }
        size += filled;
        if (filled < kFitsBlockSize || BlockHoldsEnd(header + size - kFitsBlockSize)) break;
        // A first block that is not FITS needs no more reading.
        if (block == 0 && std::memcmp(header, "SIMPLE  =", 9) != 0) break;
    }
    const bool accepted = ReadFitsObservation(header, size, observation, refusal);
    std::free(header);
    return accepted;
}
