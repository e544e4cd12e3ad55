#pragma once

#include <QString>

// Finds the help files and shows their pages. Installed behind help::ShowChmHelp and
// help::ShowFirstStepsHelp at start-up.

// Shows topic `page` of "Korvalisto.chm": from the folder recorded for this computer or in [CHM] Path, or
// from the program folder; on a network start without a recorded folder the help-copy dialog is offered
// first. A missing file is reported with message 2004.
void ShowChmHelpPage(const QString& page);
// The same for the first-steps file "e1.chm"; on a local start without [CHM] Path a missing file in the
// program folder shows nothing.
void ShowFirstStepsHelpPage(const QString& page);
// Installs the two functions above as the program's help openers.
void InstallHelpOpeners();

// Opens the agreement text ProgramFolder + "n1.hlp" in the program's help window.
void OpenAgreementHelp();
