#include "components/table_cells/table_title_text.h"

#include "ui_kit/theme.h"

TableTitleText::TableTitleText(const QString& text, int width, QWidget* parent) : ShrinkingLabel(text, parent) {
    setFixedWidth(width);
    setFixedHeight(36);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold;"
                                 "border-left: 1px solid white; border-bottom: 1px solid white;")
                      .arg(Theme::primary().name(), Theme::onPrimary().name()));
}
