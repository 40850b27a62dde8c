#include "services/vat_service.h"

#include "api/api_service.h"

#include <QDebug>

namespace {

std::vector<Vat>& sharedVats() {
    static std::vector<Vat> table;
    return table;
}

// The cashier is not told; the console line is for whoever looks after the cash desk.
void logFailure(const AppError& error) {
    qWarning().noquote() << "Table des TVA non chargée :" << error.toString();
}

} // namespace

const std::vector<Vat>& VatService::vats() {
    return sharedVats();
}

void VatService::setVats(std::vector<Vat> vats) {
    sharedVats() = std::move(vats);
}

void VatService::reset() {
    sharedVats().clear();
}

void VatService::populateVats(QObject* context) {
    try {
        ApiService().getVats(
            context, [](std::vector<Vat> vats) { setVats(std::move(vats)); }, logFailure);
    } catch (const AppError& error) {
        logFailure(error);
    }
}
