#pragma once

#include <QByteArray>
#include <memory>

// One cashier action that changes data on the server: a payment, a pending invoice saved, an
// invoice made from one, the day's costs. Every attempt of the action carries the same
// "Idempotency-Key" header, so a server that acted on an attempt whose answer was lost answers
// the retry with that first answer instead of acting a second time.
//
// How to use it: the controller that sends the action keeps one SubmissionKey for it and passes
// it to every attempt (ApiService::newPayment, createInvoicePending, ...). ApiService renews the
// key as soon as the server answers, whatever the answer: the server's word is known, so the
// next attempt is a new action. When no answer came back (connection cut, time-out) the key is
// left as it is, and the cashier's retry is recognised as the same action. Call renew() when the
// controller starts another action (a new invoice) before the previous one got its answer.
//
// Copies share one key, so ApiService can renew the controller's key after the controller's
// call has returned.
class SubmissionKey final {
public:
    SubmissionKey();

    // The current key: a random UUID without braces, as sent in "Idempotency-Key".
    QByteArray value() const { return *m_value; }
    // From now on, attempts carry a new key.
    void renew();

private:
    std::shared_ptr<QByteArray> m_value;
};
