/*
 * Keeps one current screen, m_screenContext, and opens dialogs over it. Menu operations first
 * point it at the main window, then build their dialog with it as parent. Client and article
 * searches only start a lookup here; the two search objects made in the constructor listen for the
 * outcome and ask for a screen when they have something to show. The main window must therefore be
 * set before a menu operation runs, while a search can also work from the first screen context.
 */
#include "gui/screen_controllers/dialog_controller.h"

#include "components/dialogs/article_needed_dialog.h"
#include "components/dialogs/cash_register_status_dialog.h"
#include "components/dialogs/costs_dialog.h"
#include "components/dialogs/costs_query_dialog.h"
#include "components/dialogs/end_of_day_dialog.h"
#include "controllers/costs_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/article_search.h"
#include "gui/screen_services/client_search.h"
#include "services/article_lookup.h"
#include "services/client_lookup.h"
#include "ui_kit/modal_dialog.h"

// The searches receive functions rather than widgets because both handles are still null here: the
// screen is read each time one is needed.
DialogController::DialogController(ControllerRegistry& registry) : m_registry(registry) {
    // They show what the lookups find; children, they need no handle of their own.
    new ClientSearch(registry, [this] { return screenContext(); }, [this] { return _screenForSearch(); }, this);
    new ArticleSearch(registry, [this] { return screenContext(); }, [this] { return _screenForSearch(); }, this);
}

DialogController::~DialogController() = default;

// Copies the handle without testing it, so a call before setMainWindow would replace the first
// screen context with null.
QWidget* DialogController::_openOverMainWindow() {
    m_screenContext = m_mainWindow;
    return m_screenContext;
}

QWidget* DialogController::_screenForSearch() {
    // The test keeps the context given by setScreenContext when there is no main window; a
    // QPointer also reads as null once its widget is destroyed.
    if (m_mainWindow)
        m_screenContext = m_mainWindow;
    return m_screenContext;
}

void DialogController::showCashRegisterStatusDialog() {
    ModalDialog::open(*new CashRegisterStatusDialog(m_registry, _openOverMainWindow()));
}

// The costs dialog calls back with its own screen, so the catalogue picker stacks over that dialog
// and not beside it.
void DialogController::showCostsDialog() {
    CostsDialog::open(_openOverMainWindow(), m_registry,
                      [this](QWidget* screen, Cost& cost) { showCostsQueryDialog(screen, cost); });
}

// Leaves m_screenContext alone: the next menu dialog or message still belongs to the main window.
void DialogController::showCostsQueryDialog(QWidget* screen, Cost& cost) {
    CostsQueryDialog::openForRow(screen, m_mainWindow, m_registry.get<CostsController>(), cost);
}

// Shared by the operations below, which differ only in the document they pass.
void DialogController::_showEndOfDayDialog(EndOfDayDocument document) {
    ModalDialog::open(*new EndOfDayDialog(document, m_registry, _openOverMainWindow()));
}

void DialogController::showSalesJournalDialog() {
    _showEndOfDayDialog(EndOfDayDocument::SalesJournal);
}
void DialogController::showPaymentJournalDialog() {
    _showEndOfDayDialog(EndOfDayDocument::PaymentJournal);
}
void DialogController::showDailyCreditDialog() {
    _showEndOfDayDialog(EndOfDayDocument::DailyCredit);
}
void DialogController::showCreditDialog() {
    _showEndOfDayDialog(EndOfDayDocument::Credit);
}
void DialogController::showBankPaymentDepositDialog() {
    _showEndOfDayDialog(EndOfDayDocument::BankPaymentDeposit);
}
void DialogController::showBankPaymentTicketsDialog() {
    _showEndOfDayDialog(EndOfDayDocument::BankPaymentTickets);
}
void DialogController::showCashDeposit() {
    _showEndOfDayDialog(EndOfDayDocument::CashDeposit);
}
void DialogController::showCashDepositTicketDialog() {
    _showEndOfDayDialog(EndOfDayDocument::CashDepositTicket);
}
void DialogController::showEditCashRegisterSheetDialog() {
    _showEndOfDayDialog(EndOfDayDocument::EditCashRegisterSheet);
}

// Returns without a result: the outcome comes as a signal of ClientLookup, which the ClientSearch
// child turns into a message or a picker.
void DialogController::showClientDialog(const QString& query, ClientField origin) {
    m_registry.get<ClientLookup>().search(query, origin);
}

void DialogController::showArticleDialog(const QString& query, const std::shared_ptr<ArticleLine>& line) {
    m_registry.get<ArticleLookup>().search(query, line);
}

// Takes the context as it stands, without moving it to the main window as the menu and search
// rules do.
void DialogController::showArticleNeededDialog() {
    ModalDialog::open(*new ArticleNeededDialog(screenContext()));
}
