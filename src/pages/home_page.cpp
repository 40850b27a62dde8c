#include "pages/home_page.h"

#include "controllers/app_controller.h"
#include "core/controller_registry.h"

#include <QLabel>
#include <QVBoxLayout>

HomePage::HomePage(ControllerRegistry& registry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homePage"));
    // Dialogs opened from anywhere in the main window are opened over this stable handle.
    registry.get<AppController>().setHomeContext(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Caisse Korvell"), this), 0, Qt::AlignCenter);
}
