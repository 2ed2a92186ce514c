#pragma once

#include <functional>

class QWidget;

// Escape without modifiers that no control of the window takes leaves it as its own way out does:
// close() unless the window says otherwise. The one rule for the windows that are no QDialog.
void leaveOnEscape(QWidget &window, std::function<void()> leave = {});
