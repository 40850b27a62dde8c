#pragma once

#include <QString>

class ControllerRegistry;
class QWidget;
struct Article;

// What a scanned code does on screen: BarcodeLookup finds the article, which goes into the
// invoice, each scan in a line of its own, followed by an empty line ready for the next scan or
// for typing; the cashier is told when no client is chosen or the code is unknown. The focus is
// not moved. Holds no state: make one whenever it is needed.
class BarcodeScanService final {
public:
    // "sélectionner" written with e followed by a combining acute accent (U+0301).
    static inline const QString noClientText = QStringLiteral("Veuillez se\u0301lectionner un client");

    explicit BarcodeScanService(ControllerRegistry& registry);

    // Looks the code up and puts the article in the invoice (BarcodeLookup says what happens
    // on each path); the messages show on the message bar of `context`, whose end drops the
    // scan.
    void addScannedArticle(QWidget* context, const QString& code);

    // The last line when it has no article, otherwise a new line, gets the article (with the
    // quantity its cell holds) and the totals are recomputed; then an empty line is added.
    void putArticleInInvoice(const Article& article);

private:
    ControllerRegistry& m_registry;
};
