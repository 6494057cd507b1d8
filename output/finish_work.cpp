#include "output/finish_work.h"

#include "catalogue/path_string.h"
#include "exif/shooting_info.h"
#include "output/date_folder_name.h"
#include "view/point_file.h"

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

std::string NewFilePath(const std::string& path) { return path + ".new"; }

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

// Writes bytes into the file beside path that is to take its place, and checks what the disk holds.
NotDone WriteBeside(FileOperations& files, const std::string& path, const std::string& bytes, std::uint64_t lastWrite) {
    const std::string written = NewFilePath(path);
    if (const FileError error = files.Write(written, bytes, lastWrite))
        return WriteReason(error);
    return CheckWritten(files, written, bytes);
}

// Puts the file beside path in its place; nothing is left beside it when that fails.
NotDone PutInPlace(FileOperations& files, const std::string& path) {
    if (const FileError error = files.Replace(NewFilePath(path), path)) {
        files.Remove(NewFilePath(path));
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

// Copies the picture into the file beside path that is to take its place, and checks what the disk
// holds against what was read.
NotDone CopyBeside(FileOperations& files, SourcePicture& picture, const std::string& path) {
    const std::string written = NewFilePath(path);
    const platform::CopyErrors errors = files.Copy(picture.path, written, picture.contents);
    picture.read = !errors.Failed();
    if (errors.reading != file_error::None)
        return SourceReason(errors.reading);
    if (errors.writing != file_error::None)
        return WriteReason(errors.writing);
    return CheckWritten(files, written, picture.contents.bytes);
}

// Puts the picture and its point file into their places as a pair: both take the place of what was
// there, or neither does, so that no point file is left beside a picture it was not made for. Both are
// first written beside their places; the earlier point file then steps aside, which is also where one
// held open by another program shows, and comes back if the picture cannot follow. With the picture
// already in place (the same picture found there, picture null) only the point file is placed.
NotDone PlacePictureWithPointFile(FileOperations& files, SourcePicture* picture, const std::string& copy,
                                  const std::string& pointFileText) {
    const std::string pointFile = copy + point_file::Extension;
    const std::string earlierPointFile = pointFile + ".old";
    NotDone reason = WriteBeside(files, pointFile, pointFileText, 0);
    if (reason != NotDone::Done)
        return reason;
    const auto removeWritten = [&] {
        files.Remove(NewFilePath(pointFile));
        if (picture)
            files.Remove(NewFilePath(copy));
    };
    if (picture) {
        reason = CopyBeside(files, *picture, copy);
        if (reason != NotDone::Done) {
            files.Remove(NewFilePath(pointFile));
            return reason;
        }
    }
    const bool hadPointFile = files.Kind(pointFile) == 0;
    if (hadPointFile) {
        if (const FileError error = files.Replace(pointFile, earlierPointFile)) {
            removeWritten();
            return ReplaceReason(error);
        }
    }
    if (const FileError error = files.Replace(NewFilePath(pointFile), pointFile)) {
        if (hadPointFile)
            files.Replace(earlierPointFile, pointFile);
        removeWritten();
        return ReplaceReason(error);
    }
    if (picture) {
        if (const FileError error = files.Replace(NewFilePath(copy), copy)) {
            if (hadPointFile)
                files.Replace(earlierPointFile, pointFile);
            else
                files.Remove(pointFile);
            files.Remove(NewFilePath(copy));
            return ReplaceReason(error);
        }
    }
    if (hadPointFile)
        files.Remove(earlierPointFile);
    return NotDone::Done;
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

// Picks the name the picture goes under in folder: its own, unless a different picture (or a folder)
// has it, then the first numbered name that is free or holds this very picture already. A different
// picture of the name is never overwritten, except where replace mode was to empty the folder.
NotDone ChooseName(FileOperations& files, const std::string& folder, SourcePicture& picture, bool overwriteOthers,
                   std::string& path, bool& inPlace) {
    const std::string name = LastComponent(picture.path, '\\');
    for (int number = 1; number <= MaxNumberedNames; ++number) {
        path = folder;
        AppendComponent(path, NumberedName(name, number), '\\');
        NotDone reason = NotDone::Done;
        const NameHolder holder = HolderOf(files, path, picture, reason);
        if (reason != NotDone::Done)
            return reason;
        inPlace = holder == NameHolder::SamePicture;
        if (holder == NameHolder::Nothing || holder == NameHolder::SamePicture ||
            (holder == NameHolder::OtherFile && overwriteOthers))
            return NotDone::Done;
    }
    return NotDone::OtherError;
}

PictureOutcome CopyWithPointFile(FileOperations& files, const FinishPlan& plan, const FinishPicture& picture,
                                 FileContents& source) {
    PictureOutcome outcome;
    SourcePicture sourcePicture{picture.path, source};
    std::string copy;
    bool inPlace = false;
    outcome.reason = ChooseName(files, plan.folder, sourcePicture, plan.mode == FinishMode::Replace, copy, inPlace);
    if (outcome.reason != NotDone::Done)
        return outcome;
    outcome.reason =
        PlacePictureWithPointFile(files, inPlace ? nullptr : &sourcePicture, copy, picture.pointFileText);
    if (outcome.Done())
        outcome.filedPath = copy;
    return outcome;
}

PictureOutcome WritePointFileOnly(FileOperations& files, const FinishPicture& picture) {
    PictureOutcome outcome;
    outcome.reason = WriteFileChecked(files, picture.path + point_file::Extension, picture.pointFileText, 0);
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
    return WriteReason(files.MakeFolder(dateFolder));
}

PictureOutcome FileIntoDateFolder(FileOperations& files, const FinishPlan& plan, const FinishPicture& picture,
                                  FileContents& source) {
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
    std::string copy;
    bool inPlace = false;
    outcome.reason = ChooseName(files, dateFolder, sourcePicture, false, copy, inPlace);
    if (outcome.reason == NotDone::Done && !inPlace) {
        outcome.reason = CopyBeside(files, sourcePicture, copy);
        if (outcome.reason == NotDone::Done)
            outcome.reason = PutInPlace(files, copy);
    }
    if (!outcome.Done())
        return outcome;
    outcome.filedPath = copy;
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
    switch (plan.mode) {
    case FinishMode::Add:
    case FinishMode::Replace:
        return CopyWithPointFile(files, plan, picture, source);
    case FinishMode::NoCopy:
        return WritePointFileOnly(files, picture);
    case FinishMode::Library:
        break;
    }
    return FileIntoDateFolder(files, plan, picture, source);
}

NotDone WriteFileChecked(FileOperations& files, const std::string& path, const std::string& bytes,
                         std::uint64_t lastWrite) {
    const NotDone reason = WriteBeside(files, path, bytes, lastWrite);
    return reason == NotDone::Done ? PutInPlace(files, path) : reason;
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
