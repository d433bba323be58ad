/*
 * Reads and writes one key of the object's section of the settings file through the g_profileApi
 * seam.
 */
#include "observation/ObjectSettings.h"

#include "astro/BoundedText.h"
#include "obstime/ObservationEntry.h"
#include "report/SettingsFile.h"

void ReadObjectSetting(const char* key, char* out, size_t capacity) {
    // A zero capacity leaves out untouched; otherwise out starts empty, so a failed read still
    // yields "".
    if (capacity == 0) return;
    out[0] = '\0';
    g_profileApi.pfnGetPrivateProfileString(kObjectSettingsSection, key, "", out, DWORD(capacity),
                                            kSettingsFileName);
}

void WriteObjectSetting(const char* key, const char* value) {
    // Sized for the longer of the object name and coordinate fields, so any one of the three
    // values fits.
    char line[kObjectNameFieldSize > kCoordinateFieldSize ? kObjectNameFieldSize : kCoordinateFieldSize];
    size_t length = 0;
    const char* text = value ? value : "";
    while (text[length] != '\0' && text[length] != '\r' && text[length] != '\n') ++length;
    CBoundedText(line, sizeof line).AppendPrefix(text, length);
    g_profileApi.pfnWritePrivateProfileString(kObjectSettingsSection, key, line, kSettingsFileName);
}
