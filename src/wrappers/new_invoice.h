#pragma once

#include <QWidget>

class ClientSearchCard;
class ClientSide;
class ControllerRegistry;
class DialogController;
class MainTable;

// The invoice tab: on the left (80% of the width) the client search card above the grid
// screen, on the right (20%) the client side column. The client code field takes the focus
// when the tab is first shown.
class NewInvoice : public QWidget {
    Q_OBJECT
public:
    // Client searches go through `dialogs`, which must outlive the tab.
    NewInvoice(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent = nullptr);

    ClientSearchCard* clientSearchCard() const { return m_clientSearchCard; }
    MainTable* mainTable() const { return m_mainTable; }
    ClientSide* clientSide() const { return m_clientSide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ClientSearchCard* m_clientSearchCard;
    MainTable* m_mainTable;
    ClientSide* m_clientSide;
};
