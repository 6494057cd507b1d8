#include <windows.h>

#include "app/image_loader_app.h"

namespace {
ImageLoaderApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return theApp.Run(instance); }
