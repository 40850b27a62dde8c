#pragma once

#include <QWidget>

#include <functional>

class ClientSearchCard;
class ClientSide;
class ControllerRegistry;
class DialogController;
class MainTable;

// The invoice tab: on the left (80% of the width) the client search card above the grid
// screen, on the right (20%) the client side column. The client code field takes the focus
// when the tab is first shown.
class NewInvoice final : public QWidget {
    Q_OBJECT
public:
    // Client searches go through `dialogs`, which must outlive the tab. The buttons of the action
    // bar run their function key through `runFrameKey` (the frame's key actions).
    NewInvoice(ControllerRegistry& registry, DialogController& dialogs, std::function<void(int key)> runFrameKey,
               QWidget* parent = nullptr);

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
