#pragma once

#include <QDialog>

class ArticleLine;
class QPushButton;

// Asks the cashier to confirm the deletion of an invoice line, showing what the line holds.
// "Supprimer la ligne" accepts the dialog, "Annuler" (or Escape) rejects it.
class DeleteLineDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Suppression de ligne");
    // The circumflex of "sûr" is a combining mark (U+0302) after the u; the Ê is one character.
    static inline const QString questionText = QStringLiteral("Êtes-vous su\u0302r de vouloir supprimer cette ligne ?");

    // Sized to half the width and a fifth of the height of the window over which it opens.
    DeleteLineDialog(const ArticleLine& line, QWidget* parent);

    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    QPushButton* m_deleteButton;
    QPushButton* m_cancelButton;
};
