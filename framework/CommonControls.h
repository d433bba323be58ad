// The common controls library (COMCTL32), loaded when the first window that needs it is made.
//
// The program lives in the tray all day and most users never open a dialog; importing the library
// at load time costs every one of them its memory (about 3 MB of resident size under Wine). So
// nothing imports it: the dialogs and the tooltip call AfxInitCommonControls just before they make
// their first window.
#pragma once

// Loads COMCTL32 by name and registers its window classes, once per process; later calls only
// return the first outcome. True when the classes are registered.
//  1. By name, never by full path: the name goes through the application manifest's redirection
//     to common controls 6, which a full path would bypass.
//  2. Called before the first dialog is created: on Windows XP a program with that manifest must
//     have initialised the common controls first, or its dialogs fall back to the old controls.
//  3. On failure the dialogs still open with the system's standard controls; only the tooltip,
//     which is a common control, cannot be made.
bool AfxInitCommonControls();
