#pragma once

#include <QString>
#include <QWidget>

// A form of an end-of-day dialog where the cashier types what the sheet records (the counted
// drawer, the float, the cheques). Each entry goes into the sheet as it is typed; the dialog
// saves the sheet and asks before closing on typing that is not saved.
class EndOfDayForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Typing that is not in the sheet yet (a cheque not added to the list).
    virtual bool hasPendingEntry() const { return false; }
    // Why the sheet cannot be saved as the form stands; empty when it can.
    virtual QString refusal() const { return {}; }
    // Gives the focus to where typing starts.
    virtual void focusFirstEntry() = 0;

Q_SIGNALS:
    // Enter in the form's last entry: what is typed is complete.
    void entryDone();
};
