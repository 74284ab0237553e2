#include "Startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

void createWindows(TApplication &application)
{
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
