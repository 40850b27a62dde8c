/*
 * Shows the invoice's due date with a calendar button and rebuilds both whenever ClientController
 * signals a change. rebuild() derives the form from the current client, then binds the new input
 * and connects the button to match. The date itself lives in the controller's dueDateBuffer, which
 * typing and openPicker() both write to, so it outlasts the widgets.
 */
#include "components/inputs/due_date_field.h"

#include "components/dialogs/date_picker_dialog.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/modal_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {

constexpr qint64 creditPickerDaysBack = 30;

// Wide enough for a whole date, whatever the share of the window the field gets: a narrower
// input shows only part of it ("/12/2026").
int wholeDateWidth(const QLineEdit& input) {
    // The style computes the frame and margins around the text, so the width follows the current
    // style and font.
    QStyleOptionFrame option;
    option.initFrom(&input);
    option.lineWidth = input.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &input);
    const QFontMetrics metrics = input.fontMetrics();
    // QLineEdit keeps two pixels free on each side of its text, and one for the cursor.
    const QSize text(metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 5, metrics.height());
    return input.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &input).width();
}

} // namespace

DueDateField::DueDateField(ControllerRegistry& registry, QWidget* parent) : QWidget(parent), m_registry(registry) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    connect(&registry.get<ClientController>(), &Observable::changed, this, &DueDateField::rebuild);
    rebuild();
}

// Pointers obtained earlier from input() or calendarButton() are invalid after this runs, as both
// widgets are deleted and created anew.
void DueDateField::rebuild() {
    ClientController& clients = m_registry.get<ClientController>();
    const std::optional<Client>& client = clients.client();
    // The client is tested first, since its credit can be read only when there is one.
    m_form = !client ? Form::NoClient : client->allowedCredit ? Form::Credit : Form::NoCredit;

    // A fresh input each time: a binding lasts as long as its input.
    delete m_input;
    // Deleting a widget also takes it out of the layout, so the new pair does not end up behind
    // the old one. On the first run both pointers are null and deletion does nothing.
    delete m_calendarButton;
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("dueDateInput"));
    m_input->setMinimumWidth(wholeDateWidth(*m_input));
    m_calendarButton = new QToolButton(this);
    m_calendarButton->setText(QStringLiteral("▦"));
    m_calendarButton->setToolTip(QStringLiteral("Choisir la date d'échéance"));
    // Tab passes over the button, and a click leaves the focus in the input.
    m_calendarButton->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(m_input);
    layout()->addWidget(m_calendarButton);

    const QDate today = QDate::currentDate();
    switch (m_form) {
    case Form::NoClient:
        return;
    case Form::Credit:
        // The buffer is bound as it stands; unlike the form without credit, this one does not
        // reset the date.
        bindText(clients.dueDateBuffer, *m_input);
        connect(m_calendarButton, &QToolButton::clicked, this, [this] {
            // Read again at each click, so a field left open past midnight offers the right range.
            // On 10 January the calendar reaches back to 11 December and ends on 31 December of
            // the new year.
            const QDate today = QDate::currentDate();
            openPicker(today.addDays(-creditPickerDaysBack), DateService::lastDayOfYear(today));
        });
        return;
    case Form::NoCredit:
        // Replaces whatever date the buffer held, such as one left from a client with credit.
        clients.dueDateBuffer.setText(DateService::getFormattedDate(today));
        bindText(clients.dueDateBuffer, *m_input);
        connect(m_calendarButton, &QToolButton::clicked, this, [this] {
            const QDate today = QDate::currentDate();
            openPicker(today, today);
        });
        return;
    }
}

// The callback writes to the buffer and not to m_input, because a client change could delete that
// input while the picker is open.
void DueDateField::openPicker(const QDate& first, const QDate& last) {
    TextBuffer& dueDate = m_registry.get<ClientController>().dueDateBuffer;
    auto* picker = new DatePickerDialog(
        QDate::currentDate(), first, last,
        [&dueDate](const QDate& day) { dueDate.setText(DateService::getFormattedDate(day)); }, window());
    ModalDialog::open(*picker);
}
