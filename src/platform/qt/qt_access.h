// SPDX-License-Identifier: MIT
// The Qt objects under the platform's classes, for the Qt back end's own
// sources and for tests that drive the real widgets.
#pragma once

#include "platform/controls.h"
#include "platform/graphics.h"

class QImage;
class QWidget;

inline QWidget* QtWidget(const TControl& control) { return static_cast<QWidget*>(control.NativeHandle()); }
inline QWidget* QtWidget(const TForm& form) { return static_cast<QWidget*>(form.NativeHandle()); }

// The image a bitmap's pixels live in; a null image for an empty bitmap.
QImage& QtImage(TBitmap& bitmap);
const QImage& QtImage(const TBitmap& bitmap);
