#include "gui/services/barcode_scan_service.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "models/article.h"
#include "gui/services/snackbar_service.h"
#include "gui/services/table_service.h"

#include <QDebug>
#include <QPointer>

namespace {

// One scan on its way through its two requests: the barcode, then the article by its id.
struct ScanRequest {
    ControllerRegistry* registry;
    QPointer<QWidget> screen;
    QString code;
    qint64 clientId; // the invoice the scan was made for

    void start() const {
        registry->get<ApiService>().getArticleByEan(
            screen, code, [scan = *this](std::optional<Article> found) { scan.onBarcodeAnswer(found); }, failure());
    }

    void onBarcodeAnswer(const std::optional<Article>& found) const {
        if (!found) {
            SnackBarService::showNotFound(screen);
            return;
        }
        run([this, &found] {
            registry->get<ApiService>().getArticle(screen, NumberText::parseInteger(found->id),
                                    [scan = *this](std::optional<Article> article) { scan.onArticleAnswer(article); },
                                    failure());
        });
    }

    void onArticleAnswer(const std::optional<Article>& article) const {
        if (!article) {
            SnackBarService::showNotFound(screen);
            return;
        }
        const auto& client = registry->get<ClientController>().client();
        if (!client || client->id != clientId)
            return; // another invoice was started meanwhile
        run([this, &article] { BarcodeScanService(*registry).putArticleInInvoice(*article); });
    }

    // A failed scan is not shown to the cashier (the scanner is used without looking at the
    // screen) and leaves the invoice as it was; the console keeps a trace.
    ApiFailure failure() const {
        return [code = code](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Lecture du code-barres %1 : %2").arg(code, error.toString());
        };
    }

    // Runs a step whose errors (an id or a price text that is not a number) end the scan like
    // a server failure.
    template <typename Step>
    void run(const Step& step) const {
        try {
            step();
        } catch (const AppError& error) {
            failure()(error);
        }
    }
};

} // namespace

BarcodeScanService::BarcodeScanService(ControllerRegistry& registry) : m_registry(registry) {}

void BarcodeScanService::addScannedArticle(QWidget* context, const QString& code) {
    if (code.isEmpty())
        return;
    const auto& client = m_registry.get<ClientController>().client();
    if (!client) {
        SnackBarService::showError(context, noClientText);
        return;
    }
    ScanRequest{&m_registry, context, code, client->id}.start();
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
