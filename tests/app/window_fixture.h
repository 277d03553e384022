// SPDX-License-Identifier: MIT
// A fresh window per test, shown offscreen, working in a directory of its own
// that holds a copy of the board picture file.
#pragma once

#include "../support/test_folder.h"
#include "app/Unit1.h"
#include "../platform/window_driver.h"
#include "platform/application.h"
#include "platform/qt/qt_access.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_.WorkIn();
        PutPictureFile();

        errors_.clear();
        Application->OnException = [this](const std::string& message) { errors_.push_back(message); };

        form_ = std::make_unique<TForm1>();
        form_->OnCreate();
        form_->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form_)));
        QtWidget(*form_)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form_)));
    }

    void TearDown() override
    {
        form_.reset();
        Application->OnException = nullptr;
    }

    void PutPictureFile()
    {
        std::filesystem::copy_file(
            LORVANE_PICTURE_FILE, folder_.Path() / "kucica.bmp", std::filesystem::copy_options::overwrite_existing);
    }

    void ClickCalc() { PressButton(*form_->Button1); }

    void TypeRoute(const QString& text) { TypeIntoMemo(*form_->Memo1, text.toStdString()); }

    QImage Picture() const { return QtImage(form_->Image1->Picture().Bitmap()).copy(); }

    // Before the form, so that the form is gone before its folder.
    TTestFolder folder_{"lorvane-window-"};
    std::unique_ptr<TForm1> form_;
    std::vector<std::string> errors_;
};
