#pragma once

#include <QString>

#include <functional>

// Help pages. Every help button, help menu item and the frame's help hook asks for a topic page by
// name through ShowChmHelp; the application installs the opener that finds the help file (it needs
// the settings file and the help-copy dialog, which live above this layer).
namespace help {

using TopicOpener = std::function<void(const QString& page)>;

// Installs the opener behind ShowChmHelp (main help file) and ShowFirstStepsHelp (first-steps file).
void setChmOpener(TopicOpener opener);
void setFirstStepsOpener(TopicOpener opener);

// Shows topic `page` (such as "Kalender.htm") of the main help file; nothing when no opener is installed.
void ShowChmHelp(const QString& page);
// Shows topic `page` of the first-steps help file.
void ShowFirstStepsHelp(const QString& page);

// Shows topic `page` (a file name inside the archive, such as "Inhalt.htm") of the compiled help file
// `chmFile` in the help window, with its links and pictures; one window per help file. Returns false when
// the file cannot be read as a compiled help file.
bool DisplayTopic(const QString& chmFile, const QString& page);

// Hands the help file `file` to the desktop's viewer for its kind of file.
void OpenWinHelp(const QString& file);

// Test hook: while set, DisplayTopic and OpenWinHelp only report what they would show (`page` is empty for
// OpenWinHelp) and open no window or viewer.
using DisplayHook = std::function<void(const QString& file, const QString& page)>;
void setDisplayHook(DisplayHook hook);

} // namespace help
