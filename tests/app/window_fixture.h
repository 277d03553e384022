// SPDX-License-Identifier: MIT
// A fresh window per test, shown offscreen, working in a directory of its own
// that holds a copy of the board picture file.
#pragma once

#include "Unit1.h"
#include "application.h"
#include "qt/qt_access.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousDir_ = std::filesystem::current_path();
        dir_ =
            std::filesystem::temp_directory_path() / ("lorvane-window-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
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
        std::filesystem::current_path(previousDir_);
        std::filesystem::remove_all(dir_);
    }

    void PutPictureFile()
    {
        std::filesystem::copy_file(
            LORVANE_PICTURE_FILE, dir_ / "kucica.bmp", std::filesystem::copy_options::overwrite_existing);
    }

    void ClickCalc() { QTest::mouseClick(QtWidget(*form_->Button1), Qt::LeftButton); }

    void TypeRoute(const QString& text)
    {
        QWidget* memo = QtWidget(*form_->Memo1);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Delete);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines[i]);
        }
    }

    QImage Picture() const { return QtImage(form_->Image1->Picture().Bitmap()).copy(); }

    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
    std::unique_ptr<TForm1> form_;
    std::vector<std::string> errors_;
};
