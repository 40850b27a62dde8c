/*
 * Opens the dialogs around invoices and chains them: a picker loads its record into the invoice
 * entry, and the unpaid list leads to the email, PDF or payment dialog. Queries and downloads
 * answer later through callbacks, so the screen is kept in a QPointer and checked before a dialog
 * opens over it. Follow-up steps hang on the signals of the dialog before them, since opening a
 * dialog does not wait for its result.
 */
#include "gui/screen_services/invoice_dialogs_service.h"

#include "components/dialogs/email_dialog.h"
#include "components/dialogs/invoice_comment_dialog.h"
#include "components/dialogs/invoices_pending_dialog.h"
#include "components/dialogs/orders_dialog.h"
#include "components/dialogs/pdf_dialog.h"
#include "components/dialogs/unpaid_invoices_dialog.h"
#include "controllers/client_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "core/controller_registry.h"
#include "core/document_folder.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "gui/screen_services/client_check.h"
#include "gui/screen_services/payment_dialogs_service.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/invoice_mailing.h"
#include "services/invoice_pdf_download.h"
#include "services/waiting_orders_query.h"
#include "services/waiting_work_loader.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>

namespace {

using LoadById = void (WaitingWorkLoader::*)(QObject* context, qint64 id, WaitingWorkLoader::Loaded loaded,
                                             WaitingWorkLoader::Failed failed);

// What choosing a record in a picker does: `load` brings it, by its id, into the invoice entry.
template <typename Record> typename RecordPickerDialog<Record>::Load loadById(WaitingWorkLoader& loader, LoadById load) {
    // Only the record's id is used, which lets one template serve orders and pending invoices
    // through a member pointer. The loader is captured by reference and must outlive the picker;
    // it comes from the registry.
    return [&loader, load](const Record& record, QObject* context, std::function<void()> loaded,
                           ListPickerDialog::Failed failed) {
        (loader.*load)(context, record.id, std::move(loaded), std::move(failed));
    };
}

// The callback hangs on accepted, so a cancelled picker never runs it. It is connected before the
// dialog opens.
void openPicker(QDialog* picker, std::function<void()> onLoaded) {
    QObject::connect(picker, &QDialog::accepted, picker, [onLoaded = std::move(onLoaded)] {
        // Callers may pass no callback, and calling an empty std::function throws.
        if (onLoaded)
            onLoaded();
    });
    ModalDialog::open(*picker);
}

} // namespace

InvoiceDialogsService::InvoiceDialogsService(ControllerRegistry& registry) : m_registry(registry) {}

void InvoiceDialogsService::showWaitingInvoiceDialog(QWidget* host) {
    WaitingOrdersQuery& query = m_registry.get<WaitingOrdersQuery>();
    // A second request during a running query is dropped without a message, so pressing twice does
    // not open two pickers.
    if (query.querying())
        return;
    // The client's id is needed for the query, so without a client it stops here, after the check
    // has shown its error.
    const Client* client = ClientCheck::chosenClientOrShowError(m_registry.get<ClientController>(), host);
    if (!client)
        return;
    const QPointer<QWidget> screen(host);
    query.query(
        client->id,
        [this, screen](std::vector<Order> orders) {
            // The host was closed while the query ran: the orders are dropped, as there is no
            // screen to show them on.
            if (!screen)
                return;
            // An empty list gives a notice, not an error or an empty picker.
            if (orders.empty())
                SnackBarService::showNotice(screen, noWaitingOrderText);
            else
                showOrdersDialog(screen, std::move(orders));
        },
        [screen](const AppError& error) { SnackBarService::showError(screen, error); });
}

// Orders go through loadFromOrder, while the pending invoices below go through loadAfresh;
// otherwise both pickers work alike.
void InvoiceDialogsService::showOrdersDialog(QWidget* host, std::vector<Order> orders, std::function<void()> onLoaded) {
    openPicker(new OrdersDialog(m_registry, std::move(orders),
                                loadById<Order>(m_registry.get<WaitingWorkLoader>(), &WaitingWorkLoader::loadFromOrder),
                                host),
               std::move(onLoaded));
}

void InvoiceDialogsService::showInvoicesPendingDialog(QWidget* host, std::vector<InvoicePending> pendings,
                                                      std::function<void()> onLoaded) {
    openPicker(new InvoicesPendingDialog(
                   m_registry, std::move(pendings),
                   loadById<InvoicePending>(m_registry.get<WaitingWorkLoader>(), &WaitingWorkLoader::loadAfresh), host),
               std::move(onLoaded));
}

// Prefers the main window, and keeps the caller's screen so that there is still a host when it
// does not exist.
QWidget* InvoiceDialogsService::_mainWindowOr(QWidget* context) const {
    QWidget* mainWindow = m_registry.get<DialogController>().mainWindow();
    return mainWindow ? mainWindow : context;
}

void InvoiceDialogsService::showInvoiceCommentDialog() {
    InvoiceCommentDialog::open(m_registry.get<InvoiceCommentController>(), m_registry.get<DialogController>().mainWindow());
}

void InvoiceDialogsService::showUnpaidInvoicesDialog(QWidget* context, std::vector<Invoice> invoices) {
    QWidget* screen = _mainWindowOr(context);
    // Built before the list is moved into the handler below; after that move this parameter is
    // empty.
    auto* dialog = new UnpaidInvoicesDialog(invoices, screen);
    QPointer<QWidget> host(screen);
    // Acts once the list has closed, so the next dialog replaces it instead of stacking on it. The
    // handler keeps the invoices for a possible return to the list.
    connect(dialog, &QDialog::finished, this, [this, dialog, host, invoices = std::move(invoices)] {
        const std::optional<UnpaidInvoicesDialog::Choice> choice = dialog->choice();
        // The list was closed without an action, so nothing follows.
        if (!choice)
            return;
        switch (choice->action) {
        case UnpaidInvoicesList::Action::Email:
            showEmailDialog(host, choice->invoice);
            break;
        case UnpaidInvoicesList::Action::Pdf:
            // Of the three actions, only this one leads back: closing the viewer opens the list
            // again with the same invoices, without a new query.
            showInvoicePdf(host, choice->invoice, [this, host, invoices] { showUnpaidInvoicesDialog(host, invoices); });
            break;
        case UnpaidInvoicesList::Action::Pay:
            showPaymentInvoiceDialog(host, choice->invoice);
            break;
        }
    });
    ModalDialog::open(*dialog);
}

// The viewer is created only once the bytes have arrived. The invoice is copied into the callback,
// since the caller's reference may no longer be valid then.
void InvoiceDialogsService::showInvoicePdf(QWidget* context, const Invoice& invoice, std::function<void()> onBack) {
    QPointer<QWidget> host(context);
    m_registry.get<InvoicePdfDownload>().download(
        invoice.id,
        [this, host, invoice, onBack = std::move(onBack)](const QByteArray& bytes) {
            // The screen was closed during the download, so the bytes are dropped and onBack does
            // not run.
            if (!host)
                return;
            auto* viewer = new PdfDialog(bytes, invoice, m_registry.get<DocumentFolder>(), host);
            // The back arrow and Escape alike.
            if (onBack)
                connect(viewer, &QDialog::finished, host, onBack);
            ModalDialog::open(*viewer);
        },
        [host](const AppError& error) { SnackBarService::showError(host, error); });
}

void InvoiceDialogsService::showEmailDialog(QWidget* context, const Invoice& invoice) {
    auto* dialog = new EmailDialog(new InvoiceMailing(m_registry, invoice), context);
    QPointer<QWidget> host(context);
    // The client's name is read now and kept by value, so the handler does not have to reach into
    // the dialog. The screen is chosen at acceptance: the main window if there is one then, else
    // the host.
    connect(dialog, &QDialog::accepted, this, [this, host, clientName = dialog->mailing().clientName()] {
        SnackBarService::showSuccess(_mainWindowOr(host), sentPrefix + clientName);
    });
    ModalDialog::open(*dialog);
}

// The service is a temporary used for this one call. The pending part stays empty because the
// payment is for an existing invoice, not for a pending one.
void InvoiceDialogsService::showPaymentInvoiceDialog(QWidget* context, const Invoice& invoice) {
    PaymentDialogsService(m_registry).showPaymentInvoiceDialog(context, DocumentToPay{.invoice = invoice, .pending = {}});
}
