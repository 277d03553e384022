// SPDX-License-Identifier: MIT
// Runs the window tests on the real Windows controls; they need a desktop
// (under wine, an X server).
#include "platform/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    Application->Finalize();
    return status;
}
