/*
 * Guards the loading of a picked entry with the override question, then hands it to the base
 * picker's fetch, which runs the load function given at construction.
 */
#include "components/dialogs/waiting_picker_dialog.h"

#include "components/dialogs/override_dialog.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"

#include <QPointer>

namespace {

QStringList withSubtitle(QStringList texts) {
    for (QString& text : texts)
        text += QLatin1Char('\n') + WaitingPickerDialog::sellerSubtitle;
    return texts;
}

} // namespace

WaitingPickerDialog::WaitingPickerDialog(ControllerRegistry& registry, const QString& title,
                                         const QStringList& entryTexts, QString question, LoadEntry load,
                                         QWidget* screen)
    : ListPickerDialog(registry, title, withSubtitle(entryTexts), screen), m_registry(registry),
      m_question(std::move(question)), m_load(std::move(load)) {}

void WaitingPickerDialog::chooseEntry(int index) {
    if (m_asking)
        return;
    // Set before the question is asked: an answer that came during the call would otherwise leave
    // the picker locked.
    m_asking = true;
    // The picker may be destroyed before the answer comes; the pointer is then null and the answer
    // is dropped.
    const QPointer<WaitingPickerDialog> self(this);
    OverrideDialog::checkOverride(this, m_registry.get<TableController>(), m_question, [self, index](bool replace) {
        if (!self)
            return;
        self->m_asking = false;
        if (replace)
            self->_load(index);
    });
}

void WaitingPickerDialog::_load(int index) {
    fetchChosenEntry(
        [this, index](QObject* context, const Answered& answered, Failed failed) {
            // The loader reports success without a value, so it is turned into true here.
            m_load(index, context, [answered] { answered(true); }, std::move(failed));
        },
        {.tellNotFound = false, .resultAfterFailure = std::nullopt});
}
