/* Identifiers shared by resources/vantorel.rc and the Windows code: the dialog
   template, its controls, the icon and the skin images. Plain #defines so the
   resource compiler can read this file too. */
#ifndef VANTOREL_RESOURCES_RESOURCE_IDS_H
#define VANTOREL_RESOURCES_RESOURCE_IDS_H

#define IDD_MAIN_DIALOG 101
#define IDI_PROGRAM 1004

#define IDC_SELECT_FILE 1000
#define IDC_PATH_EDIT 1001
#define IDC_SCAN 1002
#define IDC_DEFINITION_EDIT 1003
#define IDC_ADD_GROUP 1005
#define IDC_STATUS_FIELD 1011
#define IDC_RESULT_LIST 1015
#define IDC_PROGRESS 1016
#define IDC_GROUP_COMBO 1018
#define IDC_GROUP_COUNT 1019

/* The skin images are RT_RCDATA resources with these names. */
#define SKIN_STRIP_NAME "SKIN"
#define SKIN_BACKGROUND_NAME "SKINBG"
#define SKIN_TITLE_NAME "SKINTM"

#endif
