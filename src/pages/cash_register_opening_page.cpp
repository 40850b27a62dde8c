#include "pages/cash_register_opening_page.h"

#include <QLabel>
#include <QVBoxLayout>

CashRegisterOpeningPage::CashRegisterOpeningPage(ControllerRegistry&, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cashRegisterOpeningPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ouverture de caisse"), this), 0, Qt::AlignCenter);
}
