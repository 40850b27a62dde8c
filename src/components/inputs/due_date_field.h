#pragma once

#include <QWidget>

class ControllerRegistry;
class QLineEdit;
class QToolButton;

// "Date d'échéance" of the invoice, in one of three forms that follow the chosen client:
//  - no client: an empty input bound to nothing, and a calendar button that does nothing;
//  - a client with allowed credit: the due date, freely editable, and a calendar from 30 days
//    ago to the end of the year that writes the picked day into it;
//  - a client without credit: the due date set to today each time the form is built, and a
//    calendar that offers today alone.
class DueDateField final : public QWidget {
    Q_OBJECT
public:
    enum class Form { NoClient, Credit, NoCredit };

    DueDateField(ControllerRegistry& registry, QWidget* parent = nullptr);

    Form form() const { return m_form; }
    QLineEdit* input() const { return m_input; }
    QToolButton* calendarButton() const { return m_calendarButton; }

private:
    void rebuild();
    void openPicker(const QDate& first, const QDate& last);

    ControllerRegistry& m_registry;
    Form m_form = Form::NoClient;
    QLineEdit* m_input = nullptr;
    QToolButton* m_calendarButton = nullptr;
};
