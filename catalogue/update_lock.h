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

// Takes the lock of infoFile. While another holds it, calls waiting once and tries again until
// UpdateLockWait has passed. Null when the lock could not be had: held all along, or refused (a folder
// that takes no file).
std::unique_ptr<platform::HeldLock> LockForUpdate(platform::FileOperations& files, const std::string& infoFile,
                                                  const std::function<void()>& waiting);
