#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "fake_file_operations.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "output_fixture.h"
#include "view/point_file.h"

namespace {

using Call = fixture::FakeFileOperations::Call;
namespace file_error = platform::file_error;

const std::string Card = "M:\\DCIM\\100CANON";
const std::string Destination = "C:\\dest";
const std::string Library = "C:\\lib";
const std::string Header = "// image loader information file";
const char* const Names[] = {"a.jpg", "b.jpg", "c.jpg"};
const char* const ShootingDates[] = {"2013:06:13 09:05:00", "2013:06:14 10:00:00", "2013:06:13 18:00:00"};
const char* const DateFolders[] = {"20130613", "20130614", "20130613"};
constexpr std::uint64_t CardTime = 1000;

const char* ModeName(FinishMode mode) {
    switch (mode) {
    case FinishMode::Add:
        return "add";
    case FinishMode::Replace:
        return "replace";
    case FinishMode::NoCopy:
        return "no copy";
    case FinishMode::Library:
        break;
    }
    return "library";
}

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
    void SetUp() override {
        files = fixture::FakeFileOperations();
        files.folders = {"C:", Destination, Library, "M:", "M:\\DCIM", Card};
        std::vector<ImageEntry> entries(3);
        for (size_t i = 0; i < entries.size(); ++i) {
            files.files[SourcePath(i)] = {fixture::CameraPicture(ShootingDates[i], Names[i]), CardTime + i};
            ImageEntry& entry = entries[i];
            entry.SetPath(SourcePath(i));
            entry.selected = 1;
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
    std::string Picture(size_t i) const { return files.files.at(SourcePath(i)).bytes; }
    std::string PointFileOf(size_t i) const {
        const ImageEntry& entry = catalogue.entries[i];
        return PointFileText(entry.pupil1, entry.pupil2, entry.pd, "50.0");
    }
    // Where picture i is filed when it is done under its own name.
    static std::string FiledPath(FinishMode mode, size_t i) {
        if (mode == FinishMode::NoCopy)
            return SourcePath(i);
        if (mode == FinishMode::Library)
            return Library + "\\" + DateFolders[i] + "\\" + Names[i];
        return Destination + "\\" + Names[i];
    }

    // A finish as the main window runs it: the plan, the steps (the first `steps` of them; all when
    // negative), then the outcomes applied.
    FinishSummary Finish(FinishMode mode, int steps = -1) {
        const FinishPlan plan = mode == FinishMode::Library ? PlanLibraryFiling(catalogue, Library)
                                                            : PlanMarkedPictures(catalogue, mode, Destination, "50.0");
        PictureFinisher finisher(files, plan);
        std::vector<PictureOutcome> outcomes(plan.pictures.size());
        const int count = steps < 0 ? static_cast<int>(plan.pictures.size()) : steps;
        for (int i = 0; i < count; ++i)
            outcomes[static_cast<size_t>(i)] = finisher.Finish(i);
        return ApplyFinishOutcomes(catalogue, files, plan, outcomes);
    }

    std::vector<NotDone> Reasons(const FinishSummary& summary) const {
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
            if (mode != FinishMode::NoCopy) {
                ASSERT_EQ(copy != files.files.end(), copied);
                if (copied) {
                    EXPECT_EQ(copy->second.bytes, Picture(i));
                    EXPECT_EQ(copy->second.lastWrite, CardTime + i);
                }
            }
            if (mode == FinishMode::Library) {
                const auto info = files.files.find(Library + "\\" + DateFolders[i] + "\\_imageloader.txt");
                const bool listed = info != files.files.end() &&
                                    info->second.bytes.find(std::string(Names[i]) + ",") != std::string::npos;
                EXPECT_EQ(listed, done);
                continue;
            }
            const auto pointFile = files.files.find(filed + ".pos");
            ASSERT_EQ(pointFile != files.files.end(), done);
            if (done) {
                EXPECT_EQ(pointFile->second.bytes, PointFileOf(i));
            }
        }
        for (const auto& file : files.files) {
            const std::string& path = file.first;
            EXPECT_TRUE(path.size() < 4 ||
                        (path.substr(path.size() - 4) != ".new" && path.substr(path.size() - 4) != ".old"))
                << path;
        }
    }

    // What the user decided about each picture, which a finish must leave as it was.
    std::vector<std::string> UserState() const {
        std::vector<std::string> state;
        for (const ImageEntry& entry : catalogue.Pictures())
            state.push_back(entry.path + " " + std::to_string(entry.selected) + " " + std::to_string(entry.rotation) +
                            " " + PointFileText(entry.pupil1, entry.pupil2, entry.pd, "-"));
        state.push_back(std::to_string(catalogue.current));
        return state;
    }

    fixture::FakeFileOperations files;
    ImageCatalogue catalogue;
};

struct FaultCase {
    const char* what;
    FinishMode mode;
    std::vector<std::tuple<Call, std::string, platform::FileError>> faults;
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
    const FaultCase cases[] = {
        {"add, nothing in the way", FinishMode::Add, {}, {ok, ok, ok}},
        {"add, the disk full at the second copy",
         FinishMode::Add,
         {{Call::Write, Destination + "\\b.jpg.new", file_error::DiskFull}},
         {ok, NotDone::DiskFull, ok}},
        {"add, the disk full at the last bytes of a point file",
         FinishMode::Add,
         {{Call::Write, Destination + "\\c.jpg.pos.new", file_error::HandleDiskFull}},
         {ok, ok, NotDone::DiskFull}},
        {"add, a write-protected folder",
         FinishMode::Add,
         {{Call::Write, Destination + "\\a.jpg.pos.new", file_error::AccessDenied}},
         {NotDone::WriteProtected, ok, ok}},
        // The system's answer when another program holds the file a rename would replace.
        {"add, a point file in the way of its placing",
         FinishMode::Add,
         {{Call::Replace, Destination + "\\a.jpg.pos.new", file_error::AccessDenied}},
         {NotDone::InUse, ok, ok}},
        // The point file is in place when the picture cannot follow: it goes again.
        {"add, the copy held by another program at its placing",
         FinishMode::Add,
         {{Call::Replace, Destination + "\\b.jpg.new", file_error::SharingViolation}},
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
         Destination + "\\c.jpg.new"},
        {"add, a copy that cannot be read back",
         FinishMode::Add,
         {{Call::ReadBack, Destination + "\\a.jpg.new", file_error::NotReady}},
         {NotDone::FolderMissing, ok, ok}},
        {"replace, the disk full at the first copy",
         FinishMode::Replace,
         {{Call::Write, Destination + "\\a.jpg.new", file_error::DiskFull}},
         {NotDone::DiskFull, ok, ok}},
        {"replace, a copy that differs once written",
         FinishMode::Replace,
         {},
         {ok, NotDone::CopyDiffers, ok},
         false,
         Destination + "\\b.jpg.new"},
        {"no copy, nothing in the way", FinishMode::NoCopy, {}, {ok, ok, ok}},
        {"no copy, a write-protected card",
         FinishMode::NoCopy,
         {{Call::Write, SourcePath(0) + ".pos.new", file_error::WriteProtect},
          {Call::Write, SourcePath(2) + ".pos.new", file_error::WriteProtect}},
         {NotDone::WriteProtected, ok, NotDone::WriteProtected}},
        {"no copy, a point file that differs once written",
         FinishMode::NoCopy,
         {},
         {ok, NotDone::CopyDiffers, ok},
         false,
         SourcePath(1) + ".pos.new"},
        {"library, nothing in the way", FinishMode::Library, {}, {ok, ok, ok}},
        {"library, the disk full at the last copy",
         FinishMode::Library,
         {{Call::Write, lib13 + "\\c.jpg.new", file_error::DiskFull}},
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
         {{Call::Replace, lib13 + "\\_imageloader.txt.new", file_error::SharingViolation}},
         {NotDone::ListNotWritten, ok, NotDone::ListNotWritten}},
        {"library, a copy that differs once written",
         FinishMode::Library,
         {},
         {NotDone::CopyDiffers, ok, ok},
         false,
         lib13 + "\\a.jpg.new"},
    };
    for (const FaultCase& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        for (const auto& fault : test.faults)
            files.Fail(std::get<0>(fault), std::get<1>(fault), std::get<2>(fault));
        if (!test.spoiled.empty())
            files.Spoil(test.spoiled);
        const std::string folder = test.mode == FinishMode::Library ? Library : Destination;
        if (test.folderGone)
            files.folders.erase(folder);
        const std::vector<std::string> before = UserState();

        const FinishSummary first = Finish(test.mode);
        EXPECT_EQ(Reasons(first), test.reasons);
        EXPECT_EQ(first.AllDone(), test.reasons == std::vector<NotDone>(3, ok));
        ExpectDoneExactlyWhereFilesAre(test.mode, test.reasons);
        EXPECT_EQ(UserState(), before);

        // With the cause gone, a second finish completes the rest, and one more changes nothing.
        files.ClearFaults();
        files.folders.insert(folder);
        const FinishSummary second = Finish(test.mode);
        EXPECT_TRUE(second.AllDone());
        EXPECT_TRUE(second.renamed.empty());
        ExpectDoneExactlyWhereFilesAre(test.mode, {ok, ok, ok});
        const std::vector<std::string> completed = files.Listing();
        EXPECT_TRUE(Finish(test.mode).AllDone());
        EXPECT_EQ(files.Listing(), completed);
        EXPECT_EQ(UserState(), before);
    }
}

TEST_F(FinishWork, TheLibraryListsEachDoneCopyOnceAfterTheFormerEntries) {
    files.folders.insert(Library + "\\20130613");
    files.files[Library + "\\20130613\\_imageloader.txt"] = {Lines({Header, "1", "/kept", "old.jpg,0,0,memo"}), 5};
    files.Fail(Call::Write, Library + "\\20130613\\c.jpg.new", file_error::DiskFull);
    EXPECT_EQ(Reasons(Finish(FinishMode::Library)),
              (std::vector<NotDone>{NotDone::Done, NotDone::Done, NotDone::DiskFull}));
    EXPECT_EQ(files.files[Library + "\\20130613\\_imageloader.txt"].bytes,
              Lines({Header, "2", "/kept", "old.jpg,0,0,memo", "a.jpg,0,1,"}));
    EXPECT_EQ(files.files[Library + "\\20130614\\_imageloader.txt"].bytes, Lines({Header, "1", "b.jpg,90,1,"}));

    files.ClearFaults();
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
    EXPECT_EQ(summary.renamed[0].name + " " + summary.renamed[0].filedName, "b.jpg b_2.jpg");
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
    EXPECT_EQ(files.files.count(Destination + "\\c_3.jpg"), 0u);
    EXPECT_NE(FinishReportText(summary).find("b.jpg → b_2.jpg"), std::string::npos);
}

TEST_F(FinishWork, ReplaceModeOverwritesWhatTheBackupLeftAndFindsTheSamePictureInPlace) {
    files.files[Destination + "\\a.jpg"] = {Picture(0), 2};
    files.files[Destination + "\\b.jpg"] = {"left behind by the backup", 1};
    const FinishSummary summary = Finish(FinishMode::Replace);
    EXPECT_TRUE(summary.AllDone());
    EXPECT_TRUE(summary.renamed.empty());
    EXPECT_EQ(files.files[Destination + "\\a.jpg"].lastWrite, 2u);
    EXPECT_EQ(files.files[Destination + "\\b.jpg"].bytes, Picture(1));
}

TEST_F(FinishWork, ADateFolderHoldingTheNamesKeepsBothPicturesListedOnceEach) {
    const std::string day = Library + "\\20130613";
    files.folders.insert(day);
    files.files[day + "\\a.jpg"] = {Picture(0), 2};
    files.files[day + "\\c.jpg"] = {"the first camera's c.jpg", 3};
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
        files.files[SourcePath(1)].bytes = test.bytes;
        const std::vector<NotDone> reasons = {NotDone::Done, NotDone::NoShootingDate, NotDone::Done};
        EXPECT_EQ(Reasons(Finish(FinishMode::Library)), reasons);
        ExpectDoneExactlyWhereFilesAre(FinishMode::Library, reasons);
        EXPECT_EQ(files.folders.count(Library + "\\20130614"), 0u);
    }
}

TEST_F(FinishWork, AFileWhereTheDateFolderBelongsKeepsItsPicturesOut) {
    files.files[Library + "\\20130614"] = {"a file", 1};
    EXPECT_EQ(Reasons(Finish(FinishMode::Library)),
              (std::vector<NotDone>{NotDone::Done, NotDone::DateFolderBlocked, NotDone::Done}));
}

TEST(FinishReport, SaysHowManyWereNotDoneNamesTheFirstTenAndTheNewNames) {
    FinishSummary twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.notDone.push_back(
            {"IMG_" + std::to_string(1000 + i) + ".JPG", i == 12 ? NotDone::Stopped : NotDone::DiskFull});
    FinishSummary renamed;
    renamed.renamed.push_back({"IMG_0001.JPG", "IMG_0001_2.JPG"});
    FinishSummary both = renamed;
    both.notDone.push_back({"IMG_0002.JPG", NotDone::NoShootingDate});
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
    EXPECT_EQ(DateInfoFileText(former, {&p, &r}), Lines({Header, "5", "/kept", "x.jpg,0,1,one", "y.jpg,90,0,",
                                                         "z.jpg,0,0,three", "p.jpg,0,0,", "r.jpg,180,0,"}));
    EXPECT_EQ(DateInfoFileText("", {&p}), Lines({Header, "1", "p.jpg,0,0,"}));
}

TEST(DateInfoFileText, APictureCopiedAgainKeepsItsOneLine) {
    const std::string former = Lines({Header, "3", "x.jpg,0,1,", "/about p", "p.jpg,0,0,old", "z.jpg,0,0,"});
    const ImageEntry p = Entry("E:\\dcim\\100ABCDE\\p.jpg", 90, 1);
    const ImageEntry q = Entry("E:\\dcim\\100ABCDE\\q.jpg", 0, 0);
    EXPECT_EQ(DateInfoFileText(former, {&p, &q}),
              Lines({Header, "4", "x.jpg,0,1,", "/about p", "p.jpg,90,1,", "z.jpg,0,0,", "q.jpg,0,0,"}));
}

} // namespace
