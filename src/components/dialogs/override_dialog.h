#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class TableController;

// "Attention": asks the cashier before the invoice being entered is replaced by a waiting order
// or a pending invoice, or dropped for a new invoice. "Confirmer" (green) accepts, "Annuler" (red) or Escape rejects; a click
// beside it does nothing. The focus starts on "Annuler", so that a stray Enter never drops an
// invoice.
class OverrideDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Attention");
    static inline const QString orderQuestion = QStringLiteral(
        "Vous avez déjà une facture en cours de saisie, êtes-vous sur de vouloir l'écraser par cette commande en attente ?");
    static inline const QString pendingQuestion = QStringLiteral(
        "Vous avez déjà une facture en cours de saisie, êtes-vous sur de vouloir l'écraser par cette facture en attente ?");
    static inline const QString resetQuestion = QStringLiteral(
        "Vous avez une facture en cours de saisie, êtes-vous sûr de vouloir l'abandonner et commencer une nouvelle facture ?");

    OverrideDialog(const QString& question, QWidget* parent);

    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }

    // Whether the invoice entry may be replaced: at once true when no line holds an article;
    // otherwise the question above is opened over `host` and `answer` gets the cashier's choice.
    static void checkOverride(QWidget* host, const TableController& table, const QString& question,
                              std::function<void(bool replace)> answer);

private:
    QPushButton* m_cancelButton;
    QPushButton* m_confirmButton;
};
