#pragma once

#include <windows.h>

#include <string>

#include "catalogue/fit_rect.h"

// Paints an empty view's text (lines separated by "\n") in font, centred in box, the picture's frame
// or the whole client area: lines too wide for the box wrap, and nothing reaches past it.
void PaintEmptyView(HDC dc, const Rect& box, const std::string& text, HFONT font);
