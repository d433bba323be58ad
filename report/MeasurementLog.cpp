#include "report/MeasurementLog.h"

#include <cstdlib>
#include <cstring>

const MeasurementFileApi kSystemMeasurementFileApi = {
    ::CreateFileA, ::SetFilePointerEx, ::ReadFile, ::WriteFile, ::SetEndOfFile, ::CloseHandle,
};

MeasurementFileApi g_measurementFileApi = kSystemMeasurementFileApi;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLineEndLength = 2;

bool MoveTo(const MeasurementFileApi& api, HANDLE file, LONGLONG offset, DWORD method, LONGLONG* position) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER reached;
    if (!api.pfnSetFilePointerEx(file, distance, &reached, method)) return false;
    if (position != nullptr) *position = reached.QuadPart;
    return true;
}

// The file's length (*end) and whether it is empty or ends with a line feed (*endsLine). False
// when the file cannot be read.
bool ReadEnd(const MeasurementFileApi& api, HANDLE file, LONGLONG* end, bool* endsLine) {
    if (!MoveTo(api, file, 0, FILE_END, end)) return false;
    *endsLine = true;
    if (*end == 0) return true;
    char last = 0;
    DWORD read = 0;
    if (!MoveTo(api, file, *end - 1, FILE_BEGIN, nullptr)) return false;
    if (!api.pfnReadFile(file, &last, 1, &read, nullptr) || read != 1) return false;
    *endsLine = last == '\n';
    return true;
}

// Cuts the file back to `length` bytes, through a handle of its own: the append handle may
// only add to the file.
void CutBack(const MeasurementFileApi& api, LONGLONG length) {
    HANDLE file =
        api.pfnCreateFile(kMeasurementLogFileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (MoveTo(api, file, length, FILE_BEGIN, nullptr)) api.pfnSetEndOfFile(file);
    api.pfnCloseHandle(file);
}

}  // namespace

bool AppendMeasurement(const char* line) {
    const MeasurementFileApi& api = g_measurementFileApi;
    if (line == nullptr) line = "";
    const size_t lineLength = std::strlen(line);
    if (lineLength > MAXDWORD - 2 * kLineEndLength) return false;

    // Append access without write access: the system puts every write at the file's end,
    // wherever another program has left it, and nothing already there can be overwritten.
    // Others may read and write the file meanwhile. Created when missing.
    HANDLE file = api.pfnCreateFile(kMeasurementLogFileName, FILE_READ_DATA | FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;

    LONGLONG end = 0;
    bool endsLine = true;
    bool written = false;
    if (ReadEnd(api, file, &end, &endsLine)) {
        // The whole record in one block, so that it goes in with one write.
        const size_t recordLength = (endsLine ? 0 : kLineEndLength) + lineLength + kLineEndLength;
        char* record = static_cast<char*>(std::malloc(recordLength));
        if (record != nullptr) {
            char* p = record;
            if (!endsLine) {
                std::memcpy(p, kLineEnd, kLineEndLength);
                p += kLineEndLength;
            }
            std::memcpy(p, line, lineLength);
            std::memcpy(p + lineLength, kLineEnd, kLineEndLength);

            DWORD count = 0;
            const BOOL ok = api.pfnWriteFile(file, record, DWORD(recordLength), &count, nullptr);
            written = ok && count == recordLength;
            // A failed write may still have put part of the record in.
            if (!written && (!ok || count > 0)) CutBack(api, end);
            std::free(record);
        }
    }
    const bool closed = api.pfnCloseHandle(file) != FALSE;
    return written && closed;
}
