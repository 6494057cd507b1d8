#pragma once

#include <string>

// Path strings in code page 932. The separator is passed in (the program always passes '\\'); finding
// the last one steps through double-byte characters, whose second byte may equal the separator.

// A byte that opens a double-byte character of code page 932.
bool IsLeadByte(unsigned char byte);
// A byte that can close one.
bool IsTrailByte(unsigned char byte);

// Cuts text to at most maxBytes bytes without leaving half of a double-byte character; a lead byte
// at the very end of a shorter text is such a half and goes as well.
std::string CutToCharacterBoundary(const std::string& text, size_t maxBytes);

// Index of the last separator, or npos.
size_t FindLastSeparator(const std::string& path, char separator);

// With a name: everything up to and including the last separator, then name without a leading
// separator. With name null: everything before the last separator. False (path untouched) when path
// has no separator.
bool ReplaceLastComponent(std::string& path, const char* name, char separator);

// Joins with exactly one separator; an empty path becomes separator + name. Always true.
bool AppendComponent(std::string& path, const std::string& name, char separator);

// The text after the last separator, or the whole path without one.
std::string LastComponent(const std::string& path, char separator);

// Two names or paths the file system takes as one file: ASCII letters in either case, runs of
// separators as one; double-byte characters are compared as they stand, since their second bytes may
// look like letters or separators.
bool SamePathIgnoringCase(const std::string& a, const std::string& b, char separator);
