#include "tests/support/face_photographs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double Pi = 3.14159265358979323846;
// How far off the centre a person's click lands on an eye they aim at, in iris radii.
constexpr double ClickOffset = 0.3;
// The pupil sits up to about half a millimetre towards the nose and upwards from the iris's centre, a
// tenth of its radius.
constexpr double PupilDecentring = 0.1;
// The plain colour a picture is padded with: a grey wall.
constexpr std::uint8_t PlainLevel = 128;

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

} // namespace

bool ReadJpegPicture(const std::string& path, EyePicture& picture) {
    std::vector<std::uint8_t> file;
    return ReadWhole(path, file) && DecodeJpegPicture(file, picture);
}

bool ReadFacePhotographs(const std::string& folder, std::vector<FacePhotograph>& faces, std::string& problem) {
    std::vector<std::uint8_t> table;
    if (!ReadWhole(folder + "/eyes.tsv", table)) {
        problem = folder + "/eyes.tsv cannot be read";
        return false;
    }
    std::istringstream lines(std::string(table.begin(), table.end()));
    std::string line;
    // The first line names the columns: file, left x, y, r, right x, y, r, centre, confidence, notes.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() < 9)
            continue;
        FacePhotograph face;
        face.name = fields[0];
        for (int eye = 0; eye < 2; ++eye) {
            face.eyes[eye].centre = {std::atof(fields[1 + 3 * eye].c_str()), std::atof(fields[2 + 3 * eye].c_str())};
            face.eyes[eye].irisRadius = std::atof(fields[3 + 3 * eye].c_str());
        }
        face.pupilCentres = fields[7] == "pupil";
        face.confidence = std::atof(fields[8].c_str());
        if (!ReadJpegPicture(folder + "/" + face.name, face.picture)) {
            problem = folder + "/" + face.name + " cannot be read";
            return false;
        }
        faces.push_back(std::move(face));
    }
    if (faces.empty()) {
        problem = folder + "/eyes.tsv lists no picture";
        return false;
    }
    return true;
}

FacePhotograph FramedTighter(const FacePhotograph& face, double share) {
    const EyePicture& picture = face.picture;
    const int width = static_cast<int>(std::lround(share * picture.width));
    const int height = static_cast<int>(std::lround(share * picture.height));
    const double middleX = 0.5 * (face.eyes[0].centre.x + face.eyes[1].centre.x);
    const double middleY = 0.5 * (face.eyes[0].centre.y + face.eyes[1].centre.y);
    const auto inside = [](double at, int size, int whole) {
        return std::max(0, std::min(whole - size, static_cast<int>(std::lround(at - 0.5 * size))));
    };
    const int left = inside(middleX, width, picture.width), top = inside(middleY, height, picture.height);
    FacePhotograph framed = face;
    framed.picture = Cut(picture, left, top, width, height);
    for (AnnotatedEye& eye : framed.eyes)
        eye.centre = {eye.centre.x - left, eye.centre.y - top};
    return framed;
}

std::vector<Point> ClicksAround(const AnnotatedEye& eye) {
    std::vector<Point> clicks = {eye.centre};
    for (int i = 0; i < 8; ++i) {
        const double angle = i * Pi / 4.0;
        clicks.push_back({eye.centre.x + ClickOffset * eye.irisRadius * std::cos(angle),
                          eye.centre.y + ClickOffset * eye.irisRadius * std::sin(angle)});
    }
    return clicks;
}

FacePhotograph FramedWider(const FacePhotograph& face, double share, bool ownEdge) {
    const EyePicture& picture = face.picture;
    EyePicture wider;
    wider.width = static_cast<int>(std::lround(share * picture.width));
    wider.height = static_cast<int>(std::lround(share * picture.height));
    wider.stride = 3 * static_cast<std::ptrdiff_t>(wider.width);
    wider.bytes.assign(static_cast<std::size_t>(wider.stride) * wider.height, PlainLevel);
    const int left = (wider.width - picture.width) / 2, top = (wider.height - picture.height) / 2;
    for (int y = 0; y < wider.height; ++y) {
        const int fromY = y - top;
        if (!ownEdge && (fromY < 0 || fromY >= picture.height))
            continue;
        const int rowY = std::clamp(fromY, 0, picture.height - 1);
        for (int x = 0; x < wider.width; ++x) {
            const int fromX = x - left;
            if (!ownEdge && (fromX < 0 || fromX >= picture.width))
                continue;
            const int columnX = std::clamp(fromX, 0, picture.width - 1);
            const std::uint8_t* from = picture.bytes.data() + rowY * picture.stride + 3 * columnX;
            std::uint8_t* to = wider.bytes.data() + y * wider.stride + 3 * x;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    FacePhotograph framed = face;
    framed.picture = std::move(wider);
    for (AnnotatedEye& eye : framed.eyes)
        eye.centre = {eye.centre.x + left, eye.centre.y + top};
    return framed;
}

FacePhotograph EnlargedAndPadded(const FacePhotograph& face, int width, int height) {
    const EyePicture& picture = face.picture;
    const double scale =
        std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
    const int enlargedWidth = static_cast<int>(std::lround(scale * picture.width));
    const int enlargedHeight = static_cast<int>(std::lround(scale * picture.height));
    // Each axis keeps the factor its rounded size gives, so that pixels and annotations move alike.
    const double scaleX = static_cast<double>(enlargedWidth) / picture.width;
    const double scaleY = static_cast<double>(enlargedHeight) / picture.height;
    const int left = (width - enlargedWidth) / 2, top = (height - enlargedHeight) / 2;
    // Where each new pixel's centre falls between the old pixels' centres: the two it lies between and
    // the share of the second, held at the picture's edge.
    struct Between {
        int first = 0;
        int second = 0;
        double share = 0.0;
    };
    const auto between = [](int count, double factor, int size) {
        std::vector<Between> places(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double at = std::clamp((i + 0.5) / factor - 0.5, 0.0, size - 1.0);
            Between& place = places[static_cast<std::size_t>(i)];
            place.first = static_cast<int>(at);
            place.second = std::min(place.first + 1, size - 1);
            place.share = at - place.first;
        }
        return places;
    };
    const std::vector<Between> columns = between(enlargedWidth, scaleX, picture.width);
    const std::vector<Between> rows = between(enlargedHeight, scaleY, picture.height);
    EyePicture enlarged;
    enlarged.width = width;
    enlarged.height = height;
    enlarged.stride = 3 * static_cast<std::ptrdiff_t>(width);
    enlarged.bytes.assign(static_cast<std::size_t>(enlarged.stride) * height, PlainLevel);
    // Each old row is spread to the new width once and kept for the two or three new rows between it
    // and the next, the upper of the pair in the first slot.
    std::vector<double> spread[2];
    int spreadFrom[2] = {-1, -1};
    const auto spreadInto = [&](int slot, int fromY) {
        std::vector<double>& levels = spread[slot];
        levels.resize(3 * columns.size());
        const std::uint8_t* from = picture.bytes.data() + fromY * picture.stride;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            const Between& column = columns[x];
            for (int c = 0; c < 3; ++c) {
                const double first = from[3 * column.first + c], second = from[3 * column.second + c];
                levels[3 * x + c] = first + column.share * (second - first);
            }
        }
        spreadFrom[slot] = fromY;
    };
    for (int y = 0; y < enlargedHeight; ++y) {
        const Between& row = rows[static_cast<std::size_t>(y)];
        if (spreadFrom[0] != row.first && spreadFrom[1] == row.first) {
            std::swap(spread[0], spread[1]);
            std::swap(spreadFrom[0], spreadFrom[1]);
        }
        if (spreadFrom[0] != row.first)
            spreadInto(0, row.first);
        if (spreadFrom[1] != row.second)
            spreadInto(1, row.second);
        std::uint8_t* to = enlarged.bytes.data() + (top + y) * enlarged.stride + 3 * left;
        for (std::size_t i = 0; i < spread[0].size(); ++i) {
            const double above = spread[0][i], below = spread[1][i];
            // Levels between two bytes are never negative: adding a half and cutting rounds them.
            to[i] = static_cast<std::uint8_t>(above + row.share * (below - above) + 0.5);
        }
    }
    FacePhotograph framed = face;
    framed.picture = std::move(enlarged);
    for (AnnotatedEye& eye : framed.eyes) {
        eye.centre = {eye.centre.x * scaleX + left, eye.centre.y * scaleY + top};
        eye.irisRadius *= scale;
    }
    // The annotator's doubt was in the photograph's pixels.
    framed.confidence *= scale;
    return framed;
}

double AnswerError(const EyeFinding& found, const FacePhotograph& face, int eye) {
    const AnnotatedEye& truth = face.eyes[eye];
    double dx = found.x - truth.centre.x, dy = found.y - truth.centre.y;
    if (!face.pupilCentres && found.circle == EyeCircle::Pupil) {
        // Towards the nose: rightwards for the eye on the picture's left; upwards is towards smaller y.
        const double reach = PupilDecentring * truth.irisRadius;
        const double nasal = eye == 0 ? dx : -dx;
        const double nasalOff = nasal < 0.0 ? nasal : std::max(0.0, nasal - reach);
        const double upOff = -dy < 0.0 ? -dy : std::max(0.0, -dy - reach);
        dx = nasalOff;
        dy = upOff;
    }
    return std::hypot(dx, dy);
}
