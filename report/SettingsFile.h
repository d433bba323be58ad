// The settings file "./info.ini": the observer's name and the observer's longitude.
//
// The report dialog reads the observer's name when it opens and writes it on "Ecrire la
// mesure"; the conversion dialog reads the three longitude components when it opens and writes
// each one back the moment its field changes. Every access is one key, through the system's
// profile routines, on "./info.ini" in the working directory of the moment; the file is never
// held open and nothing is cached. Texts are code page 1252 bytes, as the 8-bit profile routines
// read and write them; section and key names are found whatever their letter case.
//
// Both profile routines go through g_profileApi, which starts as the system's own
// (kSystemProfileApi) and may be replaced, e.g. to make a write fail.
#pragma once

#include <windows.h>

#include <cstddef>

constexpr char kSettingsFileName[] = "./info.ini";

constexpr char kObserverSection[] = "INFO";
constexpr char kObserverKey[] = "Observateur";
constexpr char kLongitudeSection[] = "COORD";
constexpr char kLongitudeDegreesKey[] = "Degr\xE9s";
constexpr char kLongitudeMinutesKey[] = "Minutes";
constexpr char kLongitudeSecondsKey[] = "Secondes";

// Read capacities (bytes, terminating NUL included): the observer keeps 48 characters, each
// longitude component 3. Values written are cut to the same lengths, so the file never holds a
// value longer than what is read back.
constexpr size_t kObserverCapacity = 49;
constexpr size_t kLongitudeComponentCapacity = 4;

// What a read gives when the file, the section or the key is missing.
constexpr char kObserverDefault[] = "";
constexpr char kLongitudeComponentDefault[] = "0";

// The system's profile routines, as the settings file uses them.
struct ProfileApi {
    DWORD(WINAPI* pfnGetPrivateProfileString)
    (LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD capacity, LPCSTR fileName);
    BOOL(WINAPI* pfnWritePrivateProfileString)(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
};

extern const ProfileApi kSystemProfileApi;
extern ProfileApi g_profileApi;

enum class LongitudeComponent { Degrees, Minutes, Seconds };

// The key of a longitude component in section kLongitudeSection.
const char* LongitudeComponentKey(LongitudeComponent which);

// ReadObserver: the observer's name, or "" when there is none.
//   Given: out, a buffer of kObserverCapacity bytes.
//   Writes: the stored value, cut to 48 characters.
void ReadObserver(char* out);

// WriteObserver: stores the observer's name, also when it is empty or unchanged.
//   Given: name (null is taken as the empty text). An empty name is stored as a key with an
//   empty value, which reads back as "".
//   Notes:
//   1. The value stored is the name's first 48 characters, up to its first line break: a
//      profile value is one line, and a line break would start a line of its own in the file.
//   2. A write the system refuses (read-only file or folder, full disk) is ignored; the next
//      read gives what the file still holds.
void WriteObserver(const char* name);

// ReadLongitudeComponent: one component of the longitude as it was typed, or "0".
//   Given: which component; out, a buffer of kLongitudeComponentCapacity bytes.
//   Writes: the stored value, cut to 3 characters.
void ReadLongitudeComponent(LongitudeComponent which, char* out);

// WriteLongitudeComponent: stores one component of the longitude.
//   Given: which component; value, the field's text (null is taken as the empty text).
//   Notes: as WriteObserver's, with 3 characters.
void WriteLongitudeComponent(LongitudeComponent which, const char* value);
