#pragma once

#include <QIcon>

class QWidget;

// The programs' own icon, drawn for this project and kept in the resources, the same one the
// desktop's menu shows.
namespace ProgramIcon {

QIcon icon();

// Every window of the program carries the icon from then on; call it once the application
// exists.
void apply();

// As apply(), once window has painted for the first time: decoding every size of the icon
// takes longer than all the rest of a start, and that first window shows no icon.
void applyOncePainted(QWidget &window);

} // namespace ProgramIcon
