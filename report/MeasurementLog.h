// The measurement log "mesures.txt": one record per accepted measurement, appended.
//
// The report dialog's "Ecrire la mesure" appends its report line here. The file, in the working
// directory of the moment, is a plain code page 1252 text: each record is the line followed by
// CR LF. Records are only ever added at the end; the bytes already in the file are never
// rewritten or shortened, whoever wrote them (a final Ctrl-Z of an old editor stays where it is).
// Other programs may keep the file open for reading or writing meanwhile.
//
// Every file operation goes through g_measurementFileApi, which starts as the system's own
// (kSystemMeasurementFileApi) and may be replaced, e.g. to make a write come up short.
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
    BOOL(WINAPI* pfnReadFile)(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);
    BOOL(WINAPI* pfnWriteFile)
    (HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* pfnSetEndOfFile)(HANDLE file);
    BOOL(WINAPI* pfnCloseHandle)(HANDLE file);
};

extern const MeasurementFileApi kSystemMeasurementFileApi;
extern MeasurementFileApi g_measurementFileApi;

// AppendMeasurement: adds one record, the line and CR LF, at the end of the log.
//   Given: line, NUL-terminated, code page 1252 (null is taken as the empty line).
//   Returns: true when the whole record is in the file and the file was closed without error;
//   false when the file cannot be opened (created when missing), read or fully written.
//   Notes:
//   1. A file whose last byte is not a line feed (edited by hand) first gets CR LF, so that the
//      record starts on a line of its own.
//   2. The record (that CR LF, the line, its CR LF) goes in with one write. When only part of
//      it went in, the file is cut back to its length before this call, so that no half record
//      stays; that is the only time the file is shortened, and only by what this call added.
//   3. Bytes are written as they are: no conversion of line ends or of code page.
bool AppendMeasurement(const char* line);
