#include "jpeg_fixture.h"

#include <gtest/gtest.h>

#include "exif/exif_tags.h"
#include "platform/file_stream.h"

namespace fixture {

namespace {

int TypeBytes(std::uint16_t type) {
    static const int bytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < 13 ? bytes[type] : 0;
}

bool IsRational(std::uint16_t type) {
    return type == 5 || type == 10;
}

class TiffWriter {
public:
    explicit TiffWriter(bool little) : littleEndian(little) {}

    Bytes bytes;

    void Put(std::size_t at, int size, std::uint64_t value) {
        if (bytes.size() < at + static_cast<std::size_t>(size))
            bytes.resize(at + static_cast<std::size_t>(size), 0);
        for (int i = 0; i < size; ++i) {
            const int shift = littleEndian ? 8 * i : 8 * (size - 1 - i);
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
        }
    }
    void Append(int size, std::uint64_t value) { Put(bytes.size(), size, value); }

    Bytes Encode(const Entry& entry) const {
        if (!entry.bytes.empty() || entry.numbers.empty())
            return Bytes(entry.bytes.begin(), entry.bytes.end());
        TiffWriter value(littleEndian);
        const int partSize = IsRational(entry.type) ? 4 : TypeBytes(entry.type);
        for (std::int64_t number : entry.numbers)
            value.Append(partSize, static_cast<std::uint64_t>(number));
        return value.bytes;
    }

    // Writes an IFD at the end with its values behind it; returns the position of its next-IFD
    // field. Positions of value fields are reported for the tags in patchTags.
    std::size_t WriteIfd(const std::vector<Entry>& entries, std::uint16_t patchTag, std::size_t* patchAt) {
        const std::size_t start = bytes.size();
        Append(2, entries.size());
        const std::size_t dataStart = start + 2 + 12 * entries.size() + 4;
        bytes.resize(dataStart, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            const std::size_t at = start + 2 + 12 * i;
            Put(at, 2, entry.tag);
            Put(at + 2, 2, entry.type);
            Put(at + 4, 4, entry.count);
            if (patchAt && entry.tag == patchTag)
                *patchAt = at + 8;
            if (entry.valueField) {
                Put(at + 8, 4, *entry.valueField);
                continue;
            }
            Bytes value = Encode(entry);
            if (value.size() <= 4) {
                std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
                continue;
            }
            Put(at + 8, 4, bytes.size());
            bytes.insert(bytes.end(), value.begin(), value.end());
        }
        return start + 2 + 12 * entries.size();
    }

private:
    bool littleEndian;
};

constexpr std::uint16_t ExifIfdPointerTag = 34665;

} // namespace

Entry Ascii(std::uint16_t tag, const std::string& text) {
    Entry entry{tag, 2, static_cast<std::uint32_t>(text.size() + 1), {}, text, {}};
    entry.bytes.push_back('\0');
    return entry;
}

Entry Undefined(std::uint16_t tag, const std::string& bytes) {
    return Entry{tag, 7, static_cast<std::uint32_t>(bytes.size()), {}, bytes, {}};
}

Entry Short(std::uint16_t tag, std::int64_t value) {
    return Values(tag, 3, {value});
}
Entry Long(std::uint16_t tag, std::int64_t value) {
    return Values(tag, 4, {value});
}
Entry Rational(std::uint16_t tag, std::int64_t numerator, std::int64_t denominator) {
    return Values(tag, 5, {numerator, denominator});
}
Entry SRational(std::uint16_t tag, std::int64_t numerator, std::int64_t denominator) {
    return Values(tag, 10, {numerator, denominator});
}

Entry Values(std::uint16_t tag, std::uint16_t type, std::vector<std::int64_t> numbers) {
    const std::size_t count = IsRational(type) ? numbers.size() / 2 : numbers.size();
    return Entry{tag, type, static_cast<std::uint32_t>(count), std::move(numbers), {}, {}};
}

Entry Raw(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t valueField) {
    return Entry{tag, type, count, {}, {}, valueField};
}

std::vector<Entry> JpegThumbnailIfd() {
    return {Short(259, 6), Long(513, 2000), Long(514, 1500)};
}

ExifLayout CameraLayout(bool littleEndian) {
    using namespace exif_tags;
    ExifLayout layout;
    layout.littleEndian = littleEndian;
    layout.ifd0 = {Ascii(Make, "Camera Maker"), Ascii(Model, "Model 5")};
    layout.exifIfd = std::vector<Entry>{Ascii(DateTimeOriginal, "2006:05:01 12:34:56"),
                                        Long(PixelXDimension, 2816),
                                        Long(PixelYDimension, 2112),
                                        Rational(FocalLength, 5800, 1000),
                                        Rational(FNumber, 28, 10),
                                        Rational(ExposureTime, 1, 125),
                                        SRational(ExposureBiasValue, 2, 3),
                                        Short(IsoSpeedRatings, 100),
                                        Rational(MaxApertureValue, 95, 32),
                                        Short(Flash, 1)};
    layout.ifd1 = JpegThumbnailIfd();
    return layout;
}

Bytes ExifPayload(const ExifLayout& layout) {
    TiffWriter tiff(layout.littleEndian);
    tiff.bytes = layout.littleEndian ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
    tiff.Append(2, 42);
    tiff.Append(4, 8);

    std::vector<Entry> ifd0 = layout.ifd0;
    if (layout.exifIfd)
        ifd0.push_back(Long(ExifIfdPointerTag, 0));
    std::size_t pointerAt = 0;
    const std::size_t ifd0Next = tiff.WriteIfd(ifd0, ExifIfdPointerTag, &pointerAt);
    if (layout.ifd1) {
        tiff.Put(ifd0Next, 4, tiff.bytes.size());
        tiff.WriteIfd(*layout.ifd1, 0, nullptr);
    }
    if (layout.exifIfd) {
        tiff.Put(pointerAt, 4, tiff.bytes.size());
        tiff.WriteIfd(*layout.exifIfd, 0, nullptr);
    }

    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.bytes.begin(), tiff.bytes.end());
    return payload;
}

Bytes Segment(std::uint8_t marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Bytes segment(length + 2);
    segment[0] = 0xFF;
    segment[1] = marker;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    std::copy(payload.begin(), payload.end(), segment.begin() + 4);
    return segment;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes CameraJpeg(const Bytes& payload, int width, int height) {
    const Bytes frame = {8,
                         static_cast<std::uint8_t>(height >> 8),
                         static_cast<std::uint8_t>(height),
                         static_cast<std::uint8_t>(width >> 8),
                         static_cast<std::uint8_t>(width),
                         1,
                         1,
                         0x11,
                         0};
    return Concat({{0xFF, 0xD8}, Segment(0xE1, payload), Segment(0xC0, frame), {0xFF, 0xD9}});
}

std::string TempPath(const std::string& name) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix =
        test ? std::string(test->test_suite_name()) + "_" + test->name() + "_" : std::string();
    for (char& c : prefix) {
        if (c == '/')
            c = '_';
    }
    return testing::TempDir() + prefix + name;
}

std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = TempPath(name);
    platform::FilePtr file = platform::OpenFile(path, "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    return path;
}

} // namespace fixture
