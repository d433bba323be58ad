#include "shell/MainFrame.h"

#include "framework/WinApp.h"
#include "res/resource.h"

const char MAIN_FRAME_TITLE[] = "Vezuroru";

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()                                           // int OnCreate(LPCREATESTRUCT)
  ON_MESSAGE(WM_TRAY_CALLBACK, &CMainFrame::OnTrayCallback)  // LRESULT f(WPARAM, LPARAM)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  // Two separate handles of the same picture: the animation alternates between them.
  for (HICON& icon : m_hTrayIcons) icon = LoadSmallIcon(IDI_TRAY_ICON);
}

CMainFrame::~CMainFrame() {
  m_trayIcon.RemoveFromTray();
  for (HICON icon : m_hTrayIcons) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
  if (m_trayIcon.Create(this, IDR_TRAY_MENU, "Vesparo!", m_hTrayIcons, TRAY_FRAME_COUNT,
                        TRAY_ANIMATION_PERIOD_MS, WM_TRAY_CALLBACK)) {
    return 0;
  }
  AfxMessageBox("Failed to create tray icon", MB_ICONERROR);
  return -1;
}

LRESULT CMainFrame::OnTrayCallback(WPARAM wParam, LPARAM lParam) {
  return m_trayIcon.OnTrayMessage(wParam, lParam);
}
