#include "services/pending_invoice_save.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"

// Taken first, so that the controller is created before this one and goes after it: the busy
// token must not outlive it.
PendingInvoiceSave::PendingInvoiceSave(ControllerRegistry& registry)
    : m_registry(registry), m_app(registry.get<AppController>()) {
    // ClientController tells its watchers when a client is chosen or a new invoice starts.
    connect(&registry.get<ClientController>(), &Observable::changed, this, [this] {
        ++m_entryGeneration;
        m_submission.restart();
    });
}

OrderDTO PendingInvoiceSave::orderFromInvoiceEntry(ControllerRegistry& registry, qint64 clientId) {
    OrderDTO dto;
    dto.clientId = clientId;
    for (const ArticleLinePtr& line : registry.get<TableController>().lines()) {
        if (!line->articleId)
            continue;
        dto.items.push_back({*line->articleId, NumberText::parseInteger(line->quantityBuffer.text()),
                             NumberText::parseNumber(line->unitPriceBuffer.text())});
    }
    if (dto.items.empty())
        throw AppError(noArticleErrorText);
    const ClientController& clients = registry.get<ClientController>();
    if (clients.invoicePendingId() != 0)
        dto.orderId = clients.invoicePendingId();
    dto.comment = registry.get<InvoiceCommentController>().commentBuffer.text();
    dto.dueDate = clients.dueDateBuffer.text();
    return dto;
}

void PendingInvoiceSave::save(qint64 clientId, bool thenPay) {
    if (isSaving())
        return;
    // The entry as it is now; absent when it cannot be saved, which does not stop a body in
    // doubt from going again.
    std::optional<OrderDTO> entry;
    try {
        entry = orderFromInvoiceEntry(m_registry, clientId);
    } catch (const AppError& error) {
        if (!m_submission.inDoubt()) {
            Q_EMIT failed(error);
            return;
        }
    }
    bool entrySent = true;
    if (m_submission.inDoubt()) {
        Q_EMIT noticeRaised(Submission<OrderDTO>::resendingText);
        entrySent = entry == m_submission.bodyInDoubt();
    }
    // Without an entry to save, only the body in doubt can go, and begin() gives it.
    _send(m_submission.begin(entry.value_or(OrderDTO{})), thenPay, entrySent);
}

void PendingInvoiceSave::_send(const OrderDTO& body, bool thenPay, bool entrySent) {
    m_busy.emplace(m_app);
    // The created id is kept only for the entry that was saved: a new invoice started or a
    // client chosen while the request waited is another entry.
    const quint64 savedEntry = m_entryGeneration;
    const bool creating = !body.orderId;
    const auto done = [this, savedEntry, creating, thenPay, entrySent](InvoicePending pending) {
        m_busy.reset();
        m_submission.succeeded();
        ClientController& clients = m_registry.get<ClientController>();
        if (creating && m_entryGeneration == savedEntry && clients.invoicePendingId() == 0)
            clients.setInvoicePendingId(pending.id);
        Q_EMIT saved(creating ? createdText : updatedText, pending, thenPay && entrySent);
        if (!entrySent)
            Q_EMIT noticeRaised(changesNotSavedText);
    };
    const auto fail = [this](const AppError& error) {
        m_busy.reset();
        m_submission.failed(error);
        // A failure of the server reads "Exception: " followed by the failure's own text form.
        Q_EMIT failed(AppError(error.toString()));
    };
    ApiService& api = m_registry.get<ApiService>();
    // The body decides, not the entry: a creation whose answer was lost is sent again as one.
    if (creating)
        api.createInvoicePending(this, body, m_submission.key(), done, fail);
    else
        api.updateInvoicePending(this, body, *body.orderId, m_submission.key(), done, fail);
}
