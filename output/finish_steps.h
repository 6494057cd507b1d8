#pragma once

#include <windows.h>

#include <functional>

// Runs the per-picture work of a finish, step(0) ... step(count - 1) in order, and returns how many
// ran: count, or fewer when the user stopped (the step in hand always completes). A step touches no
// window and no catalogue.
int RunFinishSteps(HWND owner, int count, const std::function<void(int)>& step);
