#include "catalogue/file_path.h"

#include "platform/file_system.h"

bool FilePath::Exists() const { return platform::PathExists(path); }

int FilePath::Kind() const {
    platform::FindFile find;
    if (!find.First(path))
        return -1;
    return find.IsDirectory() ? 1 : 0;
}

int FilePath::FileTime(std::uint32_t& out) const {
    std::uint32_t time = 0;
    if (!platform::ReadLastWriteDosTime(path, time))
        return 1;
    out = time;
    return 0;
}
