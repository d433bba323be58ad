// Resource numbers of the program, shared by the resource script and the C++ sources.
// Plain macros only: the resource compiler reads this file too.
#pragma once

#include "framework/FrameworkIds.h"  // ID_APP_EXIT ("Quitter"), AFX_IDS_APP_TITLE (the title)

#define IDI_APP_ICON      1      // the application icon: telescope and star
#define IDR_TRAY_MENU     134    // tray popup menu; also the tray icon's id
#define IDI_TRAY_ICON     136    // tray icon: a star
#define IDI_REPORT_ICON   139    // "Compte rendu" button
#define IDI_CLIPBOARD_ICON 140   // "Coller dans clipboard" buttons

// The About box and its four hyperlink labels.
#define IDD_ABOUT             138
#define IDC_AUTHOR_MAIL_LINK  1009   // the author's name; opens a message to the author
#define IDC_PRODUCT_LINK      1010   // "Home Page Vesparo!"
#define IDC_ASSOCIATION_LINK  1011   // "Découvrez l'association AUDE."
#define IDC_OBSERVATORY_LINK  1025   // "Home Page Tanchelle"

#define ID_TRAY_ABOUT     32776  // "&A propos de Vesparo!"
#define ID_TRAY_SHOW      32777  // "Vesparo!", the default item
