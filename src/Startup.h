#pragma once

class TApplication;

// Initialises the application and creates its three windows in order: the
// board first, so that it becomes the main window, then the rules and the
// solution windows, hidden until asked for.
void createWindows(TApplication &application);
