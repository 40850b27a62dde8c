#pragma once

#include "api/submission.h"
#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "models/invoice_pending.h"
#include "models/order_dto.h"

#include <QObject>
#include <QString>

#include <optional>

class ControllerRegistry;

// Saves the invoice being entered as a pending invoice on the server (F9, and F12 before the
// payment choice). One per registry, so that every way of saving shares the guard below. It
// sends the requests and tells the outcome by its signals; the screen shows them.
//
// - A new invoice is created, one already saved is updated: the id a creation returns is kept
//   in ClientController.invoicePendingId, so saving the same entry again updates the pending
//   invoice instead of creating a second one. A new invoice forgets it (ClientController::reset).
// - While a save waits for the server, further saves are ignored: a second F9 or F12 sends no
//   second request. The progress bar is on meanwhile.
// - After a save whose answer was lost, nobody knows whether the server made the pending
//   invoice. The next save sends that same body again under the same key (the server answers
//   it with its first answer if it acted), whatever the cashier changed since, and says so;
//   only once the server has answered do the changes go out. Without this, a changed body
//   under a new key would make a second pending invoice from one entry. When the body sent
//   again was not the entry any more, the save says the changes are still to be saved and does
//   not go on to the payment choice, which would take the amount of the body sent.
//   A new entry is a new action: what became of the lost save is the cashier's to check.
class PendingInvoiceSave final : public QObject {
    Q_OBJECT
public:
    // e followed by a combining acute accent (U+0301) in "sélectionner" and in the first é of
    // "créée"; the other accented letters are single characters.
    static inline const QString noClientErrorText = QStringLiteral("Veuillez se\u0301lectionner un client");
    static inline const QString noArticleErrorText = QStringLiteral("Veuillez se\u0301lectionner au moins un article");
    static inline const QString createdText = QStringLiteral("Facture en attente cre\u0301\u00e9e");
    static inline const QString updatedText = QStringLiteral("Facture mise \u00e0 jour");
    // After a save that sent again, as it was, a body whose answer had been lost.
    static inline const QString changesNotSavedText = QStringLiteral(
        "Les modifications faites depuis ne sont pas encore enregistrées : enregistrez de nouveau la facture.");

    explicit PendingInvoiceSave(ControllerRegistry& registry);

    bool isSaving() const { return m_busy.has_value(); }

    // Saves the entry for the chosen client; `thenPay` asks for the payment choice once saved.
    // Nothing while a save waits.
    void save(qint64 clientId, bool thenPay);

    // The body of the save: one item per line that has an article (deleted lines and delete
    // lines included), the pending invoice's id when the entry was saved before, the comment
    // and the due date. Throws AppError on a quantity or unit price that is not a number, and
    // when no line has an article.
    static OrderDTO orderFromInvoiceEntry(ControllerRegistry& registry, qint64 clientId);

Q_SIGNALS:
    // `successText` says whether it was made or updated; `thenPay` whether the payment choice
    // follows (never when the changes made since a lost save are still to be saved).
    void saved(const QString& successText, const InvoicePending& pending, bool thenPay);
    void failed(const AppError& error);
    void noticeRaised(const QString& text);

private:
    void _send(const OrderDTO& body, bool thenPay, bool entrySent);

    ControllerRegistry& m_registry;
    AppController& m_app;
    // Held while a save waits for the server.
    std::optional<AppController::Busy> m_busy;
    // Counts the invoice entries: goes up each time a client is chosen or a new invoice starts.
    quint64 m_entryGeneration = 0;
    Submission<OrderDTO> m_submission;
};
