#pragma once

#include <string>

#include "catalogue/string_array.h"

// A list of paths read one at a time. Next hands out a copy that stays valid until the following call,
// so a caller may keep the pointer while it looks at the path.
class FileList {
public:
    FileList() = default;
    virtual ~FileList() = default;
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    virtual void Rewind();
    // The next path, or null after the last one.
    virtual const std::string* Next();
    virtual void Add(const std::string& text);

    int count() const { return strings.count(); }

protected:
    StringArray strings;
    int cursor = 0;
    std::string lastItem;
};
