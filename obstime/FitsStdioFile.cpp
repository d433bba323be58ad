// FITS headers read through stdio (declared in FitsFileReader.h). Apart from FitsFileReader.cpp
// because only the command-line program reads files by name this way: the Windows linker keeps
// every function of an object it links, so Vesparo.exe, which reads through its own file
// handles, would otherwise carry this and the C runtime's file functions unused.
#include "obstime/FitsFileReader.h"

#include <cstdio>

namespace {

size_t ReadFromStdioFile(void* context, uint8_t* buffer, size_t size) {
    FILE* file = static_cast<FILE*>(context);
    if (file == nullptr) return kFitsReadError;  // not opened: refused as a file that cannot be read
    const size_t got = std::fread(buffer, 1, size, file);
    if (got < size && std::ferror(file)) return kFitsReadError;
    return got;
}

}  // namespace

bool ReadFitsObservationFromFile(const char* path, FitsObservation* observation, FitsRefusal* refusal) {
    FILE* file = std::fopen(path, "rb");
    const bool accepted = ReadFitsObservationFrom(ReadFromStdioFile, file, observation, refusal);
    if (file != nullptr) std::fclose(file);
    return accepted;
}
