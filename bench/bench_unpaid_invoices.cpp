// The detailed payment screen of a client who owes 2,000 invoices, in the program's main window
// (logged in, register open, the program's style, the screen's controllers and focus
// connected), the back-office a scripted fake answering from a thread of its own. Measures
// opening the screen (the answers read into records, the invoices listed, the amount given
// focused, the window repainted) and scrolling the invoices by a page (with the repaint). CPU
// time of the UI thread, medians, beside their budgets.

#include "backoffice_thread.h"
#include "bench_invoices.h"
#include "bench_report.h"
#include "components/inputs/amount_field.h"
#include "components/inputs/paid_amound_input.h"
#include "components/tables/detailled_payment_types_list.h"
#include "components/tables/invoices_to_impact_list.h"
#include "controllers/detailled_payment_controller.h"
#include "gui/screen_services/detailled_payment_dialogs.h"
#include "pages/detailled_payment_page.h"
#include "pages/home_page.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace InvoiceEntryFixture;

namespace {

constexpr int invoiceCount = BenchInvoices::unpaidCount;

} // namespace

int main(int argc, char** argv) {
    BenchReport::offscreenUnlessChosen();
    QApplication application(argc, argv);
    Theme::apply(application);

    BackOfficeThread backOffice;
    MainWindowFixture::scriptOpening(*backOffice);
    (*backOffice).answer("GET", MainWindowFixture::unpaidInvoicesPrefix + QStringLiteral("7"), 200, BenchInvoices::answer(invoiceCount));
    (*backOffice).answer("GET", QStringLiteral("/api/payment-method"), 200,
                         body(Json::array({{{"id", 1}, {"label", "Espèces"}}, {{"id", 2}, {"label", "Carte bancaire"}}})));
    MainWindow main(*backOffice);
    if (!MainWindowFixture::openWithVatTable(main, *backOffice))
        qFatal("The main window never came");
    chooseClient(main);

    DetailledPaymentPage* page = nullptr;
    const auto opened = [&] {
        return page && page->invoicesList()->rowWidget(0) && page->paymentTypesList()->inputs().size() == 2 &&
               page->paidAmountInput()->field()->input()->hasFocus();
    };
    const double open = BenchReport::medianCpu(
        7,
        [&] {
            page = DetailledPaymentDialogs(main.registry).showDetailledPaymentPage(std::nullopt);
            if (!QTest::qWaitFor(opened))
                qFatal("The detailed payment screen never showed its invoices");
            main.window.repaint();
        },
        [&] {
            // F2 leaves the screen without paying.
            if (page) {
                KeyHelpers::press(*page, Qt::Key_F2);
                if (!QTest::qWaitFor([&] { return main.home().currentPage() != page; }))
                    qFatal("F2 did not leave the detailed payment screen");
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        });
    const int listed = int(main.registry.get<DetailledPaymentController>().unpaidInvoices().size());

    QScrollBar* scrollBar = page->invoicesList()->findChild<QScrollArea*>()->verticalScrollBar();
    int direction = 1;
    const double scroll = BenchReport::medianCpu(200, [&] {
        if (scrollBar->value() == scrollBar->maximum())
            direction = -1;
        else if (scrollBar->value() == 0)
            direction = 1;
        scrollBar->triggerAction(direction > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        main.window.repaint();
    });
    const int rows = page->invoicesList()->shownRowCount();

    std::printf("Detailed payment screen, %d unpaid invoices listed (median of each)\n", listed);
    bool ok = BenchReport::under("opening the screen (answers read, invoices listed, repaint)", open / 1000, 50, "ms");
    ok = BenchReport::under("scrolling the invoices by a page (with its repaint)", scroll / 1000, 4, "ms") && ok;
    std::printf("%-58s %10d\n", "rows built for the invoices", rows);
    return ok && listed == invoiceCount ? 0 : 2;
}
