#pragma once

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages of a window's tabs (the pages of a dialog, the
// days of a show) wherever the focus is in the window, as they do in a browser. The tabs that
// hold the focus turn first; otherwise the window's first visible tabs. A page turned to from
// inside it takes the focus to its first box.

class QApplication;

// Installs the keys for every window of the application.
void installPageKeys(QApplication& app);
