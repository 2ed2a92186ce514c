#pragma once

#include <QIcon>

// The programs' own icon, drawn for this project and kept in the resources, the same one the
// desktop's menu shows.
namespace ProgramIcon {

QIcon icon();

// Every window of the program carries the icon from then on; call it once the application
// exists.
void apply();

} // namespace ProgramIcon
