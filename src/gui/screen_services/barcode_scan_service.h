#pragma once

#include <QString>

class ControllerRegistry;
class QWidget;

// What a scanned code does on screen: BarcodeLookup finds the article and puts it in the
// invoice; the cashier is told when no client is chosen or the code is unknown. Holds no state:
// make one whenever it is needed.
class BarcodeScanService final {
public:
    // "sélectionner" written with e followed by a combining acute accent (U+0301).
    static inline const QString noClientText = QStringLiteral("Veuillez se\u0301lectionner un client");

    explicit BarcodeScanService(ControllerRegistry& registry);

    // Looks the code up and puts the article in the invoice (BarcodeLookup says what happens on
    // each path); the messages show on the message bar of `context`, whose end drops the scan.
    void addScannedArticle(QWidget* context, const QString& code);

private:
    ControllerRegistry& m_registry;
};
