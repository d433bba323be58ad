/* Identifiers of the widget tests' own resources. */
#pragma once

#define IDD_LINK_HOST 400       /* an empty dialog with the program's dialog font; labels are added by the tests */
#define IDC_HOST_FIRST_LABEL 410
