/*
 * Puts a scanned article into the invoice. A BarcodeLookup does the asking and reports back either
 * through its callback, which writes the line, or through signals that show a message over the
 * scanning widget.
 */
#include "gui/services/barcode_scan_service.h"

#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/snackbar_service.h"
#include "gui/services/table_service.h"
#include "models/article.h"
#include "services/barcode_lookup.h"

#include <QWidget>

BarcodeScanService::BarcodeScanService(ControllerRegistry& registry) : m_registry(registry) {}

void BarcodeScanService::addScannedArticle(QWidget* context, const QString& code) {
    // The callback takes the registry, not this service, which may be a temporary gone before the
    // answer; it makes a new service instead.
    ControllerRegistry* registry = &m_registry;
    auto* lookup = new BarcodeLookup(m_registry, context, [registry](const Article& article) {
        BarcodeScanService(*registry).putArticleInInvoice(article);
    });
    QObject::connect(lookup, &BarcodeLookup::noClientChosen, context,
                     [context] { SnackBarService::showError(context, noClientText); });
    QObject::connect(lookup, &BarcodeLookup::notFound, context,
                     [context] { SnackBarService::showNotFound(context); });
    // Started only after the signals are connected, so an outcome reported during the call is not
    // missed.
    lookup->start(code);
}

void BarcodeScanService::putArticleInInvoice(const Article& article) {
    TableController& table = m_registry.get<TableController>();
    TableService lines(m_registry);
    ArticleLinePtr line = table.getLastLineForBarCode();
    if (!line)
        line = lines.addNewLine();
    table.updateLine(*line, article);
    lines.addNewLine();
}
