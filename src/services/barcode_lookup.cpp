/*
 * Carries one scanned code through two requests, first by barcode and then by the id found, and
 * puts the resulting article in the invoice. Each ending goes through `_finish`, which releases
 * the busy token and schedules the object's deletion, so an instance serves a single `start`. The
 * client's id is noted at the start and compared at the end, because the invoice may change hands
 * between the two.
 */
#include "services/barcode_lookup.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "services/invoice_lines.h"

#include <QDebug>

BarcodeLookup::BarcodeLookup(ControllerRegistry& registry, QObject* screen)
    : m_registry(registry), m_screen(screen) {
    // Later, not now: the screen's own watchers of the progress bar are being destroyed with it.
    if (screen)
        connect(screen, &QObject::destroyed, this, &QObject::deleteLater);
}

void BarcodeLookup::start(const QString& code) {
    if (code.isEmpty()) {
        _finish();
        return;
    }
    const auto& client = m_registry.get<ClientController>().client();
    if (!client) {
        _finish();
        Q_EMIT noClientChosen();
        return;
    }
    m_code = code;
    // The id is copied because the controller's client can be another one by the time the article
    // arrives.
    m_clientId = client->id;
    m_busy.emplace(m_registry.get<AppController>());
    // Tied to the screen: once it is gone, neither answer runs.
    m_registry.get<ApiService>().getArticleByEan(
        m_screen, code, [this](std::optional<Article> found) { _onBarcodeAnswer(found); },
        [this](const AppError& error) { _fail(error); });
}

void BarcodeLookup::_onBarcodeAnswer(const std::optional<Article>& found) {
    if (!found) {
        _finish();
        Q_EMIT notFound();
        return;
    }
    // Capturing `found` by reference works because `_run` calls the step before returning; the
    // callbacks inside, which run later, capture only `this`.
    _run([this, &found] {
        m_registry.get<ApiService>().getArticle(
            m_screen, NumberText::parseInteger(found->id),
            [this](std::optional<Article> article) { _onArticleAnswer(article); },
            [this](const AppError& error) { _fail(error); });
    });
}

void BarcodeLookup::_onArticleAnswer(const std::optional<Article>& article) {
    // Deletion is only scheduled, so the object can still emit and fill the invoice below. If the
    // filling throws, `_fail` finishes a second time, which changes nothing: the token is already
    // released and the deletion already scheduled.
    _finish();
    if (!article) {
        Q_EMIT notFound();
        return;
    }
    const auto& client = m_registry.get<ClientController>().client();
    if (!client || client->id != m_clientId)
        return; // another invoice was started meanwhile
    _run([this, &article] { putInInvoice(m_registry, *article); });
}

void BarcodeLookup::putInInvoice(ControllerRegistry& registry, const Article& article) {
    TableController& table = registry.get<TableController>();
    ArticleLinePtr line = table.getLastLineForBarCode();
    // With three lines and none to reuse, the article goes in a fourth and a fifth is left empty;
    // when the third can be reused, it takes the article and only a fourth is added.
    if (!line)
        line = InvoiceLines::append(registry, std::nullopt, true);
    table.updateLine(*line, article);
    InvoiceLines::append(registry, std::nullopt, true);
}

void BarcodeLookup::_fail(const AppError& error) {
    _finish();
    qWarning().noquote() << QStringLiteral("Lecture du code-barres %1 : %2").arg(m_code, error.toString());
}

template <typename Step> void BarcodeLookup::_run(const Step& step) {
    try {
        step();
    } catch (const AppError& error) {
        _fail(error);
    }
}

void BarcodeLookup::_finish() {
    m_busy.reset();
    deleteLater();
}
