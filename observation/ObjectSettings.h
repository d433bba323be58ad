// The observed object kept in "./info.ini" between openings of the "Temps de l'observation"
// dialog: its name, right ascension and declination, as typed, in a section of their own
// ("OBJET") beside the observer's and the longitude's, which stay as they are.
//
// The dialog reads the three when it opens and writes each one the moment its field changes, as
// the conversion dialog does with the longitude. Every access goes through the settings file's
// seam (g_profileApi, report/SettingsFile.h), so a refused write is tested like the others.
#pragma once

#include <cstddef>

// ReadObjectSetting: the value of one key of the object's section, or "" when there is none.
//   Given: key (kObjectNameKey, kRightAscensionKey, kDeclinationKey); out, a buffer of capacity
//   bytes. Writes: the stored value, cut to capacity - 1 characters.
void ReadObjectSetting(const char* key, char* out, size_t capacity);

// WriteObjectSetting: stores one value of the object's section.
//   Given: key; value (null is the empty text), stored up to its first line break (a profile
//   value is one line) and at most as long as the longest of the three fields holds. A refused
//   write is ignored: the next opening reads what the file holds.
void WriteObjectSetting(const char* key, const char* value);
