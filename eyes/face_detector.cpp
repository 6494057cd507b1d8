#include "eyes/face_detector.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <dlib/image_processing/frontal_face_detector.h>

#include "eyes/parallel_work.h"

namespace {

// The detector reads the copy in place as dlib's generic image, found by argument-dependent lookup.
struct CopyView {
    const GreyCopy* copy;
};

long num_rows(const CopyView& view) { return view.copy->Height(); }
long num_columns(const CopyView& view) { return view.copy->Width(); }
const void* image_data(const CopyView& view) { return view.copy->Row(0); }
long width_step(const CopyView& view) { return view.copy->Width(); }

// The trained model, read once from the text compiled into the program; the first caller reads it, any
// other waits for it.
const dlib::frontal_face_detector& Model() {
    static const dlib::frontal_face_detector model = dlib::get_frontal_face_detector();
    return model;
}

} // namespace

namespace dlib {

template <> struct image_traits<CopyView> {
    typedef unsigned char pixel_type;
};

} // namespace dlib

void PrepareFaceDetector() { Model(); }

std::vector<FaceBox> FindUprightFaces(const GreyCopy& copy) {
    const dlib::frontal_face_detector& model = Model();
    // The copy's gradients are taken once, on a scanner of this search's own: searches may run on two
    // threads. The model's filters (the face from the front and turned a little to each side) then scan
    // them each on a core of its own, the half of the search's time that divides. Their detections are
    // merged as the detector merges them itself: all filters' in order, the surest first, each dropped
    // that overlaps one kept.
    dlib::frontal_face_detector::image_scanner_type scanner;
    scanner.copy_configuration(model.get_scanner());
    scanner.load(CopyView{&copy});
    const unsigned long filters = model.num_detectors();
    // Each filter's threshold is the last element of its weights.
    std::vector<double> thresholds(filters);
    for (unsigned long filter = 0; filter < filters; ++filter)
        thresholds[filter] = model.get_w(filter)(scanner.get_num_dimensions());
    std::vector<std::vector<std::pair<double, dlib::rectangle>>> perFilter(filters);
    ForEachTogether(static_cast<int>(filters), [&](int i) {
        const unsigned long filter = static_cast<unsigned long>(i);
        scanner.detect(model.get_processed_w(filter).get_detect_argument(), perFilter[filter], thresholds[filter]);
    });
    std::vector<dlib::rect_detection> all;
    for (unsigned long filter = 0; filter < filters; ++filter) {
        for (const std::pair<double, dlib::rectangle>& found : perFilter[filter]) {
            dlib::rect_detection detection;
            detection.detection_confidence = found.first - thresholds[filter];
            detection.weight_index = filter;
            detection.rect = found.second;
            all.push_back(detection);
        }
    }
    if (filters > 1)
        std::sort(all.rbegin(), all.rend());
    std::vector<dlib::rect_detection> kept;
    for (const dlib::rect_detection& detection : all)
        if (std::none_of(kept.begin(), kept.end(), [&](const dlib::rect_detection& other) {
                return model.get_overlap_tester()(other.rect, detection.rect);
            }))
            kept.push_back(detection);
    std::vector<FaceBox> faces;
    for (const dlib::rect_detection& face : kept)
        faces.push_back({static_cast<double>(face.rect.left()), static_cast<double>(face.rect.top()),
                         static_cast<double>(face.rect.width()), static_cast<double>(face.rect.height()),
                         face.detection_confidence});
    std::stable_sort(faces.begin(), faces.end(), [](const FaceBox& a, const FaceBox& b) { return a.score > b.score; });
    return faces;
}
