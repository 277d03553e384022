// SPDX-License-Identifier: MIT
#include "app/Unit1.h"
#include "platform/application.h"

// Initialises the application, creates the main form into Form1, and returns Run's result.
int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1);
    return Application->Run();
}
