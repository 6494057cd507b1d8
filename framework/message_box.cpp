#include "framework/message_box.h"

#include "framework/application.h"
#include "framework/dialog.h"
#include "platform/text.h"

namespace framework {

int ShowMessageBox(HWND owner, const std::string& text, UINT flags) {
    const Application* application = Application::Current();
    const std::wstring caption = application ? application->Title() : std::wstring();
    if (!owner)
        owner = DefaultOwner();
    return MessageBoxW(owner, platform::Widen(text).c_str(), caption.c_str(), flags);
}

} // namespace framework
