#include "controllers/vat_controller.h"

#include "api/api_service.h"
#include "core/controller_registry.h"

#include <QDebug>

VatController::VatController(ControllerRegistry& registry) : m_registry(registry) {}

void VatController::setVats(std::vector<Vat> vats) {
    m_vats = std::move(vats);
    notifyListeners();
}

void VatController::populateVats(QObject* context) {
    m_registry.get<ApiService>().getVats(
        context, [this](std::vector<Vat> vats) { setVats(std::move(vats)); },
        [](const AppError& error) {
            // The cashier is not told; the console line is for whoever looks after the cash desk.
            qWarning().noquote() << "Table des TVA non chargée :" << error.toString();
        });
}
