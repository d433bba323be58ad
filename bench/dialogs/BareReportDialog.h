// The bare report dialog: the yardstick the program's report dialog opening is measured against.
//
// A plain dialog procedure on the program's own template 137, with no framework and no control
// objects, doing at opening the work the program's dialog does: the four filter names put in the
// list and the first selected, the observer read from "./info.ini" and put in its field, whose
// change notification composes the first report line (FormatReportLine, the program's own text
// rule), shows it and copies it to the clipboard; and the mail link label's own opening work: its
// hand cursor copied from the help program's file, its tooltip, its underlined font, and its
// window fitted to its text. Escape or "Ignorer la mesure" closes it. It serves only the
// benchmark's path: opening, then closing.
#pragma once

#include <windows.h>

// Runs the bare report dialog modally, owned by `owner`, with `dateStamp` in its report line;
// returns EndDialog's value.
INT_PTR RunBareReportDialog(HINSTANCE instance, HWND owner, const char* dateStamp);
