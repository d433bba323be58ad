// CDialog: a dialog box made from a dialog template in the program's resources, run modally.
//
// DoModal creates the dialog from its template, runs the framework's own modal loop until
// EndDialog is called, destroys the window and returns the value given to EndDialog. The loop
// is an ordinary message loop: timers, posted messages and messages sent to other windows of
// the thread (the tray icon's callback, the hidden frame's timer) keep being dispatched while
// the dialog is open, and DoModal may be called again from inside it (a second dialog, from a
// handler or from a SendMessage) — the inner loop runs and returns first.
// Owner: the parent given to the constructor (its top-level window), or, when none is given,
// the thread's active window, or none. A visible, enabled owner is disabled while the dialog
// is open and enabled again before the dialog goes away. An invisible owner (the program's
// hidden frame) is left alone: it takes no input anyway, and it keeps every message it gets.
// A WM_QUIT taken by the loop ends the dialog and is posted again for the enclosing loop.
//
// When the template's window exists, the dialog object takes it over (subclassing, so its
// message map sees the dialog's messages) and OnInitDialog runs: the base version runs the data
// exchange (DoDataExchange, where DDX_Control attaches control members). Enter, Escape and the
// close box reach the virtual OnOK / OnCancel through IDOK and IDCANCEL commands.
#pragma once
#include "Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog; returns EndDialog's value, or -1 when the dialog could not be created or
    // was destroyed without EndDialog. Returns -1 at once when this dialog is already open.
    virtual INT_PTR DoModal();
    // The template's controls exist. The base runs UpdateData(FALSE) and returns TRUE
    // (TRUE = let the dialog manager give the focus to the first tab stop).
    virtual BOOL OnInitDialog();
    // IDOK (Enter, the default button): UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (Escape, the close box, a Cancel button): EndDialog(IDCANCEL).
    virtual void OnCancel();

    // Ends the modal loop with `result` (later calls change nothing). The window is hidden (and
    // its owner enabled again) at once and takes no more input; it is destroyed when its loop has
    // returned, which may be later when another loop runs inside it.
    void EndDialog(int result);
    // TRUE while the dialog runs; FALSE once EndDialog has been called (or before DoModal).
    BOOL ContinueModal() const { return m_bContinueModal; }
    // Runs DoDataExchange; saveAndValidate FALSE = towards the controls (and attaching them).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Dialog keyboard navigation (Tab, Enter, Escape) for keys aimed at the dialog or its controls;
    // an ended dialog swallows keyboard and mouse input.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Binds control members (DDX_Control) and moves data; the base does nothing.
    virtual void DoDataExchange(CDataExchange*) {}

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void ReleaseOwnerAndHide(HWND dialog);
    // Called just before the dialog's window is destroyed: its text labels let go of the font
    // record Wine's common controls keep for each (see the definition).
    static void ReleaseTextLabelRecords(HWND dialog);

    bool m_bContinueModal = false;
    HWND m_hDisabledOwner = nullptr;  // the owner this dialog disabled, until it is enabled again
    INT_PTR m_nModalResult = -1;
};
