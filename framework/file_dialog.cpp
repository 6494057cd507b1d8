#include "framework/file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "framework/application.h"
#include "platform/text.h"

namespace framework {

namespace {

// The dialog wants the pairs separated by string ends and the list closed by two of them.
std::wstring FilterList(const std::string& filter) {
    std::wstring list = platform::Widen(filter);
    for (wchar_t& c : list) {
        if (c == L'|')
            c = L'\0';
    }
    list.append(2, L'\0');
    return list;
}

} // namespace

bool PickFileToOpen(HWND owner, const std::string& defaultExtension, std::string& path, const std::string& filter,
                    const std::string& initialName) {
    const Application* application = Application::Current();
    if (!owner && application)
        owner = application->MainWindow();
    // Long enough for any path the shell can hand back, far beyond the classic limit.
    std::vector<wchar_t> buffer(32768, L'\0');
    const std::wstring initial = platform::Widen(initialName);
    if (initial.size() < buffer.size())
        std::copy(initial.begin(), initial.end(), buffer.begin());
    const std::wstring extension = platform::Widen(defaultExtension);
    const std::wstring filterList = filter.empty() ? std::wstring() : FilterList(filter);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFilter = filterList.empty() ? nullptr : filterList.c_str();
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&request))
        return false;
    path = platform::Narrow(buffer.data());
    return true;
}

} // namespace framework
