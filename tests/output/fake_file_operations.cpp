#include "fake_file_operations.h"

namespace fixture {

namespace file_error = platform::file_error;
using platform::FileError;

std::vector<std::string> FakeFileOperations::Listing() const {
    std::vector<std::string> listing(folders.begin(), folders.end());
    for (const auto& file : files)
        listing.push_back(file.first + "=" + file.second.bytes + "@" + std::to_string(file.second.lastWrite));
    return listing;
}

FileError FakeFileOperations::Fault(Call call, const std::string& path) const {
    const auto fault = faults.find({call, path});
    return fault == faults.end() ? file_error::None : fault->second;
}

bool FakeFileOperations::HasFolderOf(const std::string& path) const {
    const size_t separator = path.rfind('\\');
    return separator != std::string::npos && folders.count(path.substr(0, separator)) != 0;
}

int FakeFileOperations::Kind(const std::string& path) {
    if (folders.count(path))
        return 1;
    return files.count(path) ? 0 : -1;
}

FileError FakeFileOperations::MakeFolder(const std::string& path) {
    ActBeforeMoveTo(path);
    if (const FileError error = Fault(Call::MakeFolder, path))
        return error;
    if (!HasFolderOf(path))
        return file_error::PathNotFound;
    if (Kind(path) >= 0)
        return 183; // ERROR_ALREADY_EXISTS
    folders.insert(path);
    return file_error::None;
}

FileError FakeFileOperations::Read(const std::string& path, platform::FileContents& contents) {
    if (const FileError error = Fault(Call::Read, path))
        return error;
    const auto file = files.find(path);
    if (file == files.end())
        return HasFolderOf(path) ? file_error::FileNotFound : file_error::PathNotFound;
    contents = file->second;
    return file_error::None;
}

FileError FakeFileOperations::ReadStart(const std::string& path, std::size_t count, std::string& bytes) {
    platform::FileContents contents;
    const FileError error = Read(path, contents);
    bytes = contents.bytes.substr(0, count);
    return error;
}

platform::CopyErrors FakeFileOperations::Copy(const std::string& source, const std::string& target,
                                              platform::FileContents& contents) {
    platform::CopyErrors errors;
    errors.reading = Read(source, contents);
    if (errors.reading == file_error::None)
        errors.writing = Write(target, contents.bytes, contents.lastWrite);
    return errors;
}

FileError FakeFileOperations::ReadBackAndCompare(const std::string& path, const std::string& expected, bool& same) {
    same = false;
    if (const FileError error = Fault(Call::ReadBack, path))
        return error;
    platform::FileContents contents;
    const FileError error = Read(path, contents);
    same = error == file_error::None && contents.bytes == expected;
    return error;
}

FileError FakeFileOperations::Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) {
    if (const FileError error = Fault(Call::Write, path))
        return error;
    if (!HasFolderOf(path))
        return file_error::PathNotFound;
    if (folders.count(path))
        return file_error::AccessDenied;
    platform::FileContents& file = files[path];
    file.bytes = bytes;
    file.lastWrite = lastWrite != 0 ? lastWrite : WriteTime;
    if (spoiled.count(path) && !file.bytes.empty())
        file.bytes[0] = static_cast<char>(file.bytes[0] ^ 1);
    return file_error::None;
}

FileError FakeFileOperations::Replace(const std::string& replacement, const std::string& target) {
    return MoveFile(Call::Replace, replacement, target);
}

void FakeFileOperations::ActBeforeMoveTo(const std::string& target) {
    const auto act = beforeMove.find(target);
    if (act == beforeMove.end())
        return;
    const std::function<void()> once = std::move(act->second);
    beforeMove.erase(act);
    once();
}

FileError FakeFileOperations::MoveToFreeName(const std::string& from, const std::string& target) {
    return MoveFile(Call::Move, from, target);
}

FileError FakeFileOperations::MoveFile(Call call, const std::string& from, const std::string& target) {
    ActBeforeMoveTo(target);
    if (const FileError error = Fault(call, from))
        return error;
    const auto file = files.find(from);
    if (file == files.end())
        return file_error::FileNotFound;
    if (!HasFolderOf(target))
        return file_error::PathNotFound;
    // Only a replacing move may take a name that a file has.
    if (call == Call::Move && Kind(target) >= 0)
        return file_error::AlreadyExists;
    if (folders.count(target))
        return file_error::AccessDenied;
    platform::FileContents moved = file->second;
    files.erase(file);
    files[target] = moved;
    return file_error::None;
}

namespace {

class FakeLock : public platform::HeldLock {
public:
    FakeLock(std::set<std::string>& lockHolders, std::string lockPath)
        : holders(lockHolders), path(std::move(lockPath)) {}
    ~FakeLock() override { holders.erase(path); }

private:
    std::set<std::string>& holders;
    const std::string path;
};

} // namespace

FileError FakeFileOperations::TakeLock(const std::string& path, std::unique_ptr<platform::HeldLock>& lock) {
    if (const FileError error = Fault(Call::Lock, path))
        return error;
    if (!HasFolderOf(path))
        return file_error::PathNotFound;
    if (heldElsewhere.count(path) || heldHere.count(path))
        return file_error::SharingViolation;
    heldHere.insert(path);
    lock = std::make_unique<FakeLock>(heldHere, path);
    return file_error::None;
}

void FakeFileOperations::Pause(unsigned) {
    ++pausesTaken;
    for (auto held = heldElsewhere.begin(); held != heldElsewhere.end();) {
        if (held->second > 0 && --held->second == 0)
            held = heldElsewhere.erase(held);
        else
            ++held;
    }
}

FileError FakeFileOperations::Remove(const std::string& path) {
    if (const FileError error = Fault(Call::Remove, path))
        return error;
    return files.erase(path) ? file_error::None : file_error::FileNotFound;
}

FileError FakeFileOperations::FileNames(const std::string& folder, const std::string& ending,
                                        std::vector<std::string>& names) {
    names.clear();
    if (!folders.count(folder))
        return file_error::PathNotFound;
    for (const auto& file : files) {
        const std::string& path = file.first;
        if (path.size() > folder.size() + ending.size() && path.compare(0, folder.size() + 1, folder + "\\") == 0 &&
            path.find('\\', folder.size() + 1) == std::string::npos &&
            path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(path.substr(folder.size() + 1));
    }
    return file_error::None;
}

} // namespace fixture
