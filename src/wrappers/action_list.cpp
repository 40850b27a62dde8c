#include "wrappers/action_list.h"

#include "components/buttons/action_button.h"
#include "ui_kit/flow_layout.h"

namespace {

// Room between two buttons and between two rows, enough for their shadow.
constexpr int actionSpacing = 8;

struct Entry {
    QString label;
    int key;
    QColor color;
};

const Entry entries[] = {
    {QStringLiteral("Reinitialiser facture en cours (F1)"), Qt::Key_F1, QColor(0xF4, 0x43, 0x36)}, // red
    {QStringLiteral("Commandes en attente (F4)"), Qt::Key_F4, QColor(0x21, 0x96, 0xF3)},           // blue
    {QStringLiteral("Saisir un commentaire (F6)"), Qt::Key_F6, QColor(0x9C, 0x27, 0xB0)},          // purple
    {QStringLiteral("Mettre en attente (F9)"), Qt::Key_F9, QColor(0xFF, 0x98, 0x00)},              // orange
    {QStringLiteral("Règlement (F12)"), Qt::Key_F12, QColor(0x4C, 0xAF, 0x50)},                    // green
};

} // namespace

ActionList::ActionList(std::function<void(int key)> runKey, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("actionList"));
    // On a narrow window the buttons go on two rows rather than pushing the side column away.
    auto* row = new FlowLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(actionSpacing);
    for (const Entry& entry : entries) {
        auto* button = new ActionButton(
            entry.label,
            [runKey, key = entry.key] {
                if (runKey)
                    runKey(key);
            },
            entry.color, Qt::Key_F4, this);
        m_buttons.append(button);
        row->addWidget(button);
    }
}
