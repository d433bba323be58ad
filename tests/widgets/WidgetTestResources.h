/* Identifiers of the widget tests' own resources. */
#pragma once

#define IDD_LINK_HOST 400 /* an empty dialog with the program's dialog font; labels are added by the tests */
#define IDC_HOST_FIRST_LABEL 410

#define IDD_ICON_BUTTONS 420
#define IDC_CAPTIONED_BUTTON 421 /* an icon button of the program's size, captioned "Compte rendu" */
#define IDC_BARE_BUTTON 422      /* an icon button without a caption */
#define IDC_PLAIN_BUTTON 423     /* an ordinary push button beside them */
#define IDI_NO_SUCH_ICON 499     /* no icon has this number */
