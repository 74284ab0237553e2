#pragma once

// The module's exports, as the page's script and the WebAssembly test call
// them (web/module.cpp says what each does). Windows and controls are their
// places in layout::forms and in their window's table; times are
// milliseconds; colours 0xRRGGBB.

extern "C" {

int press(int window, int control, double now);

char *keyNameBuffer();
int keyNameSize();
int keyBound(int window, int length, int alt, int control, int focused);
int keyTarget(int window, int length, int alt, int control, int focused);

int shown(int window, int control);
int enabled(int window, int control);
const char *text(int window, int control);
int textLength(int window, int control);
int colour(int window, int control);
int windowColour(int window);

void activated(int window, double now);
void closed(int window);

int tick(double now);
int frame();
double due();

const double *placeOverExport(double left, double top, double width, double height, double windowWidth,
                              double windowHeight, double areaWidth, double areaHeight);
double fitScaleExport(double width, double height, double areaWidth, double areaHeight, int fills);

int untouched();

void setLanguage(int language);

} // extern "C"
