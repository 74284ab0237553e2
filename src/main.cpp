#include "Startup.h"
#include "forms/Forms.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    TApplication application;
    createWindows(application);
    return application.Run();
}
