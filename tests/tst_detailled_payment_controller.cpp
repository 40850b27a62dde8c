/*
 * Drives DetailledPaymentController without a screen, through the calls and text buffers a
 * cashier's actions go through, then checks the amounts shown, the outcome of each turn and the
 * JSON of the payment. The amount given is set once; each turn then picks a payment type, gives it
 * an amount and spreads that amount over the unpaid invoices and one optional pending invoice.
 * validateTurn turns the spread into payment lines and tells whether another turn is needed. The
 * free functions build documents and expected JSON, while the helpers in the class replay the
 * cashier's steps in the order the controller needs.
 */
#include "controllers/detailled_payment_controller.h"
#include "core/app_error.h"
#include "support/test_main.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

// Both remaining fields start at the same text but move apart later: newRemainingAmount follows
// what is being typed, while remainingAmount changes only when the amounts are validated. Passing
// a total above the remaining amount gives an invoice that was partly paid before.
Invoice owedInvoice(qint64 id, const QString& total, const QString& remaining) {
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

// A pending invoice gets no earlier payments here: it owes its whole total, so newRemainingAmount
// starts equal to it.
InvoicePending pending(qint64 id, const QString& total) {
    InvoicePending made;
    made.id = id;
    made.totalWithTax = total;
    made.newRemainingAmount = total;
    return made;
}

// The ids are what the expected lines hold as payment_method_id, so line(2, ...) means a line paid
// with card.
const PaymentType cash{1, QStringLiteral("Espèces")};
const PaymentType card{2, QStringLiteral("Carte bancaire")};
const PaymentType cheque{3, QStringLiteral("Chèque")};

// The dump is compared as text, so the order of the keys and the spelling of the amounts count:
// "50", "50.0" and "50.00" are three different results.
QString bodyOf(const PaymentDTO& dto) { return QString::fromStdString(dto.toJson().dump()); }

// The compact JSON of one line.
QString line(qint64 method, const char* amount, const char* invoiceId, const char* pendingId) {
    // The two document ids come in as text so that a caller can pass "null", which must stand
    // unquoted in the JSON. The amount is quoted because it is sent as a string. All four values
    // go into one arg call, which replaces the markers in a single pass.
    return QStringLiteral(R"({"invoicePendingId":%1,"invoiceId":%2,"payment_method_id":%3,"payment_amount":"%4"})")
        .arg(QString::fromLatin1(pendingId), QString::fromLatin1(invoiceId), QString::number(method),
             QString::fromLatin1(amount));
}

// The result of parse is dereferenced without a check, so pass only literals that are known to be
// readable amounts.
Money euros(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

using Outcome = DetailledPaymentController::TurnOutcome;

} // namespace

class DetailledPaymentControllerTest : public QObject {
    Q_OBJECT

    DetailledPaymentController* payment = nullptr;

    // Finds the input by invoice id, not by row. The two differ once an invoice is paid off: it
    // leaves unpaidInvoices but keeps its input, so row 0 may then be invoice 11 while the first
    // input still belongs to invoice 10. The id must have been loaded, as the pointer is
    // dereferenced at once.
    TextBuffer& amountOf(qint64 invoiceId) { return *payment->invoiceInput(invoiceId)->buffer; }

    // The screen's steps up to a turn's amount: amount given (first turn only), type, type amount
    // typed (capped as it is typed) and confirmed with Enter.
    void startTurn(const PaymentType& type, const QString& amount) {
        // The type has to be current before its amount is confirmed. A failed QVERIFY in this
        // helper is recorded but returns only from the helper, so the calling test carries on to
        // its next line.
        payment->setPaymentType(type);
        TextBuffer& buffer = *payment->paymentTypeBuffer(type.id);
        buffer.setText(amount);
        payment->handlePaymentTypeValue(amount, buffer);
        // Confirms what the buffer holds now, not the amount passed in, because
        // handlePaymentTypeValue may have lowered it to the cap just before.
        QVERIFY(payment->setPaymentTypeAmountGiven(buffer.text()));
    }
    void startPayment(const QString& given, const PaymentType& type, const QString& amount) {
        // Belongs to the first turn only: the amount given covers the whole payment, so tests with
        // a second turn call startTurn alone for it.
        payment->amountGivenBuffer.setText(given);
        QVERIFY(payment->setAmountGiven());
        startTurn(type, amount);
    }
    // An amount typed in an invoice's input, capped as it is typed, not confirmed.
    void typeOnInvoice(int row, const QString& amount) {
        // Taken by copy, so it stays the invoice as it stood before the edit even when the
        // controller updates its list during the call. The row counts in the current unpaid list,
        // which gets shorter when a validated turn pays an invoice off.
        const Invoice shown = payment->unpaidInvoices()[std::size_t(row)];
        TextBuffer& buffer = amountOf(shown.id);
        buffer.setText(amount);
        payment->handleValueInvoices(amount, buffer, shown);
    }
    void typeOnPending(const QString& amount) {
        // A pending invoice must have been set first, since it is dereferenced below. The text
        // goes into the buffer before the call, as it does for an invoice, because the controller
        // corrects the buffer in place when the amount is too high.
        payment->pendingAmountBuffer.setText(amount);
        payment->handleValueInvoicePending(amount, payment->pendingAmountBuffer, *payment->invoicePending());
    }
    // The same, confirmed with Enter.
    void confirmOnInvoice(int row, const QString& amount) {
        typeOnInvoice(row, amount);
        // The amount is read back from the input, so Enter confirms the capped text and not the
        // one first typed.
        payment->submitPaymentToInvoice(row, amountOf(payment->unpaidInvoices()[std::size_t(row)].id).text());
    }

private Q_SLOTS:
    void init() {
        payment = new DetailledPaymentController;
        // Creates one amount buffer per type, which a new controller does not have. startTurn and
        // the type tests look these buffers up by id and dereference them, so this has to come
        // before any turn.
        payment->setPaymentTypes({cash, card, cheque});
    }
    void cleanup() { delete payment; }

    void startsEmpty() {
        // A second controller is needed here because the one made by init already has its payment
        // types. clientId is null until a payment has been validated for a client.
        DetailledPaymentController fresh;
        QCOMPARE(fresh.valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(fresh.paymentTypeBuffers().empty());
        QVERIFY(!fresh.currentPaymentType());
        QCOMPARE(bodyOf(fresh.paymentDTO()), QStringLiteral(R"({"clientId":null,"paymentLines":[]})"));
    }

    void loadingInvoicesGivesEachAnInputAtZero() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        amountOf(10).setText(QStringLiteral("12"));
        payment->updateEditStatus(10, PaymentStatus::error);
        payment->setInvoiceMessage(10, DetailledPaymentController::invalidValueMessage);
        // The address is kept to tell a buffer that was set back from one that was replaced.
        // Reloading the invoices must not leave a holder of the old pointer with a dead one.
        TextBuffer* kept = &amountOf(10);

        payment->setUnpaidInvoices({owedInvoice(12, "30", "30"), owedInvoice(10, "50", "40")});

        // Three inputs for two listed invoices: 11 is no longer listed but its input stays, and 12
        // is added at the end, giving the order 10, 11, 12.
        QCOMPARE(payment->invoiceInputs().size(), std::size_t(3));
        QCOMPARE(payment->invoiceInputs()[0].invoiceId, 10); // kept in its place, set back
        QCOMPARE(&amountOf(10), kept);
        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QCOMPARE(payment->invoiceInput(10)->status, PaymentStatus::ok);
        QCOMPARE(payment->invoiceInput(10)->message, QString());
        QCOMPARE(payment->invoiceInputs()[2].invoiceId, 12);
        QCOMPARE(amountOf(12).text(), QStringLiteral("0.00"));
    }

    // Cash 70 of 100 given; the document owes `remaining`.
    void invoiceAmountCap_data() {
        QTest::addColumn<bool>("onPending");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        for (const bool onPending : {false, true}) {
            const char* where = onPending ? "pending: " : "invoice: ";
            // Starts a row with its first column already filled, so each use below adds only
            // remaining, typed and expected. The prefix keeps the row names distinct, as the same
            // nine cases run for an invoice and for the pending invoice.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromLatin1(where) + QString::fromLatin1(name))) << onPending;
            };
            // The cap is the smaller of what the document owes and what is left of the turn:
            // min(50, 70) = 50, so 90 becomes 50. The spelling shows who wrote the text: a capped
            // amount comes back with one decimal as "50.0", while an amount within the cap keeps
            // the typed form, such as "30".
            row("over both, the smaller wins") << "50" << "90" << "50.0";
            row("over what remains due only") << "50" << "60" << "50.0";
            row("over what is left only") << "100" << "80" << "70.0";
            row("within both") << "50" << "30" << "30";
            row("exactly what is left") << "100" << "70" << "70";
            row("a zero is left as typed") << "50" << "0" << "0";
            row("a cent being typed") << "50" << "0.10" << "0.10";
            row("a decimal comma") << "50" << "12,5" << "12,5";
            // The cap only lowers amounts that are too high, so a negative one stays on screen as
            // typed. It is stopped later: unreadableAmountAddsNothing shows validateTurn refusing
            // "-5".
            row("negative, refused by the input") << "50" << "-5" << "-5";
        }
    }
    void invoiceAmountCap() {
        QFETCH(bool, onPending);
        QFETCH(QString, remaining);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // Both documents are loaded in every row although only one is typed on. The other holds no
        // amount, so the whole 70 of the turn is left for the one under test.
        payment->setUnpaidInvoices({owedInvoice(10, remaining, remaining)});
        payment->setInvoicePending(pending(9, remaining));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("70"));
        if (onPending) {
            typeOnPending(typed);
            QCOMPARE(payment->pendingAmountBuffer.text(), expected);
        } else {
            typeOnInvoice(0, typed);
            QCOMPARE(amountOf(10).text(), expected);
        }
    }

    void paymentTypeCap_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("onCard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The cap for one type is the amount given less what the other types hold: 100 - 60 = 40,
        // so 50 becomes "40.0".
        QTest::newRow("over what the others leave") << "100" << "60" << "50" << "40.0";
        QTest::newRow("within") << "100" << "60" << "40" << "40";
        QTest::newRow("other input empty") << "100" << "" << "100" << "100";
        QTest::newRow("over the amount given") << "100" << "0.00" << "120" << "100.0";
        // The others already exceed the amount given, 100 - 110 = -10, and the cap stops at zero
        // instead of going negative.
        QTest::newRow("others already over") << "100" << "110" << "5" << "0.0";
        // 1.14 is one cent above 11.13 - 10 = 1.13. The result must be exactly 1.13, with no
        // rounding residue in the text.
        QTest::newRow("cents kept exact") << "11.13" << "10" << "1.14" << "1.13";
    }
    void paymentTypeCap() {
        QFETCH(QString, given);
        QFETCH(QString, onCard);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The amount given is typed but not confirmed here, so the cap has to work from the text
        // in the buffer and not from a confirmed value.
        payment->amountGivenBuffer.setText(given);
        payment->paymentTypeBuffer(card.id)->setText(onCard);
        TextBuffer& onCash = *payment->paymentTypeBuffer(cash.id);
        onCash.setText(typed);
        payment->handlePaymentTypeValue(typed, onCash);
        QCOMPARE(onCash.text(), expected);
        QCOMPARE(payment->paymentTypeBuffer(card.id)->text(), onCard);
    }

    void turnStart() {
        // Confirming the type's amount is enough to count it as spent and the type as used: 100 -
        // 60 = 40 is left of the amount given before anything is validated. The 60 itself is all
        // still to dispatch, since no document holds an amount.
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("60.00"));
        QCOMPARE(payment->amountGivenLeft(), euros("40"));
        QVERIFY(payment->amountGivenSet());
        QVERIFY(payment->paymentTypeAmountSet());
        QCOMPARE(payment->usedPaymentTypes().size(), std::size_t(1));
        QCOMPARE(payment->currentPaymentType()->id, cash.id);
    }

    // What the cashier may hand over or give a payment type: a positive amount, with a point or
    // a comma; nothing negative, no exponent, no fraction of a cent.
    void amountsRefusedAtTheInput_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole") << "60" << true;
        QTest::newRow("cents") << "60.25" << true;
        QTest::newRow("decimal comma") << "60,25" << true;
        QTest::newRow("negative") << "-60" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("exponent") << "6e1" << false;
        QTest::newRow("fraction of a cent") << "0.005" << false;
        QTest::newRow("letters") << "soixante" << false;
        QTest::newRow("empty") << "" << false;
    }
    void amountsRefusedAtTheInput() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        payment->amountGivenBuffer.setText(text);
        QCOMPARE(payment->setAmountGiven(), accepted);
        QCOMPARE(payment->amountGivenSet(), accepted);

        // The same text is tried at both entries. The second one needs a payment that has started,
        // so a valid 100 replaces the text of the row before the type is chosen.
        // handlePaymentTypeValue is not called, so the type's amount is judged exactly as written.
        payment->amountGivenBuffer.setText(QStringLiteral("100"));
        QVERIFY(payment->setAmountGiven());
        payment->setPaymentType(cash);
        QCOMPARE(payment->setPaymentTypeAmountGiven(text), accepted);
        QCOMPARE(payment->paymentTypeAmountSet(), accepted);
    }

    // Cash 60 of 60: 60 typed on A (remaining 50) becomes 50.0; Down without Enter, 60 on B.
    // What is left follows every edit, so B can only take the 10 that remain.
    void whatIsLeftFollowsEveryEdit() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "50"), owedInvoice(11, "80", "80")});
        startPayment(QStringLiteral("60"), cash, QStringLiteral("60"));
        typeOnInvoice(0, QStringLiteral("60"));
        QCOMPARE(amountOf(10).text(), QStringLiteral("50.0"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("10.00"));
        // A already holds 50 of the 60, so B is capped at min(80, 10) = 10. This works without
        // Enter on A because what is left is worked out from the inputs themselves.
        typeOnInvoice(1, QStringLiteral("60"));
        QCOMPARE(amountOf(11).text(), QStringLiteral("10.0"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(payment->unpaidInvoices()[1].newRemainingAmount, QStringLiteral("70.00"));

        // The lines follow the order of the invoices, and the amounts go out as the screen spells
        // them: the capped texts "50.0" and "10.0" are not padded to two decimals.
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2]})")
                     .arg(line(1, "50.0", "10", "null"), line(1, "10.0", "11", "null")));
    }

    // The type's amount lowered after it was spread: the turn is over-spread and not validated.
    void loweredTypeAmountCannotBeValidated() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "50")});
        startPayment(QStringLiteral("60"), cash, QStringLiteral("60"));
        typeOnInvoice(0, QStringLiteral("50"));
        // Written straight to the buffer, with no cap and no confirmation. What is left still
        // follows it, 30 - 50 = -20, and a negative rest blocks validation just as a positive one
        // does.
        payment->paymentTypeBuffer(cash.id)->setText(QStringLiteral("30"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("-20.00"));
        QVERIFY(!payment->canSubmitPayments());
        QCOMPARE(payment->validateTurn(7), Outcome::Overspread);
        QVERIFY(payment->paymentDTO().paymentLines.empty());
    }

    // F4: the most the invoice can take, given the rest of the turn, whatever it held before.
    // Cash `turn`; invoice B holds `onOther`; A owes `remaining` and holds `held`.
    void maxAmountToInvoice_data() {
        QTest::addColumn<QString>("turn");
        QTest::addColumn<QString>("onOther");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("leftAfter");
        QTest::newRow("what remains due") << "70" << "0.00" << "25" << "0.00" << 0 << "25.00" << "45.00";
        QTest::newRow("what is left of the turn") << "30" << "0.00" << "50" << "0.00" << 0 << "30.00" << "0.00";
        // F4 gives min(remaining, turn - other amounts), here min(60, 70 - 50) = 20. It writes two
        // decimals, unlike the cap on typing, which writes one.
        QTest::newRow("the other invoice served first") << "70" << "50" << "60" << "0.00" << 0 << "20.00" << "0.00";
        // The invoice's own 30 is not counted against it: min(80, 60 - 0) = 60. Counting it would
        // offer only the 30 still left of the turn.
        QTest::newRow("what it held is given back") << "60" << "0.00" << "80" << "30" << 0 << "60.00" << "0.00";
        QTest::newRow("nothing left for it") << "50" << "50" << "60" << "0.00" << 0 << "0.00" << "0.00";
        QTest::newRow("cents exact") << "11.13" << "10" << "80" << "0.00" << 0 << "1.13" << "0.00";
        // Only two invoices are listed, so row 3 does not exist. The call must leave the inputs
        // and the whole 70 as they were.
        QTest::newRow("no invoice at that row") << "70" << "0.00" << "50" << "0.00" << 3 << "0.00" << "70.00";
    }
    void maxAmountToInvoice() {
        QFETCH(QString, turn);
        QFETCH(QString, onOther);
        QFETCH(QString, remaining);
        QFETCH(QString, held);
        QFETCH(int, index);
        QFETCH(QString, amount);
        QFETCH(QString, leftAfter);
        payment->setUnpaidInvoices({owedInvoice(10, "100", remaining), owedInvoice(11, "100", "100")});
        startPayment(QStringLiteral("100"), cash, turn);
        // The other invoice is filled first, so it gets its amount from a turn that is still
        // whole. Typing on A first could lower the cap of B and change the case the row describes.
        typeOnInvoice(1, onOther);
        typeOnInvoice(0, held);
        payment->setMaxAmountToInvoice(index);
        QCOMPARE(amountOf(10).text(), amount);
        QCOMPARE(payment->valueLeftToDispatch(), leftAfter);
        QCOMPARE(amountOf(11).text(), onOther);
    }

    // Cash 60, F4 twice on A: the whole turn on A, and once in the payment.
    void maxAmountTwiceKeepsTheTurn() {
        payment->setUnpaidInvoices({owedInvoice(10, "100", "100")});
        startPayment(QStringLiteral("60"), cash, QStringLiteral("60"));
        payment->setMaxAmountToInvoice(0);
        // After the first call nothing is left of the turn. The second one still finds min(100,
        // 60) = 60 for this invoice, so the input neither drops to zero nor doubles.
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(amountOf(10).text(), QStringLiteral("60.00"));
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1]})").arg(line(1, "60.00", "10", "null")));
    }

    // 623.77 on an unpaid invoice, then F4 on the pending invoice: it takes the rest of the turn
    // and the invoice keeps its amount.
    void maxAmountToPendingInvoice() {
        payment->setUnpaidInvoices({owedInvoice(10, "700", "700")});
        payment->setInvoicePending(pending(9, "1000"));
        startPayment(QStringLiteral("1000"), cash, QStringLiteral("1000"));
        typeOnInvoice(0, QStringLiteral("623.77"));
        payment->setMaxAmountToInvoicePending();
        // The rest of the turn is 1000 - 623.77 = 376.23, below the 1000 owed. The pending invoice
        // then still owes 1000 - 376.23 = 623.77, which equals the amount on the other invoice
        // only because turn and total are both 1000.
        QCOMPARE(payment->pendingAmountBuffer.text(), QStringLiteral("376.23"));
        QCOMPARE(amountOf(10).text(), QStringLiteral("623.77"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(payment->invoicePending()->newRemainingAmount, QStringLiteral("623.77"));
    }

    void maxAmountOutsideATurnDoesNothing() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "50")});
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
    }

    void depositOnFirstInvoice() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        startPayment(QStringLiteral("55"), cash, QStringLiteral("55"));
        typeOnInvoice(0, QStringLiteral("40"));
        // The refused validation leaves the turn open with its amounts in place, and addDeposit
        // builds on them: 55 - 40 = 15 is added to the 40 of the first invoice. That exceeds the
        // 40 it owes, which a deposit may do, and the second invoice gets nothing although it has
        // room.
        QCOMPARE(payment->validateTurn(7), Outcome::LeftToDispatch);
        QVERIFY(payment->addDeposit());
        QCOMPARE(amountOf(10).text(), QStringLiteral("55.00"));
        QCOMPARE(amountOf(11).text(), QStringLiteral("0.00"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(payment->canSubmitPayments());
    }

    // The first invoice is paid off in turn one and leaves the list; the second turn's rest still
    // rides on its line, which is sent.
    void depositOnInvoicePaidOffEarlier() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("40"));
        QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));

        startTurn(card, QStringLiteral("60"));
        // Row 0 is now invoice 11, since 10 left the list when the first turn was validated. Of
        // the 60 on card, 50 goes here and 10 stays to dispatch.
        confirmOnInvoice(0, QStringLiteral("50"));
        QCOMPARE(payment->validateTurn(7), Outcome::LeftToDispatch);
        QVERIFY(payment->addDeposit());
        QCOMPARE(amountOf(10).text(), QStringLiteral("10.00"));
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        // In the second turn the line of invoice 10 comes before that of 11, because lines follow
        // the inputs, where 10 has kept its first place. Its deposit is a new line under card and
        // is not merged with the cash line of the first turn.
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
        // With no unpaid invoice the deposit falls back on the pending one: 35 - 20 = 15 is left,
        // and 20 + 15 = 35. An empty input counts as zero, so the next row ends at 35 too. Without
        // any document the call returns false and changes nothing.
        QTest::newRow("onto the pending invoice") << true << "20" << true << "35.00" << "0.00";
        QTest::newRow("pending input empty") << true << "" << true << "35.00" << "0.00";
        QTest::newRow("nowhere to put it") << false << "" << false << "" << "35.00";
    }
    void depositWithoutInvoice() {
        QFETCH(bool, withPending);
        QFETCH(QString, pendingAmount);
        QFETCH(bool, accepted);
        QFETCH(QString, pendingAfter);
        QFETCH(QString, leftAfter);
        if (withPending)
            payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("35"), cash, QStringLiteral("35"));
        if (withPending)
            typeOnPending(pendingAmount);
        QCOMPARE(payment->addDeposit(), accepted);
        QCOMPARE(payment->pendingAmountBuffer.text(), pendingAfter);
        QCOMPARE(payment->valueLeftToDispatch(), leftAfter);
    }

    void canSubmitPayments_data() {
        QTest::addColumn<QString>("spread");
        QTest::addColumn<bool>("canSubmit");
        // The spread has to match the type's amount to the cent: 60 - 59.99 leaves 0.01 and 60 -
        // 60.01 gives -0.01, and both block the turn.
        QTest::newRow("a cent left") << "59.99" << false;
        QTest::newRow("exactly spread") << "60" << true;
        QTest::newRow("over-spread") << "60.01" << false;
        QTest::newRow("unreadable") << "6O" << false;
    }
    void canSubmitPayments() {
        QFETCH(QString, spread);
        QFETCH(bool, canSubmit);
        payment->setUnpaidInvoices({owedInvoice(10, "100", "100")});
        startPayment(QStringLiteral("60"), cash, QStringLiteral("60"));
        amountOf(10).setText(spread); // as set, not capped
        QCOMPARE(payment->canSubmitPayments(), canSubmit);
    }

    void amountsOfPaymentTypes() {
        payment->amountGivenBuffer.setText(QStringLiteral("100"));
        // The sums are taken from the buffers alone; no type is chosen or confirmed. The empty one
        // counts as zero and the comma is read as a point: 60.10 + 0 + 12.20 = 72.30, which leaves
        // 27.70 of 100.
        payment->paymentTypeBuffer(cash.id)->setText(QStringLiteral("60.10"));
        payment->paymentTypeBuffer(card.id)->setText(QString());
        payment->paymentTypeBuffer(cheque.id)->setText(QStringLiteral("12,2"));
        QCOMPARE(payment->currentPaymentTypesValue(), euros("72.30"));
        QCOMPARE(payment->amountLeftToSpend(), euros("27.70"));
    }

    void pendingOnlyTurn() {
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("25"), cash, QStringLiteral("25"));
        typeOnPending(QStringLiteral("25"));
        payment->submitPaymentToInvoicePending(QStringLiteral("25"));
        QCOMPARE(payment->validateTurn(3), Outcome::PaymentReady);
        // A line names exactly one document, so here invoiceId is null and invoicePendingId is 9.
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":3,"paymentLines":[%1]})").arg(line(1, "25", "null", "9")));
    }

    void pendingAmountNeedsPendingInvoice() {
        startPayment(QStringLiteral("25"), cash, QStringLiteral("25"));
        payment->pendingAmountBuffer.setText(QStringLiteral("25"));
        // Calls the step that builds the lines directly, without the outcome that validateTurn
        // would give. The client is recorded, but an amount left in the pending input produces no
        // line when there is no pending invoice to name.
        payment->validatePayments(3);
        QCOMPARE(bodyOf(payment->paymentDTO()), QStringLiteral(R"({"clientId":3,"paymentLines":[]})"));
    }

    // Amount given 100. Cash 60: F4 on A, 20 on the pending invoice. Card 40: F4 on B. The
    // pending invoice is paid once, in the turn its amount was typed.
    void pendingInvoicePaidOncePerTurn() {
        payment->setUnpaidInvoices({owedInvoice(10, "40", "40"), owedInvoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "30"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        payment->setMaxAmountToInvoice(0);
        typeOnPending(QStringLiteral("20"));
        payment->submitPaymentToInvoicePending(QStringLiteral("20"));
        QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);
        // The emptied input is what keeps the 20 from being sent again with the card turn. The
        // invoice itself stays and now owes 30 - 20 = 10.
        QCOMPARE(payment->pendingAmountBuffer.text(), QString());
        QCOMPARE(payment->invoicePending()->newRemainingAmount, QStringLiteral("10.00"));

        startTurn(card, QStringLiteral("40"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("40.00"));
        // Paid off with 40, invoice 10 has left the list, so row 0 is invoice 11 and takes min(80,
        // 40) = 40.
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2,%3]})")
                     .arg(line(1, "40.00", "10", "null"), line(1, "20", "null", "9"), line(2, "40.00", "11", "null")));
    }

    // What a later turn may put on the pending invoice is what the earlier turns left of it.
    void pendingInvoiceCapLowersAfterATurn() {
        payment->setInvoicePending(pending(9, "30"));
        payment->setUnpaidInvoices({owedInvoice(10, "100", "100")});
        startPayment(QStringLiteral("100"), cash, QStringLiteral("20"));
        typeOnPending(QStringLiteral("20"));
        QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);
        startTurn(card, QStringLiteral("80"));
        // The turn still has 80 to give, so the limit comes from the document: 30 less the 20
        // validated in cash leaves 10.
        typeOnPending(QStringLiteral("30"));
        QCOMPARE(payment->pendingAmountBuffer.text(), QStringLiteral("10.0"));
    }

    void paidDown_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("remainingAfter");
        QTest::newRow("to exactly zero") << "40" << false << "";
        QTest::newRow("to a cent") << "39.99" << true << "0.01";
        // Paying more than is owed also removes the invoice, as if it had reached zero; it does
        // not stay listed with a negative amount. The remaining text is left blank in the rows
        // where the invoice goes, because the test reads it only when the invoice stays.
        QTest::newRow("beyond what remains") << "40.01" << false << "";
        QTest::newRow("part of it") << "12.5" << true << "27.50";
    }
    void paidDown() {
        QFETCH(QString, paid);
        QFETCH(bool, stays);
        QFETCH(QString, remainingAfter);
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, paid);
        // Set without handleValueInvoices, so 40.01 is not lowered to the 40 owed and the overpaid
        // case can be reached.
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
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        payment->setMaxAmountToInvoice(0);
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("20.00"));
        confirmOnInvoice(1, QStringLiteral("20"));
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);

        // Invoice 10 was paid in full and leaves the list; invoice 11 owes 80 - 20 = 60. The
        // inputs of both go back to zero, and the type and its amount are cleared so that the next
        // turn has to choose again.
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("60.00"));
        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QCOMPARE(amountOf(11).text(), QStringLiteral("0.00"));
        QVERIFY(!payment->paymentTypeAmountSet());
        QVERIFY(!payment->currentPaymentType());
        QCOMPARE(payment->amountGivenLeft(), euros("40"));

        startTurn(card, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("40"));
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        // The spelling tells how each amount was entered: "40.00" was written by F4, "20" and "40"
        // were typed. The turns come one after the other, and within a turn the lines follow the
        // invoices.
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2,%3]})")
                     .arg(line(1, "40.00", "10", "null"), line(1, "20", "11", "null"), line(2, "40", "11", "null")));
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(1));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("20.00"));
    }

    void typedCommaIsSentAsAPoint() {
        payment->setUnpaidInvoices({owedInvoice(10, "200", "200")});
        startPayment(QStringLiteral("117,90"), cheque, QStringLiteral("117,90"));
        typeOnInvoice(0, QStringLiteral("117,90"));
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        // Only the separator changes on the way out: "117,90" keeps its last zero and becomes
        // "117.90". The comma has to be understood at all three entries before that.
        QCOMPARE(bodyOf(payment->paymentDTO()),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1]})").arg(line(3, "117.90", "10", "null")));
    }

    void readyPaymentIsNotValidatedTwice() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40")});
        startPayment(QStringLiteral("30"), cash, QStringLiteral("30"));
        confirmOnInvoice(0, QStringLiteral("30"));
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        const QString body = bodyOf(payment->paymentDTO());
        // Validating again once the whole amount given is used reports PaymentReady but adds no
        // line and pays nothing twice. The payment is ready although the invoice still owes 10,
        // because readiness depends on the amount given and not on what is owed.
        QCOMPARE(payment->validateTurn(7), Outcome::PaymentReady);
        QCOMPARE(bodyOf(payment->paymentDTO()), body);
        QCOMPARE(payment->paymentDTO().paymentLines.size(), std::size_t(1));
    }

    void turnNotReadyValidatesNothing_data() {
        QTest::addColumn<bool>("givenSet");
        QTest::addColumn<bool>("typeChosen");
        QTest::addColumn<int>("outcome");
        QTest::newRow("no amount given") << false << false << int(Outcome::NotStarted);
        QTest::newRow("no payment type chosen") << true << false << int(Outcome::ChoosePaymentType);
        // A chosen type is not enough: until its amount is confirmed there is nothing to spread,
        // so the outcome is NotStarted again and not ChoosePaymentType.
        QTest::newRow("type's amount not entered") << true << true << int(Outcome::NotStarted);
    }
    void turnNotReadyValidatesNothing() {
        QFETCH(bool, givenSet);
        QFETCH(bool, typeChosen);
        QFETCH(int, outcome);
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40")});
        payment->amountGivenBuffer.setText(QStringLiteral("30"));
        if (givenSet)
            payment->setAmountGiven();
        if (typeChosen)
            payment->setPaymentType(cash);
        QCOMPARE(int(payment->validateTurn(7)), outcome);
        QVERIFY(payment->paymentDTO().paymentLines.empty());
    }

    void unreadableAmountAddsNothing_data() {
        QTest::addColumn<QString>("onSecondInvoice");
        QTest::addColumn<QString>("onPending");
        QTest::newRow("letter on an invoice") << "1O" << "10";
        QTest::newRow("negative on an invoice") << "-5" << "10";
        QTest::newRow("unreadable on the pending invoice") << "0.00" << "1O";
    }
    void unreadableAmountAddsNothing() {
        QFETCH(QString, onSecondInvoice);
        QFETCH(QString, onPending);
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("30"), cash, QStringLiteral("30"));
        confirmOnInvoice(0, QStringLiteral("20"));
        typeOnPending(onPending);
        // Written after the other inputs and without the cap, so the bad text reaches validation
        // as it is while the 20 on the first invoice is good.
        amountOf(11).setText(onSecondInvoice);

        // Validation is all or nothing. One bad input keeps the good 20 out as well: no line, no
        // client, the invoice still owes 40, and the turn stays open for the cashier to correct
        // it.
        QCOMPARE(payment->validateTurn(7), Outcome::Unreadable);
        QCOMPARE(bodyOf(payment->paymentDTO()), QStringLiteral(R"({"clientId":null,"paymentLines":[]})"));
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("40"));
        QVERIFY(payment->paymentTypeAmountSet());
    }

    void resetToContinuePaymentEmptiesEveryAmount() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("20"));
        payment->updateEditStatus(10, PaymentStatus::waiting);
        typeOnPending(QStringLiteral("5"));
        // Only 20 + 5 of the 60 is spread, which validateTurn would answer with LeftToDispatch.
        // Calling validatePayments directly records the two lines anyway, so the reset below has
        // finished lines to keep.
        payment->validatePayments(7);

        payment->resetToContinuePayment();

        QCOMPARE(amountOf(10).text(), QStringLiteral("0.00"));
        QCOMPARE(payment->pendingAmountBuffer.text(), QString());
        QVERIFY(!payment->currentPaymentType());
        QVERIFY(!payment->paymentTypeAmountSet());
        QCOMPARE(payment->valueLeftToDispatch(), QStringLiteral("0.00"));
        // What belongs to the payment outlives this reset: the amount given, the used type with
        // its 60, and the two lines. The full 60 counts as spent, so 100 - 60 = 40 is left, and
        // the pending invoice still shows 80 - 5 = 75.
        QVERIFY(payment->amountGivenSet());
        QCOMPARE(payment->amountGivenBuffer.text(), QStringLiteral("100"));
        QCOMPARE(payment->amountGivenLeft(), euros("40"));
        QCOMPARE(payment->usedPaymentTypes().size(), std::size_t(1));
        QCOMPARE(payment->paymentTypeBuffer(cash.id)->text(), QStringLiteral("60"));
        QCOMPARE(payment->paymentDTO().paymentLines.size(), std::size_t(2));
        QCOMPARE(payment->invoiceInput(10)->status, PaymentStatus::ok);
        QCOMPARE(payment->invoicePending()->newRemainingAmount, QStringLiteral("75.00"));
    }

    void resetInViewStartsAgainOnTheSameInvoices() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40"), owedInvoice(11, "80", "80")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("40"));
        confirmOnInvoice(1, QStringLiteral("20"));
        QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);
        startTurn(card, QStringLiteral("40"));
        confirmOnInvoice(0, QStringLiteral("15"));
        // Together with the validated cash turn and the open card turn, the statuses, messages and
        // pending amount leave nearly every part of the state changed, so the checks below can
        // show that each is set back.
        payment->updateEditStatus(11, PaymentStatus::error);
        payment->setInvoiceMessage(11, DetailledPaymentController::invalidValueMessage);
        payment->updatePendingEditStatus(PaymentStatus::waiting);
        typeOnPending(QStringLiteral("3"));
        payment->setPendingMessage(DetailledPaymentController::invalidValueMessage);

        payment->resetInView();

        // The turn already validated is dropped: the invoices owe what they owed when loaded.
        QCOMPARE(payment->unpaidInvoices().size(), std::size_t(2));
        // The loaded text "40" is back unchanged, while newRemainingAmount is worked out again and
        // so carries two decimals.
        QCOMPARE(payment->unpaidInvoices()[0].remainingAmount, QStringLiteral("40"));
        QCOMPARE(payment->unpaidInvoices()[0].newRemainingAmount, QStringLiteral("40.00"));
        QCOMPARE(payment->unpaidInvoices()[1].newRemainingAmount, QStringLiteral("80.00"));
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
        QCOMPARE(payment->amountGivenLeft(), Money());
        QCOMPARE(payment->pendingAmountBuffer.text(), QString());
        QCOMPARE(payment->pendingMessage(), QString());
        // The pending invoice itself is kept, like the unpaid ones: only the amounts and marks put
        // on it are dropped, and it owes its full 80 again.
        QCOMPARE(payment->invoicePending()->id, 9);
        QCOMPARE(payment->invoicePending()->newRemainingAmount, QStringLiteral("80.00"));
    }

    void resetClearsEverythingButThePaymentTypes() {
        payment->setUnpaidInvoices({owedInvoice(10, "50", "40")});
        payment->setInvoicePending(pending(9, "80"));
        startPayment(QStringLiteral("100"), cash, QStringLiteral("60"));
        confirmOnInvoice(0, QStringLiteral("30"));
        payment->updatePendingEditStatus(PaymentStatus::error);
        payment->pendingAmountBuffer.setText(QStringLiteral("3"));
        // The address is taken before the reset because the type buffers must be emptied in place.
        // Unlike the invoice inputs, which are dropped along with their invoices, they have to
        // remain valid for whoever points to them.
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
        QCOMPARE(payment->amountGivenLeft(), Money());
        QCOMPARE(payment->paymentTypeBuffers().size(), std::size_t(3));
        QCOMPARE(payment->paymentTypeBuffer(cash.id), cashBuffer);
        QCOMPARE(cashBuffer->text(), QStringLiteral("0.00"));
    }

    // Every cent from 10.01 to 200.00 € handed over, 10 € in cash and the rest by card, on a
    // pending invoice of that total: two turns, never a third, and no amount sent with more than
    // two decimals.
    void everySplitOverTwoTypesTakesTwoTurns() {
        // Starts one cent above the 10 paid in cash, so the card always has an amount: 1001 cents
        // leaves 0.01 for it. That makes 19000 payments on one controller, which the reset at the
        // top of each pass brings back to a clean start.
        for (qint64 cents = 1001; cents <= 20000; ++cents) {
            const Money total = Money::fromCents(cents);
            const Money onCard = total - euros("10");
            payment->reset();
            payment->setInvoicePending(pending(9, total.twoDecimals()));
            payment->amountGivenBuffer.setText(total.text());
            QVERIFY(payment->setAmountGiven());
            startTurn(cash, QStringLiteral("10"));
            typeOnPending(QStringLiteral("10"));
            QCOMPARE(payment->validateTurn(7), Outcome::NextPaymentType);
            startTurn(card, onCard.text());
            payment->setMaxAmountToInvoicePending();
            // Compared by hand so that the failure message can name the total. A rest of even a
            // fraction of a cent on the card would end in another outcome than PaymentReady.
            if (payment->validateTurn(7) != Outcome::PaymentReady)
                QFAIL(qPrintable(QStringLiteral("%1 € needs a third turn").arg(total.text())));
            for (const PaymentLinesDTO& sent : payment->paymentDTO().paymentLines) {
                // Counts the point and what follows it: "40.25" gives 5 - 2 = 3, while "40.255"
                // would give 4. The cash line "10" has no point, so indexOf returns -1 and 2 + 1 =
                // 3 passes too.
                if (sent.paymentAmount.size() - sent.paymentAmount.indexOf(u'.') > 3)
                    QFAIL(qPrintable(QStringLiteral("%1 € sends %2").arg(total.text(), sent.paymentAmount)));
            }
        }
    }

    // A seeded random walk of what a cashier does on the screen (turns, amounts with cents and
    // commas, F4, edits, Enter, F12, F1, the rest passed to credit), checked against what was on
    // the screen at each F12: every amount shown goes out once, in its turn; no line is above
    // what its document owed at that turn (but for the credit) nor at or below zero; each turn's
    // lines add up to its type's amount; the whole payment to the amount given.
    void randomWalkAgreesWithTheScreen() {
        // The fixed seed makes each run repeat the same walks, so a failure can be reproduced. An
        // added, removed or reordered draw shifts all the walks after it.
        QRandomGenerator random(20261217);
        const std::vector<PaymentType> types{cash, card, cheque};
        int paymentsChecked = 0;
        for (int walk = 0; walk < 3000; ++walk) {
            payment->reset();
            // From a cent up to `upToCents`.
            const auto someAmount = [&random](qint64 upToCents) {
                // bounded(n) returns 0 to n - 1, so adding one gives 1 to n cents and never zero.
                // The bound must be at least 1 and fit in an int.
                return Money::fromCents(random.bounded(int(upToCents)) + 1);
            };
            const auto shownAmount = [](const QString& text) {
                // An empty input, as the pending one is between turns, counts as zero. Other text
                // must be readable, since the result is dereferenced unchecked.
                return text.isEmpty() ? Money() : *Money::parseTyped(text);
            };
            const auto asTyped = [&random](Money amount) {
                // Varies the spelling but not the value: the plain or the two-decimal form, and in
                // one case out of four a comma for the point. This is why the lines are compared
                // as Money at the end and not as text.
                QString text = random.bounded(2) ? amount.text() : amount.twoDecimals();
                if (random.bounded(4) == 0)
                    text.replace(u'.', u',');
                return text;
            };
            std::vector<Invoice> invoices;
            const int invoiceCount = int(random.bounded(4));
            for (int i = 0; i < invoiceCount; ++i) {
                const Money remaining = someAmount(50000);
                // The total is set from 0.01 to 10 € above the remaining amount, so each invoice
                // looks partly paid already.
                invoices.push_back(owedInvoice(10 + i, (remaining + someAmount(1000)).twoDecimals(), remaining.twoDecimals()));
            }
            payment->setUnpaidInvoices(invoices);
            // Makes sure each walk has at least one document to pay. addDeposit is expected to
            // succeed further down, and that needs somewhere to put the rest.
            const bool withPending = invoiceCount == 0 || random.bounded(2);
            if (withPending)
                payment->setInvoicePending(pending(9, someAmount(50000).twoDecimals()));
            const Money given = someAmount(100000);
            payment->amountGivenBuffer.setText(asTyped(given));
            QVERIFY(payment->setAmountGiven());

            // What the documents owe, as the walk sees it; what the screen showed at each F12.
            std::map<qint64, Money> owed;
            for (const Invoice& listed : invoices)
                owed[listed.id] = *Money::parse(listed.remainingAmount);
            // The pending invoice shares the map with the unpaid ones, whose ids run from 10 to
            // 12. The negated id cannot clash with them, and the final comparison forms the same
            // key from the sent line.
            const qint64 pendingKey = -9;
            if (withPending)
                owed[pendingKey] = *Money::parse(payment->invoicePending()->totalWithTax);
            // One payment as the walk expects it to be sent. The list built from these is the
            // reference, kept apart from the controller's own lines.
            struct Shown {
                qint64 type;
                qint64 document;
                Money amount;
            };
            std::vector<Shown> expected;
            Money expectedTotal;
            // True from a deposit until the next validated turn. A deposit may push a document
            // above what it owes, so the check on that limit is lifted for that one turn.
            bool creditGiven = false;

            for (int step = 0; step < 150 && !payment->paymentReady(); ++step) {
                if (!payment->currentPaymentType()) {
                    // Takes the first type not yet used, in the order cash, card, cheque. Each
                    // type serves one turn at most, so a payment has three turns at the most.
                    const auto unused = std::find_if(types.begin(), types.end(), [this](const PaymentType& type) {
                        const auto& used = payment->usedPaymentTypes();
                        return std::none_of(used.begin(), used.end(), [&type](const PaymentType& taken) { return taken.id == type.id; });
                    });
                    if (unused == types.end())
                        break;
                    const Money left = payment->amountLeftToSpend();
                    // The last type has to take all that is left, or the payment could not reach
                    // the amount given. Earlier types do so in about one case out of three, which
                    // gives payments of one, two and three turns.
                    const bool lastType = payment->usedPaymentTypes().size() + 1 == types.size();
                    const Money onType = lastType || random.bounded(3) == 0 ? left : someAmount(left.cents());
                    startTurn(*unused, asTyped(onType));
                    continue;
                }
                const int rows = int(payment->unpaidInvoices().size());
                // Seven equal draws: two type on an invoice, one types on the pending invoice, one
                // is F4, one edits the type's amount, and 5 and 6 fall to the default, which
                // presses F12.
                switch (random.bounded(7)) {
                case 0:
                case 1:
                    // Up to 300 €, often more than the document owes or the turn has left, so the
                    // cap on typing is exercised along with plain amounts.
                    if (rows > 0)
                        typeOnInvoice(int(random.bounded(rows)), asTyped(someAmount(30000)));
                    break;
                case 2:
                    if (payment->invoicePending())
                        typeOnPending(asTyped(someAmount(30000)));
                    break;
                case 3:
                    // With no unpaid invoice listed, F4 goes to the pending one. This branch can
                    // also run when the walk has no pending invoice.
                    if (rows > 0 && random.bounded(2))
                        payment->setMaxAmountToInvoice(int(random.bounded(rows)));
                    else
                        payment->setMaxAmountToInvoicePending();
                    break;
                case 4: {
                    // The type's amount edited after being spread.
                    TextBuffer& buffer = *payment->paymentTypeBuffer(payment->currentPaymentType()->id);
                    // The upper bound is what is free plus what this type already holds: with 100
                    // given and 60 in cash, 40 + 60 = 100. The new amount may fall below what is
                    // already spread, and F12 must then refuse the turn.
                    const QString typed =
                        asTyped(someAmount(payment->amountLeftToSpend().cents() + shownAmount(buffer.text()).cents()));
                    buffer.setText(typed);
                    payment->handlePaymentTypeValue(typed, buffer);
                    break;
                }
                default: {
                    // F12, with what the screen shows now.
                    std::vector<Shown> shown;
                    // Everything shown has to be read before validateTurn, which clears the inputs
                    // and the current type when a turn goes through.
                    const qint64 type = payment->currentPaymentType()->id;
                    // Goes through the inputs and not the unpaid list, because a deposit may sit
                    // on an invoice that was paid off and is no longer listed. Invoices come first
                    // and the pending one last, which is the order of the lines sent.
                    for (const auto& input : payment->invoiceInputs()) {
                        const Money amount = shownAmount(input.buffer->text());
                        if (amount.isPositive())
                            shown.push_back({type, input.invoiceId, amount});
                    }
                    const Money onPending = shownAmount(payment->pendingAmountBuffer.text());
                    if (withPending && onPending.isPositive())
                        shown.push_back({type, pendingKey, onPending});
                    const Money typeAmount = shownAmount(payment->paymentTypeBuffer(type)->text());
                    const Outcome outcome = payment->validateTurn(7);
                    // Half of the refused turns pass the rest to credit; the others go on with
                    // further edits. The deposit does not validate the turn, so a later F12 has to
                    // do so and takes a new reading of the screen.
                    if (outcome == Outcome::LeftToDispatch && random.bounded(2)) {
                        QVERIFY(payment->addDeposit());
                        creditGiven = true;
                        break;
                    }
                    // Any other outcome means that nothing was paid, so the reading is dropped.
                    // Were the controller to add lines all the same, the count at the end would
                    // differ.
                    if (outcome != Outcome::NextPaymentType && outcome != Outcome::PaymentReady)
                        break;
                    Money turnSum;
                    for (const Shown& paid : shown) {
                        QVERIFY(paid.amount.isPositive());
                        if (!creditGiven)
                            QVERIFY2(paid.amount <= owed[paid.document], "a line above what its document owes");
                        // Lowered for each validated amount, so the next turn is checked against
                        // what this one leaves. After a deposit the figure can go below zero, and
                        // only another deposit could then put an amount on that document.
                        owed[paid.document] -= paid.amount;
                        turnSum += paid.amount;
                        expected.push_back(paid);
                    }
                    // Holds to the cent, with or without a deposit: an accepted turn has spread
                    // its type's amount entirely.
                    QCOMPARE(turnSum, typeAmount);
                    expectedTotal += turnSum;
                    creditGiven = false;
                    break;
                }
                }
            }
            // A walk that runs out of types or steps is skipped, not failed. The count checked at
            // the end keeps the test from passing with too few finished payments.
            if (!payment->paymentReady())
                continue;
            const auto& lines = payment->paymentDTO().paymentLines;
            QCOMPARE(lines.size(), expected.size());
            Money sent;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // A line holds either an invoice id or a pending id. The pending one is negated to
                // match the key used above, so 9 becomes -9.
                const qint64 document = lines[i].invoiceId ? *lines[i].invoiceId : -*lines[i].invoicePendingId;
                QCOMPARE(lines[i].paymentMethodId, expected[i].type);
                QCOMPARE(document, expected[i].document);
                QCOMPARE(*Money::parse(lines[i].paymentAmount), expected[i].amount);
                sent += expected[i].amount;
            }
            QCOMPARE(sent, expectedTotal);
            // Closes the chain: each line matches what was shown, each turn matches its type's
            // amount, and the whole matches the amount handed over.
            QCOMPARE(sent, given);
            ++paymentsChecked;
        }
        // Most walks end in a payment; the others ran out of payment types or of steps.
        QVERIFY2(paymentsChecked > 1500, qPrintable(QString::number(paymentsChecked)));
    }
};

KORVELL_GUILESS_TEST_MAIN(DetailledPaymentControllerTest)
#include "tst_detailled_payment_controller.moc"
