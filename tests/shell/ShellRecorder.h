// Test doubles for the tray icon's two seams: a shell that records every request and answers
// as told, and a clock that gives a fixed instant. Install() puts both in place and Restore()
// (or the destructor) puts the system's own back.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/TrayNotifyIcon.h"

struct ShellRequest {
  DWORD operation;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  std::string tip;  // szTip as the shell would read it: up to the first zero within 64 bytes
  bool tipTerminated;
};

class ShellRecorder {
 public:
  ShellRecorder() { Install(); }
  ~ShellRecorder() { Restore(); }
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;

  void Install() {
    s_requests.clear();
    s_answer = TRUE;
    s_now = 0;
    m_savedShell = CTrayNotifyIcon::s_pfnShellNotify;
    m_savedClock = CTrayNotifyIcon::s_pfnClock;
    CTrayNotifyIcon::s_pfnShellNotify = &Record;
    CTrayNotifyIcon::s_pfnClock = &Now;
  }
  void Restore() {
    CTrayNotifyIcon::s_pfnShellNotify = m_savedShell;
    CTrayNotifyIcon::s_pfnClock = m_savedClock;
  }

  static std::vector<ShellRequest> s_requests;
  static BOOL s_answer;  // what every request returns
  static time_t s_now;   // what the clock says

 private:
  static BOOL WINAPI Record(DWORD operation, PNOTIFYICONDATAA data) {
    ShellRequest r{operation, data->cbSize, data->hWnd, data->uID, data->uFlags,
                   data->uCallbackMessage, data->hIcon, std::string(), false};
    for (size_t i = 0; i < 64; ++i) {
      if (data->szTip[i] == '\0') {
        r.tipTerminated = true;
        break;
      }
      r.tip.push_back(data->szTip[i]);
    }
    s_requests.push_back(r);
    return s_answer;
  }
  static time_t Now() { return s_now; }

  CTrayNotifyIcon::ShellNotifyProc m_savedShell = nullptr;
  CTrayNotifyIcon::ClockProc m_savedClock = nullptr;
};

inline std::vector<ShellRequest> ShellRecorder::s_requests;
inline BOOL ShellRecorder::s_answer = TRUE;
inline time_t ShellRecorder::s_now = 0;
