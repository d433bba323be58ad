/* Identifiers of the framework tests' own resources. */
#pragma once

#define IDD_PROBE 200
#define IDC_PROBE_EDIT 201
#define IDC_PROBE_LABEL 202
#define IDC_PROBE_BUTTON 203
#define IDC_PROBE_OWNERDRAW 204
#define IDC_PROBE_COMBO 205
#define IDD_SECOND 210
#define IDR_PROBE_MENU 300
#define ID_PROBE_FIRST 301
#define ID_PROBE_DEFAULT 302
