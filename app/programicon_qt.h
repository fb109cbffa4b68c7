#pragma once
// The program's icon as Qt wants it for windows and the desktop.
#include <QIcon>
#include <QImage>

// The icon drawn at `size` × `size` pixels on a transparent background.
QImage ProgramIconImage(int size);
// The icon at the sizes window managers and task bars ask for.
QIcon ProgramIcon();
