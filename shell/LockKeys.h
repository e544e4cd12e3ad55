#pragma once

#include <optional>

// Whether caps lock (59137), num lock (59138) or scroll lock (59139) is on. Only the X11 desktop tells the
// program; elsewhere (Wayland, the offscreen platform of the tests) the state is unknown: nullopt.
std::optional<bool> LockKeyOn(int indicatorId);
