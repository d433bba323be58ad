/* Identifiers of the widget tests' own resources. */
#pragma once

#define IDD_ICON_BUTTONS 400
#define IDC_REPORT_BUTTON 401   /* an icon button of the program's size, captioned */
#define IDC_BARE_BUTTON 402     /* an icon button without a caption */
#define IDC_PLAIN_BUTTON 403    /* an ordinary push button beside them */
#define IDI_NO_SUCH_ICON 499    /* no icon has this number */
