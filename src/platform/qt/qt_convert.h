// Our colours and fonts in Qt's terms; for the platform's own sources only.
#pragma once

#include "graphics.h"

#include <QColor>
#include <QFont>

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
