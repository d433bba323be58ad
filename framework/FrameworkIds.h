/* Identifiers the framework itself reacts to. Plain #defines so that resource scripts can use
   them too.
   ID_APP_EXIT: the standard exit command; the application object answers it by closing its main
   window (CWinApp::OnAppExit).
   AFX_IDS_APP_TITLE: the string resource the application takes as its title when it is given
   no name. */
#pragma once

#define ID_APP_EXIT 57665
#define AFX_IDS_APP_TITLE 57344
