#pragma once

class QWidget;

// Applies stacking, opacity (0..255) and click-through to a top-level window. The opacity is
// clamped and written back to the caller's variable. Safe to call every second: the native
// window is only touched where something differs.
void setTopAndOpacity(QWidget *window, bool stayOnTop, int &opacity, bool &clickThrough);
