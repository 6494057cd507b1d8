#include "framework/application.h"

#include <commctrl.h>
#include <ole2.h>

#include "platform/module_path.h"

namespace framework {

namespace {
Application* currentApplication = nullptr;

std::wstring ExecutableBaseName(HINSTANCE instance) {
    std::wstring name = platform::ModulePath(instance);
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}
} // namespace

Application::Application() { currentApplication = this; }

Application::~Application() {
    if (currentApplication == this)
        currentApplication = nullptr;
}

Application* Application::Current() { return currentApplication; }

int Application::Run(HINSTANCE moduleInstance) {
    instance = moduleInstance;
    title = ExecutableBaseName(moduleInstance);

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The picture decoder is an OLE object; it needs OLE on this thread.
    const HRESULT ole = OleInitialize(nullptr);

    InitInstance();

    if (SUCCEEDED(ole))
        OleUninitialize();
    return 0;
}

} // namespace framework
