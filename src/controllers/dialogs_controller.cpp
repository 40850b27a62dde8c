/*
 * Opens the menu's dialogs over the main window. Each menu method first makes the main window the
 * stored screen context, then opens its dialog there; the end-of-day ones differ only in the
 * document they pass to one shared method. The cost picker is the exception: it opens over the
 * screen handed to it and leaves the stored context alone.
 */
#include "controllers/dialogs_controller.h"

#include "components/dialogs/cash_register_status_dialog.h"
#include "components/dialogs/costs_dialog.h"
#include "components/dialogs/costs_query_dialog.h"
#include "components/dialogs/end_of_day_dialog.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/modal_dialog.h"

DialogController::DialogController(ControllerRegistry& registry, QWidget* screenContext, QObject* parent)
    : Observable(parent), m_registry(registry), m_screenContext(screenContext) {}

// Stores what homeContext() gives, null included, so it must run only while the main window
// exists; _screenForSearch() keeps the old context instead.
QWidget* DialogController::_openOverMainWindow() {
    m_screenContext = m_registry.get<AppController>().homeContext();
    return m_screenContext;
}

QWidget* DialogController::_screenForSearch() {
    if (QWidget* home = m_registry.get<AppController>().homeContext())
        m_screenContext = home;
    return m_screenContext;
}

void DialogController::showCashRegisterStatusDialog() {
    // Made with new because the dialog stays open after this method has returned.
    ModalDialog::open(*new CashRegisterStatusDialog(m_registry, _openOverMainWindow()));
}

void DialogController::showCostsDialog() {
    // The callback holds this controller, which must therefore live as long as the costs dialog
    // can call it. The screen it receives comes from that dialog, so the picker opens over it.
    CostsDialog::open(_openOverMainWindow(), m_registry,
                      [this](QWidget* screen, Cost& cost) { showCostsQueryDialog(screen, cost); });
}

void DialogController::showCostsQueryDialog(QWidget* screen, Cost& cost) { CostsQueryDialog::openForRow(screen, cost); }

void DialogController::_showEndOfDayDialog(EndOfDayDocument document) {
    ModalDialog::open(*new EndOfDayDialog(document, _openOverMainWindow()));
}

void DialogController::showSalesJournalDialog() { _showEndOfDayDialog(EndOfDayDocument::SalesJournal); }
void DialogController::showPaymentJournalDialog() { _showEndOfDayDialog(EndOfDayDocument::PaymentJournal); }
void DialogController::showDailyCreditDialog() { _showEndOfDayDialog(EndOfDayDocument::DailyCredit); }
void DialogController::showCreditDialog() { _showEndOfDayDialog(EndOfDayDocument::Credit); }
void DialogController::showBankPaymentDepositDialog() { _showEndOfDayDialog(EndOfDayDocument::BankPaymentDeposit); }
void DialogController::showBankPaymentTicketsDialog() { _showEndOfDayDialog(EndOfDayDocument::BankPaymentTickets); }
void DialogController::showCashDeposit() { _showEndOfDayDialog(EndOfDayDocument::CashDeposit); }
void DialogController::showCashDepositTicketDialog() { _showEndOfDayDialog(EndOfDayDocument::CashDepositTicket); }
void DialogController::showEditCashRegisterSheetDialog() {
    _showEndOfDayDialog(EndOfDayDocument::EditCashRegisterSheet);
}
