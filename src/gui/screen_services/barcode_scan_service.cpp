/*
 * Runs each scan in its own BarcodeLookup, whose parent and signal receiver are both the context
 * widget, so lookup and messages end with it.
 */
#include "gui/screen_services/barcode_scan_service.h"

#include "gui/screen_services/snack_bar_service.h"
#include "services/barcode_lookup.h"

#include <QWidget>

BarcodeScanService::BarcodeScanService(ControllerRegistry& registry) : m_registry(registry) {}

void BarcodeScanService::addScannedArticle(QWidget* context, const QString& code) {
    auto* lookup = new BarcodeLookup(m_registry, context);
    QObject::connect(lookup, &BarcodeLookup::noClientChosen, context,
                     [context] { SnackBarService::showError(context, noClientText); });
    QObject::connect(lookup, &BarcodeLookup::notFound, context,
                     [context] { SnackBarService::showNotFound(context); });
    // Started after both connections, so that an outcome signalled during the call is not missed.
    lookup->start(code);
}
