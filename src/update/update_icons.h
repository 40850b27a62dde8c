#pragma once

#include <QColor>
#include <QIcon>

#include <optional>

// The update chip's icons, drawn rather than taken from a desktop theme that may be missing.
namespace UpdateIcons {

// A device with an arrow pointing down into it.
QIcon systemUpdate(const QColor& color, int size);
// A circular arrow around a clock's hands.
QIcon update(const QColor& color, int size);
// A check mark in a filled circle.
QIcon checkCircle(const QColor& color, int size);
// An exclamation mark in a filled triangle.
QIcon warning(const QColor& color, int size);
// A ring filled to `percent`, or, with no percent, a quarter arc starting at `spinAngle`
// degrees (turned a step at a time while the size of the download is unknown).
QIcon progressRing(const QColor& color, int size, std::optional<int> percent, int spinAngle);

} // namespace UpdateIcons
