#pragma once

#include <windows.h>

#include <functional>

// Runs the per-picture work of a finish, step(0) ... step(count - 1) in order, and returns how many
// ran: count, or fewer when the user stopped (the step in hand always completes). A step touches no
// window and no catalogue.
int RunFinishSteps(HWND owner, int count, const std::function<void(int)>& step);

// Runs one piece of work that cannot be cut short (moving a folder's files aside) on a worker under the
// same progress window. true when it ran and the user did not stop meanwhile; after a stop it ran to
// its end or not at all, and what was to follow it is not to be done.
bool RunFinishWork(HWND owner, const std::function<void()>& work);
