#pragma once

#include "controllers/command_controller.h"
#include "controllers/custom_tab_controller.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/key_helpers.h"
#include "support/waiting_work_fixture.h"
#include "ui_kit/snack_bar.h"
#include "wrappers/order_by_client.h"
#include "wrappers/orders.h"

#include <QTest>

// The base of the orders board's tests: before each test the main window, its invoice entry
// ready, against the fake back-office; the board's widgets.
class OrdersBoardTestBase : public MainWindowTest {
protected:
    OrdersBoardTestBase() : MainWindowTest(Start::InvoiceEntry) {}

    ControllerRegistry& registry() const { return m_main->registry; }
    Orders& board() const { return *m_main->home().findChild<Orders*>(); }
    OrderByClient& grid() const { return *board().grid(); }
    // The message on the window's message bar.
    QString shownText() const {
        const auto& current = m_main->window.snackBar()->current();
        return current ? current->text : QString();
    }
    void press(Qt::Key key) const { KeyHelpers::press(m_main->home(), key); }

    // Shows the board tab and waits for its answer to be drawn.
    bool showBoard() {
        registry().get<CustomTabController>().navigateToOrders();
        return QTest::qWaitFor([this] {
            return board().isVisible()
                && registry().get<CommandController>().board() != CommandController::Board::Waiting;
        });
    }
    // The same with these clients as the server's answer; their first card has the focus.
    bool showBoardWith(const Json& clients) {
        m_backOffice->answer("GET", WaitingWorkFixture::boardPath, 200, body(clients));
        return showBoard() && QTest::qWaitFor([this] { return grid().focusedCard() == 0; });
    }
};
