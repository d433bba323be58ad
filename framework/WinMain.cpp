// The program's entry point: starts the one application object (see WinApp.h).
#include <windows.h>

#include "WinApp.h"
#include "Wnd.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->InitApplication(instance, cmdLine, cmdShow)) return 1;
    if (!app->InitInstance()) {
        if (CWnd* main = app->m_pMainWnd) main->DestroyWindow();
        app->ExitInstance();
        return 1;  // a program that could not start does not report success
    }
    return app->Run();
}
