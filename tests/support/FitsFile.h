// A FITS file's observation read straight from the file, for the tests that read the fixtures.
#pragma once

#include <cstdio>

#include "obstime/FitsFileReader.h"

inline size_t ReadFitsFixtureBytes(void* context, uint8_t* buffer, size_t size) {
    FILE* file = static_cast<FILE*>(context);
    const size_t got = std::fread(buffer, 1, size, file);
    return got < size && std::ferror(file) ? size_t(-1) : got;
}

// ReadFitsObservationFrom on the file at `path` (opened with fopen); a file that cannot be opened
// is the refusal kCannotRead.
inline bool ReadFitsObservationFromFile(const char* path, FitsObservation* observation,
                                        FitsRefusal* refusal) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        *refusal = FitsRefusal{};
        refusal->reason = FitsRefusalReason::kCannotRead;
        return false;
    }
    const bool accepted = ReadFitsObservationFrom(ReadFitsFixtureBytes, file, observation, refusal);
    std::fclose(file);
    return accepted;
}
