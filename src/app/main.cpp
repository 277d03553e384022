// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "application.h"

// Initialises Application before creating Form1; Run's result becomes the exit code.
int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1);
    return Application->Run();
}
