#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "catalogue/path_string.h"
#include "catalogue/update_lock.h"
#include "fake_file_operations.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "output_fixture.h"
#include "view/marking/point_file.h"

namespace {

using Call = fixture::FakeFileOperations::Call;
namespace file_error = platform::file_error;

const std::string Card = "M:\\DCIM\\100CANON";
const std::string Destination = "C:\\dest";
const std::string Library = "C:\\lib";
const std::string Header = "// image loader information file";
// The three arrays run in parallel by picture index. Several tests spell out these names and
// folders in their expected texts, so a change here has to be carried into those literals too.
const char* const Names[] = {"a.jpg", "b.jpg", "c.jpg"};
const char* const ShootingDates[] = {"2013:06:13 09:05:00", "2013:06:14 10:00:00", "2013:06:13 18:00:00"};
// Must agree with ShootingDates: the day 2013:06:13 becomes the folder 20130613. The first and
// third pictures share a folder and the second has its own, so one finish covers both a list with
// two pictures and a list with one.
const char* const DateFolders[] = {"20130613", "20130614", "20130613"};
// Picture i is given the time CardTime + i, that is 1000, 1001 and 1002. Files that tests place
// beforehand carry small times such as 2 or 9, so the time alone tells a fresh copy from a file
// that was left untouched.
constexpr std::uint64_t CardTime = 1000;
// Becomes part of the names of half-written files: a.jpg is first written as a.jpg.t1.new. The
// fault paths below spell the tag out, so they stop matching if it is changed only here.
const std::string RunTag = "t1";

const char* ModeName(FinishMode mode) {
    switch (mode) {
    case FinishMode::Add:
        return "add";
    case FinishMode::Replace:
        return "replace";
    case FinishMode::NoCopy:
        return "no copy";
    case FinishMode::Library:
        // Leaves the switch so that the return below serves this mode and the function still
        // returns a value on every path.
        break;
    }
    return "library";
}

// Builds the expected text of an information file. The last line gets its CRLF as well, so a file
// without a final line end would not compare equal.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Three selected, marked card pictures a.jpg, b.jpg (another day) and c.jpg, each turned its own way,
// in files in memory with a destination folder and an image library.
class FinishWork : public ::testing::Test {
protected:
    // Runs before each test of the fixture and is called again inside the loops over cases. It
    // therefore has to put back whatever a case may have changed: the fake is replaced as a whole,
    // with its faults and files, and the catalogue is filled afresh.
    void SetUp() override {
        files = fixture::FakeFileOperations();
        // The date folders are deliberately absent, so a library finish has to make them unless a
        // test puts them in first. Parents are listed one by one beside their subfolders.
        files.folders = {"C:", Destination, Library, "M:", "M:\\DCIM", Card};
        std::vector<ImageEntry> entries(3);
        for (size_t i = 0; i < entries.size(); ++i) {
            files.files[SourcePath(i)] = {fixture::CameraPicture(ShootingDates[i], Names[i]), CardTime + i};
            ImageEntry& entry = entries[i];
            entry.SetPath(SourcePath(i));
            entry.selected = 1;
            // The turns are 0, 90 and 180. Together with the marks and distances below, which also
            // depend on i, they make the list lines and point files of the three pictures differ,
            // so details written for the wrong picture show up as a mismatch.
            entry.rotation = static_cast<int>(i) * 90;
            entry.pupil1[0] = -0.1 * static_cast<double>(i + 1);
            entry.pupil1[1] = 0.1;
            entry.pupil2[0] = 0.2;
            entry.pupil2[1] = 0.1;
            entry.pd = 60.0 + static_cast<double>(i);
        }
        catalogue.Fill(std::move(entries));
        catalogue.current = 1;
    }

    static std::string SourcePath(size_t i) { return Card + "\\" + Names[i]; }
    // Reads the source as it is at the moment of the call, so a test that changes the card's bytes
    // also changes what is expected of the copy. A missing source makes at() throw.
    std::string Picture(size_t i) const { return files.files.at(SourcePath(i)).bytes; }
    // The text a finished picture's point file must hold, made from the catalogue's present marks.
    // The "50.0" has to be the same value that Plan passes on, otherwise each comparison of point
    // files would fail.
    std::string PointFileOf(size_t i) const {
        const ImageEntry& entry = catalogue.entries[i];
        return PointFileText(entry.pupil1, entry.pupil2, entry.pd, "50.0");
    }
    // Where picture i is filed when it is done under its own name.
    static std::string FiledPath(FinishMode mode, size_t i) {
        // Nothing is copied in this mode, so the picture's place is the card itself and its point
        // file is looked for there, as in M:\DCIM\100CANON\a.jpg.pos.
        if (mode == FinishMode::NoCopy)
            return SourcePath(i);
        if (mode == FinishMode::Library)
            return Library + "\\" + DateFolders[i] + "\\" + Names[i];
        return Destination + "\\" + Names[i];
    }

    // A finish as the main window runs it: the plan, the steps (the first `steps` of them; all when
    // negative), then the outcomes applied.
    FinishSummary Finish(FinishMode mode, int steps = -1) {
        // Makes a new plan for each call, so a repeated finish starts from the catalogue as it
        // then is, such as after a test has turned a picture.
        return Finish(Plan(mode), steps);
    }

    // Library filing takes the library folder and no distance text, while the other modes take the
    // destination and "50.0". The run tag goes into both, since half-written files are named after
    // it.
    FinishPlan Plan(FinishMode mode) const {
        return mode == FinishMode::Library ? PlanLibraryFiling(catalogue, Library, RunTag)
                                           : PlanMarkedPictures(catalogue, mode, Destination, "50.0", RunTag);
    }

    // Takes a ready plan so that a test can alter it first, as the backup tests do with
    // keptByBackup. A count in steps must not exceed the number of pictures in the plan, because
    // it is used as an index into outcomes without a further check.
    FinishSummary Finish(const FinishPlan& plan, int steps = -1) {
        PictureFinisher finisher(files, plan);
        // One outcome per planned picture, whether its step is run or not. Those whose step never
        // runs keep their default value, which is expected to be reported as Stopped.
        std::vector<PictureOutcome> outcomes(plan.pictures.size());
        const int count = steps < 0 ? static_cast<int>(plan.pictures.size()) : steps;
        for (int i = 0; i < count; ++i)
            outcomes[static_cast<size_t>(i)] = finisher.Finish(i);
        return ApplyFinishOutcomes(catalogue, files, plan, outcomes);
    }

    std::vector<NotDone> Reasons(const FinishSummary& summary) const {
        // Starts with all three as Done, because the summary names only the pictures that were
        // not. Matching goes by the card name, so a picture filed as c_2.jpg still counts under
        // c.jpg.
        std::vector<NotDone> reasons(3, NotDone::Done);
        for (const NotDonePicture& picture : summary.notDone) {
            for (size_t i = 0; i < 3; ++i) {
                if (picture.name == Names[i])
                    reasons[i] = picture.reason;
            }
        }
        return reasons;
    }

    // A picture reported done is complete where it belongs, with its source's time, its point file
    // and its line in the date folder's information file; one not done has none of them, and nothing
    // half-written is left anywhere.
    void ExpectDoneExactlyWhereFilesAre(FinishMode mode, const std::vector<NotDone>& reasons) const {
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(Names[i]);
            const bool done = reasons[i] == NotDone::Done;
            // A copy whose information file could not be written is whole, only not listed.
            const bool copied = done || reasons[i] == NotDone::ListNotWritten;
            const std::string filed = FiledPath(mode, i);
            const auto copy = files.files.find(filed);
            // Without copying, the filed path is the source itself, so there is no copy whose
            // presence could tell done from not done.
            if (mode != FinishMode::NoCopy) {
                // ASSERT rather than EXPECT, since the lines below go through the iterator, which
                // may be used only if the file was found. A failure here leaves the function and
                // skips the remaining pictures.
                ASSERT_EQ(copy != files.files.end(), copied);
                if (copied) {
                    EXPECT_EQ(copy->second.bytes, Picture(i));
                    EXPECT_EQ(copy->second.lastWrite, CardTime + i);
                }
            }
            if (mode == FinishMode::Library) {
                const auto info = files.files.find(Library + "\\" + DateFolders[i] + "\\_imageloader.txt");
                // The comma belongs to the search, so that a name counts only when it is complete.
                // A picture with ListNotWritten is copied but not done, so for it the file must
                // exist and the line must not.
                const bool listed = info != files.files.end() &&
                                    info->second.bytes.find(std::string(Names[i]) + ",") != std::string::npos;
                EXPECT_EQ(listed, done);
                // For library filing the list line is what is checked; no point file is expected
                // or looked for.
                continue;
            }
            const auto pointFile = files.files.find(filed + ".pos");
            ASSERT_EQ(pointFile != files.files.end(), done);
            if (done) {
                EXPECT_EQ(pointFile->second.bytes, PointFileOf(i));
            }
        }
        ExpectNothingLeftBeside();
    }

    // Nothing half-written is left beside a place, and no lock is held once a finish is over.
    void ExpectNothingLeftBeside() const {
        for (const auto& file : files.files) {
            const std::string& path = file.first;
            // The length is tested first because the subtraction is unsigned: for a path of fewer
            // than four characters it would wrap round and substr would throw.
            EXPECT_TRUE(path.size() < 4 || path.substr(path.size() - 4) != ".new") << path;
        }
        EXPECT_TRUE(files.heldHere.empty());
    }

    // What the user decided about each picture, which a finish must leave as it was.
    std::vector<std::string> UserState() const {
        // One text per picture plus the current index, so two states can be compared with a single
        // EXPECT_EQ. PointFileText serves here only to write out the marks and the distance, with
        // "-" in place of the usual text.
        std::vector<std::string> state;
        for (const ImageEntry& entry : catalogue.Pictures())
            state.push_back(entry.path + " " + std::to_string(entry.selected) + " " + std::to_string(entry.rotation) +
                            " " + PointFileText(entry.pupil1, entry.pupil2, entry.pd, "-"));
        state.push_back(std::to_string(catalogue.current));
        return state;
    }

    fixture::FakeFileOperations files;
    // The user's pictures and choices. Plan reads them and ApplyFinishOutcomes is handed them
    // after the steps, which is why UserState is compared before and after a finish.
    ImageCatalogue catalogue;
};

// One row of the fault table. The last two members have defaults, so a row that needs neither a
// missing folder nor a spoiled file can end after its reasons.
struct FaultCase {
    const char* what;
    FinishMode mode;
    // The call to fail, the path it is made with and the error it gives. For Write, Move and
    // Replace the path is the half-written file, such as a.jpg.t1.new, and not the place it is
    // meant for; a fault set on the final name would not match.
    std::vector<std::tuple<Call, std::string, platform::FileError>> faults;
    // In the order a.jpg, b.jpg, c.jpg, as Reasons returns them.
    std::vector<NotDone> reasons;
    // The destination or the library is gone.
    bool folderGone = false;
    // What is written to this path reaches the disk changed.
    std::string spoiled = "";
};

TEST_F(FinishWork, EachPictureIsDoneOnlyWhenItIsWholeAndEveryOtherIsReportedWithItsReason) {
    const std::string lib13 = Library + "\\20130613";
    const std::string lib14 = Library + "\\20130614";
    const NotDone ok = NotDone::Done;
    // The same error can mean different reasons depending on the call: AccessDenied on a Write
    // gives WriteProtected, but on a Replace it gives InUse. NotReady when reading the card gives
    // SourceUnreadable, while NotReady when reading back the copy gives FolderMissing. A failed
    // information file costs both a.jpg and c.jpg their Done, since they share the folder
    // 20130613, and leaves b.jpg alone.
    const FaultCase cases[] = {
        {"add, nothing in the way", FinishMode::Add, {}, {ok, ok, ok}},
        {"add, the disk full at the second copy",
         FinishMode::Add,
         {{Call::Write, Destination + "\\b.jpg.t1.new", file_error::DiskFull}},
         {ok, NotDone::DiskFull, ok}},
        {"add, the disk full at the last bytes of a point file",
         FinishMode::Add,
         {{Call::Write, Destination + "\\c.jpg.pos.t1.new", file_error::HandleDiskFull}},
         {ok, ok, NotDone::DiskFull}},
        {"add, a write-protected folder",
         FinishMode::Add,
         {{Call::Write, Destination + "\\a.jpg.pos.t1.new", file_error::AccessDenied}},
         {NotDone::WriteProtected, ok, ok}},
        // The system's answer when another program holds the file a rename would replace.
        {"add, a point file in the way of its placing",
         FinishMode::Add,
         {{Call::Replace, Destination + "\\a.jpg.pos.t1.new", file_error::AccessDenied}},
         {NotDone::InUse, ok, ok}},
        // The point file is in place when the picture cannot follow: it goes again.
        {"add, the copy held by another program at its placing",
         FinishMode::Add,
         {{Call::Move, Destination + "\\b.jpg.t1.new", file_error::SharingViolation}},
         {ok, NotDone::InUse, ok}},
        {"add, the card pulled before the second picture",
         FinishMode::Add,
         {{Call::Read, SourcePath(1), file_error::NotReady}, {Call::Read, SourcePath(2), file_error::NotReady}},
         {ok, NotDone::SourceUnreadable, NotDone::SourceUnreadable}},
        {"add, the destination folder gone",
         FinishMode::Add,
         {},
         {NotDone::FolderMissing, NotDone::FolderMissing, NotDone::FolderMissing},
         true},
        {"add, a copy that differs once written",
         FinishMode::Add,
         {},
         {ok, ok, NotDone::CopyDiffers},
         false,
         Destination + "\\c.jpg.t1.new"},
        {"add, a copy that cannot be read back",
         FinishMode::Add,
         {{Call::ReadBack, Destination + "\\a.jpg.t1.new", file_error::NotReady}},
         {NotDone::FolderMissing, ok, ok}},
        {"replace, the disk full at the first copy",
         FinishMode::Replace,
         {{Call::Write, Destination + "\\a.jpg.t1.new", file_error::DiskFull}},
         {NotDone::DiskFull, ok, ok}},
        {"replace, a copy that differs once written",
         FinishMode::Replace,
         {},
         {ok, NotDone::CopyDiffers, ok},
         false,
         Destination + "\\b.jpg.t1.new"},
        {"no copy, nothing in the way", FinishMode::NoCopy, {}, {ok, ok, ok}},
        {"no copy, a write-protected card",
         FinishMode::NoCopy,
         {{Call::Write, SourcePath(0) + ".pos.t1.new", file_error::WriteProtect},
          {Call::Write, SourcePath(2) + ".pos.t1.new", file_error::WriteProtect}},
         {NotDone::WriteProtected, ok, NotDone::WriteProtected}},
        {"no copy, a point file that differs once written",
         FinishMode::NoCopy,
         {},
         {ok, NotDone::CopyDiffers, ok},
         false,
         SourcePath(1) + ".pos.t1.new"},
        {"library, nothing in the way", FinishMode::Library, {}, {ok, ok, ok}},
        {"library, the disk full at the last copy",
         FinishMode::Library,
         {{Call::Write, lib13 + "\\c.jpg.t1.new", file_error::DiskFull}},
         {ok, ok, NotDone::DiskFull}},
        {"library, a date folder that cannot be made",
         FinishMode::Library,
         {{Call::MakeFolder, lib14, file_error::AccessDenied}},
         {ok, NotDone::WriteProtected, ok}},
        {"library, the card pulled",
         FinishMode::Library,
         {{Call::Read, SourcePath(0), file_error::PathNotFound}},
         {NotDone::SourceUnreadable, ok, ok}},
        {"library, a picture held by another program",
         FinishMode::Library,
         {{Call::Read, SourcePath(1), file_error::SharingViolation}},
         {ok, NotDone::InUse, ok}},
        {"library, the library gone",
         FinishMode::Library,
         {},
         {NotDone::FolderMissing, NotDone::FolderMissing, NotDone::FolderMissing},
         true},
        {"library, an information file held by another program",
         FinishMode::Library,
         {{Call::Replace, lib13 + "\\_imageloader.txt.t1.new", file_error::SharingViolation}},
         {NotDone::ListNotWritten, ok, NotDone::ListNotWritten}},
        {"library, a copy that differs once written",
         FinishMode::Library,
         {},
         {NotDone::CopyDiffers, ok, ok},
         false,
         lib13 + "\\a.jpg.t1.new"},
    };
    for (const FaultCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The fixture has already been set up once for the test; this call gives each row a fresh
        // one, so files and faults of the row before do not carry over.
        SetUp();
        for (const auto& fault : test.faults)
            files.Fail(std::get<0>(fault), std::get<1>(fault), std::get<2>(fault));
        if (!test.spoiled.empty())
            files.Spoil(test.spoiled);
        const std::string folder = test.mode == FinishMode::Library ? Library : Destination;
        if (test.folderGone)
            files.folders.erase(folder);
        // Taken after the faults are in place and before the first finish. It is compared again
        // after the repeated finishes, so neither a failed nor a completed finish may touch the
        // user's choices.
        const std::vector<std::string> before = UserState();

        const FinishSummary first = Finish(test.mode);
        EXPECT_EQ(Reasons(first), test.reasons);
        // AllDone must hold exactly for the rows whose three reasons are all Done; ListNotWritten
        // counts against it although the copy is whole.
        EXPECT_EQ(first.AllDone(), test.reasons == std::vector<NotDone>(3, ok));
        ExpectDoneExactlyWhereFilesAre(test.mode, test.reasons);
        EXPECT_EQ(UserState(), before);

        // With the cause gone, a second finish completes the rest, and one more changes nothing.
        files.ClearFaults();
        files.folders.insert(folder);
        const FinishSummary second = Finish(test.mode);
        EXPECT_TRUE(second.AllDone());
        // Copies left by the first finish must be recognised as the same pictures. If they were
        // taken for strangers of the same name, the second finish would file them again as a_2.jpg
        // and report new names.
        EXPECT_TRUE(second.renamed.empty());
        ExpectDoneExactlyWhereFilesAre(test.mode, {ok, ok, ok});
        // Remembers the completed state, so that the third finish can be shown to add, drop or
        // change nothing in it.
        const std::vector<std::string> completed = files.Listing();
        EXPECT_TRUE(Finish(test.mode).AllDone());
        EXPECT_EQ(files.Listing(), completed);
        EXPECT_EQ(UserState(), before);
    }
}

TEST_F(FinishWork, TheLibraryListsEachDoneCopyOnceAfterTheFormerEntries) {
    files.folders.insert(Library + "\\20130613");
    // A list from earlier work: the header, the number of pictures, a line starting with a slash
    // that is not a picture, and one picture with a note.
    files.files[Library + "\\20130613\\_imageloader.txt"] = {Lines({Header, "1", "/kept", "old.jpg,0,0,memo"}), 5};
    files.Fail(Call::Write, Library + "\\20130613\\c.jpg.t1.new", file_error::DiskFull);
    EXPECT_EQ(Reasons(Finish(FinishMode::Library)),
              (std::vector<NotDone>{NotDone::Done, NotDone::Done, NotDone::DiskFull}));
    // The number goes from 1 to 2 because a.jpg joins old.jpg; "/kept" is carried over but not
    // counted. The picture that met the full disk has no line yet.
    EXPECT_EQ(files.files[Library + "\\20130613\\_imageloader.txt"].bytes,
              Lines({Header, "2", "/kept", "old.jpg,0,0,memo", "a.jpg,0,1,"}));
    EXPECT_EQ(files.files[Library + "\\20130614\\_imageloader.txt"].bytes, Lines({Header, "1", "b.jpg,90,1,"}));

    files.ClearFaults();
    // A turn made between two finishes. The copy of a.jpg is already in place, so only its line
    // has to change: it keeps its position and now reads 270, while c.jpg is added behind it and
    // the number becomes 3.
    catalogue.entries[0].rotation = 270;
    EXPECT_TRUE(Finish(FinishMode::Library).AllDone());
    EXPECT_EQ(files.files[Library + "\\20130613\\_imageloader.txt"].bytes,
              Lines({Header, "3", "/kept", "old.jpg,0,0,memo", "a.jpg,270,1,", "c.jpg,180,1,"}));
    EXPECT_EQ(files.files[Library + "\\20130614\\_imageloader.txt"].bytes, Lines({Header, "1", "b.jpg,90,1,"}));
}

TEST_F(FinishWork, StoppedPicturesAreReportedAsStopped) {
    for (const FinishMode mode : {FinishMode::Add, FinishMode::NoCopy, FinishMode::Library}) {
        SCOPED_TRACE(ModeName(mode));
        SetUp();
        // Only the first step is run. The other two outcomes reach ApplyFinishOutcomes untouched,
        // as when the user stops the work after one picture.
        const FinishSummary summary = Finish(mode, 1);
        const std::vector<NotDone> reasons = {NotDone::Done, NotDone::Stopped, NotDone::Stopped};
        EXPECT_EQ(Reasons(summary), reasons);
        ExpectDoneExactlyWhereFilesAre(mode, reasons);
    }
}

// A different picture of the same name is never overwritten: the new one goes under a free name made
// from its own; the same picture found there is not copied again, and its point file is renewed.
TEST_F(FinishWork, ADestinationHoldingTheNamesKeepsBothPicturesAndCopiesNoPictureTwice) {
    const platform::FileContents otherB{"another camera's b.jpg", 1};
    // The same bytes as on the card but with the time 2 instead of 1000. If the time is still 2
    // afterwards, the picture was recognised and not copied again.
    files.files[Destination + "\\a.jpg"] = {Picture(0), 2};
    files.files[Destination + "\\a.jpg.pos"] = {"marks made before", 3};
    files.files[Destination + "\\b.jpg"] = otherB;
    files.files[Destination + "\\b.jpg.pos"] = {"the other b's marks", 4};
    files.files[Destination + "\\c.jpg"] = {"another c.jpg", 5};
    // Filed under a new name by an earlier finish.
    files.files[Destination + "\\c_2.jpg"] = {Picture(2), 6};

    const FinishSummary summary = Finish(FinishMode::Add);
    EXPECT_TRUE(summary.AllDone());
    ASSERT_EQ(summary.renamed.size(), 2u);
    // The old and the new name are joined into one text so that a single comparison covers both.
    // The entries come in the order of the pictures, b.jpg before c.jpg.
    EXPECT_EQ(summary.renamed[0].name + " " + summary.renamed[0].filedName, "b.jpg b_2.jpg");
    // Reported as a new name although nothing was copied: c.jpg holds another picture, so the
    // search goes on to c_2.jpg, finds the same picture there and stops.
    EXPECT_EQ(summary.renamed[1].name + " " + summary.renamed[1].filedName, "c.jpg c_2.jpg");
    EXPECT_EQ(files.files[Destination + "\\a.jpg"].lastWrite, 2u);
    EXPECT_EQ(files.files[Destination + "\\a.jpg.pos"].bytes, PointFileOf(0));
    EXPECT_EQ(files.files[Destination + "\\b.jpg"].bytes, otherB.bytes);
    EXPECT_EQ(files.files[Destination + "\\b.jpg.pos"].bytes, "the other b's marks");
    EXPECT_EQ(files.files[Destination + "\\b_2.jpg"].bytes, Picture(1));
    EXPECT_EQ(files.files[Destination + "\\b_2.jpg"].lastWrite, CardTime + 1);
    EXPECT_EQ(files.files[Destination + "\\b_2.jpg.pos"].bytes, PointFileOf(1));
    EXPECT_EQ(files.files[Destination + "\\c.jpg"].bytes, "another c.jpg");
    EXPECT_EQ(files.files[Destination + "\\c_2.jpg"].lastWrite, 6u);
    EXPECT_EQ(files.files[Destination + "\\c_2.jpg.pos"].bytes, PointFileOf(2));
    // Asks with count() because operator[] would add an empty file under the missing name and so
    // change the very thing being checked.
    EXPECT_EQ(files.files.count(Destination + "\\c_3.jpg"), 0u);
    EXPECT_NE(FinishReportText(summary).find("b.jpg → b_2.jpg"), std::string::npos);
}

// What the backup could not move aside is never written over: the picture of that name is reported
// with the backup's reason, and the rest goes on. A file that came in after the backup is another
// station's and is kept as in add mode; the same picture found in place is not copied again.
TEST_F(FinishWork, ReplaceModeWritesOverNothingTheBackupLeft) {
    files.files[Destination + "\\a.jpg"] = {Picture(0), 2};
    files.files[Destination + "\\b.jpg"] = {"held open during the backup", 1};
    files.files[Destination + "\\c.jpg"] = {"filed by another station after the backup", 3};
    FinishPlan plan = Plan(FinishMode::Replace);
    // Filled in by hand, as no backup runs here. The entry is in capitals while the picture is
    // b.jpg, so the names have to be matched without regard to case.
    plan.keptByBackup = {{"B.JPG", file_error::SharingViolation}};
    const FinishSummary summary = Finish(plan);
    EXPECT_EQ(Reasons(summary), (std::vector<NotDone>{NotDone::Done, NotDone::InUse, NotDone::Done}));
    // Only c.jpg gets a new name. The picture held back by the backup is not sent on to b_2.jpg;
    // it is reported as InUse and stays unfiled, without a point file.
    ASSERT_EQ(summary.renamed.size(), 1u);
    EXPECT_EQ(summary.renamed[0].filedName, "c_2.jpg");
    EXPECT_EQ(files.files[Destination + "\\a.jpg"].lastWrite, 2u);
    EXPECT_EQ(files.files[Destination + "\\a.jpg.pos"].bytes, PointFileOf(0));
    EXPECT_EQ(files.files[Destination + "\\b.jpg"].bytes, "held open during the backup");
    EXPECT_EQ(files.files.count(Destination + "\\b.jpg.pos"), 0u);
    EXPECT_EQ(files.files[Destination + "\\c.jpg"].bytes, "filed by another station after the backup");
    EXPECT_EQ(files.files[Destination + "\\c_2.jpg"].bytes, Picture(2));

    // A point file the backup kept holds its picture back as well.
    SetUp();
    plan = Plan(FinishMode::Replace);
    // Here the backup kept only the point file and the name c.jpg itself is free. The picture must
    // still not be copied, since it would otherwise lie beside marks that belong to an earlier
    // one.
    plan.keptByBackup = {{"c.jpg.pos", file_error::AccessDenied}};
    EXPECT_EQ(Reasons(Finish(plan)), (std::vector<NotDone>{NotDone::Done, NotDone::Done, NotDone::InUse}));
    EXPECT_EQ(files.files.count(Destination + "\\c.jpg"), 0u);
    ExpectNothingLeftBeside();
}

// A picture goes into its place only by a move that fails when the name is taken; the name is then
// looked at again: the same picture there is the picture filed, another picture sends it on to the
// next free name. Its point file follows it there, and an earlier point file stays as it was when the
// pair cannot be placed.
TEST_F(FinishWork, ANameTakenBetweenTheLookAndTheMoveIsLookedAtAgain) {
    const std::string a = Destination + "\\a.jpg";
    const std::string day = Library + "\\20130613";
    // Each row names the place that gets taken just before the move and the path where a.jpg must
    // be found in the end. The two are equal when the taker is the same picture.
    const struct {
        const char* what;
        FinishMode mode;
        std::string place;
        // What another station puts at the place just before the move: a file, or a folder.
        std::string taker;
        bool folder;
        std::string filedAs;
    } cases[] = {
        {"add, the same picture", FinishMode::Add, a, "same", false, a},
        {"add, another picture", FinishMode::Add, a, "another camera's a.jpg", false, Destination + "\\a_2.jpg"},
        {"add, a folder", FinishMode::Add, a, "", true, Destination + "\\a_2.jpg"},
        {"library, the same picture", FinishMode::Library, day + "\\a.jpg", "same", false, day + "\\a.jpg"},
        {"library, another picture", FinishMode::Library, day + "\\a.jpg", "another camera's a.jpg", false,
         day + "\\a_2.jpg"},
        // Another station filing pictures of the same day makes the date folder first.
        {"library, the date folder", FinishMode::Library, day, "", true, day + "\\a.jpg"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        // The word "same" stands for the bytes of the first card picture. They are looked up here
        // and not in the table, because they come from the fake that SetUp has just filled.
        const std::string taker = test.taker == "same" ? Picture(0) : test.taker;
        // Runs inside Finish, after the name was found free and before the move to it. The lambda
        // holds references to test and taker, both of which live until the end of the loop body.
        files.BeforeMoveTo(test.place, [&] {
            if (test.folder)
                files.folders.insert(test.place);
            else
                files.files[test.place] = {taker, 9};
        });
        const FinishSummary summary = Finish(test.mode);
        EXPECT_TRUE(summary.AllDone());
        // The time 9 shows that the other station's file was not replaced, not even by an equal
        // copy.
        if (!test.folder) {
            EXPECT_EQ(files.files[test.place].bytes, taker);
            EXPECT_EQ(files.files[test.place].lastWrite, 9u);
        }
        EXPECT_EQ(files.files[test.filedAs].bytes, Picture(0));
        if (test.mode != FinishMode::Library) {
            EXPECT_EQ(files.files[test.filedAs + ".pos"].bytes, PointFileOf(0));
            // A point file may lie at the taken place only if the picture was filed there too.
            // When a.jpg was sent on to a_2.jpg, a.jpg.pos must not exist, as it would put these
            // marks beside someone else's picture.
            EXPECT_EQ(files.files.count(test.place + ".pos"), test.filedAs == test.place ? 1u : 0u);
        } else {
            const std::string info = files.files[day + "\\_imageloader.txt"].bytes;
            // The line must carry the name the picture was really filed under, such as
            // "a_2.jpg,0,1," with its turn of 0 and its selection of 1.
            EXPECT_NE(info.find(LastComponent(test.filedAs, '\\') + ",0,1,"), std::string::npos) << info;
        }
        ExpectNothingLeftBeside();
    }
}

TEST_F(FinishWork, AnEarlierPointFileStaysWhenThePairCannotBePlaced) {
    const std::string a = Destination + "\\a.jpg";
    const struct {
        const char* what;
        // The picture itself already filed at a.jpg.
        bool samePictureInPlace;
        Call call;
        // The half-written file whose placing fails, either the picture or its point file.
        std::string path;
    } cases[] = {
        {"the picture cannot go in", false, Call::Move, a + ".t1.new"},
        {"the point file cannot follow the picture", false, Call::Replace, a + ".pos.t1.new"},
        {"the point file of the picture in place cannot be renewed", true, Call::Replace, a + ".pos.t1.new"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        if (test.samePictureInPlace)
            files.files[a] = {Picture(0), 2};
        files.files[a + ".pos"] = {"an earlier point file", 3};
        files.Fail(test.call, test.path, file_error::AccessDenied);
        EXPECT_EQ(Reasons(Finish(FinishMode::Add)), (std::vector<NotDone>{NotDone::InUse, NotDone::Done, NotDone::Done}));
        EXPECT_EQ(files.files[a + ".pos"].bytes, "an earlier point file");
        // The bytes and the time are both checked, so a point file with the old text but a new
        // time would also fail.
        EXPECT_EQ(files.files[a + ".pos"].lastWrite, 3u);
        // If the picture was not there before, it must not be there now: a copy without its own
        // point file would count as half done. If it was there already, it stays.
        EXPECT_EQ(files.files.count(a), test.samePictureInPlace ? 1u : 0u);
        ExpectNothingLeftBeside();
    }
}

// The other station of a shared folder: the same names as the first's pictures, other pictures.
struct OtherStation {
    ImageCatalogue catalogue;
    FinishPlan plan;
    // Filled in from inside the first station's finish, when the hook runs, and read only after
    // that finish has returned.
    FinishSummary summary;
};

// Two stations filing pictures of the same names at the same moment: the second station's whole
// finish runs while the first is about to move a file into place. Each writes beside the places under
// its own run's name, so neither spoils the other's half-written file; every picture of both is kept
// once, with its own point file; each date folder's list is updated by one station at a time, and
// every picture reported done is listed there once.
TEST_F(FinishWork, TwoStationsFilingTheSameNamesAtOnceKeepEveryPicture) {
    const std::string day13 = Library + "\\20130613";
    const struct {
        const char* what;
        FinishMode mode;
        // Where the first station is about to move a file when the second runs.
        std::string interrupted;
    } cases[] = {
        {"add, at the first picture", FinishMode::Add, Destination + "\\a.jpg"},
        {"add, at the second point file", FinishMode::Add, Destination + "\\b.jpg.pos"},
        {"library, at the first picture", FinishMode::Library, day13 + "\\a.jpg"},
        {"library, in the first list's update", FinishMode::Library, day13 + "\\_imageloader.txt"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        OtherStation other;
        std::vector<ImageEntry> entries(3);
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string path = "N:\\DCIM\\" + std::string(Names[i]);
            files.files[path] = {fixture::CameraPicture(ShootingDates[i], std::string("other ") + Names[i]), 1};
            // Starts from the first station's entry, so turn, selection and distance are equal.
            // The new path and the changed mark below make the source and the expected point file
            // its own, so that a mix-up of the two stations can be seen.
            entries[i] = catalogue.entries[i];
            entries[i].SetPath(path);
            entries[i].pupil2[1] = -0.3;
        }
        files.folders.insert({"N:", "N:\\DCIM"});
        other.catalogue.Fill(std::move(entries));
        // Its own run tag keeps the half-written files apart: a.jpg.t1.new and a.jpg.t2.new can
        // lie side by side in the same folder.
        other.plan = test.mode == FinishMode::Library
                         ? PlanLibraryFiling(other.catalogue, Library, "t2")
                         : PlanMarkedPictures(other.catalogue, test.mode, Destination, "50.0", "t2");
        // The second finish runs from its first step to its summary within a single move of the
        // first, so the first goes on with a folder that has changed since it last looked.
        files.BeforeMoveTo(test.interrupted, [&] {
            PictureFinisher finisher(files, other.plan);
            std::vector<PictureOutcome> outcomes(other.plan.pictures.size());
            for (size_t i = 0; i < outcomes.size(); ++i)
                outcomes[i] = finisher.Finish(static_cast<int>(i));
            other.summary = ApplyFinishOutcomes(other.catalogue, files, other.plan, outcomes);
        });
        const FinishSummary summary = Finish(test.mode);
        // Asked of the first station only. The second may be unable to write a list that the first
        // is updating at that moment; its pictures are then checked below against its own summary.
        EXPECT_TRUE(summary.AllDone());
        ExpectNothingLeftBeside();

        // Every picture of both, each once, with the point file made for it; in the library, each
        // picture reported done listed once under the name it was filed under.
        using Station = std::pair<const ImageCatalogue*, const FinishSummary*>;
        for (const Station& station : {Station(&catalogue, &summary), Station(&other.catalogue, &other.summary)}) {
            for (size_t i = 0; i < 3; ++i) {
                const ImageEntry& entry = station.first->entries[i];
                SCOPED_TRACE(entry.path);
                const std::string& source = files.files.at(entry.path).bytes;
                std::vector<std::string> copies;
                for (const auto& file : files.files) {
                    // Copies are found by their bytes and not by their names, since which station
                    // gets a.jpg and which gets a_2.jpg depends on the moment of the interruption.
                    // The source has the same bytes and is left out.
                    if (file.second.bytes == source && file.first != entry.path)
                        copies.push_back(file.first);
                }
                ASSERT_EQ(copies.size(), 1u);
                const std::string name = LastComponent(copies[0], '\\');
                if (test.mode == FinishMode::Add) {
                    const auto pointFile = files.files.find(copies[0] + ".pos");
                    ASSERT_NE(pointFile, files.files.end());
                    EXPECT_EQ(pointFile->second.bytes, PointFileText(entry.pupil1, entry.pupil2, entry.pd, "50.0"));
                    continue;
                }
                // False when this station reported the picture as not done. In the interrupted
                // list update that is a copy which exists but has no line, so the expected number
                // of lines drops from one to none.
                bool listable = true;
                for (const NotDonePicture& picture : station.second->notDone)
                    listable = listable && picture.name != Names[i];
                const std::string info =
                    files.files[Library + "\\" + DateFolders[i] + "\\_imageloader.txt"].bytes;
                size_t lines = 0;
                // The line break in front ties the name to the start of a line, so it cannot match
                // the end of a longer name. The header is the first line, so a picture's line has
                // a break before it.
                for (size_t at = info.find("\n" + name + ","); at != std::string::npos;
                     at = info.find("\n" + name + ",", at + 1))
                    ++lines;
                EXPECT_EQ(lines, listable ? 1u : 0u) << info;
            }
        }
    }
}

// The update of a date folder's information file, while another station's is going on: read, merged
// and replaced only once the other has let its lock go.
TEST_F(FinishWork, TheListWaitsForAnotherStationsUpdate) {
    const std::string info13 = Library + "\\20130613\\_imageloader.txt";
    const std::string info14 = Library + "\\20130614\\_imageloader.txt";
    files.folders.insert({Library + "\\20130613", Library + "\\20130614"});
    files.files[info13] = {Lines({Header, "1", "other.jpg,0,1,"}), 5};
    // The lock file is named after the list it guards. It is let go after three pauses, which is
    // the number expected in pausesTaken.
    files.HoldLockElsewhere(info13 + ".lock", 3);
    const FinishSummary summary = Finish(FinishMode::Library);
    EXPECT_TRUE(summary.AllDone());
    EXPECT_EQ(files.pausesTaken, 3);
    // The entry of the other station survives the merge and the number is the sum: one former
    // picture and the two filed now make 3.
    EXPECT_EQ(files.files[info13].bytes, Lines({Header, "3", "other.jpg,0,1,", "a.jpg,0,1,", "c.jpg,180,1,"}));
    EXPECT_EQ(files.files[info14].bytes, Lines({Header, "1", "b.jpg,90,1,"}));
    ExpectNothingLeftBeside();
}

// A lock held for longer than a station waits: the pictures stay filed, the folder's list stays as the
// other left it, and the report names its pictures as not listed.
TEST_F(FinishWork, AListWhoseLockIsNeverLetGoIsReportedNotWritten) {
    const std::string info13 = Library + "\\20130613\\_imageloader.txt";
    files.folders.insert(Library + "\\20130613");
    files.files[info13] = {Lines({Header, "1", "other.jpg,0,1,"}), 5};
    // A count of -1 stands for a lock that is not let go at all.
    files.HoldLockElsewhere(info13 + ".lock", -1);
    const std::vector<NotDone> reasons = {NotDone::ListNotWritten, NotDone::Done, NotDone::ListNotWritten};
    EXPECT_EQ(Reasons(Finish(FinishMode::Library)), reasons);
    // Derived from the two constants, so the test follows them if they are changed: the station
    // pauses once per retry interval until the whole wait is used up, and then gives up.
    EXPECT_EQ(files.pausesTaken, static_cast<int>(UpdateLockWait / UpdateLockRetry));
    EXPECT_EQ(files.files[info13].bytes, Lines({Header, "1", "other.jpg,0,1,"}));
    // Confirms that the two pictures without a line are nevertheless whole in the date folder and
    // that no lock or half-written file is left.
    ExpectDoneExactlyWhereFilesAre(FinishMode::Library, reasons);
}

// The station told of a wait once per list it waits for, and not at all when no one holds a lock.
TEST_F(FinishWork, WaitingIsToldOncePerListThatWaits) {
    for (const int pauses : {0, 1, 4}) {
        SCOPED_TRACE(pauses);
        SetUp();
        const FinishPlan plan = Plan(FinishMode::Library);
        // The steps are run by hand instead of through the fixture's Finish, because the lists
        // must be gathered and written separately to pass in the callback that counts the waits.
        PictureFinisher finisher(files, plan);
        std::vector<PictureOutcome> outcomes;
        for (int i = 0; i < 3; ++i)
            outcomes.push_back(finisher.Finish(i));
        if (pauses > 0)
            files.HoldLockElsewhere(Library + "\\20130614\\_imageloader.txt.lock", pauses);
        std::vector<DateFolderListing> listings = GatherDateFolderListings(catalogue, plan, outcomes);
        // Three pictures give two listings, one per date folder. Only the list of 20130614 is
        // locked, so the other must not add to the count.
        ASSERT_EQ(listings.size(), 2u);
        int told = 0;
        WriteDateFolderListings(files, RunTag, listings, [&told] { ++told; });
        // One call even when four pauses were needed, and none without a lock.
        EXPECT_EQ(told, pauses > 0 ? 1 : 0);
        EXPECT_TRUE(listings[0].written && listings[1].written);
    }
}

TEST_F(FinishWork, ADateFolderHoldingTheNamesKeepsBothPicturesListedOnceEach) {
    const std::string day = Library + "\\20130613";
    files.folders.insert(day);
    files.files[day + "\\a.jpg"] = {Picture(0), 2};
    files.files[day + "\\c.jpg"] = {"the first camera's c.jpg", 3};
    // The line of a.jpg says not selected and that of c.jpg belongs to another camera's picture.
    // After the finish the first is updated in place from 0 to 1, the second keeps its note, and
    // c_2.jpg is added, so the number goes from 2 to 3.
    files.files[day + "\\_imageloader.txt"] = {Lines({Header, "2", "a.jpg,0,0,", "c.jpg,0,1,first camera"}), 4};
    const FinishSummary summary = Finish(FinishMode::Library);
    EXPECT_TRUE(summary.AllDone());
    ASSERT_EQ(summary.renamed.size(), 1u);
    EXPECT_EQ(summary.renamed[0].filedName, "c_2.jpg");
    EXPECT_EQ(files.files[day + "\\a.jpg"].lastWrite, 2u);
    EXPECT_EQ(files.files[day + "\\c.jpg"].bytes, "the first camera's c.jpg");
    EXPECT_EQ(files.files[day + "\\c_2.jpg"].bytes, Picture(2));
    EXPECT_EQ(files.files[day + "\\_imageloader.txt"].bytes,
              Lines({Header, "3", "a.jpg,0,1,", "c.jpg,0,1,first camera", "c_2.jpg,180,1,"}));
}

TEST_F(FinishWork, APictureWithoutAUsableShootingDateIsNotFiled) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no Exif data", "not a picture"},
        {"no date", fixture::CameraPicture("", "x")},
        {"year and month only", fixture::CameraPicture("2013:06", "x")},
        {"a date that climbs out", fixture::CameraPicture("../../13 00:00:00", "x")},
        {"no JPEG thumbnail", fixture::CameraPicture("2013:06:13 09:05:00", "x", false)},
        {"an empty file", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        // Only the bytes are exchanged; the path and the catalogue entry stay, so the picture is
        // planned as usual and turned away when it is looked into.
        files.files[SourcePath(1)].bytes = test.bytes;
        const std::vector<NotDone> reasons = {NotDone::Done, NotDone::NoShootingDate, NotDone::Done};
        EXPECT_EQ(Reasons(Finish(FinishMode::Library)), reasons);
        ExpectDoneExactlyWhereFilesAre(FinishMode::Library, reasons);
        // The second picture is the only one of its day, so its folder must not appear at all; an
        // empty one would be a trace of a picture that was not filed.
        EXPECT_EQ(files.folders.count(Library + "\\20130614"), 0u);
    }
}

TEST_F(FinishWork, AFileWhereTheDateFolderBelongsKeepsItsPicturesOut) {
    // A file occupies the name the date folder needs. Only the picture of that day is kept out;
    // the other two go into 20130613 as usual.
    files.files[Library + "\\20130614"] = {"a file", 1};
    EXPECT_EQ(Reasons(Finish(FinishMode::Library)),
              (std::vector<NotDone>{NotDone::Done, NotDone::DateFolderBlocked, NotDone::Done}));
}

TEST(FinishReport, SaysHowManyWereNotDoneNamesTheFirstTenAndTheNewNames) {
    // Twelve is two more than the report names. The twelfth has a different reason, Stopped, which
    // must not show up in the text, because that picture falls under the closing "ほか 2 枚".
    FinishSummary twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.notDone.push_back(
            {"IMG_" + std::to_string(1000 + i) + ".JPG", i == 12 ? NotDone::Stopped : NotDone::DiskFull});
    FinishSummary renamed;
    renamed.renamed.push_back({"IMG_0001.JPG", "IMG_0001_2.JPG"});
    FinishSummary both = renamed;
    both.notDone.push_back({"IMG_0002.JPG", NotDone::NoShootingDate});
    // The closing advice to try again. It is expected only when some picture was not done, so the
    // report with nothing but a new name ends without it. When there are both, the pictures not
    // done come first, then the new names, then this.
    const std::string again =
        "選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
        "してください。コピーできた画像はそのまま残ります。";
    std::string tenNamed;
    for (int i = 1; i <= 10; ++i)
        tenNamed += "\r\n　IMG_" + std::to_string(1000 + i) + ".JPG（空き容量不足）";
    const struct {
        const char* what;
        FinishSummary summary;
        std::string text;
    } cases[] = {
        {"all done", FinishSummary(), ""},
        {"twelve not done", twelve,
         "12 枚の画像を処理できませんでした。" + tenNamed + "\r\n　ほか 2 枚\r\n\r\n" + again},
        {"one under a new name", renamed,
         "同じ名前の別の画像があったため、次の画像は新しい名前でコピーしました。\r\n　IMG_0001.JPG → IMG_0001_2.JPG"},
        {"one not done, one under a new name", both,
         "1 枚の画像を処理できませんでした。\r\n　IMG_0002.JPG（撮影日時がない）\r\n\r\n"
         "同じ名前の別の画像があったため、次の画像は新しい名前でコピーしました。\r\n　IMG_0001.JPG → "
         "IMG_0001_2.JPG\r\n\r\n" +
             again},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FinishReportText(test.summary), test.text) << test.what;
}

// Compares the words shown in brackets behind a picture's name. Done has no row, as only pictures
// that were not done are listed with a reason.
TEST(FinishReport, EveryReasonHasItsWords) {
    const struct {
        NotDone reason;
        std::string text;
    } cases[] = {
        {NotDone::Stopped, "中止"},
        {NotDone::DiskFull, "空き容量不足"},
        {NotDone::WriteProtected, "書き込み禁止"},
        {NotDone::FolderMissing, "フォルダーがない"},
        {NotDone::InUse, "他のプログラムが使用中"},
        {NotDone::SourceUnreadable, "元の画像を読めない"},
        {NotDone::NoShootingDate, "撮影日時がない"},
        {NotDone::CopyDiffers, "コピーが元と一致しない"},
        {NotDone::DateFolderBlocked, "日付フォルダーを作れない"},
        {NotDone::ListNotWritten, "情報ファイルを書き込めない"},
        {NotDone::OtherError, "書き込めない"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(NotDoneText(test.reason), test.text);
}

TEST(NumberedName, PutsTheNumberBeforeTheExtension) {
    const struct {
        const char* name;
        int number;
        const char* numbered;
    } cases[] = {
        {"IMG_0001.JPG", 1, "IMG_0001.JPG"},
        {"IMG_0001.JPG", 2, "IMG_0001_2.JPG"},
        {"IMG_0001.JPG", 12, "IMG_0001_12.JPG"},
        {"a.b.jpg", 3, "a.b_3.jpg"},
        {"NOEXT", 2, "NOEXT_2"},
        {".hidden", 2, ".hidden_2"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(NumberedName(test.name, test.number), test.numbered) << test.name << " " << test.number;
}

// Takes the turn before the selection, the order in which they stand in a list line: Entry(path,
// 90, 1) is written as "p.jpg,90,1,". Both are plain numbers, so swapping them would go unnoticed
// by the compiler.
ImageEntry Entry(const std::string& path, int rotation, int selected) {
    ImageEntry entry;
    entry.SetPath(path);
    entry.rotation = rotation;
    entry.selected = selected;
    return entry;
}

TEST(DateInfoFileText, ListsTheFormerEntriesFirstAndThenTheFiledPictures) {
    const std::string former = Lines({Header, "3", "/kept", "x.jpg,0,1,one", "y.jpg,90,0,", "z.jpg,0,0,three"});
    const ImageEntry p = Entry("C:\\card\\p.jpg", 0, 0);
    const ImageEntry r = Entry("C:\\card\\r.jpg", 180, 0);
    // Three former pictures and two new ones give 5, with "/kept" not counted. The notes "one" and
    // "three" are carried over unchanged, and the new pictures follow in the order in which they
    // are passed.
    EXPECT_EQ(DateInfoFileText(former, {&p, &r}), Lines({Header, "5", "/kept", "x.jpg,0,1,one", "y.jpg,90,0,",
                                                         "z.jpg,0,0,three", "p.jpg,0,0,", "r.jpg,180,0,"}));
    // With no former text the header and the number are made from nothing.
    EXPECT_EQ(DateInfoFileText("", {&p}), Lines({Header, "1", "p.jpg,0,0,"}));
}

TEST(DateInfoFileText, APictureCopiedAgainKeepsItsOneLine) {
    // The former line of p.jpg is replaced where it stands, so the remark "/about p" still
    // precedes it. Its turn and selection become 90 and 1 and its note "old" is dropped. Only
    // q.jpg is new, so the number goes from 3 to 4.
    const std::string former = Lines({Header, "3", "x.jpg,0,1,", "/about p", "p.jpg,0,0,old", "z.jpg,0,0,"});
    const ImageEntry p = Entry("E:\\dcim\\100ABCDE\\p.jpg", 90, 1);
    const ImageEntry q = Entry("E:\\dcim\\100ABCDE\\q.jpg", 0, 0);
    EXPECT_EQ(DateInfoFileText(former, {&p, &q}),
              Lines({Header, "4", "x.jpg,0,1,", "/about p", "p.jpg,90,1,", "z.jpg,0,0,", "q.jpg,0,0,"}));
}

// What runs no longer alive left beside the places of a folder is removed when pictures are filed into
// it, in each mode that copies into a folder. A live run's file (the system refuses its removal as
// held), names that only look alike and files of this run stay; a file that cannot be removed for
// another reason stays too, and the report names it with the reason.
TEST_F(FinishWork, WhatDeadRunsLeftIsRemovedAndWhatCannotBeIsTold) {
    for (const FinishMode mode : {FinishMode::Add, FinishMode::Replace, FinishMode::Library}) {
        SCOPED_TRACE(ModeName(mode));
        SetUp();
        const std::string folder = mode == FinishMode::Library ? Library + "\\20130613" : Destination;
        files.folders.insert(folder);
        const std::string dead = folder + "\\a.jpg.1f4-1d9a0b2c.new";
        const std::string stuck = folder + "\\b.jpg.2a8-1d9a0b2c.new";
        const std::string live = folder + "\\c.jpg.3b0-1d9a0b2c.new";
        const std::string own = platform::NewFileBeside(folder + "\\d.jpg", RunTag);
        const std::string alike = folder + "\\notes.new";
        for (const std::string& path : {dead, stuck, live, alike, own})
            files.files[path] = {"left", 1};
        files.Fail(Call::Remove, stuck, file_error::AccessDenied);
        files.Fail(Call::Remove, live, file_error::SharingViolation);
        const FinishPlan plan = Plan(mode);
        PictureFinisher finisher(files, plan);
        for (size_t i = 0; i < plan.pictures.size(); ++i)
            EXPECT_TRUE(finisher.Finish(static_cast<int>(i)).Done());
        EXPECT_EQ(files.Kind(dead), -1);
        for (const std::string& path : {stuck, live, alike, own})
            EXPECT_EQ(files.Kind(path), 0) << path;
        ASSERT_EQ(finisher.LeftByDeadRuns().size(), 1u);
        EXPECT_EQ(finisher.LeftByDeadRuns()[0].path, stuck);
        EXPECT_EQ(finisher.LeftByDeadRuns()[0].reason, NotDone::WriteProtected);
        FinishSummary summary;
        summary.leftByDeadRuns = finisher.LeftByDeadRuns();
        EXPECT_EQ(FinishReportText(summary),
                  "止まったステーションが書きかけのまま残した次のファイルを削除できませんでした。\r\n　" + stuck +
                      "（書き込み禁止）");
    }
}

} // namespace

