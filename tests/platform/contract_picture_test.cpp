// SPDX-License-Identifier: MIT
// A picture file that cannot be read, or holds nothing, and the error box:
// "Calc" ends or carries on the same on every system.
#include "contract_test.h"

#include "window_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Swaps kucica.bmp in the test's folder for a missing, broken or empty one, presses "Calc" and
// checks what became of the errors, the score and the picture. Errors arrive in errors_ through
// the application's handler, except in the last test, which removes the handler to get the default
// box. Each test then puts the good file back and calculates again to show that the program still
// works.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST_F(ContractTest, UnreadablePictureFilesEndCalcAndKeepThePicture)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string error;
    };
    // 13 bytes are one short of a BMP file header, so reading fails; 200 bytes of x are long
    // enough but lack the BM signature.
    const Case cases[] = {
        {"missing", [](const auto& p) { std::filesystem::remove(p); }, "Cannot open file kucica.bmp"},
        {"directory",
            [](const auto& p) {
                // A directory cannot be created while a file has its name.
                std::filesystem::remove(p);
                std::filesystem::create_directory(p);
            },
            "Cannot open file kucica.bmp"},
        {"13 bytes", [](const auto& p) { WriteFile(p, "BM34567890123"); }, "Stream read error"},
        {"not a bitmap", [](const auto& p) { WriteFile(p, std::string(200, 'x')); }, "Bitmap image is not valid"},
    };
    PressButton(*form_->Button1);
    ASSERT_EQ(Score(), "18");
    const TSnapshot before = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        c.make(folder_.Path() / "kucica.bmp");
        // This route would score 1, so a score still at 18 shows that "Calc" ended before writing
        // it.
        Calc("g7, f7, g7");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(Score(), "18");
        EXPECT_TRUE(Picture() == before);
        // remove_all copes with whatever the case left: nothing, a file or a directory.
        std::filesystem::remove_all(folder_.Path() / "kucica.bmp");
        PutPictureFile();
        Calc(Example);
        ASSERT_EQ(Score(), "18");
    }
}

// A file of 0 bytes is no error: the picture becomes empty, the route drawn on
// it shows nothing, the score is written and the form shows where the picture
// was, until a good file brings the picture back.
TEST_F(ContractTest, EmptyPictureFileGivesAnEmptyPicture)
{
    constexpr TColor FormColor = 10716276;
    WriteFile(folder_.Path() / "kucica.bmp", "");
    Calc(Example);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Score(), "18");
    EXPECT_EQ(form_->Image1->Picture().Bitmap().Width(), 0);
    EXPECT_EQ(form_->Image1->Picture().Bitmap().Height(), 0);
    const TShownPixels shown = ShownPixels(*form_->Image1);
    // Without this, a count of 0 in an empty list would pass the next check.
    ASSERT_GT(shown.Pixels.size(), 0u);
    EXPECT_EQ(std::count(shown.Pixels.begin(), shown.Pixels.end(), FormColor),
        static_cast<std::ptrdiff_t>(shown.Pixels.size()));

    Calc("g7, f7, g7");
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Score(), "1");

    PutPictureFile();
    Calc(Example);
    EXPECT_EQ(Score(), "18");
    const TSnapshot clean = FilePicture();
    ASSERT_EQ(Picture().Width, clean.Width);
    // The route spans x 227 to 289 and y 196 to 320, so (40, 40) shows the bare picture.
    EXPECT_EQ(Picture().At(40, 40), clean.At(40, 40));
    EXPECT_EQ(ShownPixels(*form_->Image1).At(40, 40), clean.At(40, 40));
}

TEST_F(ContractTest, DefaultErrorBoxShowsTheTextAndTheProgramCarriesOn)
{
    Application->OnException = nullptr;
    PressButton(*form_->Button1);
    const TSnapshot before = Picture();
    std::filesystem::remove(folder_.Path() / "kucica.bmp");

    const TErrorBoxSeen box = AnswerErrorBox([this] { Calc("g7, f7, g7"); });
    ASSERT_TRUE(box.Shown);
    // The box ends the message with a full stop that the handler's text does not have.
    EXPECT_EQ(box.Text, "Cannot open file kucica.bmp.");
    EXPECT_EQ(box.Title, Application->Title());
    EXPECT_TRUE(box.StopIcon);
    EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Score(), "18");
    EXPECT_TRUE(Picture() == before);

    PutPictureFile();
    // The memo still holds the short route from the failed press, so the button alone now scores
    // it.
    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "1");
}
