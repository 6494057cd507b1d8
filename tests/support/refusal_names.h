/*
 * Two switches map refusal values to fixed words for printed output. Neither has a default label,
 * so a compiler's switch warning can point out an enumerator added without a name; a value outside
 * the listed ones reaches the empty string behind the switch.
 */
#pragma once

#include <string>

#include "eyes/eye_finder.h"
#include "eyes/eye_pair.h"

// The short names the eye tables and benchmarks print for the finder's and the pair search's answers.

inline std::string ReasonName(EyeRefusal reason) {
    switch (reason) {
    case EyeRefusal::None:
        return "answered";
    case EyeRefusal::OutsidePicture:
        return "outside";
    case EyeRefusal::TooFewEdges:
        return "few edges";
    case EyeRefusal::PoorFit:
        return "poor fit";
    case EyeRefusal::UnexpectedRadius:
        return "radius";
    case EyeRefusal::FarFromClick:
        return "far";
    case EyeRefusal::WrongPolarity:
        return "polarity";
    case EyeRefusal::DisagreesWithOtherEye:
        return "other eye";
    }
    return "";
}

// Returns a string literal, so the pointer stays valid for the whole run.
inline const char* RefusalName(EyePairRefusal refusal) {
    switch (refusal) {
    case EyePairRefusal::None:
        return "proposed";
    case EyePairRefusal::NoFace:
        return "no face";
    case EyePairRefusal::EyeNotFound:
        return "eye not found";
    case EyePairRefusal::NotAPair:
        return "not a pair";
    }
    return "";
}
