#pragma once

#include "eyes/eye_finder.h"

// Why no pair of eyes was proposed.
enum class EyePairRefusal {
    None,
    // No face was found in the picture, at any of its quarter turns.
    NoFace,
    // A face was found, but the finder measured no eye on one side of it (closed, hidden, too small).
    EyeNotFound,
    // Two eyes were measured that no face has together: sizes, distance or angle apart.
    NotAPair,
};

struct EyePair {
    EyePairRefusal refusal = EyePairRefusal::NoFace;
    // With refusal None: the finder's answer for each eye (as FindEye gives it for a click: centre, radius,
    // Pupil or Iris, iris radius), in the picture's own pixels, unturned, y downwards; the eye on the
    // left of the picture as shown (turned by quarterTurns anticlockwise) first.
    EyeFinding eyes[2];
};

// Looks for the two eyes of the face in picture, shown turned by quarterTurns anticlockwise. Pure, the
// same answer every run.
EyePair FindEyePair(const BgrRows& picture, int quarterTurns);

// Makes ready what the search needs once in a process, so that the first FindEyePair does not: the
// face detector's trained model, read from the text compiled into the program (about 250 ms), and the
// threads the search works on. The first FindEyePair does it itself where this was not called. Safe
// to call from any thread, and as often as wished.
void PrepareEyePairSearch();
