#include "controllers/detailled_payment_controller.h"
#include "core/app_error.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Invoice invoice(qint64 id, const QString& total, const QString& remaining) {
    Invoice made;
    made.id = id;
    made.number = QStringLiteral("FA%1").arg(id);
    made.date = QStringLiteral("01/03/2025");
    made.totalWithTax = total;
    made.remainingAmount = remaining;
    made.newRemainingAmount = remaining;
    made.dueDate = QStringLiteral("31/03/2025");
    return made;
}

InvoicePending pending(qint64 id, const QString& total) {
    InvoicePending made;
    made.id = id;
    made.totalWithTax = total;
    made.newRemainingAmount = total;
    return made;
}

const PaymentType cash{1, QStringLiteral("Espèces")};
const PaymentType card{2, QStringLiteral("Carte bancaire")};
const PaymentType cheque{3, QStringLiteral("Chèque")};

QString bodyOf(const PaymentDTO& dto) { return QString::fromStdString(dto.toJson().dump()); }

// The compact JSON of one line.
QString line(qint64 method, const char* amount, const char* invoiceId, const char* pendingId) {
    return QStringLiteral(R"({"invoicePendingId":%1,"invoiceId":%2,"payment_method_id":%3,"payment_amount":"%4"})")
        .arg(QString::fromLatin1(pendingId), QString::fromLatin1(invoiceId), QString::number(method),
             QString::fromLatin1(amount));
}

} // namespace

class DetailledPaymentControllerTest : public QObject {
    Q_OBJECT

    DetailledPaymentController* payment = nullptr;

    TextBuffer& amountOf(qint64 invoiceId) { return *payment->invoiceInput(invoiceId)->buffer; }

    // The screen's steps up to a turn's amount: amount given (first turn only), type, type amount.
    void startTurn(const PaymentType& type, const QString& amount) {
        payment->setPaymentType(type);
        payment->paymentTypeBuffer(type.id)->setText(amount);
        payment->setPaymentTypeAmountGiven(amount);
    }
    void startPayment(const QString& given, const PaymentType& type, const QString& amount) {
        payment->amountGivenBuffer.setText(given);
        payment->setAmountGiven();
        startTurn(type, amount);
    }
    // An amount typed in an invoice's input and confirmed with Enter.
    void confirmOnInvoice(int row, const QString& amount) {
        TextBuffer& buffer = amountOf(payment->unpaidInvoices()[std::size_t(row)].id);
        buffer.setText(amount);
        payment->handleValueInvoices(amount, buffer, payment->unpaidInvoices()[std::size_t(row)]);
        payment->submitPaymentToInvoice(row, buffer.text());
    }

private Q_SLOTS:
    void init() {
        payment = new DetailledPaymentController;
        payment->setPaymentTypes({cash, card, cheque});
    }
    void cleanup() { delete payment; }

    void startsEmpty() {
        DetailledPaymentController fresh;
        QCOMPARE(fresh.valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(fresh.paymentTypeBuffers().empty());
        QVERIFY(!fresh.currentPaymentType());
        QCOMPARE(bodyOf(fresh.paymentDTO()), QStringLiteral(R"({"clientId":null,"paymentLines":[]})"));
    }

    void loadingInvoicesGivesEachAnInputAtZero() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        amountOf(10).setText(QStringLiteral("12"));
        payment->updateEditStatus(10, PaymentStatus::error);
        payment->setInvoiceMessage(10, DetailledPaymentController::invalidValueMessage);
        TextBuffer* kept = &amountOf(10);

        payment->setUnpaidInvoices({invoice(12, "30", "30"), invoice(10, "50", "40")});

        QCOMPARE(payment->invoiceInputs().size(), std::size_t(3));
        QCOMPARE(payment->invoiceInputs()[0].invoiceId, 10); // kept in its place, set back
        QCOMPARE(&amountOf(10), kept);
        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QCOMPARE(payment->invoiceInput(10)->status, PaymentStatus::ok);
        QCOMPARE(payment->invoiceInput(10)->message, QString());
        QCOMPARE(payment->invoiceInputs()[2].invoiceId, 12);
        QCOMPARE(amountOf(12).text(), QStringLiteral("0.00"));
    }

    void invoiceAmountCap_data() {
        QTest::addColumn<bool>("onPending");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        for (const bool onPending : {false, true}) {
            const char* where = onPending ? "pending: " : "invoice: ";
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(QString::fromLatin1(where) + QString::fromLatin1(name))) << onPending; };
            row("over both, total wins") << "50" << "90" << "50.0";
            row("over the total only") << "50" << "60" << "50.0";
            row("over what is left only") << "100" << "80" << "70.0";
            row("within both") << "50" << "30" << "30";
            row("exactly what is left") << "100" << "70" << "70";
            row("zero") << "50" << "0" << "0.00";
            row("emptied") << "50" << "" << "0.00";
            row("decimals kept as typed") << "50" << "12.5" << "12.5";
        }
    }
    void invoiceAmountCap() {
        QFETCH(bool, onPending);
        QFETCH(QString, total);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        payment->setValueLeftToDispatch(QStringLiteral("70"));
        TextBuffer buffer(typed);
        QSignalSpy notified(payment, &Observable::changed);
        if (onPending)
            payment->handleValueInvoicePending(typed, buffer, pending(5, total));
        else
            payment->handleValueInvoices(typed, buffer, invoice(10, total, total));
        QCOMPARE(buffer.text(), expected);
        QCOMPARE(notified.count(), 0);
    }

    void paymentTypeCap_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("onCard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("over what the others leave") << "100" << "60" << "50" << "40.0";
        QTest::newRow("within") << "100" << "60" << "40" << "40";
        QTest::newRow("other input empty") << "100" << "" << "100" << "100";
        QTest::newRow("over the amount given") << "100" << "0.00" << "120" << "100.0";
        QTest::newRow("others already over") << "100" << "110" << "5" << "-10.0";
    }
    void paymentTypeCap() {
        QFETCH(QString, given);
        QFETCH(QString, onCard);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        payment->amountGivenBuffer.setText(given);
        payment->paymentTypeBuffer(card.id)->setText(onCard);
        TextBuffer& onCash = *payment->paymentTypeBuffer(cash.id);
        onCash.setText(typed);
        payment->handlePaymentTypeValue(typed, onCash);
        QCOMPARE(onCash.text(), expected);
        QCOMPARE(payment->paymentTypeBuffer(card.id)->text(), onCard);
    }

    void turnStartKeepsTypedAmount() {
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("60"));
        QCOMPARE(payment->amountGivenLeft(), 40.0);
        QVERIFY(payment->amountGivenSet());
        QVERIFY(payment->paymentTypeAmountSet());
        QCOMPARE(payment->usedPaymentTypes().size(), std::size_t(1));
        QCOMPARE(payment->currentPaymentType()->id, cash.id);
    }

    void unreadableAmountGivenIsRefused() {
        payment->amountGivenBuffer.setText(QStringLiteral("12,5"));
        QVERIFY_THROWS_EXCEPTION(AppError, payment->setAmountGiven());
        QVERIFY(!payment->amountGivenSet());
    }

    void confirmingRecomputesWhatIsLeft() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "30"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(1, QStringLiteral("25"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("35.00"));
        QCOMPARE(payment->unpaidInvoices()[1].newRemainingAmount, QStringLiteral("55.00"));

        payment->pendingAmountBuffer.setText(QStringLiteral("10.5"));
        payment->submitPaymentToInvoicePending(QStringLiteral("10.5"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("24.50"));
        QCOMPARE(payment->invoicePending()->newRemainingAmount, QStringLiteral("19.50"));
    }

    void maxAmountToInvoice_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("leftAfter");
        QTest::addColumn<QString>("newRemaining");
        QTest::newRow("remaining below total and left") << "70" << "50" << "25" << 0 << "25.00" << "45.00" << "0.00";
        QTest::newRow("left below the rest") << "30" << "50" << "50" << 0 << "30.00" << "0.00" << "20.00";
        QTest::newRow("total below the rest") << "70" << "20" << "60" << 0 << "20.00" << "50.00" << "40.00";
        QTest::newRow("nothing left") << "0.00" << "50" << "50" << 0 << "0.00" << "0.00" << "50";
        QTest::newRow("total of zero") << "70" << "0.00" << "50" << 0 << "0.00" << "70" << "50";
        QTest::newRow("no invoice at that row") << "70" << "50" << "50" << 3 << "0.00" << "70" << "50";
    }
    void maxAmountToInvoice() {
        QFETCH(QString, left);
        QFETCH(QString, total);
        QFETCH(QString, remaining);
        QFETCH(int, index);
        QFETCH(QString, amount);
        QFETCH(QString, leftAfter);
        QFETCH(QString, newRemaining);
        payment->setUnpaidInvoices({invoice(10, total, remaining), invoice(11, "80", "80")});
        payment->setValueLeftToDispatch(left);
        payment->setMaxAmountToInvoice(index);
        QCOMPARE(amountOf(10).text(), amount);
        QCOMPARE(payment->valueLeftToDispatch(), leftAfter);
        QCOMPARE(payment->unpaidInvoices()[0].newRemainingAmount, newRemaining);
        QCOMPARE(amountOf(11).text(), QStringLiteral("0.00"));
    }

    void maxAmountWithoutInvoicesDoesNothing() {
        payment->setValueLeftToDispatch(QStringLiteral("70"));
        QSignalSpy notified(payment, &Observable::changed);
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("70"));
    }

    void depositOnFirstInvoice() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        amountOf(10).setText(QStringLiteral("40"));
        payment->setValueLeftToDispatch(QStringLiteral("15"));
        QVERIFY(payment->addDeposit());
        QCOMPARE(amountOf(10).text(), QStringLiteral("55.00"));
        QCOMPARE(amountOf(11).text(), QStringLiteral("0.00"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(payment->canSubmitPayments());
    }

    // The first invoice is paid off in turn one and leaves the list; the second turn's rest still
    // rides on its line, which is sent.
    void depositOnInvoicePaidOffEarlier() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("40"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::NextPaymentType);
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));

        startTurn(card, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("50"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::LeftToDispatch);
        QVERIFY(payment->addDeposit());
        QCOMPARE(amountOf(10).text(), QStringLiteral("10.00"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2,%3]})")
                     .arg(line(1, "40", "10", "null"), line(2, "10.00", "10", "null"), line(2, "50", "11", "null")));
    }

    void depositWithoutInvoice_data() {
        QTest::addColumn<bool>("withPending");
        QTest::addColumn<QString>("pendingAmount");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("pendingAfter");
        QTest::addColumn<QString>("leftAfter");
        QTest::newRow("onto the pending invoice") << true << "20" << true << "35.00" << "0.00";
        QTest::newRow("pending input empty") << true << "" << true << "15.00" << "0.00";
        QTest::newRow("nowhere to put it") << false << "" << false << "" << "15";
    }
    void depositWithoutInvoice() {
        QFETCH(bool, withPending);
        QFETCH(QString, pendingAmount);
        QFETCH(bool, accepted);
        QFETCH(QString, pendingAfter);
        QFETCH(QString, leftAfter);
        if (withPending)
            payment->setInvoicePending(pending(9, "80"));
        payment->pendingAmountBuffer.setText(pendingAmount);
        payment->setValueLeftToDispatch(QStringLiteral("15"));
        QCOMPARE(payment->addDeposit(), accepted);
        QCOMPARE(payment->pendingAmountBuffer.text(), pendingAfter);
        QCOMPARE(payment->valueLeftToDispatch(), leftAfter);
    }

    void canSubmitPayments_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("canSubmit");
        QTest::newRow("a cent left") << "0.01" << false;
        QTest::newRow("nothing left") << "0.00" << true;
        QTest::newRow("over-dispatched") << "-5.00" << true;
    }
    void canSubmitPayments() {
        QFETCH(QString, left);
        QFETCH(bool, canSubmit);
        payment->setValueLeftToDispatch(left);
        QCOMPARE(payment->canSubmitPayments(), canSubmit);
    }

    void amountsOfPaymentTypes() {
        payment->amountGivenBuffer.setText(QStringLiteral("100"));
        payment->paymentTypeBuffer(cash.id)->setText(QStringLiteral("60"));
        payment->paymentTypeBuffer(card.id)->setText(QString());
        payment->paymentTypeBuffer(cheque.id)->setText(QStringLiteral("12.5"));
        QCOMPARE(payment->currentPaymentTypesValue(), 72.5);
        QCOMPARE(payment->amountLeftToSpend(), 27.5);
        payment->paymentTypeBuffer(card.id)->setText(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(AppError, payment->currentPaymentTypesValue());
    }

    void pendingOnlyTurn() {
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("25"), cash, QStringLiteral("25"));
        payment->pendingAmountBuffer.setText(QStringLiteral("25"));
        payment->submitPaymentToInvoicePending(QStringLiteral("25"));
        QCOMPARE(payment->validateTurn(3), DetailledPaymentController::TurnOutcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":3,"paymentLines":[%1]})").arg(line(1, "25", "null", "9")));
    }

    void pendingAmountNeedsPendingInvoice() {
        startPayment(QStringLiteral("25"), cash, QStringLiteral("25"));
        payment->pendingAmountBuffer.setText(QStringLiteral("25"));
        payment->validatePayments(3);
        QCOMPARE(bodyOf(payment->paymentDTO()), QStringLiteral(R"({"clientId":3,"paymentLines":[]})"));
    }

    void paidDown_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("remainingAfter");
        QTest::newRow("to exactly zero") << "40" << false << "";
        QTest::newRow("to a cent") << "39.99" << true << "0.01";
        QTest::newRow("to less than half a cent") << "39.996" << false << "";
        QTest::newRow("part of it") << "12.5" << true << "27.50";
    }
    void paidDown() {
        QFETCH(QString, paid);
        QFETCH(bool, stays);
        QFETCH(QString, remainingAfter);
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, paid);
        amountOf(10).setText(paid);
        payment->validatePayments(7);
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(stays ? 2 : 1));
        QCOMPARE(payment->unpaidInvoices().back().id, 11);
        if (stays)
            QCOMPARE(payment->unpaidInvoices().front().remainingAmount, remainingAfter);
    }

    // Amount given 100; A (total 50, remaining 40) and B (total 80, remaining 80). Cash 60: F4 on
    // A, 20 typed on B. Card 40 on B.
    void twoTurnsGiveThreeLinesInOrder() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("20.00"));
        confirmOnInvoice(1, QStringLiteral("20"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::NextPaymentType);

        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("60.00"));
        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QCOMPARE(amountOf(11).text(), QStringLiteral("0.00"));
        QVERIFY(!payment->paymentTypeAmountSet());
        QVERIFY(!payment->currentPaymentType());
        QCOMPARE(payment->amountGivenLeft(), 40.0);

        startTurn(card, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("40"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2,%3]})")
                     .arg(line(1, "40.00", "10", "null"), line(1, "20", "11", "null"), line(2, "40", "11", "null")));
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("20.00"));
    }

    void readyPaymentIsNotValidatedTwice() {
        payment->setUnpaidInvoices({invoice(10, "50", "40")});
        startPayment(QStringLiteral("30"), cash, QStringLiteral("30"));
        confirmOnInvoice(0, QStringLiteral("30"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::PaymentReady);
        const QString body = bodyOf(payment->paymentDTO());
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()), body);
        QCOMPARE(payment->paymentDTO().paymentLines.size(), std::size_t(1));
    }

    void turnNotStartedValidatesNothing() {
        payment->setUnpaidInvoices({invoice(10, "50", "40")});
        payment->amountGivenBuffer.setText(QStringLiteral("30"));
        payment->setAmountGiven();
        payment->setPaymentType(cash);
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::NotStarted);
        QVERIFY(payment->paymentDTO().paymentLines.empty());
        QCOMPARE(payment->currentPaymentType()->id, cash.id);
    }

    // Whatever a strict reading fails on, the turn is not half added.
    void unreadableAmountAddsNothing_data() {
        QTest::addColumn<QString>("onSecondInvoice");
        QTest::addColumn<QString>("given");
        QTest::newRow("invoice amount") << "1O" << "30";
        QTest::newRow("amount given emptied") << "0.00" << "";
    }
    void unreadableAmountAddsNothing() {
        QFETCH(QString, onSecondInvoice);
        QFETCH(QString, given);
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("30"), cash, QStringLiteral("30"));
        confirmOnInvoice(0, QStringLiteral("20"));
        payment->pendingAmountBuffer.setText(QStringLiteral("10"));
        payment->submitPaymentToInvoicePending(QStringLiteral("10"));
        amountOf(11).setText(onSecondInvoice);
        payment->amountGivenBuffer.setText(given);

        QVERIFY_THROWS_EXCEPTION(AppError, payment->validateTurn(7));
        QCOMPARE(bodyOf(payment->paymentDTO()), QStringLiteral(R"({"clientId":null,"paymentLines":[]})"));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("40"));
        QVERIFY(payment->paymentTypeAmountSet());
    }

    void pendingAmountCountsAgainInLaterTurns() {
        payment->setUnpaidInvoices({invoice(10, "50", "50")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("50"));
        payment->pendingAmountBuffer.setText(QStringLiteral("30"));
        payment->submitPaymentToInvoicePending(QStringLiteral("30"));
        confirmOnInvoice(0, QStringLiteral("20"));
        QCOMPARE(payment->validateTurn(7), DetailledPaymentController::TurnOutcome::NextPaymentType);
        QCOMPARE(payment->pendingAmountBuffer.text(), QStringLiteral("30"));

        startTurn(card, QStringLiteral("50"));
        confirmOnInvoice(0, QStringLiteral("20"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
    }

    void resetToContinuePaymentKeepsThePayment() {
        payment->setUnpaidInvoices({invoice(10, "50", "40")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("20"));
        payment->updateEditStatus(10, PaymentStatus::waiting);
        payment->pendingAmountBuffer.setText(QStringLiteral("5"));
        payment->validatePayments(7);

        payment->resetToContinuePayment();

        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QVERIFY(!payment->currentPaymentType());
        QVERIFY(!payment->paymentTypeAmountSet());
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(payment->amountGivenSet());
        QCOMPARE(payment->amountGivenBuffer.text(), QStringLiteral("100"));
        QCOMPARE(payment->amountGivenLeft(), 40.0);
        QCOMPARE(payment->usedPaymentTypes().size(), std::size_t(1));
        QCOMPARE(payment->paymentTypeBuffer(cash.id)->text(), QStringLiteral("60"));
        QCOMPARE(payment->paymentDTO().paymentLines.size(), std::size_t(2));
        QCOMPARE(payment->pendingAmountBuffer.text(), QStringLiteral("5"));
        QCOMPARE(payment->invoiceInput(10)->status, PaymentStatus::waiting);
    }

    void resetInViewStartsAgainOnTheSameInvoices() {
        payment->setUnpaidInvoices({invoice(10, "50", "40"), invoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("40"));
        confirmOnInvoice(1, QStringLiteral("20"));
        payment->validateTurn(7);
        startTurn(card, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("15"));
        payment->updateEditStatus(11, PaymentStatus::error);
        payment->setInvoiceMessage(11, DetailledPaymentController::invalidValueMessage);
        payment->updatePendingEditStatus(PaymentStatus::waiting);
        payment->pendingAmountBuffer.setText(QStringLiteral("3"));
        payment->setPendingMessage(DetailledPaymentController::invalidValueMessage);
        const QByteArray key = payment->submissionKey().value();

        payment->resetInView();

        QVERIFY(payment->submissionKey().value() != key); // another payment from now on

        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1)); // as the first turn left them
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("60.00"));
        QCOMPARE(payment->unpaidInvoices()[0].newRemainingAmount, QStringLiteral("60.00"));
        QVERIFY(payment->usedPaymentTypes().empty());
        for (const auto& entry : payment->paymentTypeBuffers())
            QCOMPARE(entry.buffer->text(), QStringLiteral("0.00"));
        for (const auto& input : payment->invoiceInputs()) {
            QCOMPARE(input.buffer->text(), QStringLiteral("0.00"));
            QCOMPARE(input.status, PaymentStatus::ok);
            QCOMPARE(input.message, QString());
        }
        QCOMPARE(payment->amountGivenBuffer.text(), QString());
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(!payment->amountGivenSet());
        QVERIFY(!payment->paymentTypeAmountSet());
        QVERIFY(!payment->currentPaymentType());
        QVERIFY(payment->paymentDTO().paymentLines.empty());
        QVERIFY(!payment->paymentDTO().clientId);
        QCOMPARE(payment->amountGivenLeft(), 0.0);
        QCOMPARE(payment->pendingAmountBuffer.text(), QString());
        QCOMPARE(payment->pendingMessage(), QString());
        QCOMPARE(payment->pendingStatus(), PaymentStatus::waiting);
        QCOMPARE(payment->invoicePending()->id, 9);
    }

    void resetClearsEverythingButThePaymentTypes() {
        payment->setUnpaidInvoices({invoice(10, "50", "40")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("30"));
        payment->updatePendingEditStatus(PaymentStatus::error);
        payment->pendingAmountBuffer.setText(QStringLiteral("3"));
        TextBuffer* cashBuffer = payment->paymentTypeBuffer(cash.id);

        payment->reset();

        QVERIFY(payment->unpaidInvoices().empty());
        QVERIFY(payment->invoiceInputs().empty());
        QVERIFY(payment->usedPaymentTypes().empty());
        QVERIFY(!payment->invoicePending());
        QVERIFY(!payment->currentPaymentType());
        QVERIFY(!payment->amountGivenSet());
        QVERIFY(!payment->paymentTypeAmountSet());
        QVERIFY(payment->paymentDTO().paymentLines.empty());
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(payment->amountGivenBuffer.text(), QString());
        QCOMPARE(payment->pendingAmountBuffer.text(), QString());
        QCOMPARE(payment->amountGivenLeft(), 0.0);
        QCOMPARE(payment->paymentTypeBuffers().size(), std::size_t(3));
        QCOMPARE(payment->paymentTypeBuffer(cash.id), cashBuffer);
        QCOMPARE(cashBuffer->text(), QStringLiteral("0.00"));
        QCOMPARE(payment->pendingStatus(), PaymentStatus::error);
    }
};

QTEST_GUILESS_MAIN(DetailledPaymentControllerTest)
#include "tst_detailled_payment_controller.moc"
