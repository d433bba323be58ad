// The measurement log's rules over POSIX calls: what --append-to does on Linux.
//
// The same rules as the report dialog's "mesures.txt" (report/MeasurementLog.h): each record is
// the line and CR LF, bytes as given (code page 1252); a final Ctrl-Z is removed first and a file
// that does not end with a line feed gets CR LF first (LF alone after a final CR); the record
// goes in with one write; a write that comes up short is cut off again and a removed Ctrl-Z put
// back, so the file is left as it was; nothing else of the file is ever rewritten. Writes go
// through a descriptor opened for appending, so that even a writer that does not lock never has
// its bytes overwritten: a short write is cut off only when the file still ends where this write
// left it. While it repairs and appends, the call holds a write lock on the whole file (fcntl).
// POSIX locks are advisory: they keep out only the writers that lock too (another vesparo-temps,
// for instance), not an editor that writes without asking.
//
// Every call goes through g_posixLogFileApi, which starts as the system's own and may be replaced,
// e.g. to make a write come up short.
#pragma once

#include <sys/types.h>

#include <cstddef>

struct PosixLogFileApi {
    int (*pfnOpen)(const char* name, int flags, mode_t mode);
    ssize_t (*pfnPread)(int file, void* bytes, size_t count, off_t offset);
    ssize_t (*pfnWrite)(int file, const void* bytes, size_t count);  // at the end: opened O_APPEND
    int (*pfnFtruncate)(int file, off_t length);
    int (*pfnLock)(int file);      // 0 when the whole file is locked for writing; never waits
    off_t (*pfnLength)(int file);  // -1 on failure
    int (*pfnClose)(int file);
    int (*pfnUnlink)(const char* name);
    void (*pfnSleepMilliseconds)(unsigned milliseconds);  // between two tries of a held lock
};

extern const PosixLogFileApi kSystemPosixLogFileApi;
extern PosixLogFileApi g_posixLogFileApi;

// How many times a lock held by another program is tried, and how long between tries.
constexpr int kPosixLogLockTries = 50;
constexpr unsigned kPosixLogLockWaitMilliseconds = 20;

// AppendRecordPosix: adds one record, the line and CR LF, at the end of the log named name.
//   Given: name (created when missing, mode 0666 less the umask); line, NUL-terminated, 1252.
//   Returns: true when the whole record is in the file; false with *reason (French, code page
//   1252) when the file cannot be opened, locked (another writer holds it for a second), read,
//   or fully written; the file is then as it was before the call (a file this call created is
//   removed again).
bool AppendRecordPosix(const char* name, const char* line, const char** reason);
