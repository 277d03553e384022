// SPDX-License-Identifier: MIT
// The main window: the route box, the "Calc" button, the score box and the
// board picture.
#pragma once

#include "platform/controls.h"

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1;
    TMemo* Memo1;
    TEdit* Edit1;
    TButton* Button1;

    void FormCreate();
    void Button1Click();
};

extern TForm1* Form1;
