#pragma once

#include <QStackedWidget>

// The full screens of a window, one shown at a time: its base screen, and a page stacked over it
// (the detailed payment over the main window's frame) until the page is taken off again.
class PageStack final : public QStackedWidget {
    Q_OBJECT
public:
    PageStack(QWidget& base, QWidget* parent = nullptr);

    // `page` is shown over the base screen, which keeps its state meanwhile.
    void push(QWidget* page);
    // The base screen is shown again and `page` deleted, once its own handlers have returned.
    void pop(QWidget* page);

private:
    QWidget& m_base;
};
