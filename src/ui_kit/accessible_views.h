#pragma once

class QWidget;

// Assistive technology reads what the program paints (see painted_views.h) and hears the
// message bar's messages.
namespace AccessibleViews {

// Makes Qt build the interfaces of the painted views; once per process, before any is asked
// for. Qt asks the factory only once an assistive technology has asked for the window's
// accessibility tree: until then nothing is built and nothing costs.
void install();

// Says that `message`, a widget just shown, holds a message to read out at once.
void announce(QWidget& message);

// Says that the cells of a painted table may all have changed.
void tableChanged(QWidget& table);

} // namespace AccessibleViews
