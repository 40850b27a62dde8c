#pragma once

#include "components/rows/cost_row.h"

#include <QDialog>
#include <QList>

class ControllerRegistry;
class CostsController;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// "Frais de caisse du jour": the costs booked on the current cash register, to correct,
// complete and save. Shows a progress indicator until the day's lines arrive, then the
// headers above the rows. Owns a message bar of its own.
class CostsDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog modally over `parent` (QDialog::open()); it deletes itself on closing.
    // `openCatalogue` opens the catalogue picker for a row (Enter in an empty designation);
    // without one the picker opens over the row's own window.
    static CostsDialog* open(QWidget* parent, ControllerRegistry& registry,
                             CostsCatalogueOpener openCatalogue = {});

    // The rows shown, in order.
    QList<CostRow*> rows() const;
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    bool isLoading() const;

private:
    CostsDialog(QWidget* parent, ControllerRegistry& registry, CostsCatalogueOpener openCatalogue);
    void loadRows();
    void showRows();
    void syncRows();
    void save();

    CostsController& m_controller;
    CostsCatalogueOpener m_openCatalogue;
    int m_contentWidth;
    QStackedWidget* m_content;
    QProgressBar* m_progress;
    QLabel* m_unsavedNotice;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_rowsBox = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
};
