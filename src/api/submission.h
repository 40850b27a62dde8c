#pragma once

#include "api/http_transport.h"
#include "api/submission_key.h"
#include "core/app_error.h"

#include <QString>

#include <optional>
#include <utility>

// One cashier action that changes data on the server (a payment, a pending invoice saved), sent
// until the server's word on it is known.
//
// When an attempt's answer is lost (HttpTransport::unknownOutcomeText), nobody knows whether the
// server acted. The next attempt must first learn that: it sends the very body that was lost,
// under the same key, whatever the cashier changed since; the server answers it with its first
// answer if it acted, or acts on it now. Only an answer (which renews the key) lets another body
// go out. Without this, a changed body under the old key is refused, and a changed body under a
// new key records the action a second time.
//
// How to use it: begin() with the body the screen holds now, send what it returns with key(),
// then succeeded() or failed(). While an attempt is on its way, begin() must not be called
// (sending() tells).
template <typename Body> class Submission final {
public:
    static inline const QString resendingText = QStringLiteral(
        "Le serveur n'a pas confirmé l'envoi précédent : il est renvoyé tel quel pour en connaître l'issue.");

    const SubmissionKey& key() const { return m_key; }
    bool sending() const { return m_sending; }
    // The outcome of the last attempt is unknown: the next one resends its body.
    bool inDoubt() const { return m_inDoubt.has_value(); }
    // The body whose outcome is unknown, if any.
    const std::optional<Body>& bodyInDoubt() const { return m_inDoubt; }

    // The body to send now: `current`, or the body of an attempt whose answer was lost.
    const Body& begin(Body current) {
        m_sending = true;
        m_keySent = m_key.value();
        m_sent = m_inDoubt ? *m_inDoubt : std::move(current);
        return *m_sent;
    }
    void succeeded() {
        m_sending = false;
        m_inDoubt.reset();
    }
    // The body stays in doubt when the attempt may have reached the server unanswered, and also
    // when it was in doubt and this attempt never reached the server. Any answer of the server,
    // a refusal included, settles it: ApiService renews the key when one arrives.
    void failed(const AppError& error) {
        m_sending = false;
        if (isUnknownOutcome(error))
            m_inDoubt = m_sent;
        else if (m_key.value() != m_keySent)
            m_inDoubt.reset();
    }
    // Another action starts (a new invoice): whatever happened to this one is the cashier's to
    // check, as the failure told.
    void restart() {
        m_key.renew();
        m_sending = false;
        m_inDoubt.reset();
        m_sent.reset();
    }

    static bool isUnknownOutcome(const AppError& error) {
        return error.message() == HttpTransport::unknownOutcomeText;
    }

private:
    SubmissionKey m_key;
    bool m_sending = false;
    QByteArray m_keySent;
    std::optional<Body> m_sent;
    std::optional<Body> m_inDoubt;
};
