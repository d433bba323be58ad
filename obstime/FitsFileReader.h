// Reading a FITS file's primary header from a file, block by block, up to the END card.
//
// The parser (FitsHeader.h) takes bytes; this reads them: through a read function the caller
// gives (the dialog's over CreateFileW, a test's over a buffer) or through stdio. Only the
// header's blocks are read, never the image.
// No platform header.
#pragma once

#include "obstime/FitsHeader.h"

#include <cstddef>
#include <cstdint>

// A read function: fills up to size bytes of buffer from the file's current position and
// returns how many it gave; fewer than size means the file ended, kFitsReadError a read error.
typedef size_t (*FitsReadFunction)(void* context, uint8_t* buffer, size_t size);
constexpr size_t kFitsReadError = size_t(-1);

// ReadFitsObservationFrom: reads blocks through read until one holds END (at most
// kMaxFitsHeaderBlocks), then ReadFitsObservation on them.
//   Returns: as ReadFitsObservation; a read error is the refusal kCannotRead.
bool ReadFitsObservationFrom(FitsReadFunction read, void* context, FitsObservation* observation,
                             FitsRefusal* refusal);
