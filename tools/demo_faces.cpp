// Draws the demo card's face pictures: the eyes, their lids and brows by the tests' eye renderer, so that
// a click near a pupil snaps onto it as on a camera's picture, and the rest of the face (its outline,
// the hair, the nose, the mouth and the picture's label) painted around them with GDI.
//
//   DemoFaces.exe FOLDER WIDTH HEIGHT PICTURE...
//
// Each PICTURE is INDEX,LEFT_X,LEFT_Y,RIGHT_X,RIGHT_Y,IRIS_RADIUS,LOOK in pixels of the picture, LOOK one
// of open or closed (the lids meet over both eyes: no pupil to find). Writes FOLDER\faceINDEX.jpg;
// ends with 0 when every picture was written.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/eye_picture.h"
#include "view/picture/gdi_objects.h"

namespace {

struct FaceOrder {
    int index = 0;
    Point left;
    Point right;
    double irisRadius = 0.0;
    bool closed = false;
};

bool ParseOrder(const wchar_t* text, FaceOrder& order) {
    wchar_t look[16] = {};
    if (std::swscanf(text, L"%d,%lf,%lf,%lf,%lf,%lf,%15ls", &order.index, &order.left.x, &order.left.y,
                     &order.right.x, &order.right.y, &order.irisRadius, look) != 7)
        return false;
    order.closed = std::wcscmp(look, L"closed") == 0;
    return order.closed || std::wcscmp(look, L"open") == 0;
}

// The irises of the card's faces, from dark brown to light blue, one after the other.
const Colour& IrisOf(int index) {
    static const Colour* const irises[] = {&BrownIris, &LightBlueIris, &DarkBrownIris, &GreenIris};
    return *irises[index % 4];
}

COLORREF BackgroundOf(int index) {
    static const COLORREF hues[] = {RGB(0x8f, 0xb0, 0xd0), RGB(0xa8, 0xc8, 0xa0), RGB(0xd0, 0xb0, 0x90),
                                    RGB(0xb0, 0xa0, 0xd0), RGB(0x90, 0xc0, 0xc0), RGB(0xd0, 0xa0, 0xa0)};
    return hues[index % 6];
}

HRGN Region(const OwnedObject& region) { return static_cast<HRGN>(region.Get()); }

void FillEllipse(HDC dc, COLORREF colour, int cx, int cy, int rx, int ry) {
    OwnedObject brush(CreateSolidBrush(colour));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject noPen(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, cx - rx, cy - ry, cx + rx, cy + ry);
}

// Around the rendered eyes: everything outside the head's outline in the background, the hair over the
// forehead, the nose below the eyes and the mouth, all scaled from the distance between the pupils.
void PaintFace(HDC dc, const FaceOrder& order, int width, int height) {
    const double apart = order.right.x - order.left.x;
    const int cx = static_cast<int>(0.5 * (order.left.x + order.right.x));
    const int eyeY = static_cast<int>(0.5 * (order.left.y + order.right.y));
    const int headRx = static_cast<int>(1.25 * apart);
    const int headRy = static_cast<int>(1.7 * apart);
    const int headCy = eyeY + static_cast<int>(0.3 * apart);

    OwnedObject background(CreateSolidBrush(BackgroundOf(order.index)));
    OwnedObject outside(CreateRectRgn(0, 0, width, height));
    OwnedObject head(CreateEllipticRgn(cx - headRx, headCy - headRy, cx + headRx, headCy + headRy));
    CombineRgn(Region(outside), Region(outside), Region(head), RGN_DIFF);
    FillRgn(dc, Region(outside), static_cast<HBRUSH>(background.Get()));

    // The hair ends well above the brows, which the renderer draws about two iris radii above the eyes.
    const int hairBottom = eyeY - static_cast<int>(3.6 * order.irisRadius);
    {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, 0, 0, width, hairBottom);
        const int hairRy = static_cast<int>(0.9 * apart);
        FillEllipse(dc, RGB(0x5a, 0x3a, 0x20), cx, hairBottom, headRx + static_cast<int>(0.1 * apart), hairRy);
        RestoreDC(dc, saved);
    }

    const int noseY = eyeY + static_cast<int>(0.5 * apart);
    FillEllipse(dc, RGB(0xc8, 0x98, 0x80), cx, noseY, static_cast<int>(0.12 * apart), static_cast<int>(0.3 * apart));
    const int mouthY = eyeY + static_cast<int>(0.9 * apart);
    {
        OwnedObject pen(CreatePen(PS_SOLID, static_cast<int>(0.05 * apart), RGB(0xa0, 0x40, 0x40)));
        SelectedObject selectedPen(dc, pen.Get());
        const int mouthRx = static_cast<int>(0.4 * apart);
        const int mouthRy = static_cast<int>(0.15 * apart);
        // Anticlockwise from the left corner to the right: the lower half, a smile.
        Arc(dc, cx - mouthRx, mouthY - mouthRy, cx + mouthRx, mouthY + mouthRy, cx - mouthRx, mouthY, cx + mouthRx,
            mouthY);
    }

    OwnedObject font(CreateFontW(-height / 24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial"));
    SelectedObject selectedFont(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x30, 0x30, 0x30));
    wchar_t label[32];
    std::swprintf(label, 32, L"DEMO %02d", order.index + 1);
    TextOutW(dc, width / 32, height - height / 12, label, static_cast<int>(std::wcslen(label)));
}

bool WriteFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written && !bytes.empty();
}

bool DrawPicture(const std::wstring& folder, int width, int height, const FaceOrder& order) {
    FaceScene scene = FaceWithEyes(width, height, order.left, order.right, order.irisRadius);
    for (EyeLook& eye : scene.eyes) {
        eye.iris = IrisOf(order.index);
        if (order.closed) {
            eye.upperCover = 0.5;
            eye.lowerCover = 0.5;
        }
    }
    // Without sensor noise: its deviates for twelve million pixels cost seconds a picture under Wine,
    // and the snap needs none to show.
    EyePicture picture = Render(scene, {1.2, 0.0, 1, 0});
    if (picture.bytes.empty())
        return false;

    std::uint32_t* pixels = nullptr;
    OwnedObject bitmap(CreatePixelBitmap(nullptr, width, height, &pixels));
    if (!bitmap.Get() || !pixels)
        return false;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* from = picture.bytes.data() + (i / width) * picture.stride + (i % width) * 3;
        pixels[i] = from[0] | from[1] << 8 | from[2] << 16;
    }
    {
        MemoryDc dc(nullptr);
        SelectedObject selected(dc.Get(), bitmap.Get());
        PaintFace(dc.Get(), order, width, height);
        GdiFlush();
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* to = picture.bytes.data() + (i / width) * picture.stride + (i % width) * 3;
        to[0] = pixels[i] & 0xff;
        to[1] = pixels[i] >> 8 & 0xff;
        to[2] = pixels[i] >> 16 & 0xff;
    }

    wchar_t name[32];
    std::swprintf(name, 32, L"\\face%02d.jpg", order.index);
    return WriteFile(folder + name, EncodeJpeg(picture, 90));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: DemoFaces FOLDER WIDTH HEIGHT INDEX,LX,LY,RX,RY,IRIS,open|closed...\n");
        return 2;
    }
    const int width = _wtoi(argv[2]);
    const int height = _wtoi(argv[3]);
    for (int i = 4; i < argc; ++i) {
        FaceOrder order;
        if (!ParseOrder(argv[i], order)) {
            std::fprintf(stderr, "DemoFaces: cannot read %ls\n", argv[i]);
            return 2;
        }
        if (!DrawPicture(argv[1], width, height, order)) {
            std::fprintf(stderr, "DemoFaces: cannot write face %d\n", order.index);
            return 1;
        }
    }
    return 0;
}
