#include "services/invoice_pdf_download.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"

#include <memory>
#include <optional>

// The controller is taken first, so that it outlives the progress held by the downloads.
InvoicePdfDownload::InvoicePdfDownload(ControllerRegistry& registry)
    : m_registry(registry), m_app(registry.get<AppController>()) {}

void InvoicePdfDownload::download(qint64 invoiceId, Downloaded downloaded, Failed failed) {
    // Shared by the two outcomes; the progress of this download ends with the one that runs.
    auto busy = std::make_shared<std::optional<AppController::Busy>>();
    busy->emplace(m_app);
    m_registry.get<ApiService>().downloadPdf(
        this, invoiceId,
        [busy, downloaded = std::move(downloaded)](const QByteArray& pdf) {
            busy->reset();
            downloaded(pdf);
        },
        [busy, failed = std::move(failed)](const AppError& error) {
            busy->reset();
            failed(error);
        });
}
