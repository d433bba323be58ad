// The current-message record: the message the calling thread is handling right now.
//
// The framework's window procedure fills the window, message, wParam and lParam of this record
// for every message it dispatches, and the message loops fill all seven members for every
// message they take from the queue. Both put back what was there before once the message has
// been handled, so a message dispatched while another is being handled (a SendMessage from a
// handler, a nested modal loop) leaves the outer message's record as it was.
// CWnd::Default() reads it to pass "the message being handled" on to the default processing;
// the window hook chain fills and restores it the same way around the messages it dispatches.
#pragma once
#include <windows.h>

// The calling thread's record; never null, writable.
MSG* AfxGetCurrentMessage();

// Puts a message being dispatched by a window procedure into the record: window, message,
// wParam and lParam. Time and cursor point stay as the message loop left them (a sent message
// has neither of its own).
inline void AfxSetCurrentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG* current = AfxGetCurrentMessage();
    current->hwnd = hwnd;
    current->message = message;
    current->wParam = wParam;
    current->lParam = lParam;
}

// Saves the record on construction and puts it back whole on destruction.
class CCurrentMessageScope {
public:
    CCurrentMessageScope() : m_saved(*AfxGetCurrentMessage()) {}
    ~CCurrentMessageScope() { *AfxGetCurrentMessage() = m_saved; }
    CCurrentMessageScope(const CCurrentMessageScope&) = delete;
    CCurrentMessageScope& operator=(const CCurrentMessageScope&) = delete;

private:
    MSG m_saved;
};
