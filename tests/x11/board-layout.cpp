// Prints what the real-window suites need of the board's layout, as shell
// assignments: the middle of each figure's picture, where a player clicks it,
// and the pictures the solution clicks in turn.
#include "Layout.h"

#include <cstdio>

int main()
{
    using namespace rivanelle::layout;
    for (const FigurePicture &figure : figurePictures) {
        const Control &c = control(board, figure.name);
        std::printf("at[%s]=%d,%d\n", c.name.data(), c.left + c.width / 2, c.top + c.height / 2);
    }
    std::printf("solution_clicks=(");
    for (std::string_view name : solutionClicks)
        std::printf(" %.*s", int(name.size()), name.data());
    std::printf(" )\n");
}
