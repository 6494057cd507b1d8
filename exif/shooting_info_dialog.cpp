#include "exif/shooting_info_dialog.h"

#include <cstdio>
#include <iterator>

#include "exif/jpeg_file.h"
#include "exif/shooting_info.h"
#include "framework/data_exchange.h"
#include "res/resource.h"

namespace {

const char* const Labels[] = {"メーカ名", "機種名",  "撮影日時",           "画像サイズ",
                              "焦点距離", "絞り値",  "シャッタースピード", "露出補正",
                              "ISO",      "解放F値", "フラッシュ"};
constexpr int SizeRow = 3;

std::string SizeText(std::int32_t width, std::int32_t height) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(width), static_cast<int>(height));
    return text;
}

} // namespace

ShootingInfoDialog::ShootingInfoDialog(HWND parentWindow)
    : framework::Dialog(IDD_SHOOTING_INFO, parentWindow) {}

void ShootingInfoDialog::DoDataExchange(framework::DataExchange& exchange) {
    exchange.Control(IDC_INFO_VALUES, valueList);
    exchange.Control(IDC_INFO_LABELS, labelList);
}

bool ShootingInfoDialog::OnInitDialog() {
    framework::Dialog::OnInitDialog();
    for (const char* label : Labels)
        labelList.AddString(label);
    AddValues();
    return true;
}

void ShootingInfoDialog::AddValues() {
    ShootingInfo info;
    if (ReadShootingInfo(info, imagePath) == 0) {
        const std::string values[] = {info.maker,
                                      info.model,
                                      info.dateTimeOriginal,
                                      SizeText(info.pixelWidth, info.pixelHeight),
                                      info.focalLength + " mm",
                                      "F" + info.fNumber,
                                      info.exposureTime + " sec",
                                      info.exposureBias,
                                      info.isoSpeed,
                                      "F" + info.maxAperture,
                                      info.flash};
        for (const std::string& value : values)
            valueList.AddString(value);
        return;
    }

    // Any other result, a filled record without a JPEG thumbnail included, shows the frame size alone.
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (ReadJpegFrameSize(imagePath, width, height) != 0)
        return;
    for (int row = 0; row < static_cast<int>(std::size(Labels)); ++row)
        valueList.AddString(row == SizeRow ? SizeText(width, height) : std::string());
}
