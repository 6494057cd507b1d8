#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small helpers that lay out folders of pictures on disk (fixed or removable test drives) with chosen
// file times, and read back what the program left there.
namespace fixture {

// The process's temporary folder, ending in "\\".
std::string TempFolder();
// A fresh, empty folder under the temporary folder.
std::string FreshFolder(const std::string& name);

void MakeFolder(const std::string& path);
// A file with the given bytes whose last-write time is the local time 2024-05-01 10:00 plus
// minuteOffset minutes.
void MakeFile(const std::string& path, int minuteOffset, const std::string& bytes = "jpeg");
void SetMinuteOffset(const std::string& path, int minuteOffset);
// The same in the system's own spelling, for names that code page 932 cannot hold.
void MakeFolder(const std::wstring& path);
void MakeFile(const std::wstring& path, int minuteOffset);
// Deletes a folder with everything in it; nothing when it does not exist.
void RemoveTree(const std::string& path);
// Every file and folder under a folder, with each file's size and last-write time, in sorted order;
// read in the system's own spelling, so that no name is lost or merged with another.
std::vector<std::wstring> Listing(const std::wstring& folder);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Takes every "dcim" folder (and the other folders the tests make) off the removable test drives B:,
// M: and N: and off C:, so that no test sees another test's card.
void EmptyCardDrives();

// The information file's lines as written (CR LF), without their line ends.
std::string JoinLines(const std::vector<std::string>& lines);

// Points the program at a settings file of its own with the given lines in section "data", so that
// the user's settings never leak into a test.
void UseSettings(const std::vector<std::string>& lines);

// The names in a folder, files and folders alike, sorted; "name/" for a folder.
std::vector<std::string> FolderListing(const std::string& folder);

} // namespace fixture
