#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

// JPEG pictures made by the tests with the platform's own encoder: four quadrants of solid colours
// (top left, top right, bottom left, bottom right), so that where each part of a picture was painted
// shows which way it was turned.
struct Quadrants {
    COLORREF topLeft;
    COLORREF topRight;
    COLORREF bottomLeft;
    COLORREF bottomRight;
};

extern const Quadrants DistinctQuadrants;

// Writes a width x height JPEG at path; false when the encoder is not available or writing fails.
bool WriteQuadrantJpeg(const std::string& path, int width, int height, const Quadrants& colours);

// A picture of marks: dark squares of 8x8 pixels on a light grey, each on one of the encoder's 8x8
// blocks, so that the file keeps their edges exact. blocks are the squares' block columns and rows: a
// block (i, j) covers the pixels 8i to 8i + 7 and 8j to 8j + 7, its centre is (8i + 4, 8j + 4).
constexpr BYTE MarkBackground = 200;
constexpr BYTE MarkInk = 30;
bool WriteMarkedJpeg(const std::string& path, int width, int height, const std::vector<POINT>& blocks);

// The colours are near enough for a lossy picture (each channel within tolerance).
bool SameColour(COLORREF actual, COLORREF expected, int tolerance = 40);

// OLE for the test's thread, for as long as the object lives.
class OleForTest {
public:
    OleForTest() : result(OleInitialize(nullptr)) {}
    ~OleForTest() {
        if (SUCCEEDED(result))
            OleUninitialize();
    }
    OleForTest(const OleForTest&) = delete;
    OleForTest& operator=(const OleForTest&) = delete;

private:
    HRESULT result;
};
