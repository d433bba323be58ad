// The measurement log "mesures.txt": one record per accepted measurement, appended.
//
// The report dialog's "Ecrire la mesure" appends its report line here. The file, in the working
// directory of the moment, is a plain code page 1252 text: each record is the line followed by
// CR LF. Records are only ever added at the end; the bytes already in the file are never
// rewritten, whoever wrote them. The one byte ever taken away is a final Ctrl-Z, the end-of-file
// mark of old editors, which is removed before appending as text-mode appending does: text-mode
// readers stop at it. Other programs may keep the file open for reading or writing meanwhile.
//
// Every file operation goes through g_measurementFileApi, which starts as the system's own
// (kSystemMeasurementFileApi) and may be replaced, e.g. to make a write come up short or to play
// another program writing the same log.
#pragma once

#include <windows.h>

constexpr char kMeasurementLogFileName[] = "mesures.txt";

// The system's file routines, as the log uses them.
struct MeasurementFileApi {
    HANDLE(WINAPI* pfnCreateFile)
    (LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
     HANDLE templateFile);
    BOOL(WINAPI* pfnSetFilePointerEx)
    (HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method);
    BOOL(WINAPI* pfnGetFileSizeEx)(HANDLE file, PLARGE_INTEGER size);
    BOOL(WINAPI* pfnReadFile)(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);
    BOOL(WINAPI* pfnWriteFile)
    (HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* pfnSetEndOfFile)(HANDLE file);
    // Byte-range locks of a repair: Windows enforces them, so another program's write to locked
    // bytes (an append included) fails until they are unlocked.
    BOOL(WINAPI* pfnLockFileEx)
    (HANDLE file, DWORD flags, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped);
    BOOL(WINAPI* pfnUnlockFileEx)
    (HANDLE file, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped);
    VOID(WINAPI* pfnSleep)(DWORD ms);  // between two tries of a lock held by another program
    BOOL(WINAPI* pfnCloseHandle)(HANDLE file);
    BOOL(WINAPI* pfnDeleteFile)(LPCSTR name);  // only a log this call created and left empty
};

extern const MeasurementFileApi kSystemMeasurementFileApi;
extern MeasurementFileApi g_measurementFileApi;

// A repair's lock is tried this many times in all, this long apart, before the record is given up:
// another program's lock on the end of the log lasts as long as its own repair or write.
constexpr int kRepairLockTries = 3;
constexpr DWORD kRepairLockRetryWaitMs = 5;

// AppendMeasurement: adds one record, the line and CR LF, at the end of the log.
//   Given: line, NUL-terminated, code page 1252 (null is taken as the empty line).
//   Returns: true when the whole record is in the file; false when the file cannot be opened
//   (created when missing), read, repaired or fully written, and then the file is as it was
//   before the call, with whatever another program appended meanwhile (see notes 3 and 4).
//   Notes:
//   1. A Ctrl-Z (0x1A) that is the file's last byte is removed first; a Ctrl-Z anywhere else is
//      data and stays. Then a file whose last byte is not a line feed (edited by hand) gets CR LF
//      first, or LF alone after a final CR, so that the record starts on a line of its own.
//   2. The record (that line end, the line, its CR LF) goes in with one write, through a handle
//      that may only append: the system puts it at the file's end, wherever others left it.
//   3. The file stays open to every other program throughout. The two repairs, the removal of
//      the mark and the undo of note 4, each lock the bytes from the offset they depend on to
//      the largest offset (exclusive, failing at once; kRepairLockTries tries,
//      kRepairLockRetryWaitMs apart), measure the file again under the lock, cut or write, and
//      unlock. Another program's append meanwhile fails on the lock and lands after it, so no
//      repair ever cuts or overwrites its bytes. When the file has moved on before the lock, or
//      the lock cannot be had, the repair is not made, the record is not written and the file
//      is left alone.
//   4. When only part of the record went in, this write's own bytes are cut off again and a
//      removed Ctrl-Z is put back: the file is left exactly as it was. The bytes are cut only
//      when the file still ends exactly where this write left it; when another program has
//      appended since, nothing of the file is touched and the failure is reported.
//   5. A log this call created (it did not exist when opened) and could not write is removed
//      again, only while it is still empty and no other program has it open.
//   6. When the close fails after a complete write, the file is read again: the record counts as
//      written when the file grew by its length and ends with it.
//   7. Bytes are written as they are: no conversion of line ends or of code page.
bool AppendMeasurement(const char* line);
