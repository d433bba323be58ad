// Dialog data exchange: binding control members to the dialog's controls.
//
// A dialog's DoDataExchange calls DDX_Control for each control it keeps as a member object. The
// first exchange (from OnInitDialog) attaches each member to its control and subclasses it, so
// the member's PreSubclassWindow runs and its message map (including the notifications the
// dialog reflects back to it) sees the control's messages. Later exchanges leave attached
// members alone.
#pragma once
#include <windows.h>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;          // the dialog whose controls are exchanged
    BOOL m_bSaveAndValidate;  // TRUE: controls -> members; FALSE: members -> controls
};

// Attaches `control` to the dialog's control `id` (unless it is already attached). FALSE when
// the dialog has no such control or it is attached to another object.
BOOL DDX_Control(CDataExchange* dx, int id, CWnd& control);
