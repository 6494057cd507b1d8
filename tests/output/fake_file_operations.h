#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_operations.h"

namespace fixture {

// Files and folders in memory, behaving as the system's do where finishing relies on it, with faults
// put in on purpose: a chosen call on a chosen path fails with a chosen system error, as a full disk,
// a write-protected card, a pulled card or a file held by another program makes it fail.
class FakeFileOperations : public platform::FileOperations {
public:
    enum class Call { Kind, MakeFolder, Read, ReadBack, Write, Replace, Move, Remove, Lock };

    std::map<std::string, platform::FileContents> files;
    std::set<std::string> folders;

    // The call on path fails with error, every time (the path a call names first: the replacement
    // for Replace).
    void Fail(Call call, const std::string& path, platform::FileError error) { faults[{call, path}] = error; }
    void ClearFaults() {
        faults.clear();
        spoiled.clear();
    }
    // What is written to path is stored with its first byte changed, as a disk that does not keep
    // what it was given.
    void Spoil(const std::string& path) { spoiled.insert(path); }
    // Runs act once, when a move to target (to a free name, or replacing) or the making of a folder
    // there comes, before it looks at the name: what another station does between this one's look at
    // a name and its move.
    void BeforeMoveTo(const std::string& target, std::function<void()> act) { beforeMove[target] = std::move(act); }
    // Another station holds the lock file at path for the given number of pauses, or for ever (-1).
    void HoldLockElsewhere(const std::string& path, int pauses) { heldElsewhere[path] = pauses; }
    // The locks this station holds now, and how many pauses it made waiting for others.
    std::set<std::string> heldHere;
    int pausesTaken = 0;
    // Every file and folder, with the files' bytes, for comparing one state with another.
    std::vector<std::string> Listing() const;

    int Kind(const std::string& path) override;
    platform::FileError MakeFolder(const std::string& path) override;
    platform::FileError Read(const std::string& path, platform::FileContents& contents) override;
    platform::FileError ReadStart(const std::string& path, std::size_t count, std::string& bytes) override;
    // Read from source, then Write to target, each failing as its call would.
    platform::CopyErrors Copy(const std::string& source, const std::string& target,
                              platform::FileContents& contents) override;
    platform::FileError ReadBackAndCompare(const std::string& path, const std::string& expected, bool& same) override;
    platform::FileError Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) override;
    platform::FileError Replace(const std::string& replacement, const std::string& target) override;
    platform::FileError MoveToFreeName(const std::string& from, const std::string& target) override;
    platform::FileError Remove(const std::string& path) override;
    platform::FileError FileNames(const std::string& folder, const std::string& ending,
                                  std::vector<std::string>& names) override;
    platform::FileError TakeLock(const std::string& path, std::unique_ptr<platform::HeldLock>& lock) override;
    void Pause(unsigned milliseconds) override;

    // The time a write gets when it is given none.
    static constexpr std::uint64_t WriteTime = 777;

private:
    platform::FileError Fault(Call call, const std::string& path) const;
    bool HasFolderOf(const std::string& path) const;
    void ActBeforeMoveTo(const std::string& target);
    // Replace and MoveToFreeName, told apart by call.
    platform::FileError MoveFile(Call call, const std::string& from, const std::string& target);

    std::map<std::pair<Call, std::string>, platform::FileError> faults;
    std::set<std::string> spoiled;
    std::map<std::string, std::function<void()>> beforeMove;
    std::map<std::string, int> heldElsewhere;
};

} // namespace fixture
