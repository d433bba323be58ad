// The bare conversion dialog: the yardstick the program's conversion dialog is measured against.
//
// A plain dialog procedure on the program's own template 102, with no framework, no control
// objects and no arithmetic: what Win32 alone costs for the work the benchmark times. At opening
// it does what the program's dialog does (the five flat buttons made owner-drawn with their
// icons loaded by LoadImageA, the three longitude keys of "./info.ini" read and written back
// through their fields' change notifications, the 200 ms caption timer); a keystroke in a date
// field moves the focus by the same rules and sets the "JJ=", "Jour décimal=" and hidden "TSL="
// labels and the clipboard, not from a computation but by looking the six fields' texts up in a
// table of results given to it. It serves only the benchmark's paths: opening, the date fields,
// Escape.
#pragma once

#include <windows.h>

#include <cstddef>

// What the date section shows once its six fields hold `fields` (see ReadDateFieldsKey).
struct BareDateResult {
    char fields[64];
    char julianDayLabel[64];
    char decimalDayLabel[64];  // also the clipboard's text
    char siderealLabel[64];
};

struct BareResultTable {
    const BareDateResult* results;
    size_t count;
};

// The six date and time fields of a dialog on template 102: day, month, year, hour, minute,
// second.
constexpr int kDateFieldCount = 6;
void GetDateFields(HWND dialog, HWND fields[kDateFieldCount]);

// The texts of the six fields, each read as the program reads it (the year up to 18 characters,
// the others up to 2), joined with '|'. Both dialogs are looked at through this one key.
void ReadDateFieldsKey(const HWND fields[kDateFieldCount], char* key, size_t size);

// The code page of the program's own texts, as the program's writer is given it.
constexpr UINT kBareProgramTextCodePage = 1252;

// The bare dialogs' clipboard writer: replaces the clipboard's contents with `text`, copied on
// behalf of the dialog `owner`, its Unicode form read in `codePage` (the program's own texts in
// kBareProgramTextCodePage, a line holding typed text in CP_ACP).
void BareCopyTextToClipboard(HWND owner, const char* text, UINT codePage);

// Runs the bare dialog modally (DialogBoxParamA, no owner); returns EndDialog's value.
INT_PTR RunBareConversionDialog(HINSTANCE instance, const BareResultTable* table);
