// SPDX-License-Identifier: MIT
#include "app/Unit1.h"

#include "app/Drawing.h"
#include "artwork/board_picture.h"
#include "evaluation/evaluation.h"
#include "geometry/board_geometry.h"

#include <functional>
#include <string>

TForm1* Form1 = nullptr;

namespace {

constexpr TColor SlateBlue = 10716276;  // $00A38474

}  // namespace

TForm1::TForm1()
{
    SetCaption("3. Lorvane   v1.0");
    SetBounds(74, 34, 1058, 640);
    SetColor(SlateBlue);
    SetFont({.Name = "MS Sans Serif", .Height = -11});

    Image1 = Add<TImage>();
    Image1->SetBounds(24, 24, 457, 457);
    Image1->SetAccessibleName("Board");
    Image1->Picture().LoadFromBytes(StoredBoardPicture());

    Memo1 = Add<TMemo>();
    Memo1->SetBounds(512, 24, 481, 457);
    Memo1->SetFont({.Name = "Courier New", .Height = -16});
    Memo1->SetTabOrder(0);
    Memo1->SetAccessibleName("Route");
    Memo1->Lines.Add("Memo1");

    Edit1 = Add<TEdit>();
    Edit1->SetBounds(352, 512, 129, 32);
    Edit1->SetColor(RouteOrange);
    Edit1->SetFont({.Name = "MS Sans Serif", .Height = -21});
    Edit1->SetText("0");
    Edit1->SetTabOrder(1);
    Edit1->SetAccessibleName("Score");

    Button1 = Add<TButton>();
    Button1->SetBounds(512, 504, 75, 65);
    Button1->SetCaption("Calc");
    Button1->SetFont({.Name = "MS Sans Serif", .Height = -16, .Bold = true});
    Button1->SetTabOrder(2);
    Button1->SetAccessibleName("Calc");

    OnCreate = std::bind_front(&TForm1::FormCreate, this);
    Button1->OnClick = std::bind_front(&TForm1::Button1Click, this);
}

void TForm1::FormCreate()
{
    Memo1->Lines.Clear();
    Memo1->Lines.Add("g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,");
    Memo1->Lines.Add("i7, h7, g7");
    FillField();
}

void TForm1::Button1Click()
{
    LoadBoardPicture(*Image1);  // raises when the file cannot be read, ending "Calc" here

    // Lines are fetched only as the reader asks for them, so a huge text
    // costs no more than the few lines read before reading stops; lines with
    // no route character, which read as nothing, come only as a count.
    const int score = EvaluateRoute(Memo1->Lines.Reader(IsRouteCharacter));

    DrawRoute(*Image1);
    Edit1->SetText(std::to_string(score));
    Edit1->Repaint();
}
