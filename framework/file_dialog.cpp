#include "framework/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "framework/application.h"
#include "platform/text.h"

namespace framework {

bool PickFileToOpen(HWND owner, const std::string& defaultExtension, std::string& path) {
    const Application* application = Application::Current();
    if (!owner && application)
        owner = application->MainWindow();
    // Long enough for any path the shell can hand back, far beyond the classic limit.
    std::vector<wchar_t> buffer(32768, L'\0');
    const std::wstring extension = platform::Widen(defaultExtension);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&request))
        return false;
    return platform::NarrowExact(buffer.data(), path);
}

} // namespace framework
