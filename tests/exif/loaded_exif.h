#pragma once

#include <memory>

#include "exif/exif_data.h"
#include "jpeg_fixture.h"

// A payload and the ExifData loaded on it, which refers to the payload and so must not outlive it.
struct LoadedExif {
    explicit LoadedExif(fixture::Bytes bytes)
        : payload(std::move(bytes)), exif(payload), loaded(exif.Load()) {}

    fixture::Bytes payload;
    ExifData exif;
    bool loaded;
};

inline std::unique_ptr<LoadedExif> Load(const fixture::ExifLayout& layout) {
    return std::make_unique<LoadedExif>(fixture::ExifPayload(layout));
}
