#pragma once

// The dialog layer's own test template: one control of each kind the layer binds.
#define IDD_FRAMEWORK_TEST 200
#define IDC_TEST_EDIT 2001
#define IDC_TEST_TEXT 2002
#define IDC_TEST_CHECK 2003
#define IDC_TEST_LIST 2004
#define IDC_TEST_RADIO_FIRST 2005
#define IDC_TEST_RADIO_SECOND 2006
#define IDC_TEST_RADIO_THIRD 2007

// Templates that differ only in where they place the dialog.
#define IDD_PLACEMENT_PLAIN 210
#define IDD_PLACEMENT_AT_POSITION 211
#define IDD_PLACEMENT_ABSOLUTE 212
