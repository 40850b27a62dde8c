#pragma once

#include <QString>

class ControllerRegistry;
class QWidget;
struct Article;

// What a scanned code does: the article with that barcode goes into the invoice, each scan in a
// line of its own, followed by an empty line ready for the next scan or for typing. The focus is
// not moved. Holds no state: make one whenever it is needed.
class BarcodeScanService final {
public:
    // "sélectionner" written with e followed by a combining acute accent (U+0301).
    static inline const QString noClientText = QStringLiteral("Veuillez se\u0301lectionner un client");

    explicit BarcodeScanService(ControllerRegistry& registry);

    // Asks the server for the article with this barcode, then for the article itself, and puts
    // it in the invoice. An empty code does nothing; without a client the cashier is told so.
    // An unknown code or article shows the not-found message; a server failure shows nothing
    // (one console line) and leaves the invoice as it was. An answer that arrives once another
    // invoice has been started is dropped. Requests are tied to `context`.
    void addScannedArticle(QWidget* context, const QString& code);

    // The last line when it has no article, otherwise a new line, gets the article (with the
    // quantity its cell holds) and the totals are recomputed; then an empty line is added.
    void putArticleInInvoice(const Article& article);

private:
    ControllerRegistry& m_registry;
};
