// SPDX-License-Identifier: MIT
// A fresh window per test, made and shown as the program makes it, working
// in a folder of its own that holds a copy of the board picture file.
#pragma once

#include "window_driver.h"

#include "../support/test_folder.h"
#include "app/Unit1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class ShownFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_.WorkIn();
        PutPictureFile();
        form_ = std::make_unique<TForm1>();
        form_->OnCreate();
        ShowForm(*form_);
    }

    void TearDown() override { form_.reset(); }

    void PutPictureFile()
    {
        std::filesystem::copy_file(
            LORVANE_PICTURE_FILE, folder_.Path() / "kucica.bmp", std::filesystem::copy_options::overwrite_existing);
    }

    // Before the form, so that the form is gone before its folder.
    TTestFolder folder_{"lorvane-window-"};
    std::unique_ptr<TForm1> form_;
};
