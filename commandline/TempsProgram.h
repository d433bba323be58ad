// vesparo-temps: the exact observation times of the program, from the command line.
//
// For each instant given (argument, line of standard input or FITS header), one row: the
// instant in UTC, its Julian date, and with a star its heliocentric and barycentric Julian dates,
// geocentric; with the options, the calendar text of a Julian day, the sidereal time and the
// AUDE report line, composed by the same functions as the dialogs. Every system call goes
// through g_tempsApi (commandline/TempsSystem.h). No platform header.
#pragma once

// Exit statuses.
constexpr int kExitAllConverted = 0;
constexpr int kExitSomeNotConverted = 1;
constexpr int kExitUsageError = 2;

// RunVesparoTemps: the whole program on its arguments (UTF-8, argv[0] the program's name).
//   Returns: kExitAllConverted when every instant was converted (and every AUDE line appended),
//   kExitSomeNotConverted when some were not (each named on the error stream; the others are
//   converted all the same), kExitUsageError for a usage error (nothing converted).
int RunVesparoTemps(int argc, const char* const* argv);
