#include "gui/services/detailled_payment_dialogs.h"

#include "api/api_service.h"
#include "components/dialogs/payment_method_dialog.h"
#include "components/dialogs/validate_detailled_payment_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/detailled_payment_controller.h"
#include "core/controller_registry.h"
#include "gui/controllers/dialogs_controller.h"
#include "gui/services/snackbar_service.h"
#include "models/payment_type.h"
#include "pages/detailled_payment_page.h"
#include "pages/home_page.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>
#include <algorithm>

DetailledPaymentPage*
DetailledPaymentDialogs::showDetailledPaymentDialog(std::optional<InvoicePending> pending) {
    auto* home = qobject_cast<HomePage*>(m_registry.get<DialogController>().mainWindow());
    if (!home)
        return nullptr;
    auto* page = new DetailledPaymentPage(m_registry, std::move(pending));
    QObject::connect(page, &DetailledPaymentPage::closeRequested, home,
                     [home, page] { home->popPage(page); });
    home->pushPage(page);
    return page;
}

void DetailledPaymentDialogs::showPaymentMethodDialog() {
    auto& app = m_registry.get<AppController>();
    const QPointer<QWidget> screen = m_registry.get<DialogController>().mainWindow();
    ControllerRegistry* registry = &m_registry;
    app.setLoading(true);
    m_registry.get<ApiService>().getPaymentTypes(
        screen,
        [registry, screen, &app](std::vector<PaymentType> types) {
            app.setLoading(false);
            const auto& used = registry->get<DetailledPaymentController>().usedPaymentTypes();
            std::erase_if(types, [&used](const PaymentType& type) {
                return std::any_of(used.begin(), used.end(),
                                   [&type](const PaymentType& taken) { return taken.id == type.id; });
            });
            if (types.empty()) {
                SnackBarService::showNotice(screen, QStringLiteral("Aucun moyen de paiement disponible"));
                return;
            }
            ModalDialog::open(*new PaymentMethodDialog(*registry, std::move(types), screen));
        },
        [screen, &app](const AppError& error) {
            app.setLoading(false);
            SnackBarService::showError(screen, error);
        });
}

void DetailledPaymentDialogs::showValidateDetailledPaymentDialog() {
    QWidget* screen = m_registry.get<DialogController>().mainWindow();
    ModalDialog::open(*new ValidateDetailledPaymentDialog(m_registry, screen));
}
