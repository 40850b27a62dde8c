/*
 * Holds the program's colours and attaches looks to widgets. Text size, text colour and background
 * go straight into the widget's own font and palette; looks, table line colours and button colours
 * are stored as dynamic properties, read back through lookOf(), tableLineColor() and
 * buttonColor(). apply() installs the style, palette and base font on the application.
 */
#include "ui_kit/theme.h"

#include "ui_kit/cash_desk_style.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace Theme {

QColor primary() { return QColor(0xC6, 0x28, 0x28); }
QColor onPrimary() { return QColor(Qt::white); }
QColor accent() { return QColor(0xFB, 0x8C, 0x00); }
QColor error() { return QColor(0xD3, 0x2F, 0x2F); }
QColor notFound() { return QColor(0xEF, 0x6C, 0x00); }
QColor success() { return QColor(0x2E, 0x7D, 0x32); }

QColor gridLine() { return QColor(0xBD, 0xBD, 0xBD); }

namespace {

// Where the looks asked of the style are kept on a widget.
constexpr char lookProperty[] = "cashDeskLook";
constexpr char tableLinesProperty[] = "tableLines";
constexpr char buttonColorProperty[] = "buttonColor";

QPalette palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xFF, 0xEB, 0xEE));
    palette.setColor(QPalette::WindowText, QColor(0x21, 0x21, 0x21));
    palette.setColor(QPalette::Text, QColor(0x21, 0x21, 0x21));
    palette.setColor(QPalette::Highlight, accent());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary());
    return palette;
}

} // namespace

void setText(QWidget& widget, int pixelSize, bool bold) {
    // Starts from a copy of the widget's current font, so the family and other attributes survive;
    // only size and weight change.
    QFont font = widget.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget.setFont(font);
}

// Stored as a plain int, which lookOf() casts back to Look.
void setLook(QWidget& widget, Look look) { widget.setProperty(lookProperty, int(look)); }

// A widget that was never given a look has no such property; toInt() then yields 0, which is
// Look::Plain as long as Plain stays the first enumerator.
Look lookOf(const QWidget* widget) { return widget ? Look(widget->property(lookProperty).toInt()) : Look::Plain; }

void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

void setBackground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    // Without this a child widget does not fill itself with its Window colour, and its parent
    // would show through.
    widget.setAutoFillBackground(true);
}

void markAsError(QWidget& widget) { setTextColor(widget, error()); }

void markAsTableCell(QFrame& cell, const QColor& lines) {
    setLook(cell, Look::TableCell);
    cell.setProperty(tableLinesProperty, lines);
}

// An invalid QColor when the cell was never marked with markAsTableCell().
QColor tableLineColor(const QWidget& cell) { return cell.property(tableLinesProperty).value<QColor>(); }

// The grey goes into the WindowText role, the one setTextColor() writes, so a later call to that
// replaces it.
void markAsDivider(QWidget& widget) { setTextColor(widget, gridLine()); }

QFrame* card(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    setLook(*frame, Look::Card);
    return frame;
}

void setButtonColor(QPushButton& button, const QColor& color) { button.setProperty(buttonColorProperty, color); }

QColor buttonColor(const QWidget* button) {
    const QVariant color = button ? button->property(buttonColorProperty) : QVariant();
    // Validity is tested on the variant, so a null button and a button without the property both
    // fall back to the primary red.
    return color.isValid() ? color.value<QColor>() : primary();
}

QPushButton* coloredButton(const QString& text, const QColor& background, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    setButtonColor(*button, background);
    return button;
}

void apply(QApplication& application) {
    // The application takes ownership of the style, so it is not deleted here.
    application.setStyle(new CashDeskStyle);
    application.setPalette(palette());
    QFont font = application.font();
    font.setPixelSize(bodyTextPixelSize);
    application.setFont(font);
}

} // namespace Theme
