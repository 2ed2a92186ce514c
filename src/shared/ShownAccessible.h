#pragma once

#include <QAccessible>

// An accessible interface for the program's own containers and links that leaves out what a
// screen reader should not find: children kept hidden (the working controls that other windows
// read), and labels that show nothing to read (empty, or only a decorative picture, without an
// accessible name). A widget without an accessible name is named by its caption: a frame's
// title, a label's text. A widget with a clicked() signal offers the press action.
namespace ShownAccessible {

// Uses the interface, in the role, for every widget of the class (its class name, as moc knows
// it). Call before the first widget of the class is made, as a namespace-scope initialiser does:
// an interface, once made, stays the widget's for its life.
bool use(const char *className, QAccessible::Role role);

} // namespace ShownAccessible
