#include "app/main_dialog.h"

#include <cstdlib>

#include "app/settings.h"
#include "framework/application.h"
#include "framework/data_exchange.h"
#include "res/resource.h"

MainDialog::MainDialog() : ResizableDialog(IDD_MAIN, nullptr) {
    pdText = ReadSettingText("pd", "50.0");
    const framework::Application* application = framework::Application::Current();
    HINSTANCE instance = application ? application->Instance() : GetModuleHandleW(nullptr);
    icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

MainDialog::~MainDialog() {
    if (icon)
        DestroyIcon(icon);
    if (smallIcon)
        DestroyIcon(smallIcon);
}

bool MainDialog::OnInitDialog() {
    ResizableDialog::OnInitDialog();
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

    LoadCameraCard();
    SetGripVisible(TRUE);

    const int byWindow[] = {IDOK, IDC_PICTURE_FRAME, IDC_POSITION, IDC_SELECTION, IDC_FIRST, IDC_NEXT,
                            IDC_PREVIOUS, IDC_LAST, IDC_SELECTED_ONLY, IDC_SELECT_ALL, IDC_CLEAR_ALL,
                            IDC_INVERT, IDC_RELOAD, IDC_PICK_FOLDER, IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT,
                            IDC_SHOOTING_INFO};
    const Anchor topLeft[] = {AnchorBottomRight, AnchorTopLeft,    AnchorBottomLeft, AnchorBottomLeft,
                              AnchorBottomLeft,  AnchorBottomLeft, AnchorBottomLeft, AnchorBottomLeft,
                              AnchorBottomLeft,  AnchorTopRight,   AnchorTopRight,   AnchorTopRight,
                              AnchorTopRight,    AnchorTopRight,   AnchorTopRight,   AnchorTopRight,
                              AnchorTopRight};
    for (size_t i = 0; i < std::size(byWindow); ++i) {
        const Anchor bottomRight = byWindow[i] == IDC_PICTURE_FRAME ? AnchorBottomRight : topLeft[i];
        AttachAnchors(Item(byWindow[i]), topLeft[i], bottomRight);
    }
    AttachAnchors(IDC_MARK_PUPILS, AnchorMiddleRight, AnchorMiddleRight);
    AttachAnchors(IDC_DISTANCE, AnchorMiddleRight, AnchorMiddleRight);
    AttachAnchors(IDC_STATIC, AnchorMiddleRight, AnchorMiddleRight);
    AttachAnchors(IDC_DISTANCE_UNIT, AnchorMiddleRight, AnchorMiddleRight);

    framework::Application* application = framework::Application::Current();
    if (application)
        application->SetMainWindow(Window());

    if (ReadSettingInt("bMaxScreen", 1) != 0)
        ShowWindow(Window(), SW_MAXIMIZE);
    return true;
}

void MainDialog::DoDataExchange(framework::DataExchange& exchange) {
    exchange.Text(IDC_DISTANCE, pdText);
    exchange.Text(IDC_POSITION, positionText);
    exchange.Text(IDC_SELECTION, selectionText);
    exchange.Check(IDC_SELECTED_ONLY, showSelectedOnly);
}

void MainDialog::StoreDistance() {
    UpdateData(true);
    if (catalogue.count < 1)
        return;
    // The C library's reading: leading blanks skipped, the longest leading number taken, 0 for none.
    catalogue.CurrentEntry().pd = std::strtod(pdText.c_str(), nullptr);
}

bool MainDialog::OnMessage(framework::WindowMessage& message) {
    switch (message.id) {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_QUERYDRAGICON:
        message.result = reinterpret_cast<LRESULT>(icon);
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(message.wParam));
        return true;
    case WM_SIZE:
        OnSize(message);
        return true;
    default:
        return ResizableDialog::OnMessage(message);
    }
}

bool MainDialog::OnCommand(int id, int notifyCode) {
    if (notifyCode != BN_CLICKED)
        return ResizableDialog::OnCommand(id, notifyCode);
    switch (id) {
    case IDC_RELOAD:
        LoadCameraCard();
        return true;
    case IDC_SHOOTING_INFO:
        OnShootingInfo();
        return true;
    default:
        return ResizableDialog::OnCommand(id, notifyCode);
    }
}

void MainDialog::OnPaint() { ResizableDialog::OnPaint(); }

void MainDialog::OnSize(const framework::WindowMessage& message) {
    ResizableDialog::OnSize(message);
    if (catalogue.count > 0)
        RefreshCurrentImage();
}

void MainDialog::OnOK() {}
