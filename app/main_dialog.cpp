#include "app/main_dialog.h"

#include <imm.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/settings.h"
#include "catalogue/card_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/upright_turn.h"
#include "exif/shooting_info_dialog.h"
#include "framework/application.h"
#include "framework/data_exchange.h"
#include "framework/dialog_placement.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "view/browsing/status_text.h"
#include "view/browsing/typed_number.h"
#include "view/marking/pupil_tracker.h"

namespace {
struct ControlAnchors {
    int id;
    Anchor topLeft;
    Anchor bottomRight;
};

// In registration order: the frame stretches, the navigation row and the status texts stay at the
// bottom left, the finish button at the bottom right, the commands at the top right and the
// distance group in the middle of the right edge.
const ControlAnchors MainWindowAnchors[] = {
    {IDOK, AnchorBottomRight, AnchorBottomRight},
    {IDC_PICTURE_FRAME, AnchorTopLeft, AnchorBottomRight},
    {IDC_POSITION, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_SELECTION, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_FIRST, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_NEXT, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_PREVIOUS, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_LAST, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_SELECTED_ONLY, AnchorBottomLeft, AnchorBottomLeft},
    {IDC_SELECT_ALL, AnchorTopRight, AnchorTopRight},
    {IDC_CLEAR_ALL, AnchorTopRight, AnchorTopRight},
    {IDC_INVERT, AnchorTopRight, AnchorTopRight},
    {IDC_RELOAD, AnchorTopRight, AnchorTopRight},
    {IDC_PICK_FOLDER, AnchorTopRight, AnchorTopRight},
    {IDC_ROTATE_LEFT, AnchorTopRight, AnchorTopRight},
    {IDC_ROTATE_RIGHT, AnchorTopRight, AnchorTopRight},
    {IDC_SHOOTING_INFO, AnchorTopRight, AnchorTopRight},
    {IDC_MARK_PUPILS, AnchorMiddleRight, AnchorMiddleRight},
    {IDC_DISTANCE, AnchorMiddleRight, AnchorMiddleRight},
    {IDC_STATIC, AnchorMiddleRight, AnchorMiddleRight},
    {IDC_DISTANCE_UNIT, AnchorMiddleRight, AnchorMiddleRight},
};

HICON LoadMainIcon(int widthMetric, int heightMetric) {
    const framework::Application* application = framework::Application::Current();
    HINSTANCE instance = application ? application->Instance() : GetModuleHandleW(nullptr);
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}
} // namespace

MainDialog::MainDialog(EyePairLooker::FindFunction findEyePair)
    : ResizableDialog(IDD_MAIN, nullptr),
      eyePairLooker(std::move(findEyePair), SettingProposePupils() != 0 ? PrepareEyePairSearch : nullptr) {
    pdText = SettingPd();
    icon = LoadMainIcon(SM_CXICON, SM_CYICON);
    // The title bar shows the icon's small image, which is sharper than the large one scaled down.
    smallIcon = LoadMainIcon(SM_CXSMICON, SM_CYSMICON);
}

MainDialog::~MainDialog() {
    if (icon)
        DestroyIcon(icon);
    if (smallIcon)
        DestroyIcon(smallIcon);
}

bool MainDialog::OnInitDialog() {
    ResizableDialog::OnInitDialog();
    // With a Japanese input method on, keys pressed over a button would reach the key map only as
    // VK_PROCESSKEY, and the distance box would take full-width text: the window and its controls
    // take no composition (the only text field holds a number).
    ImmAssociateContextEx(Window(), nullptr, 0);
    ImmAssociateContextEx(Window(), nullptr, IACE_CHILDREN);
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

    // The eye search is made ready once the first picture and its neighbours are decoded, which it
    // would otherwise slow on a machine of two cores; a press before then has it made ready at once.
    if (SettingProposePupils() != 0) {
        const HWND dialog = Window();
        pictureReader.WhenIdle([dialog] { PostMessageW(dialog, MessageReaderIdle, 0, 0); });
    }
    LoadCameraCard();
    SetGripVisible(TRUE);
    // The room is made before the anchors measure their offsets, and the window widens after, so that
    // the controls at the right edge follow it.
    const int widening = MakeRoomForStatusTexts();
    for (const ControlAnchors& control : MainWindowAnchors)
        AttachAnchors(control.id, control.topLeft, control.bottomRight);
    if (widening > 0) {
        WidenBy(widening);
        // The framework centred the window at its template size; it stands centred at its own.
        framework::CentreOverOwner(Window());
    }

    framework::Application* application = framework::Application::Current();
    if (application)
        application->SetMainWindow(Window());

    if (SettingMaxScreen() != 0)
        ShowWindow(Window(), SW_MAXIMIZE);
    return true;
}

void MainDialog::DoDataExchange(framework::DataExchange& exchange) {
    exchange.Text(IDC_DISTANCE, pdText);
    exchange.Text(IDC_POSITION, positionText);
    exchange.Text(IDC_SELECTION, selectionText);
    exchange.Check(IDC_SELECTED_ONLY, showSelectedOnly);
}

void MainDialog::ShowControls(int command) {
    // The controls are those the layout anchors, in the same order; template ids are 16 bits wide,
    // so the label's -1 is looked up as 0xFFFF.
    for (const ControlAnchors& control : MainWindowAnchors)
        ShowWindow(Item(control.id & 0xFFFF), command);
    InvalidateRect(Window(), nullptr, TRUE);
}

void MainDialog::StoreDistance() {
    UpdateData(true);
    if (catalogue.count < 1)
        return;
    // The C library's reading: leading blanks skipped, the longest leading number taken, 0 for none.
    // It also takes "nan", "inf" and numbers beyond range, which are no distance and would reach the
    // point file as words: those count as none typed.
    const double typed = std::strtod(WithAsciiDigits(pdText).c_str(), nullptr);
    catalogue.CurrentEntry().pd = std::isfinite(typed) ? typed : 0.0;
}

void MainDialog::RefreshCurrentImage() {
    ImageEntry& entry = catalogue.CurrentEntry();
    if (catalogue.count > 0)
        ApplyUprightTurn(entry);
    // A refresh that keeps the picture (a turn, a selection, a resize) must not lose a distance that
    // was typed but not yet stored: it is stored, and the box keeps the text as typed.
    const bool samePicture = catalogue.count > 0 && entry.path == shownPath;
    if (samePicture)
        StoreDistance();
    if (!samePicture) {
        placedMarks = PlacedMarks();
        // Marks proposed on the picture left are not the new picture's.
        if (auto* pupils = dynamic_cast<PupilTracker*>(tracker.get()))
            pupils->ForgetProposals();
    } else if (auto* pupils = dynamic_cast<PupilTracker*>(tracker.get())) {
        pupils->Shows(entry.rotation);
    }
    shownPath = catalogue.count > 0 ? entry.path : std::string();
    const Rect area = ImageArea();
    ShowCurrentPicture(area, samePicture);

    positionText = PositionText(catalogue);
    selectionText = SelectionText(catalogue, showSelectedOnly);
    platform::WriteWindowText(Window(), CaptionText(catalogue));
    if (!samePicture)
        pdText = entry.pd == 0.0 ? SettingPd() : DistanceText(entry.pd);
    UpdateData(false);

    const RECT invalid{area.left, area.top, area.right, area.bottom};
    InvalidateRect(Window(), &invalid, TRUE);
}

void MainDialog::LoadCameraCard() {
    StoreDistance();
    if (!SaveInfoFileOrTell(Leaving::Folder))
        return;
    const std::string cardRoot =
        ::LoadCameraCard(catalogue, SettingShowLast(), SettingSearchFloppy(), SettingAutoRotate());
    pictureOrigin = cardRoot.empty() ? PictureOrigin{} : PictureOrigin{PictureSource::Card, cardRoot, false};
    RefreshCurrentImage();
}

bool MainDialog::OnMessage(framework::WindowMessage& message) {
    switch (message.id) {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_QUERYDRAGICON:
        message.result = OnQueryDragIcon();
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(message);
        return true;
    case WM_MOUSEWHEEL:
        OnMouseWheel(message);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(message);
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(message);
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(message.wParam));
        return true;
    case WM_ENDSESSION:
        OnEndSession(message.wParam != 0);
        return true;
    case WM_DEVICECHANGE:
        OnDeviceChange(message);
        return true;
    case WM_SIZE:
        OnSize(message);
        return true;
    case MessageFullSizeDecoded:
        OnFullSizeDecoded(message.wParam);
        return true;
    case MessageEyesLookedFor:
        OnEyesLookedFor();
        return true;
    case MessageReaderIdle:
        eyePairLooker.Prepare();
        return true;
    default:
        return ResizableDialog::OnMessage(message);
    }
}

bool MainDialog::OnCommand(int id, int notifyCode) {
    if (notifyCode != BN_CLICKED)
        return ResizableDialog::OnCommand(id, notifyCode);
    switch (id) {
    case IDC_CLEAR_ALL:
        OnClearAll();
        return true;
    case IDC_LAST:
        OnLast();
        return true;
    case IDC_NEXT:
        OnNext();
        return true;
    case IDC_PREVIOUS:
        OnPrevious();
        return true;
    case IDC_RELOAD:
        LoadCameraCard();
        return true;
    case IDC_PICK_FOLDER:
        OnPickFolder();
        return true;
    case IDC_FIRST:
        OnFirst();
        return true;
    case IDC_SELECTED_ONLY:
        OnShowSelectedOnly();
        return true;
    case IDC_MARK_PUPILS:
        OnMarkPupils();
        return true;
    case IDC_ROTATE_LEFT:
        OnRotateLeft();
        return true;
    case IDC_ROTATE_RIGHT:
        OnRotateRight();
        return true;
    case IDC_SELECT_ALL:
        OnSelectAll();
        return true;
    case IDC_INVERT:
        OnInvert();
        return true;
    case IDC_SHOOTING_INFO:
        OnShootingInfo();
        return true;
    case IDC_MAGNIFIER:
        OnMagnifier();
        return true;
    default:
        return ResizableDialog::OnCommand(id, notifyCode);
    }
}

LRESULT MainDialog::OnQueryDragIcon() { return reinterpret_cast<LRESULT>(icon); }

void MainDialog::OnSize(const framework::WindowMessage& message) {
    ResizableDialog::OnSize(message);
    if (catalogue.count > 0) {
        RefreshCurrentImage();
        return;
    }
    // The empty view's text stays centred in the frame as the frame changes.
    InvalidateRect(Window(), nullptr, TRUE);
}

void MainDialog::OnShootingInfo() {
    ShootingInfoDialog dialog(nullptr);
    if (catalogue.count < 1 || catalogue.CurrentEntry().path.empty())
        return;
    dialog.imagePath = catalogue.CurrentEntry().path;
    dialog.DoModal();
}
