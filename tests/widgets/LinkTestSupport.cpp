/*
 * Sends the scenario dialog's timer messages to OnTimer and its kRunScenario messages to
 * OnRunScenario.
 */
#include "tests/widgets/LinkTestSupport.h"

BEGIN_MESSAGE_MAP(CScenarioDialog, CDialog)
    ON_WM_TIMER()                                              // void OnTimer(UINT_PTR)
    ON_MESSAGE(kRunScenario, &CScenarioDialog::OnRunScenario)  // LRESULT f(WPARAM, LPARAM)
END_MESSAGE_MAP()
