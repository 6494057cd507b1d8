// Identifiers shared by the resource script and the program.
#pragma once

#define IDC_STATIC (-1)

#define IDR_MAINFRAME 128

#define IDD_MAIN 102
#define IDD_DESTINATION 129
#define IDD_SHOOTING_INFO 130
#define IDD_FINISH_PROGRESS 131

// Main window
#define IDC_PREVIOUS 1000
#define IDC_NEXT 1001
#define IDC_SELECTED_ONLY 1002
#define IDC_FIRST 1003
#define IDC_LAST 1004
#define IDC_DISTANCE 1005
#define IDC_CLEAR_ALL 1006
#define IDC_RELOAD 1007
#define IDC_PICK_FOLDER 1008
#define IDC_PICTURE_FRAME 1009
#define IDC_POSITION 1010
#define IDC_SELECTION 1011
#define IDC_MARK_PUPILS 1012
#define IDC_SELECT_ALL 1013
#define IDC_ROTATE_LEFT 1014
#define IDC_ROTATE_RIGHT 1015
#define IDC_INVERT 1016
#define IDC_DISTANCE_UNIT 1018
#define IDC_SHOOTING_INFO 1019
#define IDC_MAGNIFIER 1024

// Destination folder dialog
#define IDC_BACK 3
#define IDC_FORCE_END 4
#define IDC_DESTINATION_FOLDER 1011
#define IDC_BROWSE 1012
#define IDC_MODE_ADD 1013
#define IDC_MODE_REPLACE 1014
#define IDC_MODE_NONE 1015

// Shooting conditions dialog
#define IDC_INFO_LABELS 1020
#define IDC_INFO_VALUES 1021

// Progress of a finish
#define IDC_PROGRESS_TEXT 1030
#define IDC_PROGRESS_BAR 1031
