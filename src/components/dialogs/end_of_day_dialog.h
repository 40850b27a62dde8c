#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class ControllerRegistry;
class EndOfDayForm;
class EndOfDaySheetController;
class QLabel;
class QPushButton;
class QTextBrowser;
class RegisterDayFigures;

// The end-of-day documents of the menu.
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
    // The start of the name of its PDF ("journal-des-ventes"); empty for what is not printed.
    QString pdfName;
};

// The nine documents, in the order of the end-of-day menu.
const std::array<EndOfDayDocumentInfo, 9>& endOfDayDocuments();
const EndOfDayDocumentInfo& endOfDayDocumentInfo(EndOfDayDocument document);

// One end-of-day document over the main window, 70 % of the window wide and high under its
// title, for the day's register:
// - the cash sheet, the cash deposit and the bank deposit are forms that fill the day's sheet
//   (EndOfDaySheetController); "Enregistrer" saves it and closes, and closing otherwise with
//   typing not saved (Escape, "Annuler") asks first;
// - the journals and the two slips show their document, which "Imprimer" sends to the print
//   dialog and "Enregistrer en PDF" writes in the document folder (the cash sheet too);
// - the credit statements say that nothing gives the clients' credits.
// The register's figures are read when it opens (RegisterDayFigures); a failure is shown in the
// dialog with its error, F5 reads them again, and what was typed stays.
class EndOfDayDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString noCreditText = QStringLiteral(
        "Le serveur de gestion ne fournit pas les crédits des clients : cet état ne peut pas être établi depuis la "
        "caisse.");

    EndOfDayDialog(EndOfDayDocument document, ControllerRegistry& registry, QWidget* screen);

    QString title() const { return m_info.title; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // Null where the document has no such action.
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* pdfButton() const { return m_pdfButton; }
    EndOfDayForm* form() const { return m_form; }
    QTextBrowser* documentView() const { return m_view; }
    QLabel* figuresErrorLabel() const { return m_figuresError; }
    RegisterDayFigures& figures() const { return *m_figures; }
    EndOfDaySheetController& sheet() const { return *m_sheet; }

    // The document as printed, rich text; empty for what is not printed.
    QString documentHtml() const;
    // Where "Enregistrer en PDF" writes it.
    QString pdfPath() const;

    // Closes, after asking when typing would be lost.
    void reject() override;

Q_SIGNALS:
    // The print dialog opened for "Imprimer".
    void printDialogOpened(QDialog* dialog);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* _content(EndOfDayDocument document);
    void _showDocument();
    void _showFiguresState();
    void _save();
    void _print();
    void _saveAsPdf();

    ControllerRegistry& m_registry;
    const EndOfDayDocumentInfo& m_info;
    RegisterDayFigures* m_figures;
    EndOfDaySheetController* m_sheet;
    std::function<QString()> m_html;
    EndOfDayForm* m_form = nullptr;
    QTextBrowser* m_view = nullptr;
    QLabel* m_figuresError = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_pdfButton = nullptr;
    bool m_dropConfirmed = false;
};
