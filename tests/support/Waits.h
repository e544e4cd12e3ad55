#pragma once

// How long a test waits for something it expects (a window, a file, a process, a dialog) before it gives up.
// It guards against a hang and never measures: what is awaited normally comes at once, and a slow or loaded
// machine may need many times longer than a quiet one.
namespace testwait {

inline constexpr int kHangGuardMs = 120000;

} // namespace testwait
