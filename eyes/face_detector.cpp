#include "eyes/face_detector.h"

#include <algorithm>

#include <dlib/image_processing/frontal_face_detector.h>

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
    // A copy for each search: the detector keeps its working buffers, and searches may run on two threads.
    dlib::frontal_face_detector detector = Model();
    std::vector<dlib::rect_detection> found;
    detector(CopyView{&copy}, found);
    std::vector<FaceBox> faces;
    for (const dlib::rect_detection& face : found)
        faces.push_back({static_cast<double>(face.rect.left()), static_cast<double>(face.rect.top()),
                         static_cast<double>(face.rect.width()), static_cast<double>(face.rect.height()),
                         face.detection_confidence});
    std::stable_sort(faces.begin(), faces.end(), [](const FaceBox& a, const FaceBox& b) { return a.score > b.score; });
    return faces;
}
