// The orders board on screen (offscreen platform, the program's theme): 500 clients, each with
// two waiting orders and two pending invoices, so 1,000 cards. Measures building the board from
// the server's records (cards made and sorted, grid filled, first card focused, repainted), and
// moving the focus across it with the arrow keys (key press through the window, focus move,
// scroll started, repaint). Prints the median CPU time of the UI thread for each beside its budget.

#include "models/board_card.h"
#include "models/client.h"
#include "ui_kit/theme.h"
#include "wrappers/order_by_client.h"

#include "bench_report.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace {

using BenchReport::medianCpu;

constexpr int clientCount = 500;

Json orderJson(int id, int clientId, const QString& createdAt) {
    return Json{{"id", id}, {"invoice_pending_id", nullptr}, {"number", QStringLiteral("CMD-%1").arg(id).toStdString()},
                {"created_at", createdAt.toStdString()}, {"total_with_tax", "120.00"}, {"client_id", clientId},
                {"client_name", "Client"}, {"client_code", "C"}, {"total_without_tax", "100.00"},
                {"total_vat", "20.00"}, {"currency", "EUR"}, {"paid", 0}};
}

Json pendingJson(int id, int clientId, const QString& createdAt) {
    return Json{{"id", id}, {"client_id", clientId}, {"invoice_number", QStringLiteral("F-%1").arg(id).toStdString()},
                {"date", "10/03/2024"}, {"client_name", "Client"}, {"client_code", "C"}, {"comment", ""},
                {"total_with_tax", "45.00"}, {"created_at", createdAt.toStdString()}, {"org_id", 1}, {"paid", 0},
                {"week", 10}};
}

// The server's answer, read into records as the program reads it.
std::vector<Client> boardAnswer() {
    std::vector<Client> clients;
    for (int i = 0; i < clientCount; ++i) {
        const QString day = QDate(2023, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
        const Json client{{"id", i},
                          {"code", QStringLiteral("C%1").arg(i).toStdString()},
                          {"name", QStringLiteral("Client numéro %1").arg(i).toStdString()},
                          {"city", "Lyon"},
                          {"orders", Json::array({orderJson(2 * i, i, day), orderJson(2 * i + 1, i, day)})},
                          {"invoices_pending", Json::array({pendingJson(2 * i, i, day), pendingJson(2 * i + 1, i, day)})}};
        clients.push_back(Client::fromJson(client));
    }
    return clients;
}

} // namespace

int main(int argc, char** argv) {
    BenchReport::offscreenUnlessChosen();
    QApplication application(argc, argv);
    Theme::apply(application);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new OrderByClient(&window);
    layout->addWidget(grid);
    window.resize(1600, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("The window was never shown");

    const std::vector<Client> answer = boardAnswer();
    std::size_t cardCount = 0;
    const double build = medianCpu(15, [&] {
        auto cards = std::make_shared<const std::vector<BoardCard>>(BoardCard::adaptForGrid(answer));
        cardCount = cards->size();
        grid->setCards(std::move(cards));
        grid->cardFocus(0).requestFocus();
        grid->repaint();
    });

    // Across the board and back: right along the rows, then down the rows and up again.
    const Qt::Key path[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down};
    int step = 0;
    const double move = medianCpu(600, [&] {
        QTest::keyClick(window.windowHandle(), path[step++ % std::size(path)]);
        QCoreApplication::processEvents(); // the repaint belongs to the key
    });
    const int reached = grid->focusedCard();

    std::printf("Orders board on screen, %d clients, %zu cards (median of each)\n", clientCount, cardCount);
    bool ok = BenchReport::under("building the board (cards, grid, focus, repaint)", build / 1000, 50, "ms");
    ok = BenchReport::under("moving the focus with an arrow key (with its repaint)", move / 1000, 4, "ms") && ok;
    std::printf("%-56s %10d\n", "card reached after the moves", reached);
    return ok ? 0 : 2;
}
