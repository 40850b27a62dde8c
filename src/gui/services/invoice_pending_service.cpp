#include "gui/services/invoice_pending_service.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/table_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/services/client_check.h"
#include "gui/services/snackbar_service.h"

// Taken first, so that the controller is created before this service and goes after it: the
// busy token must not outlive it.
InvoicePendingService::InvoicePendingService(ControllerRegistry& registry)
    : m_registry(registry), m_app(registry.get<AppController>()) {
    // ClientController tells its watchers when a client is chosen or a new invoice starts.
    connect(&registry.get<ClientController>(), &Observable::changed, this, [this] {
        ++m_entryGeneration;
        m_submission.restart();
    });
}

void InvoicePendingService::updateInvoicePendingAndShowPayment(QWidget* context, bool showPayment) {
    if (isSaving())
        return;
    const QPointer<QWidget> screen = context;
    _createOrUpdateInvoicePending(
        context,
        [this, screen, showPayment](const InvoicePending& pending) {
            if (showPayment && m_paymentChoice)
                m_paymentChoice(screen, pending);
        },
        [screen](const AppError& error) { SnackBarService::showError(screen, error); });
}

OrderDTO InvoicePendingService::orderFromInvoiceEntry(ControllerRegistry& registry, qint64 clientId) {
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

void InvoicePendingService::_createOrUpdateInvoicePending(QWidget* context, Saved onSaved, Failed onFailed) {
    ClientController& clients = m_registry.get<ClientController>();
    const Client* client = ClientCheck::chosenClientOrShowError(clients, context);
    if (!client) {
        onFailed(AppError(noClientErrorText));
        return;
    }
    // The entry as it is now; absent when it cannot be saved, which does not stop a body in
    // doubt from going again.
    std::optional<OrderDTO> entry;
    try {
        entry = orderFromInvoiceEntry(m_registry, client->id);
    } catch (const AppError& error) {
        if (!m_submission.inDoubt()) {
            onFailed(error);
            return;
        }
    }
    if (m_submission.inDoubt()) {
        SnackBarService::showNotice(context, Submission<OrderDTO>::resendingText);
        if (entry != m_submission.bodyInDoubt()) {
            const QPointer<QWidget> screen = context;
            onSaved = [screen](const InvoicePending&) { SnackBarService::showNotice(screen, changesNotSavedText); };
        }
    }
    // Without an entry to save, only the body in doubt can go, and begin() gives it.
    const OrderDTO& body = m_submission.begin(entry.value_or(OrderDTO{}));
    m_busy.emplace(m_app);
    // The body decides, not the entry: a creation whose answer was lost is sent again as one.
    if (body.orderId)
        _updateInvoicePending(context, body, *body.orderId, std::move(onSaved), std::move(onFailed));
    else
        _createInvoicePending(context, body, std::move(onSaved), std::move(onFailed));
}

void InvoicePendingService::_createInvoicePending(QWidget* context, const OrderDTO& dto, Saved onSaved,
                                                  Failed onFailed) {
    // The created id is kept only for the entry that was saved: a new invoice started or a
    // client chosen while the request waited is another entry.
    const quint64 savedEntry = m_entryGeneration;
    const auto remember = [this, savedEntry, onSaved = std::move(onSaved)](const InvoicePending& pending) {
        ClientController& clients = m_registry.get<ClientController>();
        if (m_entryGeneration == savedEntry && clients.invoicePendingId() == 0)
            clients.setInvoicePendingId(pending.id);
        onSaved(pending);
    };
    _send(context, createdText, [dto, key = m_submission.key()](ApiService& api, QObject* requestContext,
                                                       ApiDone<InvoicePending> done, ApiFailure failed) {
        api.createInvoicePending(requestContext, dto, key, std::move(done), std::move(failed));
    }, remember, std::move(onFailed));
}

void InvoicePendingService::_updateInvoicePending(QWidget* context, const OrderDTO& dto, qint64 id, Saved onSaved,
                                                  Failed onFailed) {
    _send(context, updatedText, [dto, id, key = m_submission.key()](ApiService& api, QObject* requestContext,
                                                           ApiDone<InvoicePending> done, ApiFailure failed) {
        api.updateInvoicePending(requestContext, dto, id, key, std::move(done), std::move(failed));
    }, std::move(onSaved), std::move(onFailed));
}

void InvoicePendingService::_send(QWidget* context, const QString& successText, const Request& request, Saved onSaved,
                                  Failed onFailed) {
    const QPointer<QWidget> screen = context;
    // A failure reads "Exception: " followed by the failure's own text form.
    const auto fail = [this, onFailed](const AppError& error) {
        m_busy.reset();
        m_submission.failed(error);
        onFailed(AppError(error.toString()));
    };
    request(m_registry.get<ApiService>(), this, [this, screen, successText, onSaved](InvoicePending pending) {
        m_busy.reset();
        m_submission.succeeded();
        SnackBarService::showSuccess(screen, successText);
        onSaved(pending);
    }, fail);
}
