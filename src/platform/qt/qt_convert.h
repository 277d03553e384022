// SPDX-License-Identifier: MIT
// Our colours and fonts in Qt's terms, and what the Qt back end keeps for
// each class; for the back end's own sources only.
#pragma once

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/qt/qt_access.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <memory>

struct TBitmap::Impl {
    QImage image;
};

struct TControl::Impl {
    QWidget* widget;  // owned by the form's widget
};

// What a control keeps of a widget, which the form's widget owns.
inline TControl::ImplPtr Wrap(QWidget* widget) { return TControl::ImplPtr(new TControl::Impl{widget}); }

struct TForm::Impl {
    std::unique_ptr<QWidget> widget;
};

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownQt;  // none when the process had one already
};

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
