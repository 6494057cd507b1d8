#pragma once

// How long the progress window of a finish waits before it appears, in milliseconds: a finish that
// is over by then shows no window at all. Tests set 0 to see it from the first step on.
void SetFinishProgressDelay(unsigned milliseconds);
