#include "controllers/vat_controller.h"

#include "api/api_service.h"
#include "core/controller_registry.h"

#include <QDebug>

#include <algorithm>

VatController::VatController(ControllerRegistry& registry) : m_registry(registry) {}

void VatController::setVats(std::vector<Vat> vats) {
    // The totals group the lines by VAT code: a code listed twice would count its lines twice.
    m_vats.clear();
    m_vats.reserve(vats.size());
    for (Vat& vat : vats) {
        if (std::find(m_vats.begin(), m_vats.end(), vat) == m_vats.end())
            m_vats.push_back(std::move(vat));
    }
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
