// What vesparo-temps asks of the system: its two output streams, standard input, the clock and
// files. Every call goes through g_tempsApi, which starts as the system's own (kSystemTempsApi,
// from TempsSystemPosix.cpp or TempsSystemWindows.cpp) and may be replaced, e.g. by the tests to
// read what the program writes or to make a file unreadable.
#pragma once

#include <cstddef>
#include <cstdint>

// The output streams.
enum class TempsStream { kOutput, kErrors };

// Why pfnOpenFile refused a file, the same words on every system (French, code page 1252).
constexpr char kTempsReasonNoFile[] = "fichier introuvable";
constexpr char kTempsReasonNotReadable[] = "impossible d'ouvrir ce fichier en lecture";

struct TempsSystemApi {
    // Writes count bytes of UTF-8 text to a stream; the system converts them for a console
    // that takes another encoding. False when the stream takes no more (closed pipe, full disk).
    bool (*pfnWrite)(TempsStream stream, const char* utf8, size_t count);
    // Reads up to size bytes of standard input: the count read, 0 at its end, -1 on failure.
    int64_t (*pfnReadInput)(char* bytes, size_t size);
    // The present instant: seconds since 1970 January 1, 0h UTC, leap seconds not counted, and
    // the fraction of the present second.
    void (*pfnNow)(int64_t* seconds, double* fraction);
    // A file opened for reading from its start (UTF-8 name): a handle, or -1 with *reason
    // (French, code page 1252).
    intptr_t (*pfnOpenFile)(const char* utf8Name, const char** reason);
    // Reads up to size bytes: the count read, 0 at the file's end, -1 on failure.
    int64_t (*pfnReadFile)(intptr_t file, char* bytes, size_t size);
    void (*pfnCloseFile)(intptr_t file);
    // The files a name given after --fits stands for, each handed to found in turn: on Windows a
    // name with * or ? is expanded here, in name order (cmd leaves that to the programs); elsewhere
    // the shell has expanded it and a name stands for itself. Returns how many were found; 0 with
    // *reason when none matches.
    int (*pfnExpandFileName)(const char* utf8Name, void (*found)(const char* utf8Name, void* context),
                             void* context, const char** reason);
    // Appends one record (the line and CR LF) to a measurement log, by the rules of
    // "mesures.txt" (report/MeasurementLog.h): false, with *reason, when it could not.
    bool (*pfnAppendRecord)(const char* utf8Name, const char* line1252, const char** reason);
};

extern const TempsSystemApi kSystemTempsApi;
extern TempsSystemApi g_tempsApi;
