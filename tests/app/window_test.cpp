// SPDX-License-Identifier: MIT
#include "window_fixture.h"

#include "evaluation/evaluation.h"
#include "platform/memo_layout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextLayout>
#include <QTest>

namespace {

// Drives the form through its real Qt widgets: keys, clicks and pastes go in, and results are read
// back from the form's own controls, from the widgets beneath them and from grabbed pixels.
// RouteLen and Trace are globals that an evaluation leaves behind, so they are read only after
// "Calc" has run. The route box is checked as text, as laid-out lines and by its caret. The tests
// at the end do without the fixture: two check plain text functions, and one a form that is never
// shown.
std::string Score(const TForm1& form) { return form.Edit1->Text(); }

}  // namespace

TEST_F(WindowTest, StartsWithTheExampleRouteAndScoreZero)
{
    EXPECT_EQ(form_->Caption(), "3. Lorvane   v1.0");
    EXPECT_EQ(form_->Memo1->Lines.Count(), 2);
    EXPECT_EQ(form_->Memo1->Lines[0], "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,");
    EXPECT_EQ(form_->Memo1->Lines[1], "i7, h7, g7");
    // The text ends in a line break, yet the count above is 2: a break at the very end closes the
    // last line and does not open an empty third one.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1))->toPlainText(),
        "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n");
    EXPECT_EQ(Score(*form_), "0");
    // The board is already set up before any "Calc"; g7 is row 7, column 7.
    EXPECT_EQ(Field[7][7], House);
}

// Where the controls sit and their tab order are the contract's; here, the
// colours and the window's place as Qt holds them.
TEST_F(WindowTest, ColoursAndPlaceAreTheLayouts)
{
    EXPECT_EQ(QtWidget(*form_)->palette().color(QPalette::Window), QColor(116, 132, 163));
    // A line edit fills its background from the Base role, a window from the Window role, so each
    // is asked for its own.
    EXPECT_EQ(QtWidget(*form_->Edit1)->palette().color(QPalette::Base), QColor(235, 156, 10));
    EXPECT_EQ(static_cast<QPushButton*>(QtWidget(*form_->Button1))->text(), "Calc");
    EXPECT_EQ(QtWidget(*form_)->pos(), QPoint(74, 34));
}

TEST_F(WindowTest, FontsAreTheNamedOnesOrTheirMetricTwins)
{
    // QFontInfo tells which font the system really matched, not the one asked for, so a substitute
    // shows up here. Liberation Mono passes because its characters are as wide as Courier New's,
    // which keeps the columns where they are.
    const QFontInfo memo(QtWidget(*form_->Memo1)->font());
    EXPECT_EQ(memo.pixelSize(), 16);
    EXPECT_TRUE(memo.fixedPitch());
    EXPECT_TRUE(memo.family() == "Courier New" || memo.family() == "Liberation Mono") << memo.family().toStdString();

    const QFontInfo button(QtWidget(*form_->Button1)->font());
    EXPECT_EQ(button.pixelSize(), 16);
    EXPECT_TRUE(button.bold());
    EXPECT_EQ(QFontInfo(QtWidget(*form_->Edit1)->font()).pixelSize(), 21);
}

TEST_F(WindowTest, ThePictureNeverTakesFocus) { EXPECT_EQ(QtWidget(*form_->Image1)->focusPolicy(), Qt::NoFocus); }

TEST_F(WindowTest, EnterOnTheFocusedCalcPressesItAsSpaceDoes)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    QWidget* button = QtWidget(*form_->Button1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back before each key, so that the 18 below comes from this key press and is not left
        // over from the case before.
        form_->Edit1->SetText("0");
        button->setFocus();
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(Score(*form_), "18");
    }
}

TEST_F(WindowTest, EnterInTheRouteBoxMakesANewLine)
{
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1));
    memo->setFocus();
    // Ctrl+End puts the caret behind the final line break, on the empty last line, so "x" starts a
    // line of its own and the two Enter keys add one break each after it.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, "x");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(memo, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(memo->toPlainText(), "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\nx\n\n");
    // Enter neither moved the focus on nor pressed "Calc".
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(Score(*form_), "0");
}

// The control with the focus is ringed in black, two pixels wide along its
// own edges, plainly set off from the slate-blue window, which stays as it is
// round the control; no other control is ringed.
TEST_F(WindowTest, TheFocusedControlIsRinged)
{
    struct Case {
        const char* name;
        QWidget* widget;
    };
    const Case cases[] = {
        {"Memo1", QtWidget(*form_->Memo1)},
        {"Edit1", QtWidget(*form_->Edit1)},
        {"Button1", QtWidget(*form_->Button1)},
    };
    // Pixels of the ring's two rows or columns on each side, inside the
    // control, and the window's pixel right outside it.
    const auto around = [this](QWidget* widget) {
        // The grab draws the form together with its controls. geometry() is in the parent's
        // coordinates, which fit this image as long as the controls sit directly in the form.
        const QImage window = QtWidget(*form_)->grab().toImage();
        const QRect r = widget->geometry();
        const QPoint middle = r.center();
        struct Ring {
            std::vector<QRgb> ring;
            std::vector<QRgb> gap;
        } pixels;
        // 0 is the outermost row or column, 1 the next one in. Each pass takes the middles of the
        // four sides and two opposite corners, 12 pixels in all. QRect's bottom() and right() are
        // the last pixels inside, so `- in` stays in the control and `+ 1` below is just outside
        // it. The mask drops the alpha byte, so that black compares as 0.
        for (const int in : {0, 1}) {
            for (const QPoint p : {QPoint(middle.x(), r.top() + in), QPoint(middle.x(), r.bottom() - in),
                     QPoint(r.left() + in, middle.y()), QPoint(r.right() - in, middle.y()),
                     QPoint(r.left() + in, r.top() + in), QPoint(r.right() - in, r.bottom() - in)})
                pixels.ring.push_back(window.pixel(p) & 0xFFFFFF);
        }
        for (const QPoint p : {QPoint(middle.x(), r.top() - 1), QPoint(r.left() - 1, middle.y()),
                 QPoint(middle.x(), r.bottom() + 1), QPoint(r.right() + 1, middle.y())})
            pixels.gap.push_back(window.pixel(p) & 0xFFFFFF);
        return pixels;
    };
    const QRgb slateBlue = qRgb(116, 132, 163) & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(c.widget->hasFocus());
        const auto focused = around(c.widget);
        for (const QRgb pixel : focused.ring)
            EXPECT_EQ(pixel, 0u) << std::hex << pixel;
        for (const QRgb pixel : focused.gap)
            EXPECT_EQ(pixel, slateBlue) << std::hex << pixel;

        // The focus has to go to some other control: Edit1 when Memo1 is tested, Memo1 for the
        // other two. The same pixels are then read again without the ring.
        QWidget* other = c.widget == cases[0].widget ? cases[1].widget : cases[0].widget;
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (const QRgb pixel : around(c.widget).ring)
            EXPECT_NE(pixel, 0u) << std::hex << pixel;
    }
}

// The score box has a background of its own, so its text keeps the design's
// window-text colour, black, even when the theme's text is light.
TEST_F(WindowTest, ScoreTextIsBlackWhateverTheTheme)
{
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // A widget draws from one of these groups depending on whether it is enabled and its window
    // active, so the dark colours go into all three.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(32, 32, 32));
        dark.setColor(group, QPalette::Base, QColor(24, 24, 24));
        dark.setColor(group, QPalette::Button, QColor(48, 48, 48));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(group, role, Qt::white);
    }
    // The palette belongs to the whole application and would carry over into later tests, so it is
    // put back below. The check in between is an EXPECT, which does not leave the test; an ASSERT
    // there could skip the restoring.
    QApplication::setPalette(dark);
    ClickCalc();
    QWidget* edit = QtWidget(*form_->Edit1);
    QApplication::processEvents();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    // Taken while the dark palette is still set; the image keeps its pixels after the palette
    // changes back.
    const QImage shown = edit->grab().toImage();
    QApplication::setPalette(light);

    // Inside the frame only the orange and the text's pixels, none lighter than the orange.
    const QColor orange(235, 156, 10);
    int text = 0;
    for (int y = 4; y < shown.height() - 4; ++y)
        for (int x = 4; x < shown.width() - 4; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            if (pixel == orange)
                continue;
            ++text;
            // Smoothed edges of black text on orange mix the two and so are no lighter than the
            // orange, whose lightness is about (235 + 10) / 2 = 122. White text, at 255, would
            // fail here.
            EXPECT_LE(pixel.lightness(), orange.lightness()) << x << "," << y;
        }
    // Without this a box showing no text at all would pass.
    EXPECT_GT(text, 20);
}

TEST_F(WindowTest, ControlsHaveAccessibleNamesAndRoles)
{
    struct Case {
        // Both the trace label and the accessible name expected of the widget.
        const char* name;
        QWidget* widget;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {"Route", QtWidget(*form_->Memo1), QAccessible::EditableText},
        {"Score", QtWidget(*form_->Edit1), QAccessible::EditableText},
        {"Calc", QtWidget(*form_->Button1), QAccessible::Button},
        {"Board", QtWidget(*form_->Image1), QAccessible::Graphic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        // Qt returns null for an object without an accessible interface, so this must stop the
        // test before the pointer is used.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), c.name);
    }
}

TEST_F(WindowTest, CalcScoresTheExampleTheSameEveryTime)
{
    ClickCalc();
    EXPECT_EQ(Score(*form_), "18");
    // A copy of its own, so the second "Calc" cannot change it. The comparison then shows that
    // drawing again leaves nothing over from the first time.
    const QImage first = Picture();
    ClickCalc();
    EXPECT_EQ(Score(*form_), "18");
    EXPECT_EQ(Picture(), first);
    // The fixture's OnException handler collects the messages here.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, AnEmptiedBoxScoresZero)
{
    // Scores the example first, so that the zeros at the end must come from evaluating the empty
    // box and not from the starting state.
    ClickCalc();
    TypeRoute("");
    // Empty text is no lines, not one empty line.
    EXPECT_EQ(form_->Memo1->Lines.Count(), 0);
    ClickCalc();
    EXPECT_EQ(Score(*form_), "0");
    EXPECT_EQ(RouteLen, 0);
}

TEST_F(WindowTest, TypingIntoTheScoreBoxChangesNothing)
{
    QWidget* edit = QtWidget(*form_->Edit1);
    edit->setFocus();
    QTest::keyClicks(edit, "77");
    // The digits land behind the starting "0". "Calc" then replaces the whole text and takes
    // nothing from it.
    EXPECT_EQ(Score(*form_), "077");
    ClickCalc();
    EXPECT_EQ(Score(*form_), "18");
}

// What the box shows, once painted, is the lines the reader hands out: the
// line after "n " is not broken after the punctuation mark (the breaking
// itself, and the score, are in the contract table).
TEST_F(WindowTest, PaintedLinesBreakOnlyAtSpaces)
{
    for (const char mark : {'?', '!', '/', '}', '.', ';', ':', ',', '|', '-'}) {
        SCOPED_TRACE(testing::Message() << "mark " << mark);
        // The part after "n " is 30 + 13 + 1 + 1 = 45 characters, which just fills a line; with "n
        // " it is 47 and too long. It must move down whole, so the second line starts at position
        // 2. A break after the mark would leave more on the first line or make a third.
        TypeRoute("n " + QString(30, QLatin1Char('x')) + "g7,f7,f8,g8,g" + mark + "7");
        auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1));
        // A block has no lines until it is laid out; painting makes sure that it is.
        memo->viewport()->repaint();
        const QTextLayout* shown = memo->document()->firstBlock().layout();
        ASSERT_EQ(shown->lineCount(), 2);
        EXPECT_EQ(shown->lineAt(1).textStart(), 2);
    }
}

// Laying a block out by the shared rule counts its spaces as characters for
// a moment; once it is laid out, moving by words passes over runs of spaces
// as in a plain Qt text box, and the caret inside a long run stands on the
// line the rule shows that part of the run on.
TEST_F(WindowTest, LongRunsOfSpacesKeepQtsWordMovesAndShowTheCaretOnTheirLine)
{
    const QString texts[] = {
        "g7," + QString(60, QLatin1Char(' ')) + "f7, g7",
        QString(50, QLatin1Char(' ')) + "ooo g7  f7\tg7",
        "a b  c" + QString(3, QLatin1Char('\t')) + "d",
    };
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1));
    // The reference: an ordinary Qt text box with the same font and text.
    QPlainTextEdit plain;
    plain.setFont(memo->font());
    const auto wordStops = [](QPlainTextEdit& edit) {
        QTextCursor cursor(edit.document());
        std::vector<int> stops;
        // Forward until the cursor can go no further, then back to the start, so one list holds
        // the stops of both directions.
        while (cursor.movePosition(QTextCursor::NextWord))
            stops.push_back(cursor.position());
        while (cursor.movePosition(QTextCursor::PreviousWord))
            stops.push_back(cursor.position());
        return stops;
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        memo->setPlainText(text);
        plain.setPlainText(text);
        memo->viewport()->repaint();
        EXPECT_EQ(wordStops(*memo), wordStops(plain));
    }

    memo->setPlainText(texts[0]);
    memo->viewport()->repaint();
    const QTextLayout* shown = memo->document()->firstBlock().layout();
    // Checked before the caret positions, which hold only for this breaking.
    ASSERT_EQ(shown->lineCount(), 3);
    QTextCursor cursor(memo->document());
    // The rule's lines: "g7", "," and 44 spaces, the other 16 and "f7, g7".
    const int top = memo->cursorRect(QTextCursor(memo->document())).top();
    for (const auto& [at, line] : {std::pair{3, 1}, {46, 1}, {47, 2}, {62, 2}}) {
        SCOPED_TRACE(at);
        cursor.setPosition(at);
        // cursorRect() without an argument uses the box's own cursor, so moving the local one is
        // not enough.
        memo->setTextCursor(cursor);
        EXPECT_EQ(shown->lineForTextPosition(at).lineNumber(), line);
        EXPECT_EQ(memo->cursorRect().top(), top + line * memo_layout::LineHeight);
    }
}

// "Calc" over a pasted text far longer than what the reader gets to: the
// lines after the point where reading stops are never laid out.
TEST_F(WindowTest, CalcOverAHugePasteLaysOutOnlyWhatItReads)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n";
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1));
    memo->setFocus();
    // Selecting everything first makes the paste replace the example instead of adding to it.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    // 20000 rounds of two line breaks are 40000 breaks, and the empty block behind the last one
    // makes 40001.
    ASSERT_EQ(memo->document()->blockCount(), 40001);

    ClickCalc();
    EXPECT_EQ(Score(*form_), "18");
    EXPECT_EQ(Trace.StopLine, 3);  // the third g7 is refused
    // Halfway through, far from the start that "Calc" reads and from the end where the paste
    // leaves the caret. No lines in its layout means that it was never laid out.
    const QTextBlock middle = memo->document()->findBlockByNumber(20000);
    EXPECT_EQ(middle.layout()->lineCount(), 0);
}

// The box keeps its own copy of its text as it changes; after edits of every
// kind the memo reads what the document holds.
TEST_F(WindowTest, TextReadAfterEditsIsTheDocuments)
{
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*form_->Memo1));
    const auto documentText = [memo] {
        // The raw text has U+2029 between blocks, turned into a line feed on the next line.
        // toPlainText() would also change other characters, such as no-break spaces, and could
        // hide a difference.
        QString text = memo->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text.toStdU16String();
    };
    const auto click = [memo](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(memo, static_cast<Qt::Key>(key), modifiers);
    };
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    // The order matters: each step edits the text the one before it left, and undo and redo act on
    // the replaced selection.
    const Step steps[] = {
        {"typed in the middle of a line",
            [&] {
                QTextCursor cursor(memo->document());
                cursor.setPosition(5);
                memo->setTextCursor(cursor);
                QTest::keyClicks(memo, "x, y");
            }},
        {"a line broken in two", [&] { click(Qt::Key_Return); }},
        {"a line break deleted", [&] { click(Qt::Key_Backspace); }},
        {"a selection across lines replaced",
            [&] {
                QTextCursor cursor(memo->document());
                cursor.setPosition(3);
                // The first line's 39 characters have grown by the four typed at position 5, so
                // its break is at 43 and the selection from 3 to 45 reaches into the second line.
                cursor.setPosition(45, QTextCursor::KeepAnchor);
                memo->setTextCursor(cursor);
                QTest::keyClicks(memo, "z");
            }},
        {"undone", [&] { click(Qt::Key_Z, Qt::ControlModifier); }},
        {"redone", [&] { click(Qt::Key_Y, Qt::ControlModifier); }},
        {"the end deleted",
            [&] {
                click(Qt::Key_End, Qt::ControlModifier);
                // The first Backspace takes the line break at the end of the text, the second the
                // last character before it.
                click(Qt::Key_Backspace);
                click(Qt::Key_Backspace);
            }},
        {"all replaced by the program",
            [&] {
                form_->Memo1->Lines.Clear();
                form_->Memo1->Lines.Add("g7, f7");
            }},
        {"pasted at the start",
            [&] {
                // Three kinds of line break in one paste: CR LF, U+2028 and a lone LF.
                QApplication::clipboard()->setText("a\r\nb\u2028c\n");
                click(Qt::Key_Home, Qt::ControlModifier);
                click(Qt::Key_V, Qt::ControlModifier);
            }},
        {"all deleted",
            [&] {
                click(Qt::Key_A, Qt::ControlModifier);
                click(Qt::Key_Delete);
            }},
    };
    memo->setFocus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        // Compared after each step, so a copy that goes wrong is reported under the edit that
        // caused it.
        EXPECT_EQ(form_->Memo1->WholeText(), documentText());
    }
}

TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    struct Case {
        std::string message;
        std::string shown;
    };
    // Only the last character decides, by its code against that of '.', 0x2E: '-' is 0x2D and gets
    // no stop, '/' is 0x2F and gets one. The last message ends in the byte 0x9F, which is negative
    // as a signed char but must still count as above. An empty message stays empty.
    const Case cases[] = {
        {"Cannot open file kucica.bmp", "Cannot open file kucica.bmp."},
        {"Stream read error", "Stream read error."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},     // '!' is below '.'
        {"Half-", "Half-"},     // '-' is below '.'
        {"Path /", "Path /."},  // '/' is just above '.'
        {"Value 0", "Value 0."},
        {"", ""},
        {"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

TEST(ErrorBox, TitleIsTheProgramNameCapitalisedOnlyAtItsStart)
{
    struct Case {
        std::string path;
        std::string title;
    };
    // The title is what follows the last slash or backslash, up to the first dot of that name;
    // dots in folder names do not count. The first letter stays as it is and the rest become lower
    // case: "LorVane.Main.exe" gives "Lorvane", while "lorvane" keeps its small l. A name that
    // starts with a dot leaves nothing.
    const Case cases[] = {
        {"/usr/bin/Lorvane", "Lorvane"},
        {"/usr/bin/lorvane", "lorvane"},
        {"/opt/LORVANE", "Lorvane"},
        {"./Project1.exe", "Project1"},
        {"C:\\Games\\LorVane.Main.exe", "Lorvane"},
        {"/home/x/my.dir/App", "App"},
        {"Lorvane", "Lorvane"},
        {".hidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ApplicationTitle(c.path), c.title);
    }
}

// Right after the creation handler, before the window is shown.
TEST(WindowBeforeShown, HoldsTheTwoExampleLines)
{
    // No fixture and no Show(): the lines must be there without the window being exposed or any
    // event being handled.
    TForm1 form;
    form.OnCreate();
    EXPECT_EQ(form.Memo1->Lines.Count(), 2);
    EXPECT_EQ(form.Memo1->Lines[0], "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,");
    EXPECT_EQ(form.Memo1->Lines[1], "i7, h7, g7");
}
