#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/file_operations.h"

// Stations that share a folder update its information file one at a time: the one that reads, merges
// and replaces it holds the lock file beside it, and the others wait for it.

// The lock file of an information file.
std::string UpdateLockPath(const std::string& infoFile);

// How long a station waits for another's update in all, and between two attempts, in milliseconds.
inline constexpr unsigned UpdateLockWait = 5000;
inline constexpr unsigned UpdateLockRetry = 100;

// How long a station waits for another's update, and whether the user gave the wait up.
struct UpdateWait {
    // In all, in milliseconds; 0 makes one attempt.
    unsigned milliseconds = UpdateLockWait;
    // Asked before each further attempt: true ends the wait.
    std::function<bool()> givenUp;
};

// Takes the lock of infoFile. While another holds it, calls waiting once and tries again until the
// wait has passed or was given up. Null when the lock could not be had: held all along (held is then
// set, when given), or refused (a folder that takes no file).
std::unique_ptr<platform::HeldLock> LockForUpdate(platform::FileOperations& files, const std::string& infoFile,
                                                  const std::function<void()>& waiting, const UpdateWait& wait = {},
                                                  bool* held = nullptr);
