#pragma once

#include <string>

#include "platform/file_system.h"

// The settings file beside the executable, section "data", read afresh at every use and never written.

// Full path of the settings file; set once at start-up. Kept as the system spells it, so that the file
// is read even from a folder whose name code page 932 cannot hold.
extern platform::SystemPath settingsPath;

// The executable's path, first cut to the 255 bytes that the path may hold, with everything after the
// last "." of its file name replaced by "ini" ("ini" appended when the name has no "."). A path that
// code page 932 cannot hold has no length in its bytes and is taken whole.
platform::SystemPath SettingsPathFor(const platform::SystemPath& executablePath);

// At most 255 bytes; defaultText when the file, the section or the key is missing.
std::string ReadSettingText(const char* key, const char* defaultText);
int ReadSettingInt(const char* key, int defaultValue);

// One reader per key, each with its default. The main window reads them at the moment of use and
// hands the value down, so that no subsystem knows where the settings live.

// "pd": the distance shown for a picture that has none of its own.
std::string SettingPd();
// "bMaxScreen": non-zero opens the main window maximized.
int SettingMaxScreen();
// "bShowLast": non-zero makes the newest picture of a camera card current, 0 the oldest.
int SettingShowLast();
// "bSearchFloppy": non-zero lets drives A: and B: take part in the search for a camera card.
int SettingSearchFloppy();
// "imageLibrary": the folder that pictures from a card are filed into by date; empty for none.
std::string SettingImageLibrary();
// "des": the default destination folder of the finish workflow, as written in the file.
std::string SettingDestination();
// "bAutoRotate": non-zero turns a picture that no information file lists as its Exif Orientation says.
int SettingAutoRotate();
// "bSnapPupil": non-zero moves each pupil mark onto the centre of the eye found around the click.
int SettingSnapPupil();
// "bProposePupils": non-zero has "瞳孔指定" look for both eyes and propose both marks at once.
int SettingProposePupils();
