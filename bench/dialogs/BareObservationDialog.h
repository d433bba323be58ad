// The bare observation times dialog: the yardstick the program's "Temps de l'observation"
// opening is measured against.
//
// A plain dialog procedure on the program's own template 150, with no framework and no control
// objects, doing at opening the work the program's dialog does: the field limits set, the object,
// right ascension and declination read from "./info.ini" and put in their fields, every field
// checked by the program's own text rules (obstime/ObservationEntry.h, obstime/SkyCoordinates.h)
// with its reason shown, the result labels emptied, the copy and report buttons disabled, and the
// clock line written from a reading. Escape or "Fermer" closes it. It serves only the
// benchmark's path: opening, then closing.
#pragma once

#include <windows.h>

#include "clock/ClockText.h"

// Runs the bare observation times dialog modally, owned by `owner`, showing `clock` on its clock
// line; returns EndDialog's value.
INT_PTR RunBareObservationDialog(HINSTANCE instance, HWND owner, const ClockReading* clock);
