#include "ui_kit/page_stack.h"

PageStack::PageStack(QWidget& base, QWidget* parent) : QStackedWidget(parent), m_base(base) { addWidget(&base); }

void PageStack::push(QWidget* page) {
    addWidget(page);
    setCurrentWidget(page);
}

void PageStack::pop(QWidget* page) {
    removeWidget(page);
    setCurrentWidget(&m_base);
    // Its own key handler may be on the call stack.
    page->hide();
    page->deleteLater();
}
