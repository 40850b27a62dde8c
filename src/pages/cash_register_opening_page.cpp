#include "pages/cash_register_opening_page.h"

#include "controllers/app_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "models/cash_register.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int buttonSpacing = 20;

QLabel* largeText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    Theme::setText(*label, Theme::titlePixelSize);
    return label;
}

QPushButton* largeButton(const QString& text, const QColor& color, const QString& objectName, QWidget* parent) {
    QPushButton* button = Theme::coloredButton(text, color, parent);
    button->setObjectName(objectName);
    Theme::setLook(*button, Theme::Look::LargeButton);
    Theme::setText(*button, Theme::titlePixelSize);
    return button;
}

} // namespace

CashRegisterOpeningPage::CashRegisterOpeningPage(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_app(registry.get<AppController>()) {
    setObjectName(QStringLiteral("cashRegisterOpeningPage"));

    auto* date = largeText(QStringLiteral("Date : ") + DateService::getFormattedDate(QDate::currentDate()), this);
    date->setObjectName(QStringLiteral("openingDate"));
    // No server value feeds the previous day's float yet.
    auto* cashFloat = largeText(QStringLiteral("Fond de caisse de la veille: 348.62 €"), this);
    cashFloat->setObjectName(QStringLiteral("previousCashFloat"));

    // "Annuler" has no action: there is nothing to cancel before the register is open.
    m_cancelButton = largeButton(QStringLiteral("Annuler"), QColor(0xE5, 0x73, 0x73), QStringLiteral("cancelOpeningButton"), this);
    m_openButton = largeButton(QStringLiteral("Ouvrir la caisse"), Theme::success(), QStringLiteral("openCashRegisterButton"), this);
    // Outside a dialog a push button ignores Enter; the cashier opens the register from the keyboard.
    m_openButton->setAutoDefault(true);
    connect(m_openButton, &QPushButton::clicked, this, &CashRegisterOpeningPage::_openCashRegister);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_openButton);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(date);
    column->addStretch();
    column->addWidget(cashFloat);
    column->addStretch();
    column->addLayout(buttons);
    column->addStretch();

    m_openButton->setFocus();
}

void CashRegisterOpeningPage::_openCashRegister() {
    // One request at a time: the button waits for the answer.
    m_openButton->setEnabled(false);
    const auto showFailure = [this](const AppError& error) {
        SnackBarService::showError(this, error);
        m_openButton->setEnabled(true);
        m_openButton->setFocus();
    };
    // On success the root screen moves on to the main window.
    m_app.openCashRegister(this, showFailure);
}
