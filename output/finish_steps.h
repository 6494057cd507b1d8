#pragma once

#include <windows.h>

#include <functional>

// Runs the per-picture work of a finish, step(0) ... step(count - 1) in order, and returns how many
// ran: count, or fewer when the user stopped (the step in hand always completes). A step touches no
// window and no catalogue.
int RunFinishSteps(HWND owner, int count, const std::function<void(int)>& step);

// Runs one piece of work that cannot be cut short (moving a folder's files aside, updating the
// libraries' lists) on a worker under the same progress window. The work calls waiting when it starts
// to wait for another station, and the window then says so. true when it ran and neither the user
// stopped nor a quit came meanwhile; otherwise it ran to its end or not at all, and what was to follow
// it is not to be done.
bool RunFinishWork(HWND owner, const std::function<void(const std::function<void()>& waiting)>& work);

// The same for work that waits for another station and may give the wait up: givenUp turns true once
// the user pressed "中止" or a quit came, and the work then ends its wait. true when it ran and was not
// stopped.
bool RunFinishWorkThatWaits(
    HWND owner,
    const std::function<void(const std::function<void()>& waiting, const std::function<bool()>& givenUp)>& work);

// What the progress window says while a station waits for another's update of a list.
inline constexpr const char* WaitingForAnotherStation = "他のステーションが情報ファイルを更新中です。待っています…";
