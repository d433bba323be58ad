#include "report/MeasurementLog.h"

#include <cstdlib>
#include <cstring>

const MeasurementFileApi kSystemMeasurementFileApi = {
    ::CreateFileA, ::SetFilePointerEx, ::GetFileSizeEx, ::ReadFile,    ::WriteFile,   ::SetEndOfFile,
    ::LockFileEx,  ::UnlockFileEx,     ::Sleep,         ::CloseHandle, ::DeleteFileA,
};

MeasurementFileApi g_measurementFileApi = kSystemMeasurementFileApi;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLineEndLength = 2;
// The end-of-file mark of old DOS and Windows editors (Ctrl-Z). Text-mode readers stop at it.
constexpr char kEndOfFileMark = '\x1A';
// A repair locks from the offset it depends on up to this one, the largest a file can have:
// every byte another program could append lies within.
constexpr LONGLONG kLargestFileOffset = MAXLONGLONG;

bool MoveTo(const MeasurementFileApi& api, HANDLE file, LONGLONG offset, DWORD method, LONGLONG* position) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER reached;
    if (!api.pfnSetFilePointerEx(file, distance, &reached, method)) return false;
    if (position != nullptr) *position = reached.QuadPart;
    return true;
}

bool FileLength(const MeasurementFileApi& api, HANDLE file, LONGLONG* length) {
    LARGE_INTEGER size;
    if (!api.pfnGetFileSizeEx(file, &size)) return false;
    *length = size.QuadPart;
    return true;
}

bool ReadExactly(const MeasurementFileApi& api, HANDLE file, LONGLONG offset, char* out, DWORD count) {
    DWORD read = 0;
    return MoveTo(api, file, offset, FILE_BEGIN, nullptr) &&
           api.pfnReadFile(file, out, count, &read, nullptr) && read == count;
}

// The file's length and its last two bytes ('\0' where the file is shorter than that).
struct LogEnd {
    LONGLONG length = 0;
    char last = '\0';
    char beforeLast = '\0';
};

bool ReadEnd(const MeasurementFileApi& api, HANDLE file, LogEnd* end) {
    if (!FileLength(api, file, &end->length)) return false;
    char bytes[2] = {'\0', '\0'};
    const DWORD count = end->length >= 2 ? 2 : DWORD(end->length);
    if (count > 0 && !ReadExactly(api, file, end->length - count, bytes + 2 - count, count)) return false;
    end->beforeLast = bytes[0];
    end->last = bytes[1];
    return true;
}

// Whether the file, `length` bytes long, ends with these `count` bytes.
bool EndsWith(const MeasurementFileApi& api, HANDLE file, LONGLONG length, const char* bytes, size_t count) {
    if (LONGLONG(count) > length) return false;
    char chunk[256];
    for (size_t done = 0; done < count;) {
        const size_t piece = count - done < sizeof chunk ? count - done : sizeof chunk;
        if (!ReadExactly(api, file, length - LONGLONG(count - done), chunk, DWORD(piece))) return false;
        if (std::memcmp(chunk, bytes + done, piece) != 0) return false;
        done += piece;
    }
    return true;
}

// A handle that may read, shorten and write anywhere: the append handle may only add to the file.
HANDLE OpenForRepair(const MeasurementFileApi& api) {
    return api.pfnCreateFile(kMeasurementLogFileName, GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The bytes a repair depends on, from `from` to the largest offset, locked on the repair handle
// for the few calls of the repair. Windows' locks are mandatory: another program's append fails
// while they are held (it lands after the unlock) instead of landing in the middle of the repair.
class CRepairLock {
public:
    CRepairLock(const MeasurementFileApi& api, HANDLE file, LONGLONG from) : m_api(api), m_file(file) {
        m_range.Offset = DWORD(ULONGLONG(from) & MAXDWORD);
        m_range.OffsetHigh = DWORD(ULONGLONG(from) >> 32);
        const ULONGLONG bytes = ULONGLONG(kLargestFileOffset - from);
        m_bytesLow = DWORD(bytes & MAXDWORD);
        m_bytesHigh = DWORD(bytes >> 32);
        // Another program's own repair or write holds it for a moment: a few short waits.
        for (int tried = 1;; ++tried) {
            OVERLAPPED range = m_range;
            if (m_api.pfnLockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                    m_bytesLow, m_bytesHigh, &range)) {
                m_bHeld = true;
                return;
            }
            if (tried == kRepairLockTries) return;
            m_api.pfnSleep(kRepairLockRetryWaitMs);
        }
    }
    ~CRepairLock() {
        if (!m_bHeld) return;
        OVERLAPPED range = m_range;
        m_api.pfnUnlockFileEx(m_file, 0, m_bytesLow, m_bytesHigh, &range);
    }
    CRepairLock(const CRepairLock&) = delete;
    CRepairLock& operator=(const CRepairLock&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    const MeasurementFileApi& m_api;
    HANDLE m_file;
    OVERLAPPED m_range = {};
    DWORD m_bytesLow = 0;
    DWORD m_bytesHigh = 0;
    bool m_bHeld = false;
};

// Removes the final Ctrl-Z of a file `length` bytes long, when the file, measured under the lock,
// still is that long and still ends with it. False when it could not.
bool RemoveEndOfFileMark(const MeasurementFileApi& api, LONGLONG length) {
    HANDLE file = OpenForRepair(api);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool removed = false;
    {
        CRepairLock lock(api, file, length - 1);
        LONGLONG now = 0;
        removed = lock.IsHeld() && FileLength(api, file, &now) && now == length &&
                  EndsWith(api, file, length, &kEndOfFileMark, 1) &&
                  MoveTo(api, file, length - 1, FILE_BEGIN, nullptr) && api.pfnSetEndOfFile(file);
    }
    api.pfnCloseHandle(file);
    return removed;
}

// After a write that did not put the whole record in: takes this write's own bytes out again
// and puts back the mark it replaced, so that the file is as it was before the call.
//   start: the file's length when the record was written (after the mark was removed);
//   written: the bytes the write says it put in, or -1 when it failed and may have put in any.
// The bytes are cut only when the file, measured under the lock, still ends exactly where this
// write left it: when another program appended meanwhile, its bytes are never touched, and the
// file is left alone. Under the lock no append can come between the cut and the mark put back.
void UndoPartialWrite(const MeasurementFileApi& api, LONGLONG start, const char* record, size_t recordLength,
                      LONGLONG written, bool markRemoved) {
    HANDLE file = OpenForRepair(api);
    if (file == INVALID_HANDLE_VALUE) return;
    {
        CRepairLock lock(api, file, start);
        LONGLONG length = 0;
        if (lock.IsHeld() && FileLength(api, file, &length)) {
            // Of a failed write nothing is known but what the file shows: all it grew by since.
            const LONGLONG ours = written >= 0 ? written : length - start;
            if (ours > 0 && ours <= LONGLONG(recordLength) && length - ours >= start &&
                EndsWith(api, file, length, record, size_t(ours)) &&
                MoveTo(api, file, length - ours, FILE_BEGIN, nullptr) && api.pfnSetEndOfFile(file)) {
                length -= ours;
            }
            if (markRemoved && length == start && MoveTo(api, file, start, FILE_BEGIN, nullptr)) {
                DWORD count = 0;
                api.pfnWriteFile(file, &kEndOfFileMark, 1, &count, nullptr);
            }
        }
    }
    api.pfnCloseHandle(file);
}

// Removes the log this call created and could not write, while it is still empty. Held open
// with no sharing but deletion, no other program can open it to write between the measure and
// the removal; one that has it open already keeps it, and so does the file.
void RemoveCreatedLog(const MeasurementFileApi& api) {
    HANDLE file = api.pfnCreateFile(kMeasurementLogFileName, GENERIC_READ, FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LONGLONG length = 0;
    // Deleted as this handle closes: until then the name stays taken and nobody else opens it.
    if (FileLength(api, file, &length) && length == 0) api.pfnDeleteFile(kMeasurementLogFileName);
    api.pfnCloseHandle(file);
}

// Whether the file holds the whole record as its last bytes, added to the `start` it had.
bool HoldsRecord(const MeasurementFileApi& api, LONGLONG start, const char* record, size_t recordLength) {
    HANDLE file = OpenForRepair(api);
    if (file == INVALID_HANDLE_VALUE) return false;
    LONGLONG length = 0;
    const bool holds = FileLength(api, file, &length) && length == start + LONGLONG(recordLength) &&
                       EndsWith(api, file, length, record, recordLength);
    api.pfnCloseHandle(file);
    return holds;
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
    // OPEN_ALWAYS tells whether the file was there.
    const bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;

    LogEnd end;
    LONGLONG start = 0;
    char* record = nullptr;
    size_t recordLength = 0;
    bool written = false;
    if (ReadEnd(api, file, &end)) {
        // A final Ctrl-Z goes first, as an editor appending in text mode removes it: left in
        // place, it would stand on a line of its own and hide the record from text-mode readers.
        const bool markRemoved = end.length > 0 && end.last == kEndOfFileMark;
        start = markRemoved ? end.length - 1 : end.length;
        const char last = markRemoved ? end.beforeLast : end.last;
        // What the file's last line still needs to end: nothing, the LF after a final CR, or both.
        const char* lineEnd = start == 0 || last == '\n' ? "" : last == '\r' ? "\n" : kLineEnd;
        const size_t lineEndLength = std::strlen(lineEnd);
        if (!markRemoved || RemoveEndOfFileMark(api, end.length)) {
            // The whole record in one block, so that it goes in with one write.
            recordLength = lineEndLength + lineLength + kLineEndLength;
            record = static_cast<char*>(std::malloc(recordLength));
            if (record != nullptr) {
                std::memcpy(record, lineEnd, lineEndLength);
                std::memcpy(record + lineEndLength, line, lineLength);
                std::memcpy(record + lineEndLength + lineLength, kLineEnd, kLineEndLength);

                DWORD count = 0;
                const BOOL ok = api.pfnWriteFile(file, record, DWORD(recordLength), &count, nullptr);
                written = ok && count == recordLength;
                if (!written)
                    UndoPartialWrite(api, start, record, recordLength, ok ? LONGLONG(count) : -1,
                                     markRemoved);
            } else if (markRemoved) {
                UndoPartialWrite(api, start, "", 0, 0, true);
            }
        }
    }
    // A close that fails after a complete write may still have left the record in the file:
    // the file says whether it did, so that a record in the file is never reported lost (the
    // user would write it a second time).
    if (!api.pfnCloseHandle(file) && written) written = HoldsRecord(api, start, record, recordLength);
    std::free(record);
    if (created && !written) RemoveCreatedLog(api);
    return written;
}
