#pragma once

#include "controllers/app_controller.h"
#include "models/article.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class AppError;
class ControllerRegistry;

// One scanned code on its way to the invoice: the article with that barcode, then the article
// itself by its id, which goes into the invoice (putInInvoice). Two codes scanned in quick
// succession are two lookups, each on its own. The focus is not moved.
//
// - An empty code does nothing; without a chosen client nothing is searched (noClientChosen).
// - An unknown code or an article gone from the catalogue: notFound; the invoice is unchanged.
// - A failure of either request, or an id or a price that is not a number, is not shown to the
//   cashier (the scanner is used without looking at the screen) and leaves the invoice as it
//   was; the console keeps a trace.
// - An answer that arrives once another invoice has been started, or once `screen` is gone, is
//   dropped.
// The progress bar shows while the requests are on their way. Made with new: the lookup deletes
// itself once over, or once `screen` is gone.
class BarcodeLookup final : public QObject {
    Q_OBJECT
public:
    // Answers are dropped once `screen` is gone.
    BarcodeLookup(ControllerRegistry& registry, QObject* screen);

    void start(const QString& code);

    // The last line when it has no article, otherwise a new line, gets the article (with the
    // quantity its cell holds) and the totals are recomputed; then an empty line is added, ready
    // for the next scan or for typing. Each scan fills a line of its own.
    static void putInInvoice(ControllerRegistry& registry, const Article& article);

Q_SIGNALS:
    void noClientChosen();
    void notFound();

private:
    void _onBarcodeAnswer(const std::optional<Article>& found);
    void _onArticleAnswer(const std::optional<Article>& article);
    void _fail(const AppError& error);
    // Runs a step whose errors (an id or a price text that is not a number) end the scan like
    // a server failure.
    template <typename Step> void _run(const Step& step);
    // The progress bar goes off and the lookup goes once control is back in the event loop.
    void _finish();

    ControllerRegistry& m_registry;
    QPointer<QObject> m_screen;
    QString m_code;
    qint64 m_clientId = 0; // the invoice the scan was made for
    std::optional<AppController::Busy> m_busy;
};
