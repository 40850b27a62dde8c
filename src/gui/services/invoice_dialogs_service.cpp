/*
 * Opens the dialogs around an invoice: waiting orders, pending invoices, unpaid invoices, PDF,
 * email, comment and payment. The two record pickers share one path: a request brings the pending
 * invoice of the chosen record, loadIntoInvoiceEntry takes it in, and the picker is told whether
 * it loaded or failed. Answers arrive later, so host widgets are kept in QPointers and checked or
 * passed on as they are then. The service also keeps the submission key for turning an order into
 * a pending invoice.
 */
#include "gui/services/invoice_dialogs_service.h"

#include "api/api_service.h"
#include "components/dialogs/email_dialog.h"
#include "components/dialogs/invoice_comment_dialog.h"
#include "components/dialogs/invoices_pending_dialog.h"
#include "components/dialogs/orders_dialog.h"
#include "components/dialogs/pdf_dialog.h"
#include "components/dialogs/unpaid_invoices_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "core/controller_registry.h"
#include "core/document_folder.h"
#include "gui/controllers/dialog_controller.h"
#include "gui/services/client_check.h"
#include "gui/services/invoice_entry_loader.h"
#include "gui/services/payment_dialogs_service.h"
#include "gui/services/snackbar_service.h"
#include "services/invoice_mailer.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>

namespace {

// Takes the server's pending invoice into the invoice entry, then reports how it went.
ApiDone<InvoicePending> loadIntoInvoiceEntry(ControllerRegistry& registry, std::function<void()> onLoaded,
                                             ApiFailure onFailed) {
    return [&registry, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)](const InvoicePending& pending) {
        // An error thrown while loading is turned into onFailed, so the picker hears of it the
        // same way as a failed request, and onLoaded runs only after a complete load.
        try {
            InvoiceEntryLoader::loadPendingInvoice(registry, pending);
        } catch (const AppError& error) {
            onFailed(error);
            return;
        }
        onLoaded();
    };
}

// Asks the server for the pending invoice of a record chosen in a picker.
template <typename Record>
using PendingRequest = std::function<void(const ApiService& api, QObject* context, const Record& record,
                                          ApiDone<InvoicePending> onDone, ApiFailure onFailed)>;

// What choosing a record in a picker does: `send` brings its pending invoice, which is loaded
// into the invoice entry.
template <typename Record>
typename RecordPickerDialog<Record>::Load loadThrough(ControllerRegistry& registry, PendingRequest<Record> send) {
    return [&registry, send = std::move(send)](const Record& record, QObject* context, std::function<void()> loaded,
                                               ApiFailure failed) {
        // `failed` is handed over twice as a copy: once for an invoice that arrives but cannot be
        // loaded, once for a request that fails.
        send(registry.get<ApiService>(), context, record, loadIntoInvoiceEntry(registry, std::move(loaded), failed),
             failed);
    };
}

void openPicker(QDialog* picker, std::function<void()> onLoaded) {
    // Tied to `accepted`, so leaving the picker without a choice runs nothing. The callback may be
    // empty, as it is when the waiting orders are opened from the invoice entry.
    QObject::connect(picker, &QDialog::accepted, picker, [onLoaded = std::move(onLoaded)] {
        if (onLoaded)
            onLoaded();
    });
    ModalDialog::open(*picker);
}

} // namespace

InvoiceDialogsService::InvoiceDialogsService(ControllerRegistry& registry) : m_registry(registry) {}

const SubmissionKey& InvoiceDialogsService::fromOrderKey(qint64 orderId) {
    // The key changes only when the order does. For orders 12, 12, 15 and 12 again, the second
    // call returns the first key, and the third and fourth each renew it, because only the last
    // order is remembered. The reference returned is to the member itself, so a later call for
    // another order changes what it refers to.
    if (orderId != m_keyOrderId) {
        m_fromOrderKey.renew();
        m_keyOrderId = orderId;
    }
    return m_fromOrderKey;
}

void InvoiceDialogsService::showWaitingInvoiceDialog(QWidget* host) {
    // One query at a time: a second call before the answer does nothing. The flag is set only
    // after the client check, so a refusal leaves it clear.
    if (m_querying)
        return;
    const Client* client = ClientCheck::chosenClientOrShowError(m_registry.get<ClientController>(), host);
    if (!client)
        return;
    m_querying = true;
    const QPointer<QWidget> screen(host);
    m_registry.get<ApiService>().getOrdersByClient(
        this, client->id,
        [this, screen](std::vector<Order> orders) {
            // Cleared before the screen is checked; otherwise a host closed in the meantime would
            // block the dialog from then on.
            m_querying = false;
            if (!screen)
                return;
            if (orders.empty())
                SnackBarService::showNotice(screen, noWaitingOrderText);
            else
                showOrdersDialog(screen, std::move(orders));
        },
        [this, screen](const AppError& error) {
            m_querying = false;
            SnackBarService::showError(screen, error);
        });
}

void InvoiceDialogsService::showOrdersDialog(QWidget* host, std::vector<Order> orders, std::function<void()> onLoaded) {
    // The request goes through this service's fromOrderKey, so choosing the same order again after
    // a failure repeats its key. The lambda holds this service, which must therefore outlive the
    // picker.
    const PendingRequest<Order> createFromOrder = [this](const ApiService& api, QObject* context, const Order& order,
                                                         ApiDone<InvoicePending> onDone, ApiFailure onFailed) {
        api.invoicePendingFromOrder(context, order.id, fromOrderKey(order.id), std::move(onDone), std::move(onFailed));
    };
    openPicker(new OrdersDialog(m_registry, std::move(orders), loadThrough<Order>(m_registry, createFromOrder), host),
               std::move(onLoaded));
}

void InvoiceDialogsService::showInvoicesPendingDialog(QWidget* host, std::vector<InvoicePending> pendings,
                                                      std::function<void()> onLoaded) {
    // The chosen pending invoice is fetched again by its id, so what gets loaded is the server's
    // current state and not the copy in the list.
    const PendingRequest<InvoicePending> fetchAfresh = [](const ApiService& api, QObject* context,
                                                          const InvoicePending& pending, ApiDone<InvoicePending> onDone,
                                                          ApiFailure onFailed) {
        api.invoicePendingById(context, pending.id, std::move(onDone), std::move(onFailed));
    };
    openPicker(new InvoicesPendingDialog(m_registry, std::move(pendings),
                                         loadThrough<InvoicePending>(m_registry, fetchAfresh), host),
               std::move(onLoaded));
}

QWidget* InvoiceDialogsService::_mainWindowOr(QWidget* context) const {
    QWidget* mainWindow = m_registry.get<DialogController>().mainWindow();
    // Falls back to the caller's widget when there is no main window.
    return mainWindow ? mainWindow : context;
}

void InvoiceDialogsService::showInvoiceCommentDialog() {
    InvoiceCommentDialog::open(m_registry.get<InvoiceCommentController>(), m_registry.get<DialogController>().mainWindow());
}

void InvoiceDialogsService::showUnpaidInvoicesDialog(QWidget* context, std::vector<Invoice> invoices) {
    QWidget* screen = _mainWindowOr(context);
    // The dialog is built from the list before the handler below moves it away. The handler keeps
    // the list so that it can show the dialog again after a PDF.
    auto* dialog = new UnpaidInvoicesDialog(invoices, screen);
    QPointer<QWidget> host(screen);
    connect(dialog, &QDialog::finished, this, [this, dialog, host, invoices = std::move(invoices)] {
        // Read once the dialog has finished. No choice means it was closed without an action, and
        // nothing follows.
        const std::optional<UnpaidInvoicesDialog::Choice> choice = dialog->choice();
        if (!choice)
            return;
        switch (choice->action) {
        case UnpaidInvoicesList::Action::Email:
            showEmailDialog(host, choice->invoice);
            break;
        case UnpaidInvoicesList::Action::Pdf:
            // Closing the viewer opens the unpaid invoices again with the same list, which is not
            // fetched anew; an invoice paid in the meantime would still be in it.
            showInvoicePdf(host, choice->invoice, [this, host, invoices] { showUnpaidInvoicesDialog(host, invoices); });
            break;
        case UnpaidInvoicesList::Action::Pay:
            showPaymentInvoiceDialog(host, choice->invoice);
            break;
        }
    });
    ModalDialog::open(*dialog);
}

void InvoiceDialogsService::showInvoicePdf(QWidget* context, const Invoice& invoice, std::function<void()> onBack) {
    AppController& app = m_registry.get<AppController>();
    app.setLoading(true);
    QPointer<QWidget> host(context);
    m_registry.get<ApiService>().downloadPdf(
        this, invoice.id,
        [this, &app, host, invoice, onBack = std::move(onBack)](const QByteArray& bytes) {
            // Loading goes off before the host is checked, so the indicator does not stay on when
            // the widget was closed during the download.
            app.setLoading(false);
            if (!host)
                return;
            auto* viewer = new PdfDialog(bytes, invoice, m_registry.get<DocumentFolder>(), host);
            // The back arrow and Escape alike.
            if (onBack)
                connect(viewer, &QDialog::finished, host, onBack);
            ModalDialog::open(*viewer);
        },
        [&app, host](const AppError& error) {
            app.setLoading(false);
            SnackBarService::showError(host, error);
        });
}

void InvoiceDialogsService::showEmailDialog(QWidget* context, const Invoice& invoice) {
    // Name and address are taken now, so a client change while the dialog is open does not alter
    // the message. Without a client both are empty strings; a client without an email gives only
    // an empty address.
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    const QString clientName = client ? client->name : QString();
    // Stays empty when the environment yields no mail settings; the dialog gets it in that state,
    // together with the text about missing settings.
    EmailDialog::Send send;
    if (const std::optional<SmtpSettings> settings = SmtpSettings::fromEnv(m_registry.env())) {
        InvoiceMailer mailer(m_registry.get<ApiService>(), *settings);
        // The mailer is captured by value because sending starts from the dialog, after this
        // function has returned.
        send = [mailer, invoice, clientName](QObject* dialog, const QString& recipient, std::function<void()> sent,
                                             std::function<void(const QString&)> failed) {
            mailer.send(dialog, invoice, recipient, clientName, std::move(sent), std::move(failed));
        };
    }
    auto* dialog = new EmailDialog(invoice, client && client->email ? *client->email : QString(), std::move(send),
                                   SmtpSettings::missingText, context);
    QPointer<QWidget> host(context);
    connect(dialog, &QDialog::accepted, this, [this, host, clientName] {
        // The message goes to the main window when there is one, and otherwise to the widget the
        // dialog was opened from.
        SnackBarService::showSuccess(_mainWindowOr(host), sentPrefix + clientName);
    });
    ModalDialog::open(*dialog);
}

void InvoiceDialogsService::showPaymentInvoiceDialog(QWidget* context, const Invoice& invoice) {
    // An issued invoice is what gets paid here, so the pending side of the document stays empty.
    PaymentDialogsService(m_registry).showPaymentInvoiceDialog(context, DocumentToPay{.invoice = invoice, .pending = {}});
}
