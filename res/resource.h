// Resource numbers of the program, shared by the resource script and the C++ sources.
// Plain macros only: the resource compiler reads this file too.
#pragma once

#include "framework/FrameworkIds.h"  // ID_APP_EXIT ("Quitter"), AFX_IDS_APP_TITLE (the title)

#define IDC_STATIC (-1)  // controls the program never addresses

#define IDI_APP_ICON 1          // the application icon: telescope and star
#define IDR_TRAY_MENU 134       // tray popup menu; also the tray icon's id
#define IDI_TRAY_ICON 136       // tray icon: a star
#define IDI_REPORT_ICON 139     // "Compte rendu" button
#define IDI_CLIPBOARD_ICON 140  // "Coller dans clipboard" buttons

// The About box and its four hyperlink labels.
#define IDD_ABOUT 138
#define IDC_AUTHOR_MAIL_LINK 1009  // the author's name; opens a message to the author
#define IDC_PRODUCT_LINK 1010      // "Home Page Vesparo!"
#define IDC_ASSOCIATION_LINK 1011  // "Découvrez l'association AUDE."
#define IDC_OBSERVATORY_LINK 1025  // "Home Page Tanchelle"

#define ID_TRAY_ABOUT 32776  // "&A propos de Vesparo!"
#define ID_TRAY_SHOW 32777   // "Vesparo!", the default item

// The conversion dialog (template 102) and its controls.
#define IDD_CONVERSION 102
#define IDC_JULIAN_DAY_EDIT 1001  // Julian day to convert
#define IDC_CALENDAR_LABEL 1002   // its calendar date, two lines
#define IDC_HOUR_EDIT 1010
#define IDC_MINUTE_EDIT 1011
#define IDC_SECOND_EDIT 1012
#define IDC_RECALCULATE_BUTTON 1013  // hidden: runs the date-to-Julian-day recalculation
#define IDC_YEAR_EDIT 1014
#define IDC_MONTH_EDIT 1015
#define IDC_DAY_EDIT 1016
#define IDC_JJ_LABEL 1017                // "JJ=" result
#define IDC_DECIMAL_DAY_LABEL 1018       // "Jour décimal=" result
#define IDC_FRACTION_EDIT 1019           // digits of a day fraction
#define IDC_HMS_LABEL 1020               // their hours, minutes and seconds
#define IDC_REPORT_BUTTON 1021           // "Compte rendu"
#define IDC_COPY_JULIAN_DAY_BUTTON 1022  // "Coller dans clipboard" of each section
#define IDC_COPY_CALENDAR_BUTTON 1023
#define IDC_COPY_FRACTION_BUTTON 1024
#define IDC_COPY_SIDEREAL_BUTTON 1025    // hidden, no handler
#define IDC_LONGITUDE_DEGREES_EDIT 1026  // hidden sidereal-time section
#define IDC_LONGITUDE_MINUTES_EDIT 1027
#define IDC_LONGITUDE_SECONDS_EDIT 1028
#define IDC_SIDEREAL_LABEL 1029  // "TSL=" result
#define IDC_EAST_CHECK 1045
#define IDC_WEST_CHECK 1046

// The report dialog (template 137) and its controls; IDOK is "Ecrire la mesure", IDCANCEL
// "Ignorer la mesure".
#define IDD_REPORT 137
#define IDC_OBSERVER_EDIT 1005
#define IDC_OBJECT_EDIT 1006
#define IDC_MAGNITUDE_EDIT 1007
#define IDC_REPORT_MAIL_LINK 1008  // "Editer le compte-rendu"
#define IDC_FILTER_LIST 1047
#define IDC_REPORT_PREVIEW 1049  // the report line as it will be written

// "Temps de l'observation" (template 150): the times an observer reports for an image.
#define IDD_OBSERVATION 150
#define ID_TRAY_OBSERVATION 32790       // "Temps de l'&observation...", after "Vesparo!"
#define IDC_OBS_OPEN_IMAGE_BUTTON 1100  // "Image FITS..."
#define IDC_OBS_SOURCE_LABEL 1101       // the image read and the keywords used
#define IDC_OBS_DATE_EDIT 1102          // start of the exposure, UT date
#define IDC_OBS_DATE_REASON 1103        // why the field is refused, beside it
#define IDC_OBS_TIME_EDIT 1104          // start of the exposure, UT time to the millisecond
#define IDC_OBS_TIME_REASON 1105
#define IDC_OBS_EXPOSURE_EDIT 1106  // length in seconds
#define IDC_OBS_EXPOSURE_REASON 1107
#define IDC_OBS_OBJECT_EDIT 1108  // the object's name
#define IDC_OBS_RA_EDIT 1109      // right ascension
#define IDC_OBS_RA_REASON 1110
#define IDC_OBS_DEC_EDIT 1111  // declination
#define IDC_OBS_DEC_REASON 1112
#define IDC_OBS_MIDDLE_VALUE 1113  // middle of the exposure, UT
#define IDC_OBS_JD_VALUE 1114      // JJ (UTC)
#define IDC_OBS_COPY_JD_BUTTON 1115
#define IDC_OBS_HJD_VALUE 1116  // HJD (UTC)
#define IDC_OBS_COPY_HJD_BUTTON 1117
#define IDC_OBS_BJD_VALUE 1118  // BJD (TDB)
#define IDC_OBS_COPY_BJD_BUTTON 1119
#define IDC_OBS_LEAP_NOTE 1120      // said when the leap-second table has expired
#define IDC_OBS_CLOCK_LINE 1121     // the PC clock's last measured offset
#define IDC_OBS_REPORT_BUTTON 1122  // "Compte rendu"
