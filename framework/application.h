#pragma once

#include <windows.h>

#include <string>

namespace framework {

// The one application object of the process. The entry point hands it the module and calls
// InitInstance, which runs the whole program; nothing loops after it returns.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    int Run(HINSTANCE instance);

    HINSTANCE Instance() const { return instance; }
    // Caption of message boxes: the executable's name without its extension, as the application
    // object is built without a name of its own.
    const std::wstring& Title() const { return title; }

    HWND MainWindow() const { return mainWindow; }
    void SetMainWindow(HWND window) { mainWindow = window; }

protected:
    virtual bool InitInstance() = 0;

private:
    HINSTANCE instance = nullptr;
    std::wstring title;
    HWND mainWindow = nullptr;
};

} // namespace framework
