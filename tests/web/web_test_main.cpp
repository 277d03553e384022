// SPDX-License-Identifier: MIT
// Runs the window tests on the page's real elements, in the browser; the
// test page (test_page.js) hands the runner the status at the end.
#include "platform/application.h"

#include <emscripten.h>
#include <gtest/gtest.h>

EM_JS(void, lorvane_test_end, (int status), { LorvaneTest.end(status); });

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    Application->Finalize();
    lorvane_test_end(status);
    return status;
}
