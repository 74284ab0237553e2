// Prints what the real-window suites need of the windows' layout, as shell
// assignments: the middle of each figure's picture, where a player clicks it,
// the middles of the question mark and of the rules' button, each window's
// client size, and the pictures the solution clicks in turn.
#include "game/Layout.h"

#include <cstdio>

int main()
{
    using namespace rivanelle::layout;
    for (const FigurePicture &figure : figurePictures) {
        const Control &c = control(board, figure.name);
        std::printf("at[%s]=%d,%d\n", c.name.data(), c.left + c.width / 2, c.top + c.height / 2);
    }
    const auto middle = [](const char *variable, const Form &form, std::string_view name) {
        const Control &c = control(form, name);
        std::printf("%s=%d,%d\n", variable, c.left + c.width / 2, c.top + c.height / 2);
    };
    middle("help_icon", board, "Image1");
    middle("solution_button", rules, "Button1");
    for (const Form *form : forms)
        std::printf("width[%s]=%d height[%s]=%d\n", form->name.data(), form->clientWidth, form->name.data(),
                    form->clientHeight);
    std::printf("solution_clicks=(");
    for (std::string_view name : solutionClicks)
        std::printf(" %.*s", int(name.size()), name.data());
    std::printf(" )\n");
}
