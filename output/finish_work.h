#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "output/finish_plan.h"
#include "platform/file_operations.h"

// Why a picture of a finish is not done; Done when it is.
enum class NotDone {
    Done,
    // Its turn never came: the finish was stopped before it.
    Stopped,
    DiskFull,
    WriteProtected,
    FolderMissing,
    InUse,
    SourceUnreadable,
    NoShootingDate,
    CopyDiffers,
    // A file stands where its date folder should be made.
    DateFolderBlocked,
    // Its date folder's information file could not be written.
    ListNotWritten,
    OtherError,
};

// The words a user reads for a reason.
const char* NotDoneText(NotDone reason);

// A file that a run no longer alive left beside a place, which could not be removed, and why.
struct LeftFile {
    std::string path;
    NotDone reason = NotDone::OtherError;
};

// What became of one picture of a finish. A picture is done only when its copy is complete and
// equal to its source, and its point file (where the mode writes one) is complete.
struct PictureOutcome {
    NotDone reason = NotDone::Stopped;
    // Where the done picture lies: its copy (under a new name when a different picture had its
    // name), or the picture itself in no-copy mode.
    std::string filedPath;
    // Library mode: the date folder's number (YYYYMMDD).
    int dateFolder = 0;

    bool Done() const { return reason == NotDone::Done; }
};

// The work on the pictures of a plan, one at a time, with no window and no catalogue, so that it can
// run on a worker thread. Run again on a picture that was done, it finds its copy in place and does
// no harm.
class PictureFinisher {
public:
    PictureFinisher(platform::FileOperations& fileOperations, const FinishPlan& finishPlan);
    PictureFinisher(const PictureFinisher&) = delete;
    PictureFinisher& operator=(const PictureFinisher&) = delete;

    PictureOutcome Finish(int index);
    // What dead runs left in the folders the pictures went into that could not be removed.
    const std::vector<LeftFile>& LeftByDeadRuns() const { return leftByDeadRuns; }

private:
    platform::FileOperations& files;
    const FinishPlan& plan;
    // Each picture is read into the memory of the one before: a camera picture is megabytes, and
    // fresh memory for every picture costs as much as reading it.
    platform::FileContents source;
    // The folders pictures went into, each cleared once of what dead runs left in it.
    std::set<std::string> clearedFolders;
    std::vector<LeftFile> leftByDeadRuns;
};

// Writes bytes into path whole: into a file beside it first (named for the run that runTag names), read
// back and compared, which then takes path's place. Done, or why not (nothing is left beside path then,
// and path is as it was).
NotDone WriteFileChecked(platform::FileOperations& files, const std::string& path, const std::string& bytes,
                         std::uint64_t lastWrite, const std::string& runTag);

// The name given to a picture when number - 1 other pictures of its name were found: name itself for
// number 1, else "_number" put before its extension ("IMG_0001.JPG", 2: "IMG_0001_2.JPG").
std::string NumberedName(const std::string& name, int number);
