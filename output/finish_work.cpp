#include "output/finish_work.h"

#include <string>
#include <vector>

#include "catalogue/path_string.h"
#include "exif/shooting_info.h"
#include "output/date_folder_name.h"
#include "view/marking/point_file.h"

namespace {

using platform::FileContents;
using platform::FileError;
using platform::FileOperations;
namespace file_error = platform::file_error;

// More pictures of one name than this in one folder are not looked through.
constexpr int MaxNumberedNames = 999;

NotDone WriteReason(FileError error) {
    switch (error) {
    case file_error::None:
        return NotDone::Done;
    case file_error::DiskFull:
    case file_error::HandleDiskFull:
        return NotDone::DiskFull;
    case file_error::AccessDenied:
    case file_error::WriteProtect:
        return NotDone::WriteProtected;
    case file_error::FileNotFound:
    case file_error::PathNotFound:
    case file_error::NotReady:
    case file_error::BadNetPath:
        return NotDone::FolderMissing;
    case file_error::SharingViolation:
    case file_error::LockViolation:
        return NotDone::InUse;
    default:
        return NotDone::OtherError;
    }
}

// The system refuses to rename onto a file that another program holds open as access denied. The
// folder took the new file beside it just before, so it is the file in the way, not the folder, and a
// file held open is far more common than one marked read-only.
NotDone ReplaceReason(FileError error) {
    return error == file_error::AccessDenied ? NotDone::InUse : WriteReason(error);
}

NotDone SourceReason(FileError error) {
    const NotDone reason = WriteReason(error);
    return reason == NotDone::InUse ? reason : NotDone::SourceUnreadable;
}

// Checks what the disk holds of a file just written against what it was given; a file that is not
// as given is removed.
NotDone CheckWritten(FileOperations& files, const std::string& written, const std::string& bytes) {
    bool same = false;
    const FileError error = files.ReadBackAndCompare(written, bytes, same);
    if (error == file_error::None && same)
        return NotDone::Done;
    files.Remove(written);
    return error != file_error::None ? WriteReason(error) : NotDone::CopyDiffers;
}

// Writes bytes into the file written, beside the place it is to take, and checks what the disk holds.
NotDone WriteBeside(FileOperations& files, const std::string& written, const std::string& bytes,
                    std::uint64_t lastWrite) {
    if (const FileError error = files.Write(written, bytes, lastWrite))
        return WriteReason(error);
    return CheckWritten(files, written, bytes);
}

// Puts the file written in path's place; nothing is left beside it when that fails.
NotDone PutInPlace(FileOperations& files, const std::string& written, const std::string& path) {
    if (const FileError error = files.Replace(written, path)) {
        files.Remove(written);
        return ReplaceReason(error);
    }
    return NotDone::Done;
}

// The picture being finished: where it is read from and, once it was read whole, its bytes.
struct SourcePicture {
    const std::string& path;
    FileContents& contents;
    bool read = false;
};

NotDone ReadWhole(FileOperations& files, SourcePicture& picture) {
    if (picture.read)
        return NotDone::Done;
    if (const FileError error = files.Read(picture.path, picture.contents))
        return SourceReason(error);
    picture.read = true;
    return NotDone::Done;
}

// Copies the picture into the file written, beside its place, and checks what the disk holds against
// what was read.
NotDone CopyBeside(FileOperations& files, SourcePicture& picture, const std::string& written) {
    const platform::CopyErrors errors = files.Copy(picture.path, written, picture.contents);
    picture.read = !errors.Failed();
    if (errors.reading != file_error::None)
        return SourceReason(errors.reading);
    if (errors.writing != file_error::None)
        return WriteReason(errors.writing);
    return CheckWritten(files, written, picture.contents.bytes);
}

// What lies at a name the picture may take in its folder.
enum class NameHolder { Nothing, SamePicture, OtherFile, Folder };

// Only a taken name needs the picture's bytes, so the picture is read whole here only then; a free
// name leaves it to the copy, which reads and writes it in one pass.
NameHolder HolderOf(FileOperations& files, const std::string& path, SourcePicture& picture, NotDone& reason) {
    const int kind = files.Kind(path);
    if (kind < 0)
        return NameHolder::Nothing;
    if (kind == 1)
        return NameHolder::Folder;
    reason = ReadWhole(files, picture);
    if (reason != NotDone::Done)
        return NameHolder::OtherFile;
    // Read as the disk holds it: a copy spoiled on the disk is no picture to leave in place.
    bool same = false;
    if (const FileError error = files.ReadBackAndCompare(path, picture.contents.bytes, same)) {
        reason = WriteReason(error);
        return NameHolder::OtherFile;
    }
    return same ? NameHolder::SamePicture : NameHolder::OtherFile;
}

// The ending of what a run writes beside a place (platform::NewFileBeside), after the run's tag.
constexpr const char* WrittenBesideEnding = ".new";

// A name that a run other than runTag's gave a file written beside a place: the place's name, ".",
// that run's tag (digits and "-"), WrittenBesideEnding.
bool WrittenByAnotherRun(const std::string& name, const std::string& runTag) {
    const size_t endingSize = std::char_traits<char>::length(WrittenBesideEnding);
    if (name.size() <= endingSize + 1)
        return false;
    const size_t end = name.size() - endingSize;
    const size_t dot = name.rfind('.', end - 1);
    if (dot == std::string::npos || dot == 0 || dot + 1 == end)
        return false;
    const std::string tag = name.substr(dot + 1, end - dot - 1);
    if (tag == runTag || tag.find('-') == std::string::npos)
        return false;
    return tag.find_first_not_of("0123456789abcdefABCDEF-") == std::string::npos;
}

// Removes from folder what runs that are no longer alive left beside its places: a run that was killed
// or lost its power leaves its half-written files for good. A live run, here or on another computer,
// holds what it writes open against removal until it is in place, so a removal that succeeds proves
// that no live run had it; the run's process number in the name means nothing on another computer and
// decides nothing. A file that cannot be removed for another reason stays as it was and goes into left.
void RemoveLeftByDeadRuns(FileOperations& files, const std::string& folder, const std::string& runTag,
                          std::vector<LeftFile>& left) {
    std::vector<std::string> names;
    if (files.FileNames(folder, WrittenBesideEnding, names) != file_error::None)
        return;
    for (const std::string& name : names) {
        if (!WrittenByAnotherRun(name, runTag))
            continue;
        std::string path = folder;
        AppendComponent(path, name, '\\');
        // Held by a live run, or removed a moment ago by another station clearing the folder too.
        const FileError error = files.Remove(path);
        if (error != file_error::None && error != file_error::SharingViolation && error != file_error::FileNotFound)
            left.push_back({path, WriteReason(error)});
    }
}

// The folders pictures went into, each cleared once of what dead runs left in it, and what could not
// be removed.
struct FolderClearing {
    std::set<std::string>& cleared;
    std::vector<LeftFile>& left;
};

// Where a picture went in its folder.
struct FiledPicture {
    std::string path;
    // Moved in by this run; false when the very picture was found there already.
    bool movedIn = false;
};

// Files the picture into folder under its own name, or, where a different picture (or a folder) has
// it, under the first numbered name that is free or holds this very picture already. The copy is
// written beside its place and goes in by a move that fails when the name is taken, even a moment
// after it was found free, by another station filing at the same time: the name is then looked at
// again. A different picture is never written over.
NotDone FilePicture(FileOperations& files, const std::string& runTag, const std::string& folder,
                    SourcePicture& picture, FiledPicture& filed, FolderClearing& clearing) {
    if (clearing.cleared.insert(folder).second)
        RemoveLeftByDeadRuns(files, folder, runTag, clearing.left);
    const std::string name = LastComponent(picture.path, '\\');
    std::string ownPlace = folder;
    AppendComponent(ownPlace, name, '\\');
    const std::string written = platform::NewFileBeside(ownPlace, runTag);
    bool copied = false;
    const auto fail = [&](NotDone reason) {
        if (copied)
            files.Remove(written);
        return reason;
    };
    // A name found free and then taken by another station is looked at once more; however often that
    // happens, the looks are bounded.
    int number = 1;
    for (int look = 0; look < 2 * MaxNumberedNames && number <= MaxNumberedNames; ++look) {
        filed.path = folder;
        AppendComponent(filed.path, NumberedName(name, number), '\\');
        NotDone reason = NotDone::Done;
        const NameHolder holder = HolderOf(files, filed.path, picture, reason);
        if (reason != NotDone::Done)
            return fail(reason);
        if (holder == NameHolder::SamePicture) {
            filed.movedIn = false;
            return fail(NotDone::Done);
        }
        if (holder != NameHolder::Nothing) {
            ++number;
            continue;
        }
        if (!copied) {
            reason = CopyBeside(files, picture, written);
            if (reason != NotDone::Done)
                return reason;
            copied = true;
        }
        const FileError error = files.MoveToFreeName(written, filed.path);
        if (error == file_error::None) {
            filed.movedIn = true;
            return NotDone::Done;
        }
        if (!platform::NameTaken(error))
            return fail(ReplaceReason(error));
    }
    return fail(NotDone::OtherError);
}

// The file of this name in the destination that the backup of replace mode could not move, or null.
const KeptFile* KeptByBackup(const FinishPlan& plan, const std::string& name) {
    for (const KeptFile& kept : plan.keptByBackup) {
        if (SamePathIgnoringCase(kept.name, name, '\\'))
            return &kept;
    }
    return nullptr;
}

// The picture and its point file go into their places as a pair, so that no point file stands beside a
// picture it was not made for: the point file is written first, the picture goes in, and then the
// point file; when the point file cannot take its place (another program holds the earlier one), the
// picture just moved in goes again, and an earlier point file stays as it was. With the very picture
// found in place only its point file is renewed.
PictureOutcome CopyWithPointFile(FileOperations& files, const FinishPlan& plan, const FinishPicture& picture,
                                 FileContents& source, FolderClearing& clearing) {
    PictureOutcome outcome;
    const std::string name = LastComponent(picture.path, '\\');
    // A file that replace mode was to move aside and could not stays as it was: nothing of this
    // picture's takes its name.
    for (const std::string& ownName : {name, name + point_file::Extension}) {
        if (const KeptFile* kept = KeptByBackup(plan, ownName)) {
            outcome.reason = ReplaceReason(kept->error);
            return outcome;
        }
    }
    std::string ownPlace = plan.folder;
    AppendComponent(ownPlace, name + point_file::Extension, '\\');
    const std::string pointFileWritten = platform::NewFileBeside(ownPlace, plan.runTag);
    outcome.reason = WriteBeside(files, pointFileWritten, picture.pointFileText, 0);
    if (outcome.reason != NotDone::Done)
        return outcome;
    SourcePicture sourcePicture{picture.path, source};
    FiledPicture filed;
    outcome.reason = FilePicture(files, plan.runTag, plan.folder, sourcePicture, filed, clearing);
    if (outcome.reason == NotDone::Done) {
        outcome.reason = PutInPlace(files, pointFileWritten, filed.path + point_file::Extension);
        if (outcome.reason != NotDone::Done && filed.movedIn)
            files.Remove(filed.path);
    } else {
        files.Remove(pointFileWritten);
    }
    if (outcome.Done())
        outcome.filedPath = filed.path;
    return outcome;
}

PictureOutcome WritePointFileOnly(FileOperations& files, const FinishPlan& plan, const FinishPicture& picture) {
    PictureOutcome outcome;
    outcome.reason =
        WriteFileChecked(files, picture.path + point_file::Extension, picture.pointFileText, 0, plan.runTag);
    if (outcome.Done())
        outcome.filedPath = picture.path;
    return outcome;
}

// Makes sure the date folder exists; its path in dateFolder.
NotDone PrepareDateFolder(FileOperations& files, const std::string& library, const std::string& dateText,
                          std::string& dateFolder) {
    dateFolder = library;
    AppendComponent(dateFolder, dateText, '\\');
    const int kind = files.Kind(dateFolder);
    if (kind == 1)
        return NotDone::Done;
    if (kind == 0)
        return NotDone::DateFolderBlocked;
    const FileError error = files.MakeFolder(dateFolder);
    // Another station filing pictures of the same day may have made it a moment ago.
    if (error != file_error::None && files.Kind(dateFolder) == 1)
        return NotDone::Done;
    return WriteReason(error);
}

PictureOutcome FileIntoDateFolder(FileOperations& files, const FinishPlan& plan, const FinishPicture& picture,
                                  FileContents& source, FolderClearing& clearing) {
    PictureOutcome outcome;
    // A drive's root counts as a folder too.
    if (files.Kind(plan.folder) != 1) {
        outcome.reason = NotDone::FolderMissing;
        return outcome;
    }
    // The date alone decides the folder; the picture itself is read as it is copied.
    std::string head;
    if (const FileError error = files.ReadStart(picture.path, ShootingInfoBytes, head)) {
        outcome.reason = SourceReason(error);
        return outcome;
    }
    ShootingInfo info;
    std::string dateText;
    if (ShootingInfoOfBytes(info, head) != 0 || !DateFolderText(info.dateTimeOriginal, dateText)) {
        outcome.reason = NotDone::NoShootingDate;
        return outcome;
    }
    std::string dateFolder;
    outcome.reason = PrepareDateFolder(files, plan.folder, dateText, dateFolder);
    if (outcome.reason != NotDone::Done)
        return outcome;
    SourcePicture sourcePicture{picture.path, source};
    FiledPicture filed;
    outcome.reason = FilePicture(files, plan.runTag, dateFolder, sourcePicture, filed, clearing);
    if (!outcome.Done())
        return outcome;
    outcome.filedPath = filed.path;
    outcome.dateFolder = DateFolderNumber(dateText);
    return outcome;
}

} // namespace

const char* NotDoneText(NotDone reason) {
    switch (reason) {
    case NotDone::Done:
        return "";
    case NotDone::Stopped:
        return "中止";
    case NotDone::DiskFull:
        return "空き容量不足";
    case NotDone::WriteProtected:
        return "書き込み禁止";
    case NotDone::FolderMissing:
        return "フォルダーがない";
    case NotDone::InUse:
        return "他のプログラムが使用中";
    case NotDone::SourceUnreadable:
        return "元の画像を読めない";
    case NotDone::NoShootingDate:
        return "撮影日時がない";
    case NotDone::CopyDiffers:
        return "コピーが元と一致しない";
    case NotDone::DateFolderBlocked:
        return "日付フォルダーを作れない";
    case NotDone::ListNotWritten:
        return "情報ファイルを書き込めない";
    case NotDone::OtherError:
        break;
    }
    return "書き込めない";
}

PictureFinisher::PictureFinisher(FileOperations& fileOperations, const FinishPlan& finishPlan)
    : files(fileOperations), plan(finishPlan) {}

PictureOutcome PictureFinisher::Finish(int index) {
    const FinishPicture& picture = plan.pictures[static_cast<size_t>(index)];
    FolderClearing clearing{clearedFolders, leftByDeadRuns};
    switch (plan.mode) {
    case FinishMode::Add:
    case FinishMode::Replace:
        return CopyWithPointFile(files, plan, picture, source, clearing);
    case FinishMode::NoCopy:
        return WritePointFileOnly(files, plan, picture);
    case FinishMode::Library:
        break;
    }
    return FileIntoDateFolder(files, plan, picture, source, clearing);
}

NotDone WriteFileChecked(FileOperations& files, const std::string& path, const std::string& bytes,
                         std::uint64_t lastWrite, const std::string& runTag) {
    const std::string written = platform::NewFileBeside(path, runTag);
    const NotDone reason = WriteBeside(files, written, bytes, lastWrite);
    return reason == NotDone::Done ? PutInPlace(files, written, path) : reason;
}

std::string NumberedName(const std::string& name, int number) {
    if (number <= 1)
        return name;
    // "." is below the trail bytes of code page 932, so a byte search cannot hit half a character.
    const size_t dot = name.rfind('.');
    const std::string suffix = "_" + std::to_string(number);
    if (dot == std::string::npos || dot == 0)
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}
