/*
 * Passes runGame the program name, or null without arguments, and returns its exit code.
 */
#include "desktop/Startup.h"

int main(int argc, char *argv[])
{
    return runGame(argc > 0 ? argv[0] : nullptr);
}
