#pragma once

#include <QIcon>
#include <QPixmap>

// The register program's icon: a closed register book with a "K" on its cover, drawn at any size.
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();
