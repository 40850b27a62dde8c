#pragma once

#include "models/cost.h"

#include <QDialog>

#include <functional>
#include <vector>

class CostsController;
class QListWidget;

// "Choisir un Frais": the server's catalogue of costs, one entry per cost showing its
// designation. Choosing an entry (Enter, or a click) hands it over and closes the picker.
class CostsQueryDialog final : public QDialog {
    Q_OBJECT
public:
    using Chosen = std::function<void(const Cost& chosen)>;

    // Asks `costs` for the server's catalogue; on failure shows the error over `parent`,
    // otherwise opens the picker modally over it (QDialog::open()), sized on `mainWindow` (the
    // window under the costs dialog, not that dialog). Nothing runs when `parent` is gone
    // before the answer.
    static void open(QWidget* parent, const QWidget* mainWindow, CostsController& costs, Chosen onChosen);
    // The same, for a row: the chosen entry's designation and code go into the cost's
    // designation and code inputs (left alone when the row is gone by then).
    static void openForRow(QWidget* parent, const QWidget* mainWindow, CostsController& costs, Cost& cost);

    QListWidget* list() const { return m_list; }

    // Closes and hands the keyboard back to the window beneath, whose input had the focus.
    void done(int result) override;

private:
    CostsQueryDialog(std::vector<Cost> catalogue, Chosen onChosen, QWidget* parent, const QWidget* mainWindow);
    void choose(int row);

    std::vector<Cost> m_catalogue;
    Chosen m_onChosen;
    QListWidget* m_list;
};
