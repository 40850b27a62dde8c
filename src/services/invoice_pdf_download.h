#pragma once

#include "core/app_error.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class AppController;
class ControllerRegistry;

// An invoice's PDF downloaded for the viewer, from the unpaid invoices card or their list. The
// progress bar shows while a download is on its way (AppController::Busy), and goes off when the
// last one ends, however it ends.
class InvoicePdfDownload final : public QObject {
    Q_OBJECT
public:
    using Downloaded = std::function<void(const QByteArray& pdf)>;
    using Failed = std::function<void(const AppError&)>;

    explicit InvoicePdfDownload(ControllerRegistry& registry);

    // Downloads the PDF of invoice `invoiceId`; then exactly one of `downloaded` and `failed`
    // runs, once this download's progress is off. Whoever asked checks that its screen is
    // still there.
    void download(qint64 invoiceId, Downloaded downloaded, Failed failed);

private:
    ControllerRegistry& m_registry;
    AppController& m_app;
};
