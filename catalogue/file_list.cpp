#include "catalogue/file_list.h"

void FileList::Rewind() { cursor = 0; }

const std::string* FileList::Next() {
    if (cursor >= strings.count())
        return nullptr;
    lastItem = strings[cursor++];
    return &lastItem;
}

void FileList::Add(const std::string& text) { strings.Add(text); }
