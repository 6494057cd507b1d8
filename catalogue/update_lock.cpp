#include "catalogue/update_lock.h"

std::string UpdateLockPath(const std::string& infoFile) { return infoFile + ".lock"; }

std::unique_ptr<platform::HeldLock> LockForUpdate(platform::FileOperations& files, const std::string& infoFile,
                                                  const std::function<void()>& waiting, const UpdateWait& wait,
                                                  bool* held) {
    std::unique_ptr<platform::HeldLock> lock;
    for (unsigned waited = 0;; waited += UpdateLockRetry) {
        const platform::FileError error = files.TakeLock(UpdateLockPath(infoFile), lock);
        if (error == platform::file_error::None)
            return lock;
        if (held)
            *held = error == platform::file_error::SharingViolation;
        if (error != platform::file_error::SharingViolation || waited >= wait.milliseconds ||
            (wait.givenUp && wait.givenUp()))
            return nullptr;
        if (waited == 0 && waiting)
            waiting();
        files.Pause(UpdateLockRetry);
    }
}
