#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QPushButton;

// The end-of-day documents of the menu. They are shells for now: a title, an empty area and
// the two buttons; nothing is read from or sent to the back-office.
enum class EndOfDayDocument {
    SalesJournal,
    PaymentJournal,
    DailyCredit,
    BankPaymentDeposit,
    BankPaymentTickets,
    EditCashRegisterSheet,
    CashDeposit,
    CashDepositTicket,
    Credit,
};

struct EndOfDayDocumentInfo {
    EndOfDayDocument document;
    // The dialog's title; the two credit statements are written without the accent of their
    // menu entries.
    QString title;
    // Only the cash sheet closes on "Enregistrer"; the others record nothing yet.
    bool saveCloses;
};

// The nine documents, in the order of the end-of-day menu.
const std::array<EndOfDayDocumentInfo, 9>& endOfDayDocuments();
const EndOfDayDocumentInfo& endOfDayDocumentInfo(EndOfDayDocument document);

// One end-of-day document: its title, a flat area 70 % of the window wide and high, then
// "Annuler" (closes) and "Enregistrer". Escape closes it like every dialog.
class EndOfDayDialog : public QDialog {
    Q_OBJECT
public:
    EndOfDayDialog(EndOfDayDocument document, QWidget* screen);

    QString title() const { return m_info.title; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* saveButton() const { return m_saveButton; }

private:
    const EndOfDayDocumentInfo& m_info;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};
