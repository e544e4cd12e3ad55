#pragma once

#include <QWidget>

#include <functional>

// Every modal window that a test program shows must be expected: a watch (onModal, DialogQueue) claims the
// windows it will act on, and a modal window that no watch claims fails the running test at once, naming
// it, and is closed, instead of leaving the program waiting until ctest kills it.
namespace modalguard {

// A claim holds for the test function (and data row) in which it was made, until released.
int Claim(std::function<bool(QWidget*)> matches);
void Release(int claim);
// Whether the claim is still in the test function (and data row) it was made in.
bool InScope(int claim);

// Fails the running test with the message (or ends the program when no test function runs).
void Fail(const QString& message);
// The window's class, title and visible label texts, for a failure message.
QString Describe(QWidget* window);

// Installs the watch over shown modal windows; done once for every test program at its application's start.
void Install();

} // namespace modalguard
