// CTrayApp: the application object of Vesparo!, one static instance for the whole run.
//
// Its InitInstance creates the hidden frame, which puts the icon in the tray; the framework's
// message loop then runs until "Quitter" (the framework's own exit command) closes the frame.
// The application object receives the three tray-menu commands that open dialogs, routed to it
// from the frame.
#pragma once

#include "conversion/ConversionDialog.h"
#include "framework/WinApp.h"
#include "observation/ObservationDialog.h"

class CTrayApp : public CWinApp {
public:
    // No name is given to the framework: it takes the application title from string 57344.
    CTrayApp();
    ~CTrayApp() override;

    // Creates the hidden frame and its tray icon. FALSE ends the program at once.
    BOOL InitInstance() override;
    // After the message loop (or a failed InitInstance): ends what the links started on this
    // thread, then returns the exit code as the framework does.
    int ExitInstance() override;

protected:
    // "&A propos de Vesparo!" (32776): shows a new About box modally, unless one is open already
    // (the request then came through the tray menu from inside that box's loop).
    void OnAbout();
    // "Vesparo!" (32777), also sent by a double-click on the tray icon.
    void OnShowConversion();
    // "Temps de l'&observation..." (32790); returns at once when that dialog is open.
    void OnShowObservation();

    DECLARE_MESSAGE_MAP()

private:
    bool m_bAboutOpen = false;  // set for exactly the time of the About box's modal loop
    // The one conversion dialog of the run; its window exists only while it is shown, and it
    // refuses a second opening by itself.
    CConversionDialog m_conversionDlg;
    // The one observation times dialog of the run, opened from the menu or by an image dropped on
    // the conversion dialog; it refuses a second opening by itself.
    CObservationDialog m_observationDlg;
};
