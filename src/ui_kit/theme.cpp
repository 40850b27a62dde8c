#include "ui_kit/theme.h"

#include <QApplication>
#include <QFont>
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

namespace {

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

QString styleSheet() {
    return QStringLiteral(R"(
QFrame#card {
    background: white;
    border: 1px solid #e0e0e0;
    border-bottom: 3px solid #c8c8c8;
    border-radius: 12px;
}
QPushButton {
    background: %1;
    color: %2;
    border: 2px solid %1;
    border-radius: 6px;
    padding: 8px 24px;
}
QPushButton:focus {
    border-color: %3;
}
QPushButton:pressed {
    background: %3;
    border-color: %3;
}
QLineEdit {
    background: white;
    border: 1px solid #9e9e9e;
    border-radius: 4px;
    padding: 6px 8px;
}
QLineEdit:focus {
    border: 2px solid %1;
}
QLineEdit#gridInput {
    padding: 4px 3px;
    /* Square and filled: the grid's inputs are opaque, drawn without what lies beneath them. */
    border-radius: 0;
    background: white;
}
QProgressBar {
    background: #ffe0b2;
    border: none;
}
QProgressBar::chunk {
    background: %3;
}
QFrame#myMenuBar {
    background: %1;
}
QFrame#myMenuBar QToolButton {
    background: transparent;
    color: %2;
    border: none;
    border-radius: 4px;
    padding: 6px 14px;
}
QFrame#myMenuBar QToolButton:hover {
    background: %3;
}
QFrame#myMenuBar QToolButton[selected="true"] {
    background: white;
    color: %1;
}
QFrame#myMenuBar QToolButton::menu-indicator {
    image: none;
    width: 0;
}
QMenu {
    background: white;
    border: 1px solid #e0e0e0;
}
QMenu::item {
    padding: 6px 24px;
}
QMenu::item:selected {
    background: %3;
    color: white;
}
QPushButton[textButton="true"] {
    background: transparent;
    color: %1;
    border: 2px solid transparent;
    padding: 6px 12px;
}
QPushButton[textButton="true"]:focus {
    border-color: %3;
}
QPushButton[largeButton="true"] {
    color: white;
    font-size: 20px;
    padding: 20px;
}
QPushButton#cancelOpeningButton {
    background: #e57373;
    border-color: #e57373;
}
QPushButton#openCashRegisterButton {
    background: %4;
    border-color: %4;
}
QPushButton#openCashRegisterButton:focus, QPushButton#cancelOpeningButton:focus {
    border-color: %3;
}
QPushButton:disabled {
    background: #bdbdbd;
    border-color: #bdbdbd;
}
QFrame#endOfDayContent {
    background: #fff3e0;
    border: none;
}
QScrollBar:vertical, QScrollBar:horizontal {
    background: transparent;
    border: none;
    margin: 0;
}
QScrollBar:vertical { width: 10px; }
QScrollBar:horizontal { height: 10px; }
QScrollBar::handle {
    background: rgba(0, 0, 0, 90);
    border-radius: 4px;
    min-height: 24px;
    min-width: 24px;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}
*[errorText="true"] {
    color: %5;
}
*[tableCell="true"] {
    border: none;
    border-right: 1px solid #bdbdbd;
    border-bottom: 1px solid #bdbdbd;
    padding: 0 5px;
}
*[divider="true"] {
    color: #bdbdbd;
}
)")
        .arg(primary().name(), onPrimary().name(), accent().name(), success().name(), error().name());
}

} // namespace

void setText(QWidget& widget, int pixelSize, bool bold) {
    QFont font = widget.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget.setFont(font);
}

void markAsError(QWidget& widget) { widget.setProperty("errorText", true); }
void markAsTableCell(QWidget& widget) { widget.setProperty("tableCell", true); }
void markAsDivider(QWidget& widget) { widget.setProperty("divider", true); }

QPushButton* coloredButton(const QString& text, const QColor& background, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-color: %1; }"
                                         "QPushButton:focus { border-color: %2; }")
                              .arg(background.name(), accent().name()));
    return button;
}

void apply(QApplication& application) {
    application.setPalette(palette());
    QFont font = application.font();
    font.setPixelSize(bodyTextPixelSize);
    application.setFont(font);
    application.setStyleSheet(styleSheet());
}

} // namespace Theme
