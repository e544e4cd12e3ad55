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
// the file cannot be read as a compiled help file. A help window asked for from a modal dialog belongs to
// that dialog, so it can be read, scrolled and closed while the dialog waits.
bool DisplayTopic(const QString& chmFile, const QString& page);

// Shows the text of help file `file` (such as the agreement text) in the program's help window: the
// desktop has no viewer for that kind of file. Returns false when the file cannot be read.
bool OpenWinHelp(const QString& file);

// When a help window is open: the program's event loop ends once the last one closes, and true. For a
// program that ends without a main window but leaves help to be read.
bool QuitWhenHelpCloses();

// Test hook: while set, DisplayTopic and OpenWinHelp only report what they would show (`page` is empty for
// OpenWinHelp) and open no window or viewer.
using DisplayHook = std::function<void(const QString& file, const QString& page)>;
void setDisplayHook(DisplayHook hook);

} // namespace help
