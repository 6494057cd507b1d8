#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "catalogue/card_presence.h"
#include "catalogue/fit_rect.h"
#include "catalogue/image_catalogue.h"
#include "catalogue/sibling_folders.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "layout/resizable_dialog.h"
#include "view/browsing/folder_stepping.h"
#include "view/marking/eye_pair_look.h"
#include "view/marking/mouse_tracker.h"
#include "view/marking/pupil_proposals.h"
#include "view/marking/pupil_snap.h"
#include "view/picture/picture_holder.h"
#include "view/picture/picture_view.h"

class PupilTracker;

// The program's only main window. It owns all run-time state, and its message map routes every user
// action: each handler stores the distance, calls into a subsystem with plain values (the catalogue, a
// folder, a setting's value) and refreshes. Its members are defined in app/ alone.
class MainDialog : public ResizableDialog {
public:
    // findEyePair looks for both eyes when the marking starts, on the looker's thread.
    explicit MainDialog(EyePairLooker::FindFunction findEyePair = FindEyePairIn);
    ~MainDialog() override;

    bool PreTranslateMessage(MSG& message) override;

    // Stores the typed distance in the current picture before it is left.
    void StoreDistance();
    // Reloads the current picture and rewrites the status texts, the distance and the caption.
    void RefreshCurrentImage();

    // "再読込み" and the start: the pictures being left are saved, the catalogue is rebuilt from the
    // camera card and shown.
    void LoadCameraCard();

    // The text the picture frame shows instead of a picture: why there is none and what to do; empty
    // while a picture is shown.
    std::string EmptyViewShown() const;

    PictureHolder picture;
    // Decodes the pictures a step reaches while the user looks at the current one. It refers to
    // nothing of the dialog, so it may stop last.
    PictureReader pictureReader{DecodeRequestedPicture, DecodeRequestedPictureInFull};
    // Looks for the eyes off the window thread. It refers to nothing of the dialog either: each look
    // holds the pixels it reads.
    EyePairLooker eyePairLooker;
    ImageCatalogue catalogue;
    // The card or folder the pictures came from, and whether that card was pulled out.
    PictureOrigin pictureOrigin;
    // Where the last paint of a picture put it: turned (clicks inside select) and unturned.
    Rect hitRect;
    Rect drawRect;
    // The picked folder's parent, its sorted sub-folders and the one last stepped to.
    FolderNavigation folderNavigation;
    BOOL controlsShown = 1;
    std::string pdText;
    std::string positionText;
    std::string selectionText;
    int showSelectedOnly = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    // How the last completed marking of the current picture placed its marks: their circles are
    // outlined and a line of text says what happened, until the picture changes.
    PlacedMarks placedMarks;
    // Pupil marking or the magnifier while one is active: it has the mouse captured and is handed
    // the mouse messages. Declared after picture, which the magnifier draws from.
    std::unique_ptr<MouseTracker> tracker;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    bool OnMessage(framework::WindowMessage& message) override;
    bool OnCommand(int id, int notifyCode) override;

private:
    // The message map, in the order of the window's message table.
    void OnPaint();
    LRESULT OnQueryDragIcon();
    void OnClearAll();
    void OnLast();
    void OnNext();
    void OnPrevious();
    void OnPickFolder();
    // The Right and Left arrow keys, with Ctrl to the last and the first folder.
    void OnStepFolder(FolderStep step);
    void OnFirst();
    void OnShowSelectedOnly();
    void OnLButtonDown(framework::WindowMessage& message);
    void OnMouseWheel(framework::WindowMessage& message);
    void OnMarkPupils();
    void OnMouseMove(framework::WindowMessage& message);
    void OnRButtonDown(framework::WindowMessage& message);
    void OnRotateLeft();
    void OnRotateRight();
    void OnSelectAll();
    void OnInvert();
    void OnKeyDown(UINT key);
    void OnSize(const framework::WindowMessage& message);
    void OnShootingInfo();
    void OnMagnifier();
    void OnEndSession(bool ending);
    // A volume came or went (WM_DEVICECHANGE): a card put in shows up, a card pulled out is said.
    void OnDeviceChange(framework::WindowMessage& message);
    void OnVolumeArrival(const std::string& driveLetters);
    void OnVolumeRemoval(const std::string& driveLetters);
    // Keys of the key map without a control of their own.
    void OnDelete();
    void OnToggleCurrent();
    void OnToggleControls();

    // Posted by the picture reader once the full size asked for (the message's wParam numbers the ask)
    // can be taken without a wait, and by the looker once an answer waits.
    static constexpr UINT MessageFullSizeDecoded = WM_APP + 1;
    static constexpr UINT MessageEyesLookedFor = WM_APP + 2;
    // Posted by the picture reader once it has nothing more to decode.
    static constexpr UINT MessageReaderIdle = WM_APP + 3;

    // The look for both eyes that "瞳孔指定" starts: said at once, searched once the picture's own pixels
    // are at hand, shown when the answer comes; the window takes input all the while.
    void ProposePupils(PupilTracker& pupils);
    // Starts the search of the look that waits for the picture's pixels, once they are at hand.
    void LookForEyesWhenPixelsAtHand();
    void OnFullSizeDecoded(WPARAM asked);
    void OnEyesLookedFor();
    // The finish or the close: the look under way is given up, so that no answer comes to be shown.
    void DropEyeLook();
    // Enter while both pupils are proposed: they are stored as two clicks store them. While they are
    // looked for, Enter does nothing (true as well). False when nothing is proposed or looked for, and
    // Enter keeps its other meaning.
    bool OnAcceptProposedPupils();
    // The marks the pupil tracker placed go into the current picture, which they select.
    void StorePlacedPupils(const PupilTracker& pupils);
    // A left click handed to the active tracker, and what the dialog does with its answer.
    void OnTrackerLButtonDown(const framework::WindowMessage& message);
    // The wheel while a tracker is active: marking zooms with it.
    void OnTrackerMouseWheel(const framework::WindowMessage& message);
    // Gives the holder the current picture's full size, from the read-ahead worker when it was asked
    // for (waiting for it if need be), else decoded here.
    void HoldFullResolution();

    // Writes the information file of the pictures being left. While another station updates the file,
    // the progress window says that this one waits. When it cannot be written the user is told;
    // leaving the program, they choose whether to close all the same: false keeps the window. A
    // folder whose file another station kept all along is not left either (false), so that what the
    // user did there stays for the next save to write.
    enum class Leaving { Folder, Program };
    bool SaveInfoFileOrTell(Leaving leaving);

    // Widens the status texts to their longest texts at their font and moves the navigation row right
    // by what they grew. Returns how far the window must widen to keep the row clear of the finish
    // button: 0, or that shift.
    int MakeRoomForStatusTexts();
    // The dialog's font, in which texts drawn over the picture frame are written.
    HFONT DialogFont() const;
    // Shows or hides every control (SW_SHOW or SW_HIDE).
    void ShowControls(int command);
    // The picture frame, or the whole client area while the controls are hidden.
    Rect ImageArea() const;
    // Puts the current picture into the holder for area and reads its neighbours ahead; in a quick
    // run of steps only what is ready (see quickStep).
    void ShowCurrentPicture(const Rect& area, bool samePicture);
    // Decodes the picture a quick run of steps stopped on, once the input has gone quiet.
    void FinishDeferredPicture();
    // Further step input already waits in the queue.
    static bool StepInputWaiting();

    PictureView pictureView;
    // The path the last refresh showed, to tell a refresh of the same picture from a change of it.
    std::string shownPath;
    // Set while a step is handled that more steps follow at once (a held key's repeat, further steps
    // waiting in the queue): it shows only what is ready for the picture and decodes nothing.
    bool quickStep = false;
    // A held key repeats: the pictures it passes are not decoded until it is released.
    bool keyHeld = false;
    // The current picture was shown from what was ready; its decode waits for the input to go quiet.
    bool pictureDeferred = false;
    // Numbers the asks for a full size that a look waits for, so that the news of an earlier one (of
    // a picture left since) starts nothing.
    WPARAM fullSizeAsked = 0;
};
