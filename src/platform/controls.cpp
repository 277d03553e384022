// SPDX-License-Identifier: MIT
// What every back end's form shares.
#include "controls.h"

#include "application.h"

#include <algorithm>
#include <exception>

void TButton::Click()
{
    try {
        if (OnClick)
            OnClick();
    } catch (...) {
        // Passed on from inside the catch, because current_exception gives null once the handler
        // has ended.
        Application->HandleException(std::current_exception());
    }
}

std::vector<TControl*> TForm::TabOrderedControls() const
{
    std::vector<TControl*> order;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            order.push_back(control.get());
    // Stable, so controls with equal orders stay in the order they were added.
    std::stable_sort(
        order.begin(), order.end(), [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}
